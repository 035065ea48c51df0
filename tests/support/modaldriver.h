// Driving modal dialogs from a test: wait until a dialog of a given class
// is the active modal window, then act on it; type into grid cells.
#pragma once

#include "platform/gridcontrol.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace vx::test
{

// Runs act on the first visible modal D; gives up after about five seconds.
template <class D> void whenModal(std::function<void(D &)> act)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        // Keys reach the dialog's shortcuts only once it is the active window.
        if (d && d->isVisible() && (QApplication::activeWindow() == d || *tries > 100)) {
            timer->stop();
            timer->deleteLater();
            act(*d);
            // A failed check inside act leaves the dialog open; close it so
            // the test ends instead of waiting.
            if (d->isVisible())
                d->done(QDialog::Rejected);
            return;
        }
        if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            qWarning("modal dialog did not appear");
        }
    });
    timer->start();
}

// The open cell editor of a grid, once the editors closed before it are gone.
inline QLineEdit *cellEditor(GridControl &g)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QLineEdit *e : g.findChildren<QLineEdit *>())
        if (e->isVisible() && e->parentWidget() &&
            qobject_cast<QAbstractItemView *>(e->parentWidget()->parentWidget()))
            return e;
    return nullptr;
}

// Replaces a cell's text by typing, as the user would, and leaves the edit.
// An empty text clears the cell.
inline void typeCell(GridControl &g, int row, int col, const QString &text)
{
    g.setActiveCell(row, col);
    QLineEdit *e = cellEditor(g);
    QVERIFY2(e, "no cell editor");
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
    g.commitEdit();
}

} // namespace vx::test
