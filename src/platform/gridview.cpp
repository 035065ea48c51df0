/*
 * Brings cells into view in the area the frozen rows and columns leave free. The constructor gives
 * each view pixel scrolling and fixed section sizes, and strips an overlay of its frame, scroll
 * bars and autoscroll. In the main view, scrollTo moves the scroll bars just far enough; in an
 * overlay it does nothing.
 */
#include "platform/gridview.h"

#include "platform/gridcontrol.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace vx
{

GridView::GridView(GridControl *grid, bool overlay, QWidget *parent)
    : QTableView(parent), m_grid(grid), m_overlay(overlay)
{
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without a minimum of 1 the style's own minimum would widen narrower sections.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setTabKeyNavigation(false);
    setWordWrap(false);
    if (overlay) {
        setAutoScroll(false);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void GridView::scrollTo(const QModelIndex &idx, ScrollHint hint)
{
    if (m_overlay || !idx.isValid()) {
        if (!m_overlay)
            QTableView::scrollTo(idx, hint);
        return;
    }
    // From here on the hint has no effect: the view moves as little as it can.
    const int fr = m_grid->frozenRows(), fc = m_grid->frozenCols();
    if (idx.row() >= fr) {
        int frozenH = 0;
        for (int r = 0; r < fr; ++r)
            frozenH += rowHeight(r);
        QScrollBar *sb = verticalScrollBar();
        const int y = rowViewportPosition(idx.row()), h = rowHeight(idx.row());
        // With frozenH 40 and a viewport 200 high, a 30 high row at y 190 scrolls by 20. A 300
        // high row there scrolls by 150, not 290, so its top stops at the frozen edge.
        if (y < frozenH)
            sb->setValue(sb->value() - (frozenH - y));
        else if (y + h > viewport()->height())
            sb->setValue(sb->value() + std::min(y + h - viewport()->height(), y - frozenH));
    }
    if (idx.column() >= fc) {
        int frozenW = 0;
        for (int c = 0; c < fc; ++c)
            if (!isColumnHidden(c))
                frozenW += columnWidth(c);
        QScrollBar *sb = horizontalScrollBar();
        const int x = columnViewportPosition(idx.column()), w = columnWidth(idx.column());
        if (x < frozenW)
            sb->setValue(sb->value() - (frozenW - x));
        else if (x + w > viewport()->width())
            sb->setValue(sb->value() + std::min(x + w - viewport()->width(), x - frozenW));
    }
}

} // namespace vx
