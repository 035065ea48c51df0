// The class password prompt: one masked edit, OK and Cancel.
#pragma once

#include "dialogs/dialogbase.h"

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace vx
{

class TFvxpasswd : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 7510;

    explicit TFvxpasswd(QWidget *parent = nullptr);

    // Shows the prompt for class classname; the entry as typed (Windows-1252),
    // or nullopt on Cancel. The Help button is enabled only with showHelp.
    static std::optional<std::string> ask(QWidget *parent, const std::string &classname,
                                          const std::function<void(int)> &showHelp = {});

    // Clears the entry and names the class in the caption before showing.
    void prepare(const std::string &classname);
    std::string entry() const;

private:
    QLineEdit *m_edit;
    QPushButton *m_help;
};

} // namespace vx
