#include "dialogs/markcells.h"

#include "core/classrec.h"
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
    if (grid.text(row, col).trimmed().isEmpty())
        return NoValue;
    const double v = grid.value(row, col);
    return v < 0 ? NoValue : v;
}

void ConnectMarkGridKeys(QWidget &dialog, GridControl &grid, std::function<void()> clearMark)
{
    QObject::connect(&grid, &GridControl::advancedPastEnd, &dialog, [] { QApplication::beep(); });
    QObject::connect(&grid, &GridControl::keyPressed, &dialog, [clearMark](int key) {
        if (key == Qt::Key_Delete)
            clearMark();
    });
    // Delete outside the grid; inside it the grid hands the key over itself.
    auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), &dialog);
    QObject::connect(del, &QShortcut::activated, &dialog, clearMark);
}

} // namespace vx
