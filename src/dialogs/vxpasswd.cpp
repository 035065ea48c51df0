/*
 * Asks for the password of one class and hands back the text as typed, without comparing it with
 * anything. The static ask builds the dialog on the stack, prepares it, runs it modally and turns
 * the outcome into an optional string, so a fresh dialog serves each call. The edit itself limits
 * typing to ten ASCII letters and digits.
 */
#include "dialogs/vxpasswd.h"

#include "platform/qtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vx
{

TFvxpasswd::TFvxpasswd(QWidget *parent) : VxDialog(parent)
{
    setObjectName("Fvxpasswd");
    setWindowTitle("Password Dialog");
    setHelpTopic(helpContext);
    setModal(true);

    auto *label = new QLabel("Enter password:", this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("EdPass");
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setMaxLength(10);
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9]*"), m_edit));
    // '#' for every typed character, as the other password fields show
    m_edit->setStyleSheet("lineedit-password-character: 35");
    label->setBuddy(m_edit);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}}, "BbOk");
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"];
    m_help = bb["BbHelp"];
    // Help stays disabled until ask has a callback to connect, since the button would otherwise
    // have no listener from here.
    m_help->setEnabled(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout *buttons = bb.row();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
}

void TFvxpasswd::prepare(const std::string &classname)
{
    setWindowTitle("Class: " + ToQ(classname));
    m_edit->clear();
    m_edit->setFocus();
}

std::string TFvxpasswd::entry() const
{
    return FromQ(m_edit->text());
}

std::optional<std::string> TFvxpasswd::ask(QWidget *parent, const std::string &classname,
                                           const std::function<void(int)> &showHelp)
{
    TFvxpasswd dlg(parent);
    if (showHelp) {
        dlg.m_help->setEnabled(true);
        // The capture by reference holds because the connection ends with dlg, which is destroyed
        // before ask returns.
        connect(&dlg, &TFvxpasswd::helpRequested, &dlg, [&showHelp](int c) { showHelp(c); });
    }
    dlg.prepare(classname);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK on an empty field gives an empty string, which a caller can tell apart from the nullopt
    // of Cancel.
    return dlg.entry();
}

} // namespace vx
