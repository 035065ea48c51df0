// The individual reports print dialog: date, print size, and whether the
// legend of mark descriptions, the absences and the comments are printed.
#pragma once

#include "print/printoutput.h"
#include "print/studentreports.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vx
{

class TFvxprnind : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3550;

    TFvxprnind(AppState &state, QWidget *parent = nullptr);

    // Puts the three options back to their defaults, shows the kept size and
    // the date; on OK stores them in options and print. False on Cancel.
    bool choose(IndividualReportOptions &options, PrintState &print);

private:
    AppState &m_state;
    QLineEdit *m_date;
    QComboBox *m_size;
    QCheckBox *m_descriptions, *m_absences, *m_comments;
};

} // namespace vx
