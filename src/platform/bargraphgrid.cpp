/*
 * Makes a grid control look like a chart and paints a computed bar graph into its cells.
 * SetUpBarGraphGrid sets the looks that stay, and DrawBarGraph clears and recolours the cells, so
 * it can be repeated on one grid with charts of different row counts. BarGraphPrintSettings picks
 * the part of the same grid that goes on paper.
 */
#include "platform/bargraphgrid.h"

#include "platform/qtext.h"

#include <algorithm>

namespace vx
{

QColor BarGraphBarColour()
{
    return QColor(0, 0, 128);
}

void SetUpBarGraphGrid(GridControl &grid, const QString &fontFamily, int fontBaseSize)
{
    GridControl::UpdateBlocker hold(grid);
    grid.setRowHeadersVisible(false);
    grid.setColumnHeadersVisible(false);
    grid.setScrollBars(false, true);
    grid.setEditMode(GridControl::EditMode::ReadOnly);
    grid.setSelection(GridControl::Selection::ActiveCell);
    // Held to at least 1 point: a base size of 10 gives 7, but 3 would give 0, which is no valid
    // font size.
    grid.setGridFont(fontFamily, std::max(1, fontBaseSize - 3), false);
    // A chart, not a table: no lines between the cells, and texts such as
    // "100" that fill their narrow columns are not cut short.
    grid.setGridLines(false);
    grid.setCompactText(true);
    grid.setMaxCols(BarGraphChart::Columns);
    grid.setMaxRows(BarGraphChart::StandardRows);
    grid.setVisibleCols(BarGraphChart::Columns);
    grid.setVisibleRows(20);
    grid.setRowHeights(16);
}

void DrawBarGraph(GridControl &grid, const BarGraphChart &chart)
{
    GridControl::UpdateBlocker hold(grid);
    grid.clearAll();
    // Rows added for a longer chart need the 16 pixel height too, so it is set again after the
    // count changes.
    if (grid.maxRows() != chart.rows) {
        grid.setMaxRows(chart.rows);
        grid.setRowHeights(16);
    }
    // The legend's columns hold "100" and take 3 characters.
    grid.setColumnWidths(1, BarGraphChart::Columns, 2.9);
    // Must follow the general width above, which covers the legend's columns as well.
    grid.setColumnWidths(chart.legendColumn, chart.legendColumn + BarGraphChart::LegendColumns - 1, 3);
    const CellRange all = CellRange::block(1, 1, chart.rows, BarGraphChart::Columns);
    grid.setBackColour(all, Qt::white);
    grid.setAlignment(all, GridControl::Align::Centre);
    grid.setLocked(all, true);
    const QColor navy = BarGraphBarColour();
    for (const BarGraphCell &cell : chart.cells) {
        const CellRange at = CellRange::cell(cell.row, cell.col);
        if (cell.filled)
            grid.setBackColour(at, navy);
        if (!cell.text.empty())
            grid.setText(cell.row, cell.col, ToQ(cell.text));
    }
}

GridControl::PrintSettings BarGraphPrintSettings(const BarGraphChart &chart, const QString &header,
                                                 const QString &jobText)
{
    GridControl::PrintSettings p;
    p.jobText = jobText;
    p.header = header;
    // Rows above firstPrintRow are drawn on screen but left off the paper.
    p.range = CellRange::block(chart.firstPrintRow, 1, chart.rows, BarGraphChart::Columns);
    return p;
}

} // namespace vx
