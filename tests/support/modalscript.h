// The one way tests answer modal dialogs. A script is a chain of steps, each
// for a dialog named by its object name or its class name (as "QMessageBox"
// or "vx::TFvxcreate"). A step runs once its dialog is the active
// modal window, from that dialog's own event loop, so a step may open further
// dialogs that the following steps answer.
//
// Nothing here polls: an application event filter notices windows being
// shown, hidden and activated, and each such event queues one look at the
// active modal window. Several scripts may be alive at once (a fixture's and
// a test's): the newest script whose next step names the dialog gets it.
// A dialog no step names is closed (done(Rejected), which asks nothing) at
// once when a script was told to rejectOthers(), and otherwise after the
// script's time-out, so a failing test never hangs. After a failed check
// every dialog is closed at once.
#pragma once

#include "support/celltyping.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace vx::test
{

class ModalScript;

namespace detail
{

// Shared by every live script: one event filter, one queued look at a time.
class ModalDispatcher : public QObject
{
public:
    static ModalDispatcher &instance()
    {
        static ModalDispatcher *d = nullptr;
        if (!d) {
            d = new ModalDispatcher;
            // Gone with the application, never after it.
            QObject::connect(qApp, &QObject::destroyed, [] { d = nullptr; });
            d->setParent(qApp);
        }
        return *d;
    }

    void add(ModalScript *s)
    {
        if (m_scripts.empty())
            qApp->installEventFilter(this);
        m_scripts.push_back(s);
        schedule();
    }
    void remove(ModalScript *s)
    {
        m_scripts.erase(std::remove(m_scripts.begin(), m_scripts.end(), s), m_scripts.end());
        if (m_scripts.empty()) {
            qApp->removeEventFilter(this);
            m_watchdog.stop();
        }
    }

    // Queues one look at the active modal window; looks already queued are
    // not repeated.
    void schedule()
    {
        if (m_pending || m_scripts.empty())
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this, [this] { look(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (obj->isWidgetType() && static_cast<QWidget *>(obj)->isWindow())
                schedule();
            break;
        default: break;
        }
        return false;
    }

private:
    ModalDispatcher()
    {
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, this, [this] { timeUp(); });
    }

    void look();
    void timeUp();
    int timeoutMs() const;

    std::vector<ModalScript *> m_scripts;
    bool m_pending = false;
    QTimer m_watchdog;
    QPointer<QDialog> m_unanswered; // the dialog the watchdog is for
    QPointer<QDialog> m_activated;  // last dialog asked to become active
};

} // namespace detail

class ModalScript : public QObject
{
public:
    using Step = std::function<void(QDialog &)>;

    // timeoutMs: how long a dialog no step names may stay open.
    explicit ModalScript(int timeoutMs = 15000) : m_timeoutMs(timeoutMs)
    {
        detail::ModalDispatcher::instance().add(this);
    }
    ~ModalScript() override { detail::ModalDispatcher::instance().remove(this); }

    ModalScript &then(const QString &dialogName, Step step)
    {
        m_steps.push_back({dialogName, std::move(step)});
        detail::ModalDispatcher::instance().schedule();
        return *this;
    }

    // A step for the dialog of class D (named by its class), given as a D.
    template <class D> ModalScript &then(std::function<void(D &)> step)
    {
        return then(QString::fromLatin1(D::staticMetaObject.className()),
                    [step = std::move(step)](QDialog &d) { step(static_cast<D &>(d)); });
    }

    // Any modal dialog no live script names next is rejected as soon as it
    // is up: for tests about where an action leads, not what it opens.
    ModalScript &rejectOthers(bool on = true)
    {
        m_rejectOthers = on;
        detail::ModalDispatcher::instance().schedule();
        return *this;
    }

    // Steps not reached, and whether a dialog had to be closed because no
    // step answered it in time.
    int remaining() const { return int(m_steps.size()); }
    bool timedOut() const { return m_timedOut; }
    // Every dialog this script answered or rejected, by the name it was
    // matched on, in order.
    QStringList seen() const { return m_seen; }

    // A dialog's name as steps give it.
    static QString nameOf(const QDialog &d)
    {
        return d.objectName().isEmpty() ? QString::fromLatin1(d.metaObject()->className()) : d.objectName();
    }

private:
    friend class detail::ModalDispatcher;

    bool wants(const QDialog &d) const
    {
        if (m_steps.empty())
            return false;
        const QString &n = m_steps.front().name;
        return n == d.objectName() || n == QLatin1String(d.metaObject()->className());
    }

    struct Entry {
        QString name;
        Step step;
    };
    std::deque<Entry> m_steps;
    QStringList m_seen;
    int m_timeoutMs;
    bool m_rejectOthers = false;
    bool m_timedOut = false;
};

namespace detail
{

inline int ModalDispatcher::timeoutMs() const
{
    int ms = 0;
    for (const ModalScript *s : m_scripts)
        ms = std::max(ms, s->m_timeoutMs);
    return ms;
}

inline void ModalDispatcher::look()
{
    m_pending = false;
    auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || m_scripts.empty())
        return;
    const QString name = ModalScript::nameOf(*d);

    if (QTest::currentTestFailed()) {
        // Nothing is checked any more: end the test instead of answering.
        m_scripts.back()->m_seen << name;
        d->done(QDialog::Rejected);
        return;
    }

    for (auto it = m_scripts.rbegin(); it != m_scripts.rend(); ++it) {
        ModalScript *s = *it;
        if (!s->wants(*d))
            continue;
        // Keys reach the dialog's widgets and shortcuts only once it is
        // the active window; its activation will bring us back here.
        if (!d->isActiveWindow()) {
            if (m_activated != d) {
                m_activated = d;
                d->activateWindow();
            }
            return;
        }
        if (m_unanswered == d)
            m_watchdog.stop();
        m_activated = nullptr; // shown again later, it may be asked again
        ModalScript::Step step = std::move(s->m_steps.front().step);
        s->m_steps.pop_front();
        s->m_seen << name;
        QPointer<QDialog> guard(d);
        step(*d);
        // A failed check inside the step leaves nothing waiting for input.
        if (guard && guard->isVisible() && QTest::currentTestFailed())
            guard->done(QDialog::Rejected);
        // The step may have left this dialog open for the next step, or
        // another dialog may be up by now.
        schedule();
        return;
    }

    for (auto it = m_scripts.rbegin(); it != m_scripts.rend(); ++it)
        if ((*it)->m_rejectOthers) {
            (*it)->m_seen << name;
            d->done(QDialog::Rejected);
            return;
        }

    // Not named by any step: give it the time-out, then close it.
    if (m_unanswered != d || !m_watchdog.isActive()) {
        m_unanswered = d;
        m_watchdog.start(timeoutMs());
    }
}

inline void ModalDispatcher::timeUp()
{
    QDialog *d = m_unanswered;
    if (!d || !d->isVisible() || QApplication::activeModalWidget() != d)
        return;
    for (ModalScript *s : m_scripts)
        if (s->wants(*d))
            return;
    qWarning("modal dialog %s was not answered", qPrintable(ModalScript::nameOf(*d)));
    for (ModalScript *s : m_scripts)
        s->m_timedOut = true;
    m_scripts.back()->m_seen << ModalScript::nameOf(*d);
    d->done(QDialog::Rejected);
}

} // namespace detail

} // namespace vx::test
