/*
 * Asks for the starting columns of four fields in a text file and returns them once they pass a
 * joint check. choosePositions loads the current values and runs the dialog, and typed() reads the
 * fields back. Each field is an edit paired with a RangeField at the same index, and both the
 * focus leaving and OK restore an emptied field before its range is checked.
 */
#include "dialogs/vxfilimp.h"

#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "platform/keyfiltervalidator.h"

#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vx
{

namespace
{

// The example layout with the field markers over the first line's fields.
const char *const ExampleText = "A                   B       C      D\n"
                                "|                   |       |      |\n"
                                "WONG JAMES          394939  10C    345-9939\n"
                                "SMITH RONALD        239993    9A    786-3992";

} // namespace

TFvxfilimp::TFvxfilimp(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxfilimp");
    setWindowTitle("Import Student Information");
    setHelpTopic(helpContext);
    setModal(true);

    auto *intro = new QLabel("This option will load student information from a text file on disk into the "
                             "current class in memory.  The text file should be in the following format:",
                             this);
    intro->setObjectName("LbIntro");
    intro->setWordWrap(true);
    // Counted from 1, the fields of the example start at columns 1, 21, 29 and 36. The markers
    // stand over them only in a fixed-pitch font.
    auto *example = new QLabel(ExampleText, this);
    example->setObjectName("LbExample");
    QFont mono("DejaVu Sans Mono");
    mono.setStyleHint(QFont::Monospace);
    example->setFont(mono);
    auto *notes = new QLabel("Student number and homeform positions may be switched.\n"
                             "Enter a zero to ignore a field.",
                             this);
    notes->setObjectName("LbNotes");

    auto *group = new QGroupBox("Enter Column Positions", this);
    group->setObjectName("GbPositions");
    auto *form = new QFormLayout(group);
    const char *names[4] = {"Edap", "Edbp", "Edcp", "Eddp"};
    const char *labels[4] = {"A. Start of Student Name", "B. Start of Student Number", "C. Start of Homeform",
                             "D. Start of Telephone No."};
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(group);
        e->setObjectName(names[i]);
        // Two characters are enough for a column number and cap what can be typed at 99; the range
        // field applies the actual limit, with 0 allowed because it means the field is ignored.
        e->setMaxLength(2);
        e->setMaximumWidth(60);
        (new KeyFilterValidator(DigitKeys, e))->attach(e);
        m_fields[i] = new RangeField(e, 0, MaxImportColumn);
        // installed after the range field's, so it sees the focus leave first
        e->installEventFilter(this);
        enterMovesOn(e);
        m_edits[i] = e;
        form->addRow(labels[i], e);
    }

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}});
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxfilimp::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &VxDialog::requestHelp);

    auto *top = new QVBoxLayout(this);
    top->addWidget(intro);
    top->addWidget(example);
    top->addWidget(notes);
    top->addWidget(group);
    top->addStretch();
    top->addLayout(bb.row());
}

std::optional<ImportColumns> TFvxfilimp::choosePositions(const ImportColumns &current)
{
    // Fields are known by index alone: name, student number, homeform, telephone. This order, the
    // labels in the constructor and the list in typed() must stay in step, or a position would
    // land in the wrong field.
    const int values[4] = {current.namecol, current.studnocol, current.hfcol, current.telnocol};
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setValue(values[i]);
    m_edits[0]->setFocus();
    m_edits[0]->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return typed();
}

ImportColumns TFvxfilimp::typed() const
{
    return {m_fields[0]->typed(), m_fields[1]->typed(), m_fields[2]->typed(), m_fields[3]->typed()};
}

// Text of blanks alone counts as empty. A field that held 21 and was cleared shows 21 again; to
// ignore a field the user has to type 0.
void TFvxfilimp::fillEmpty(int i)
{
    if (m_edits[i]->text().trimmed().isEmpty())
        m_edits[i]->setText(QString::number(m_fields[i]->remembered()));
}

bool TFvxfilimp::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::FocusOut)
        for (int i = 0; i < 4; ++i)
            if (obj == m_edits[i])
                fillEmpty(i);
    // The event is passed on, not swallowed, so the range field's own filter still sees the focus
    // leave, by then with the text filled in.
    return VxDialog::eventFilter(obj, ev);
}

void TFvxfilimp::tryAccept()
{
    // the field being edited is left as if by Tab, putting back a bad value
    for (int i = 0; i < 4; ++i) {
        // Same order as when the focus leaves: the empty text is restored first, then the range
        // field does its check. All four are treated, so it does not matter which one is being
        // edited.
        fillEmpty(i);
        m_fields[i]->leave();
    }
    // The positions are checked together, after each field has been settled by itself. A refusal
    // leaves the dialog open with the values as shown.
    if (const auto refusal = CheckImportColumns(typed())) {
        ShowMessageLines(m_messages, MessageKind::Warning, "", *refusal, "");
        return;
    }
    accept();
}

} // namespace vx
