// Edit Class Information: the name, description and number of terms of the
// open class.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <memory>

class QLineEdit;

namespace vx
{

class KeyFilterValidator;
class Messages;
class RangeField;
struct ClassHeaderEdits;

class TFvxeditci : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3240;

    TFvxeditci(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxeditci() override;

    // True when OK closed the dialog.
    bool EditClassInfo();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct Header {
        ShortString<20> classname;
        ShortString<20> classdesc;
        int16_t numofterms = 1;
    };
    Header readFields();
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    std::unique_ptr<ClassHeaderEdits> m_header;
    Header m_copy;
    bool m_savedCopy = true;
    bool m_open = false;
};

} // namespace vx
