// Print Blank Attendance Sheets: the month printed in the title, the extra
// rows, size, orientation, date and the batch password.
#pragma once

#include "print/blanksheets.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"
#include "dialogs/sheetfields.h"

class QLineEdit;

namespace vx
{

class TFvxprnbas : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3510;

    TFvxprnbas(AppState &state, QWidget *parent = nullptr);

    // Shows the dialog with the choices kept in options and, on OK, stores
    // every field into options and print. False on Cancel.
    bool choose(BlankSheetOptions &options, PrintState &print);

private:
    AppState &m_state;
    QLineEdit *m_month, *m_date, *m_extra;
    CorrectedNumberField *m_extraField;
    PrintingChoices m_printing;
    BatchPasswordField m_password;
};

} // namespace vx
