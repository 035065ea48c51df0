/*
 * Converts marks between stored numbers and cell text, connects the mark grids' keys, and deals
 * with scores above their total. ShowOverTotal colours a single cell, while OverTotalLine makes
 * the lines that ConfirmOverTotal gathers into one question. A negative number means a blank mark.
 */
#include "dialogs/markcells.h"

#include "core/classrec.h"
#include "core/messages.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

namespace vx
{

QString MarkCellText(double mark, const std::string &markFormat)
{
    if (mark < 0)
        return QString();
    return ToQ(FormatMark(mark, markFormat)).trimmed();
}

double MarkFromCell(const GridControl &grid, int row, int col)
{
    // The text is looked at first because a blank mark and a mark of 0 are different things, which
    // the number alone might not show.
    if (grid.text(row, col).trimmed().isEmpty())
        return NoValue;
    const double v = grid.value(row, col);
    return v < 0 ? NoValue : v;
}

void ConnectMarkGridKeys(QWidget &dialog, GridControl &grid, std::function<void()> clearMark)
{
    QObject::connect(&grid, &GridControl::advancedPastEnd, &dialog, [] { QApplication::beep(); });
    // Both connections keep a copy of clearMark, so whatever it refers to must live as long as the
    // dialog.
    QObject::connect(&grid, &GridControl::keyPressed, &dialog, [clearMark](int key) {
        if (key == Qt::Key_Delete)
            clearMark();
    });
    // Delete outside the grid; inside it the grid hands the key over itself.
    auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), &dialog);
    QObject::connect(del, &QShortcut::activated, &dialog, clearMark);
}

QColor OverTotalColour()
{
    return QColor(255, 255, 0);
}

bool IsOverTotal(double score, double total)
{
    // The small margin absorbs floating-point rounding: 10.1 out of 10 is over, 10.0000000001 is
    // not. A blank score or a total of 0 or less never counts as over.
    return score >= 0 && total > 0 && score > total + 1e-9;
}

void ShowOverTotal(GridControl &grid, int row, int col, double score, double total)
{
    grid.setBackColour(CellRange::cell(row, col), IsOverTotal(score, total) ? OverTotalColour() : QColor());
}

std::string OverTotalLine(const studentrec &s, int position, const std::string &markname, double score,
                          double total, const std::string &markFormat)
{
    std::string who = s.name.str();
    // Without a name the student number is used, and without either the position, as in "Student
    // 4".
    if (who.empty())
        who = s.studnum.empty() ? "Student " + std::to_string(position) : s.studnum.str();
    const std::string mark = markname.empty() ? std::string() : " (" + markname + ")";
    return who + mark + ": " + FromQ(MarkCellText(score, markFormat)) + " out of " +
           FromQ(MarkCellText(total, markFormat));
}

bool ConfirmOverTotal(Messages &messages, const std::vector<std::string> &lines)
{
    if (lines.empty())
        return true;
    // A box taller than the screen would hide its buttons.
    constexpr size_t shownAtMost = 12;
    std::string text = lines.size() == 1 ? "This score is above its mark's total:"
                                         : "These scores are above their mark's total:";
    for (size_t i = 0; i < lines.size() && i < shownAtMost; ++i)
        text += "\r" + lines[i];
    // With 15 lines, 12 are listed and this adds "... and 3 more".
    if (lines.size() > shownAtMost)
        text += "\r... and " + std::to_string(lines.size() - shownAtMost) + " more";
    text += lines.size() == 1 ? "\rKeep this score ?" : "\rKeep these scores ?";
    return messages.Confirm(text, DefaultButton::No);
}

} // namespace vx
