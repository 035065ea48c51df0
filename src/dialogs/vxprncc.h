// The marks print dialog, for the open class and for classes on disk: sort
// order, what to show, statistics, print size, orientation, date and the
// batch password.
#pragma once

#include "print/marksreport.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace vx
{

class TFvxprncc : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpCurrentClass = 3540;
    static constexpr int helpMultipleClasses = 3530;

    TFvxprncc(AppState &state, QWidget *parent = nullptr);

    // Resets the choices from the settings, shows the dialog and, on OK,
    // stores them in options and print (date, batch password). False on Cancel.
    bool choose(const QString &caption, int helpContext, MarksReportOptions &options, PrintState &print);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void reset(const PrintState &print);
    void store(MarksReportOptions &options, PrintState &print) const;

    AppState &m_state;
    QButtonGroup *m_sort, *m_stats, *m_size, *m_orient;
    QCheckBox *m_name, *m_categories, *m_descriptions;
    QLineEdit *m_date, *m_password;
    QLabel *m_passwordLabel;
};

// A statistics basis other than the setting's makes the class's statistics stale.
void ApplyStatisticsChoice(classrec &c, const Options &opt, StatsBasis chosen);

// The caption of the current-class dialog: a class without marks prints a list.
QString CurrentClassPrintCaption(const classrec &c);

} // namespace vx
