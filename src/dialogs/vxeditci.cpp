/*
 * Edits the name, description and number of terms of the open class in three fields.
 * EditClassInfo() copies the current values into m_copy and the fields, then runs the dialog;
 * nothing reaches the class until tryAccept(). OK and Cancel both take the entries through
 * readFields() and compare them with m_copy, the one to decide whether the class becomes unsaved,
 * the other whether to ask before discarding. Raising the number of terms also prepares the added
 * terms in the class.
 */
#include "dialogs/vxeditci.h"

#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxeditci::TFvxeditci(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxeditci");
    setWindowTitle("Edit Class Information");
    setModal(true);

    m_header = std::make_unique<ClassHeaderEdits>(*this);
    // A class always has a name: leaving the field empty brings the old one back.
    connect(m_header->name, &QLineEdit::editingFinished, this, [this] {
        // The m_open test limits this to a running edit, when m_copy holds the class's name.
        if (m_open && m_header->name->text().isEmpty())
            m_header->name->setText(ToQ(m_copy.classname));
    });
    for (QLineEdit *e : {m_header->name, m_header->desc, m_header->terms}) {
        enterMovesOn(e);
        // textEdited reports typing but not setText(), so filling the fields does not mark them as
        // changed.
        connect(e, &QLineEdit::textEdited, this, [this, e] { showFieldChanged(e, true, m_state); });
    }

    setHelpTopic(helpContext);
    const ButtonRow bb(*this, {{"BbOk", "Ok"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"];
    connect(ok, &QPushButton::clicked, this, &TFvxeditci::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &TFvxeditci::reject);

    QGridLayout *fields = classHeaderFields(*this, m_header->name, m_header->desc, m_header->terms);

    QHBoxLayout *buttons = bb.row();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(fields);
    lay->addStretch();
    lay->addLayout(buttons);
    setTabOrder(m_header->name, m_header->desc);
    setTabOrder(m_header->desc, m_header->terms);
    setTabOrder(m_header->terms, ok);
}

TFvxeditci::~TFvxeditci() = default;

// The lower limit for the terms is the current term: in term 3 the count cannot be set below 3.
// The class is read here only; the fields and m_copy hold the values during the edit.
bool TFvxeditci::EditClassInfo()
{
    const classrec &c = m_state.cls;
    m_copy = Header{c.classname, c.classdesc, c.numofterms};
    m_savedCopy = c.saved;
    m_header->name->setText(ToQ(c.classname));
    m_header->desc->setText(ToQ(c.classdesc));
    // The current term must stay one of the class's terms.
    m_header->termsField->setLimits(std::max<int>(1, c.currentterm), MaxTerms);
    m_header->termsField->setValue(c.numofterms);
    for (QLineEdit *e : {m_header->name, m_header->desc, m_header->terms})
        showFieldChanged(e, false, m_state);
    // Set only while exec() runs, so the name handler and reject() can tell a real edit from a
    // dialog that is merely being closed.
    m_open = true;
    const int result = exec();
    m_open = false;
    return result == QDialog::Accepted;
}

void TFvxeditci::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_header->name->setFocus();
}

// Leaving the terms field comes first, so that remembered() is asked after the field has finished
// with the typed text. An empty name is replaced by the old one in the result and in the field, so
// clearing the name never counts as a change.
TFvxeditci::Header TFvxeditci::readFields()
{
    m_header->termsField->leave();
    Header h;
    const std::string name = FromQ(m_header->name->text());
    h.classname = name.empty() ? m_copy.classname : ShortString<20>(name);
    if (name.empty())
        m_header->name->setText(ToQ(m_copy.classname));
    h.classdesc = FromQ(m_header->desc->text());
    h.numofterms = static_cast<int16_t>(m_header->termsField->remembered());
    return h;
}

void TFvxeditci::tryAccept()
{
    const Header h = readFields();
    classrec &c = m_state.cls;
    const bool changed = !(h.classname == m_copy.classname) || !(h.classdesc == m_copy.classdesc) ||
                         h.numofterms != m_copy.numofterms;
    // Taken before the class is overwritten, as the old count is needed below to find the added
    // terms.
    const int before = c.numofterms;
    c.classname = h.classname;
    c.classdesc = h.classdesc;
    c.numofterms = h.numofterms;
    if (changed)
        c.saved = false;
    // Only added terms need values: going from 2 to 4 gives terms 3 and 4 a weight of 100 and no
    // average. Lowering the count leaves the data of the dropped terms in the class.
    if (c.numofterms > before) {
        c.termmarksok = false;
        for (int k = before + 1; k <= c.numofterms; ++k) {
            c.termweight[k] = 100.0;
            c.termavg[k] = NoValue;
            // Covers all MaxStudents places, not just those in use, so no place keeps an old mark
            // for an added term.
            for (int s = 1; s <= MaxStudents; ++s)
                c.students[s].termmarks[k] = NoValue;
        }
    }
    accept();
}

void TFvxeditci::reject()
{
    if (!m_open) {
        QDialog::reject();
        return;
    }
    const Header h = readFields();
    const bool changed = !(h.classname == m_copy.classname) || !(h.classdesc == m_copy.classdesc) ||
                         h.numofterms != m_copy.numofterms;
    // Answering No returns before the dialog closes, and the entries stay for further editing.
    if (changed && !ConfirmDiscardChanges(m_messages))
        return;
    // Nothing was written to the class yet, so the copy is already in force.
    m_state.cls.saved = m_savedCopy;
    QDialog::reject();
}

} // namespace vx
