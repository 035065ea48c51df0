// The bar chart drawn into a grid control, for the Bar Graph window and for
// printing the chart without one (the command-line tool's PDF).
#pragma once

#include "settings/bargraph.h"

#include "platform/gridcontrol.h"

#include <QString>

namespace vx
{

// Navy, as the bars are filled on screen and on paper.
QColor BarGraphBarColour();

// Column widths, row heights and a read-only grid without headers. The
// font is the print font's family, 3 points smaller than its base size.
void SetUpBarGraphGrid(GridControl &grid, const QString &fontFamily, int fontBaseSize);

// Clears the grid, paints it white and draws the chart, repainting once.
void DrawBarGraph(GridControl &grid, const BarGraphChart &chart);

// The grid control's print settings for the chart: the header, the job text
// and every column of the chart's printed rows, without borders or headers.
GridControl::PrintSettings BarGraphPrintSettings(const BarGraphChart &chart, const QString &header,
                                                 const QString &jobText);

} // namespace vx
