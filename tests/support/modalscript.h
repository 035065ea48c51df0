// Answers a chain of modal dialogs in order: each step runs once the dialog
// with its object name is the active modal window. A dialog still open when
// the time is up is rejected, so a failing step never hangs the test.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

namespace vx::test
{

class ModalScript : public QObject
{
public:
    using Step = std::function<void(QDialog &)>;

    explicit ModalScript(int timeoutMs = 15000) : m_timeoutMs(timeoutMs)
    {
        m_clock.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    ModalScript &then(const QString &dialogName, Step step)
    {
        m_steps.push_back({dialogName, std::move(step)});
        return *this;
    }

    // Steps not reached, and whether the watchdog had to close a dialog.
    int remaining() const { return int(m_steps.size()); }
    bool timedOut() const { return m_timedOut; }

private:
    void poll()
    {
        auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        // Keys go where the user's would only once the window is active.
        if (!m_steps.empty() && w->objectName() == m_steps.front().name && w->isActiveWindow()) {
            Step s = std::move(m_steps.front().step);
            m_steps.pop_front();
            s(*w);
            // A failed check inside the step leaves nothing waiting for input.
            if (QTest::currentTestFailed() && w->isVisible())
                w->reject();
            return;
        }
        if (m_clock.elapsed() > m_timeoutMs) {
            m_timedOut = true;
            m_steps.clear();
            w->reject();
        }
    }

    struct Entry {
        QString name;
        Step step;
    };
    std::deque<Entry> m_steps;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_timeoutMs;
    bool m_timedOut = false;
};

// The open editor of a grid in permanent edit mode (closed ones are hidden).
template <class Grid> QLineEdit *cellEditor(Grid &grid)
{
    for (QLineEdit *e : grid.template findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace vx::test
