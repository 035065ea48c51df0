/*
 * Collects the choices for blank attendance sheets and copies them to the caller's structures once
 * the user accepts. choose loads the fields from options, print and the settings, runs the dialog
 * and writes back through one store lambda. That lambda is also given to PreviewChoices, which is
 * in place while the dialog runs.
 */
#include "dialogs/vxprnbas.h"

#include "dialogs/editsupport.h"
#include "platform/qtext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxprnbas::TFvxprnbas(AppState &state, QWidget *parent)
    : VxDialog(parent), m_state(state), m_month(MakeDateEdit()), m_date(MakeDateEdit()),
      m_extra(new QLineEdit), m_printing("Coprintsizeatt", "CoOrient_att")
{
    setObjectName(QStringLiteral("Fvxprnbas"));
    setWindowTitle(QStringLiteral("Print Blank Attendance Sheets"));
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(508, 289);

    m_month->setObjectName(QStringLiteral("Eddatte"));
    m_month->setMaxLength(MaxAttendanceMonth);
    m_extra->setObjectName(QStringLiteral("Edextra"));
    // The lambda reads extradef when it is called, not here, so a default changed after
    // construction is the one supplied.
    m_extraField =
        new CorrectedNumberField(m_extra, 0, MaxExtraLines, [this] { return m_state.opt.extradef; });

    LayOutSheetDialog(*this,
                      {{"Month and Year for Attendance", m_month},
                       {"Current Date", m_date},
                       {"Number of extra spaces for students", m_extra}},
                      m_password, m_printing);
}

bool TFvxprnbas::choose(BlankSheetOptions &options, PrintState &print)
{
    AttendanceOptions &o = options.attendance;
    // Cleared before the dialog runs, so a password from an earlier print does not carry over.
    print.BatchPassword.clear();
    m_month->setText(ToQ(o.AttendanceMonth));
    m_date->setText(ToQ(print.PrintDate));
    m_extraField->setValue(options.extraLines(m_state.opt));
    m_printing.set(o.printSize, o.orientation);
    m_password.reset(print, m_state.work);
    m_month->setFocus();
    const auto store = [&] {
        // The edit limits characters, while substr limits the bytes of the converted string, so
        // the length is enforced again on what is stored.
        o.AttendanceMonth = FromQ(m_month->text()).substr(0, MaxAttendanceMonth);
        print.PrintDate = FromQ(m_date->text());
        options.ExtraLines = m_extraField->value();
        o.printSize = m_printing.size();
        o.orientation = m_printing.orientation();
        m_password.store(print, m_state.work);
    };
    const PreviewChoices keep(*this, store, options, print);
    if (exec() != QDialog::Accepted)
        return false;
    store();
    return true;
}

} // namespace vx
