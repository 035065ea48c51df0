// Printing of the grid control: a page header in the control's notation
// above the print range of cells, drawn at the cells' size on screen.
#include "platform/gridcontrol.h"

#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace vx
{

// "/n" ends a line, and "/l", "/c" and "/r" in either case send the text after them to the left,
// centre or right part. "Class/cMarks/rPage" gives "Class", "Marks" and "Page"; text before the
// first mark goes left. An empty header gives no lines, while an empty line between two others is
// kept.
QList<GridControl::HeaderLine> GridControl::parseHeader(const QString &header)
{
    QList<HeaderLine> lines;
    QStringList raw = header.split(QStringLiteral("/n"));
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // nothing after the last line end
    for (const QString &s : raw) {
        HeaderLine line;
        QString *part = &line.left;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == u'/' && i + 1 < s.size()) {
                const QChar m = s[i + 1].toLower();
                QString *next = m == u'l'   ? &line.left
                                : m == u'c' ? &line.centre
                                : m == u'r' ? &line.right
                                            : nullptr;
                if (next) {
                    part = next;
                    ++i;
                    continue;
                }
            }
            // A slash before any other character is ordinary text, so "3/4" comes through
            // unchanged.
            part->append(s[i]);
        }
        lines.append(line);
    }
    return lines;
}

// Draws everything on a single page: the header lines at full size, then the range shrunk to fit
// the space left below them. The print range counts from 1, the view and the model from 0, hence
// the "- 1" in the calls to them.
void GridControl::renderPage(QPainter &p, const QRectF &page) const
{
    p.save();
    // Pixel-sized fonts keep the text in step with the cell sizes under any transform.
    QFont font = m_font;
    // A font set in points reports no pixel size of its own, so QFontInfo supplies the resolved
    // one.
    font.setPixelSize(QFontInfo(m_font).pixelSize());
    p.setFont(font);
    const QFontMetricsF fm(font);
    double y = page.top();
    for (const HeaderLine &l : parseHeader(m_print.header)) {
        const QRectF band(page.left(), y, page.width(), fm.height());
        p.setPen(Qt::black);
        p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, l.left);
        p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, l.centre);
        p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, l.right);
        y += fm.height();
    }

    // A reversed range stands for the whole grid. This is tested before clamping, because clamping
    // can also reverse a range: rows 50 to 60 of a 30-row grid become 50 to 30, and then only the
    // page header is printed.
    CellRange r = m_print.range;
    if (r.row2 < r.row1 || r.col2 < r.col1)
        r = CellRange::block(1, 1, maxRows(), maxCols());
    r.row1 = std::max(1, r.row1);
    r.col1 = std::max(1, r.col1);
    r.row2 = std::min(maxRows(), r.row2);
    r.col2 = std::min(maxCols(), r.col2);
    if (r.row1 > r.row2 || r.col1 > r.col2) {
        p.restore();
        return;
    }
    const double rhw = m_print.rowHeaders ? m_view->verticalHeader()->width() : 0;
    const double chh = m_print.colHeaders ? fm.height() + 6 : 0;
    double totalW = rhw, totalH = chh;
    for (int c = r.col1; c <= r.col2; ++c)
        if (!isColumnHidden(c))
            totalW += m_view->columnWidth(c - 1);
    for (int row = r.row1; row <= r.row2; ++row)
        totalH += m_view->rowHeight(row - 1);
    // The grid is shrunk but never enlarged, with one factor for both directions. A grid of 1000
    // by 300 in a space of 700 by 600 gives 0.7 and 2, so 0.7 is used. The inner limits of 1.0
    // keep the divisors above zero.
    const double scale =
        std::min({1.0, page.width() / std::max(1.0, totalW), (page.bottom() - y) / std::max(1.0, totalH)});
    // Moving before scaling keeps the offset in page units; from here on (0, 0) is the corner of
    // the grid, headers included.
    p.translate(page.left(), y);
    p.scale(scale, scale);

    const QColor shade(220, 220, 220);
    auto headerCell = [&](const QRectF &rc, const QString &t) {
        if (m_print.shadows)
            p.fillRect(rc, shade);
        p.setPen(Qt::black);
        p.drawText(rc, Qt::AlignCenter, t);
        if (m_print.gridLines)
            p.drawRect(rc);
    };
    // Columns start to the right of the strip that the row headers fill later.
    double x = rhw;
    for (int c = r.col1; c <= r.col2; ++c) {
        if (isColumnHidden(c))
            continue;
        const double w = m_view->columnWidth(c - 1);
        if (m_print.colHeaders)
            headerCell(QRectF(x, 0, w, chh), QString::number(c));
        double cy = chh;
        for (int row = r.row1; row <= r.row2; ++row) {
            const double h = m_view->rowHeight(row - 1);
            const QRectF rc(x, cy, w, h);
            const GridCell &cell = m_model->at(row - 1, c - 1);
            if (cell.bg.isValid())
                p.fillRect(rc, cell.bg);
            if (!cell.text.isEmpty()) {
                p.setPen(cell.fg.isValid() ? cell.fg : QColor(Qt::black));
                // Taken from the model's role so that paper and screen align alike, vertical
                // centring included.
                const int align =
                    m_model->data(m_model->index(row - 1, c - 1), Qt::TextAlignmentRole).toInt();
                p.drawText(rc.adjusted(2, 0, -2, 0), align, cell.text);
            }
            // Drawn after the background, which would otherwise cover the lines.
            if (m_print.gridLines) {
                p.setPen(QColor(160, 160, 160));
                p.drawRect(rc);
            }
            cy += h;
        }
        x += w;
    }
    if (m_print.rowHeaders) {
        double cy = chh;
        for (int row = r.row1; row <= r.row2; ++row) {
            const double h = m_view->rowHeight(row - 1);
            headerCell(QRectF(0, cy, rhw, h), m_model->rowHeader(row - 1));
            cy += h;
        }
    }
    if (m_print.cellBorders) {
        p.setPen(Qt::black);
        p.drawRect(QRectF(0, 0, totalW, totalH));
    }
    p.restore();
}

bool GridControl::print(QPrinter &printer)
{
    std::unique_ptr<QLabel> note;
    if (!m_print.jobText.isEmpty()) {
        note = std::make_unique<QLabel>(m_print.jobText, window(), Qt::Dialog | Qt::FramelessWindowHint);
        note->setMargin(16);
        note->setFrameShape(QFrame::Box);
        note->show();
        // Paints the note at once, since the printing below does not return to the event loop; the
        // note goes away when the function returns.
        note->repaint();
    }
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // Cells are measured in screen pixels; paint them at the same physical size.
    const double s = printer.resolution() / double(std::max(1, logicalDpiX()));
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // With the painter scaled, one unit is one screen pixel: at 600 dpi on a 96 dpi screen s is
    // 6.25. The page size is divided by s to be in the same units, so a width of 5000 printer dots
    // becomes 800.
    p.scale(s, s);
    renderPage(p, QRectF(0, 0, area.width() / s, area.height() / s));
    return p.end();
}

} // namespace vx
