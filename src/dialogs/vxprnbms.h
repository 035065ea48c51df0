// Print Blank Mark Sheets: the empty lines at the top, the identification
// rows, the extra rows, the first mark number, size, orientation, date and
// the batch password.
#pragma once

#include "print/blanksheets.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"
#include "dialogs/sheetfields.h"

class QLineEdit;

namespace vx
{

class CorrectedNumberField;

class TFvxprnbms : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3520;

    TFvxprnbms(AppState &state, QWidget *parent = nullptr);

    // Shows the dialog with the choices kept in options (the first mark
    // number back at 1) and, on OK, stores every field into options and
    // print (date, batch password). False on Cancel.
    bool choose(BlankSheetOptions &options, PrintState &print);

private:
    AppState &m_state;
    QLineEdit *m_date, *m_blankLines, *m_markRows, *m_extra, *m_start;
    CorrectedNumberField *m_blankLinesField, *m_markRowsField, *m_extraField, *m_startField;
    PrintingChoices m_printing;
    BatchPasswordField m_password;
};

} // namespace vx
