// Import Student Information, first step: where each field starts on the
// lines of the text file, checked on OK.
#pragma once

#include "core/studentimport.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <optional>

class QLineEdit;

namespace vx
{

class Messages;
class RangeField;

class TFvxfilimp : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3180;

    TFvxfilimp(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // Shows current in the fields; the positions accepted by OK, nullopt
    // when cancelled.
    std::optional<ImportColumns> choosePositions(const ImportColumns &current);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void tryAccept();
    // An empty field reads as the value it had when entered.
    void fillEmpty(int i);
    ImportColumns typed() const;

    AppState &m_state;
    Messages &m_messages;
    QLineEdit *m_edits[4];
    RangeField *m_fields[4];
};

} // namespace vx
