// Typing into the cells of a grid as a user does.
#pragma once

#include "platform/gridcontrol.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QtTest>

namespace vx::test
{

// The open cell editor of a grid (editors already closed are hidden).
template <class Grid> QLineEdit *cellEditor(Grid &grid)
{
    for (QLineEdit *e : grid.template findChildren<QLineEdit *>())
        if (e->isVisible() && e->parentWidget() &&
            qobject_cast<QAbstractItemView *>(e->parentWidget()->parentWidget()))
            return e;
    return nullptr;
}

// Replaces a cell's text by typing and leaves the edit. An empty text
// clears the cell.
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
