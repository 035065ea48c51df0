/*
 * Builds the date and password inputs for batch printing and carries their values to and from
 * PrintState. A dialog places them with addTo, fills them with reset and takes the entries back
 * with store; PasswordFieldVisible decides in both directions whether the password takes part.
 */
#include "dialogs/batchprintfields.h"

#include "dialogs/editsupport.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vx
{

QLineEdit *MakeDateEdit(QWidget *parent)
{
    auto *date = new QLineEdit(parent);
    date->setObjectName(QStringLiteral("Edcurrdate"));
    date->setMaxLength(15);
    (new KeyFilterValidator(DateKeys, date))->attach(date);
    return date;
}

BatchPasswordField::BatchPasswordField(QWidget *owner)
    : label(new QLabel(QStringLiteral("Password"), owner)), edit(new QLineEdit(owner))
{
    edit->setObjectName(QStringLiteral("EdPassword"));
    edit->setMaxLength(10);
    (new KeyFilterValidator(PasswordKeys, edit))->attach(edit);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35")); // '#'
    label->setObjectName(QStringLiteral("LbPassword"));
    label->setBuddy(edit);
}

void BatchPasswordField::reset(const PrintState &print, const WorkingValues &work)
{
    // Emptied on each reset, so a password typed earlier does not linger in the field, shown or
    // hidden.
    edit->clear();
    const bool shown = PasswordFieldVisible(print, work);
    edit->setVisible(shown);
    label->setVisible(shown);
}

void BatchPasswordField::store(PrintState &print, const WorkingValues &work) const
{
    // Asks the same rule as reset instead of the widget, since isVisible() is also false once the
    // dialog itself is hidden.
    if (PasswordFieldVisible(print, work))
        AcceptBatchPassword(print, FromQ(edit->text()));
}

BatchPrintFields::BatchPrintFields(const AppState &state, QWidget *owner)
    : m_state(state), m_date(MakeDateEdit(owner)),
      m_dateLabel(new QLabel(QStringLiteral("Current Date"), owner)), m_password(owner)
{
    m_dateLabel->setBuddy(m_date);
}

void BatchPrintFields::reset(const PrintState &print)
{
    // Cut to the 15 characters that MakeDateEdit allows; a shorter date passes whole.
    m_date->setText(ToQ(print.PrintDate.str().substr(0, 15)));
    m_password.reset(print, m_state.work);
}

void BatchPrintFields::store(PrintState &print) const
{
    print.PrintDate = FromQ(m_date->text());
    m_password.store(print, m_state.work);
}

void BatchPrintFields::addTo(QGridLayout *grid, int row)
{
    // Takes two grid rows: with row 3, the date sits in 3 and the password in 4, so the caller
    // keeps both free.
    grid->addWidget(m_dateLabel, row, 0);
    grid->addWidget(m_date, row, 1);
    grid->addWidget(m_password.label, row + 1, 0);
    grid->addWidget(m_password.edit, row + 1, 1);
}

void EnterMovesOnInDialog(QWidget &dlg)
{
    // findChildren searches all levels but sees only widgets that exist now, so call this after
    // the dialog is fully built.
    for (QWidget *w : dlg.findChildren<QWidget *>())
        enterMovesOn(w);
}

} // namespace vx
