/*
 * Collects the choices for blank mark sheets: the constructor ties four number fields to their
 * ranges, and choose fills the controls, runs the dialog and reads them back on OK. One store
 * lambda does the reading, both for the accepted dialog and for PreviewChoices.
 */
#include "dialogs/vxprnbms.h"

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

namespace
{

// The edit has no parent yet; it must end up in a layout or under a widget to be destroyed with
// the dialog.
QLineEdit *NamedEdit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

TFvxprnbms::TFvxprnbms(AppState &state, QWidget *parent)
    : VxDialog(parent), m_state(state), m_date(MakeDateEdit()), m_blankLines(NamedEdit("Ednumofblanklines")),
      m_markRows(NamedEdit("Ednumofmarkrows")), m_extra(NamedEdit("Edextra")),
      m_start(NamedEdit("Edstartmarkno")), m_printing("Coprintsizemsheet", "CoOrient_msheet")
{
    setObjectName(QStringLiteral("Fvxprnbms"));
    setWindowTitle(QStringLiteral("Print Blank Mark Sheets"));
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(504, 343);

    // Zero lies inside the range here and for the mark rows, so it is a real entry and distinct
    // from the defaults 1 and 3.
    m_blankLinesField = new CorrectedNumberField(m_blankLines, 0, MaxBlankLinesAtTop, [] { return 1; });
    m_markRowsField = new CorrectedNumberField(m_markRows, 0, MaxMarkIdentificationRows, [] { return 3; });
    m_extraField =
        new CorrectedNumberField(m_extra, 0, MaxExtraLines, [this] { return m_state.opt.extradef; });
    m_startField =
        new CorrectedNumberField(m_start, MinStartMarkNumber, MaxStartMarkNumber, [] { return 1; });

    LayOutSheetDialog(*this,
                      {{"Current Date", m_date},
                       {"Number of Blank Lines at Top of Sheet", m_blankLines},
                       {"Number of Rows for Mark Identification", m_markRows},
                       {"Number of Extra Spaces for Students", m_extra},
                       {"Start Number for Mark Columns", m_start}},
                      m_password, m_printing);
}

bool TFvxprnbms::choose(BlankSheetOptions &options, PrintState &print)
{
    MarkSheetOptions &o = options.markSheet;
    // Written to the options before the field is filled, so a start number from an earlier run is
    // dropped even when the dialog is then cancelled.
    o.StartMarkNumber = 1;
    print.BatchPassword.clear();
    m_date->setText(ToQ(print.PrintDate));
    m_blankLinesField->setValue(o.BlankLinesAtTop);
    m_markRowsField->setValue(o.MarkIdentificationRows);
    // The extra lines sit in options itself, not in its markSheet part, so store changes a value
    // that is not confined to mark sheets.
    m_extraField->setValue(options.extraLines(m_state.opt));
    m_startField->setValue(o.StartMarkNumber);
    m_printing.set(o.printSize, o.orientation);
    m_password.reset(print, m_state.work);
    m_date->setFocus();
    const auto store = [&] {
        print.PrintDate = FromQ(m_date->text());
        o.BlankLinesAtTop = m_blankLinesField->value();
        o.MarkIdentificationRows = m_markRowsField->value();
        options.ExtraLines = m_extraField->value();
        o.StartMarkNumber = m_startField->value();
        o.printSize = m_printing.size();
        o.orientation = m_printing.orientation();
        m_password.store(print, m_state.work);
    };
    // Built after the start number and password are reset, so it receives them in that state; as a
    // named object it lives until choose returns, and so covers exec.
    const PreviewChoices keep(*this, store, options, print);
    if (exec() != QDialog::Accepted)
        return false;
    store();
    return true;
}

} // namespace vx
