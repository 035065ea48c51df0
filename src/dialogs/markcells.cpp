#include "dialogs/markcells.h"

#include "core/classrec.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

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

} // namespace vx
