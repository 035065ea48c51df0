#include "dialogs/batchprintfields.h"

#include "dialogs/editsupport.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vx
{

BatchPrintFields::BatchPrintFields(const AppState &state, QWidget *owner) : m_state(state)
{
    m_date = new QLineEdit(owner);
    m_date->setObjectName(QStringLiteral("Edcurrdate"));
    m_date->setMaxLength(15);
    (new KeyFilterValidator(DateKeys, m_date))->attach(m_date);
    m_dateLabel = new QLabel(QStringLiteral("Current Date"), owner);
    m_dateLabel->setBuddy(m_date);

    m_password = new QLineEdit(owner);
    m_password->setObjectName(QStringLiteral("EdPassword"));
    m_password->setMaxLength(10);
    (new KeyFilterValidator(PasswordKeys, m_password))->attach(m_password);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 35")); // '#'
    m_passwordLabel = new QLabel(QStringLiteral("Password"), owner);
    m_passwordLabel->setObjectName(QStringLiteral("LbPassword"));
    m_passwordLabel->setBuddy(m_password);
}

void BatchPrintFields::reset(const PrintState &print)
{
    m_date->setText(ToQ(print.PrintDate.str().substr(0, 15)));
    m_password->clear();
    const bool shown = PasswordFieldVisible(print, m_state.work);
    m_password->setVisible(shown);
    m_passwordLabel->setVisible(shown);
}

void BatchPrintFields::store(PrintState &print) const
{
    print.PrintDate = FromQ(m_date->text());
    if (PasswordFieldVisible(print, m_state.work))
        AcceptBatchPassword(print, FromQ(m_password->text()));
}

void BatchPrintFields::addTo(QGridLayout *grid, int row)
{
    grid->addWidget(m_dateLabel, row, 0);
    grid->addWidget(m_date, row, 1);
    grid->addWidget(m_passwordLabel, row + 1, 0);
    grid->addWidget(m_password, row + 1, 1);
}

void EnterMovesOnInDialog(QWidget &dlg)
{
    for (QWidget *w : dlg.findChildren<QWidget *>())
        enterMovesOn(w);
}

} // namespace vx
