/*
 * Shows messages in modal boxes, progress in one reusable window, and the busy state as a stack of
 * wait cursors. ShowMessage and Confirm share showBox, while AskYesNoCancel builds its own box
 * because Help must bring the question back. The boxes and SetBusy use the same Qt override cursor
 * stack, so each push needs its matching restore. The password prompt and the help handler are set
 * from outside and may be absent.
 */
#include "platform/qtmessages.h"

#include "platform/qtext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

namespace vx
{

// These flags ask for a title bar without a close button, so the window stays until the program
// hides it.
TFvxmess::TFvxmess(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("Fvxmess");
    setWindowTitle("Message");
    setModal(false);
    // Left open by a caller, it must not keep the program alive.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(346, 102);
    m_lbMess = new QLabel(this);
    m_lbMess->setObjectName("LbMess");
    m_lbMess->setAlignment(Qt::AlignCenter);
    m_lbMess->setWordWrap(true);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_lbMess);
}

void TFvxmess::showText(const QString &text)
{
    m_lbMess->setText(text);
    // The window is centred just when it was hidden, so a new text does not move a window that is
    // already up.
    if (!isVisible()) {
        // For a free area of 1920 by 1080 at the origin the centres are (959, 539) and (172, 50),
        // which puts the corner at (787, 489).
        if (QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        show();
    }
    raise();
    repaint();
    // Let the window system map and draw it, but take no user input while
    // the caller is still busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The window may have been mapped only during the event processing above, so the text is
    // painted once more.
    repaint();
}

QString TFvxmess::text() const
{
    return m_lbMess->text();
}

QString MessageText(const std::string &text)
{
    QString s = ToQ(text);
    // The pairs go first: if single returns were replaced before them, "a\r\nb" would become
    // "a\n\nb" and show an empty line.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The progress window is a widget, so the QApplication must exist before this object is made. It
// has no parent and is deleted in the destructor.
QtMessages::QtMessages() : m_mess(new TFvxmess)
{
}

QtMessages::~QtMessages()
{
    // Takes back the wait cursors still pushed by this object; each call lowers m_busy by one,
    // which ends the loop.
    while (m_busy > 0)
        SetBusy(false);
    delete m_mess;
}

bool QtMessages::ShowMessage(MessageKind kind, const std::string &text)
{
    return showBox(kind, text, DefaultButton::Yes);
}

bool QtMessages::Confirm(const std::string &text, DefaultButton defaultButton)
{
    return showBox(MessageKind::Confirmation, text, defaultButton);
}

bool QtMessages::showBox(MessageKind kind, const std::string &text, DefaultButton defaultButton)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(boxName);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(MessageText(text));
    switch (kind) {
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    if (kind == MessageKind::Confirmation) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(defaultButton == DefaultButton::No ? QMessageBox::No : QMessageBox::Yes);
        // Escape counts as No, whichever button is the default.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // A box asks for the user: the hourglass would be wrong over it.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    // Override cursors stack, so the restore after the box uncovers the hourglass again and m_busy
    // needs no change.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    // Boxes with just an OK button give true however they were closed; a confirmation gives true
    // for Yes alone.
    return kind != MessageKind::Confirmation || answer == QMessageBox::Yes;
}

Answer QtMessages::AskYesNoCancel(const std::string &text, int helpContext)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(boxName);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(MessageText(text));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Help);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QAbstractButton *help = box.button(QMessageBox::Help);
    QObject::connect(help, &QAbstractButton::clicked, &box, [this, helpContext] {
        // Without a handler the click does nothing here, and the loop below still asks again.
        if (m_help)
            m_help(helpContext);
    });
    // Help must not answer the question: when it closed the box, it is shown again.
    do
        box.exec();
    while (box.clickedButton() == help);
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    // The answer is read from the clicked button, and whatever is neither Yes nor No counts as
    // Cancel.
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return Answer::Yes;
    return box.clickedButton() == box.button(QMessageBox::No) ? Answer::No : Answer::Cancel;
}

void QtMessages::ShowProgress(const std::string &text)
{
    m_mess->showText(ToQ(text));
}

void QtMessages::HideProgress()
{
    m_mess->hide();
}

std::optional<std::string> QtMessages::PromptPassword(const std::string &classname)
{
    if (!m_prompt)
        return std::nullopt;
    return m_prompt(classname);
}

// Calls nest: after true, true, false the count is 1 and the hourglass stays. A false too many is
// ignored, so it cannot remove a cursor pushed elsewhere.
void QtMessages::SetBusy(bool busy)
{
    if (busy) {
        ++m_busy;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0) {
        --m_busy;
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace vx
