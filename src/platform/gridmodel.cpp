/*
 * Holds the grid's cells row after row in one vector and answers the views' requests from it. Code
 * that writes a cell through at() must call touched() afterwards, or the views keep showing the
 * old state. Outside a batch that call signals at once; between beginBatch() and endBatch() it
 * only marks the model dirty, and the final comparison with the snapshot decides what is
 * signalled. Resizing resets the model straight away, even within a batch.
 */
#include "platform/gridmodel.h"

#include <algorithm>
#include <utility>

namespace vx
{

const std::shared_ptr<const GridCellKind> &defaultCellKind()
{
    // One shared object, so untouched cells hold equal kind pointers and sameInView() can compare
    // them by address.
    static const auto k = std::make_shared<const GridCellKind>();
    return k;
}

QVariant GridModel::data(const QModelIndex &idx, int role) const
{
    const GridCell &c = at(idx.row(), idx.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return c.text;
    // An invalid colour gives an empty variant, which leaves the choice to the view's own palette.
    case Qt::ForegroundRole: return c.fg.isValid() ? QVariant(c.fg) : QVariant();
    case Qt::BackgroundRole: return c.bg.isValid() ? QVariant(c.bg) : QVariant();
    case Qt::TextAlignmentRole: {
        Qt::Alignment h = c.align == GridControl::Align::Left    ? Qt::AlignLeft
                          : c.align == GridControl::Align::Right ? Qt::AlignRight
                                                                 : Qt::AlignHCenter;
        return int(h | Qt::AlignVCenter);
    }
    case Qt::AccessibleTextRole: {
        QString t = m_describe ? m_describe(idx.row() + 1, idx.column() + 1) : QString();
        // An empty description falls back to the cell's text.
        return t.isEmpty() ? c.text : t;
    }
    // Where the cell is, for readers that say more than the cell's name.
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("row %1, column %2").arg(idx.row() + 1).arg(idx.column() + 1);
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return QString::number(section + 1);
    return section < int(m_rowHeaders.size()) ? m_rowHeaders[section] : QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &idx) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(idx.row(), idx.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::resize(int rows, int cols)
{
    beginResetModel();
    std::vector<GridCell> cells(size_t(rows) * size_t(cols));
    // Source and target offsets use different widths: going from 3 to 4 columns, cell (1, 0) moves
    // from offset 3 to offset 4. m_cols must therefore keep its old value until the loop is done.
    for (int r = 0; r < std::min(rows, m_rows); ++r)
        for (int c = 0; c < std::min(cols, m_cols); ++c)
            cells[size_t(r) * cols + c] = std::move(m_cells[size_t(r) * m_cols + c]);
    m_cells = std::move(cells);
    m_rows = rows;
    m_cols = cols;
    m_rowHeaders.resize(size_t(rows));
    endResetModel();
}

void GridModel::touched(int r1, int c1, int r2, int c2)
{
    // The coordinates are dropped here, since endBatch() finds the changed cells by comparison.
    if (m_batch) {
        m_dirty = true;
        return;
    }
    emit dataChanged(index(r1, c1), index(r2, c2));
}

namespace
{

// Whether two states of a cell look and act alike in a view. Static cells
// get no editor, so which static kind object they share does not matter.
bool sameInView(const GridCell &a, const GridCell &b)
{
    if (a.text != b.text || a.fg != b.fg || a.bg != b.bg || a.align != b.align || a.locked != b.locked)
        return false;
    // Other kinds are compared by address, so two separate objects with equal limits count as a
    // change.
    return a.kind == b.kind ||
           (a.kind->kind == GridControl::CellKind::Static && b.kind->kind == GridControl::CellKind::Static);
}

} // namespace

void GridModel::beginBatch()
{
    // Batches do not nest: a second call would replace the snapshot and forget the changes marked
    // so far.
    m_batch = true;
    m_dirty = false;
    m_beforeRows = m_rows;
    m_beforeCols = m_cols;
    m_before = m_cells;
    m_beforeHeaders = m_rowHeaders;
}

void GridModel::endBatch(bool wholeRange)
{
    m_batch = false;
    const std::vector<GridCell> before = std::move(m_before);
    const std::vector<QString> beforeHeaders = std::move(m_beforeHeaders);
    m_before.clear();
    m_beforeHeaders.clear();
    // An empty grid has no valid corner indexes to report.
    if (!std::exchange(m_dirty, false) || m_rows == 0 || m_cols == 0)
        return;
    // After a change of size the same offset means another cell in the snapshot, so no cell by
    // cell comparison is possible.
    if (wholeRange || m_rows != m_beforeRows || m_cols != m_beforeCols) {
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
        return;
    }
    // Neighbouring rows that changed are reported as one block, so a change
    // of every row costs one signal and a change of one figure a small one.
    int blockFirst = -1, blockLast = -1, blockC1 = 0, blockC2 = 0;
    // Reports the open block, if there is one. With changes in (2, 1), (3, 4) and (6, 0), row 4
    // flushes rows 2 to 3 with columns 1 to 4, and row 6 becomes a block of its own. The rectangle
    // may take in unchanged cells.
    auto flush = [&] {
        if (blockFirst >= 0)
            emit dataChanged(index(blockFirst, blockC1), index(blockLast, blockC2));
        blockFirst = -1;
    };
    for (int r = 0; r < m_rows; ++r) {
        int c1 = -1, c2 = -1;
        for (int c = 0; c < m_cols; ++c) {
            const size_t i = size_t(r) * m_cols + c;
            if (!sameInView(m_cells[i], before[i])) {
                if (c1 < 0)
                    c1 = c;
                c2 = c;
            }
        }
        if (c1 < 0) {
            flush();
            continue;
        }
        if (blockFirst < 0) {
            blockFirst = r;
            blockC1 = c1;
            blockC2 = c2;
        } else {
            blockC1 = std::min(blockC1, c1);
            blockC2 = std::max(blockC2, c2);
        }
        blockLast = r;
    }
    // A block that reaches the last row has no unchanged row after it to flush it.
    flush();
    int h1 = -1, h2 = -1;
    for (int r = 0; r < m_rows; ++r)
        if (m_rowHeaders[size_t(r)] != beforeHeaders[size_t(r)]) {
            if (h1 < 0)
                h1 = r;
            h2 = r;
        }
    // One span from the first to the last changed header, including unchanged ones between them.
    if (h1 >= 0)
        emit headerDataChanged(Qt::Vertical, h1, h2);
}

void GridModel::setRowHeader(int r, const QString &t)
{
    m_rowHeaders[size_t(r)] = t;
    if (m_batch)
        m_dirty = true;
    else
        emit headerDataChanged(Qt::Vertical, r, r);
}

// The row count and the row headers stay as they are; only cells move. With 4 rows and r = 1, row
// 2 moves to 1 and row 3 to 2, then row 3 is refilled from row 2 without its text. The refill is
// needed because a moved-from cell has lost its kind pointer, which editable() dereferences. If r
// is the last row, nothing moves and only its texts are cleared.
void GridModel::removeRowShift(int r)
{
    for (int i = r; i + 1 < m_rows; ++i)
        for (int c = 0; c < m_cols; ++c)
            at(i, c) = std::move(at(i + 1, c));
    // The new last row keeps the formats of the row that was last before.
    const int last = m_rows - 1;
    if (last > r) {
        for (int c = 0; c < m_cols; ++c) {
            at(last, c) = at(last - 1, c);
            at(last, c).text.clear();
        }
    } else {
        for (int c = 0; c < m_cols; ++c)
            at(last, c).text.clear();
    }
    touched(r, 0, last, m_cols - 1);
}

} // namespace vx
