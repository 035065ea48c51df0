#include "platform/gridmodel.h"

#include <algorithm>

namespace vx
{

const std::shared_ptr<const GridCellKind> &defaultCellKind()
{
    static const auto k = std::make_shared<const GridCellKind>();
    return k;
}

QVariant GridModel::data(const QModelIndex &idx, int role) const
{
    const GridCell &c = at(idx.row(), idx.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return c.text;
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
    if (m_batch) {
        m_dirty = true;
        return;
    }
    emit dataChanged(index(r1, c1), index(r2, c2));
}

void GridModel::setBatch(bool on)
{
    m_batch = on;
    if (!on && m_dirty && m_rows > 0 && m_cols > 0) {
        m_dirty = false;
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
    }
}

void GridModel::setRowHeader(int r, const QString &t)
{
    m_rowHeaders[size_t(r)] = t;
    if (m_batch)
        m_dirty = true;
    else
        emit headerDataChanged(Qt::Vertical, r, r);
}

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
