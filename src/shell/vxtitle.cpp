/*
 * Builds one dialog that serves both as the start-up splash and as the About box. The constructor
 * lays it out with the OK button hidden; showSplash puts it on screen and starts the timer that
 * holdUntil later measures against, while showAbout reveals OK and runs it modally. During
 * start-up the caller's code keeps the thread busy, so the splash methods repaint and pump events
 * themselves.
 */
#include "shell/vxtitle.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace vx
{

TFvxtitle::TFvxtitle(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("Fvxtitle");
    setWindowTitle("Veltrix");
    setProperty("helpContext", 100);

    auto *name = new QLabel("Veltrix", this);
    name->setObjectName("LbProgram");
    QFont f = name->font();
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);

    auto *version = new QLabel("Version 4.0", this);
    version->setObjectName("LbVersion");
    version->setAlignment(Qt::AlignCenter);
    auto *what = new QLabel("Mark book for teachers", this);
    what->setAlignment(Qt::AlignCenter);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);

    m_lbMessage = new QLabel(this);
    m_lbMessage->setObjectName("LbMessage");
    m_lbMessage->setAlignment(Qt::AlignCenter);
    m_lbMessage->setMinimumWidth(320);

    m_bbOk = new QPushButton("OK", this);
    m_bbOk->setObjectName("BbOk");
    m_bbOk->setDefault(true);
    m_bbOk->hide();
    connect(m_bbOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(32, 24, 32, 24);
    lay->addWidget(name);
    lay->addWidget(version);
    lay->addWidget(what);
    lay->addWidget(rule);
    lay->addWidget(m_lbMessage);
    lay->addWidget(m_bbOk, 0, Qt::AlignHCenter);
}

void TFvxtitle::showSplash()
{
    // The window must have its final size before the move, because the centring subtracts the
    // middle of rect().
    m_bbOk->hide();
    adjustSize();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    repaint();
    // User input stays queued here, so a click or key press can't start anything halfway through
    // loading.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_shown.start();
}

void TFvxtitle::setMessage(const QString &text)
{
    m_lbMessage->setText(text);
    if (isVisible()) {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QString TFvxtitle::message() const
{
    return m_lbMessage->text();
}

// The time counts from showSplash, not from this call: with ms at 2000 and 1700 already gone, it
// waits about 300 more. Without an earlier showSplash the timer is invalid and it returns at once.
void TFvxtitle::holdUntil(int ms)
{
    if (!m_shown.isValid())
        return;
    while (m_shown.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Handling events may have used up the remaining time, so the difference is held at 0 or
        // above before it becomes a sleep.
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(0, ms - m_shown.elapsed())));
    }
}

void TFvxtitle::showAbout()
{
    m_lbMessage->clear();
    m_bbOk->show();
    adjustSize();
    exec();
    m_bbOk->hide();
}

} // namespace vx
