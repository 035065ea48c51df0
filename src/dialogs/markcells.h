// Small pieces shared by the dialogs whose grids hold students' marks.
#pragma once

#include "platform/qtext.h"
#include "settings/options.h"

#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vx
{

class GridControl;
class Messages;
struct studentrec;

// A mark as its cell shows it: formatted without padding, empty when blank.
QString MarkCellText(double mark, const std::string &markFormat);

// The mark a committed cell holds. An emptied cell is blank, as is any
// negative number, so what the cell shows and what is stored agree; other
// text that is not a number counts as 0.
double MarkFromCell(const GridControl &grid, int row, int col);

// The keys both mark grids share: a beep past the last cell, and Delete
// clearing the mark whether the grid or another control has the focus.
void ConnectMarkGridKeys(QWidget &dialog, GridControl &grid, std::function<void()> clearMark);

// A score above its mark's total is allowed (up to 999) but is nearly
// always a slip, such as a decimal point the cell did not take. Such a cell
// gets this background until the score is corrected.
QColor OverTotalColour();
bool IsOverTotal(double score, double total);
// Marks the cell, or takes the mark away, for the score it now holds.
void ShowOverTotal(GridControl &grid, int row, int col, double score, double total);

// One line of the question below: who, which mark, the score and the total.
std::string OverTotalLine(const studentrec &s, int position, const std::string &markname, double score,
                          double total, const std::string &markFormat);
// Lists the scores above their totals and asks once whether to keep them;
// true when there are none or the user keeps them.
bool ConfirmOverTotal(Messages &messages, const std::vector<std::string> &lines);

} // namespace vx
