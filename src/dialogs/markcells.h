// Small pieces shared by the dialogs whose grids hold students' marks.
#pragma once

#include "platform/qtext.h"
#include "settings/options.h"

#include <QColor>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace vx
{

class GridControl;

// A mark as its cell shows it: formatted without padding, empty when blank.
QString MarkCellText(double mark, const std::string &markFormat);

// The mark a committed cell holds. An emptied cell is blank, as is any
// negative number, so what the cell shows and what is stored agree; other
// text that is not a number counts as 0.
double MarkFromCell(const GridControl &grid, int row, int col);

// The keys both mark grids share: a beep past the last cell, and Delete
// clearing the mark whether the grid or another control has the focus.
void ConnectMarkGridKeys(QWidget &dialog, GridControl &grid, std::function<void()> clearMark);

} // namespace vx
