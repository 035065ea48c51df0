// Display > Check Class: what in the open class's set-up may make its
// computed marks surprising, each line with the command that changes it.
// The window itself changes nothing.
#pragma once

#include "core/classcheck.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <vector>

class QListWidget;
class QPushButton;

namespace vx
{

class TFvxcheck : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3390;
    TFvxcheck(AppState &state, QWidget *parent = nullptr);

    // Looks at the class again, keeping the selected line where it can.
    void refresh();
    const std::vector<Finding> &findings() const { return m_findings; }

signals:
    // The main window command (by object name) whose dialog changes the
    // selected finding.
    void commandRequested(const QString &objectName);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void openSelected();

    AppState &m_state;
    std::vector<Finding> m_findings;
    QListWidget *m_list;
    QPushButton *m_open;
};

} // namespace vx
