// What a window shows, compared with what it would show drawn anew: a
// change that asked for no repaint leaves stale pixels on the screen.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vx::test
{

// Runs the layouts and repaints that earlier changes asked for; a layout
// can ask for another, a few rounds later.
inline void settlePainting(int rounds = 4)
{
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The pixels of w as its window's backing store holds them now.
inline QImage onScreen(QWidget &w)
{
    QWidget *top = w.window();
    const QImage all =
        top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return all.copy(QRect(w.mapTo(top, QPoint(0, 0)), w.size()));
}

// The same widget drawn whole from its present state. Drawing sends paint
// events and leaves some queued: settle before counting paints again.
inline QImage drawnAfresh(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace vx::test
