// The cells of a grid: their texts, kinds and formats, as the views of the
// grid control show them. Rows and columns here are counted from 0.
#pragma once

#include "platform/gridcontrol.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QValidator>

#include <memory>
#include <vector>

namespace vx
{

// What a cell accepts; shared by every cell of the block it was set for.
struct GridCellKind {
    GridControl::CellKind kind = GridControl::CellKind::Edit;
    int maxLength = 32767;
    int decimals = 0;
    double min = 0, max = 0;
    QPointer<QValidator> validator;
    GridControl::KeyFilter filter;
    QStringList items; // of a drop-down
};

// The kind of a cell nobody set one for: free text.
const std::shared_ptr<const GridCellKind> &defaultCellKind();

struct GridCell {
    QString text;
    std::shared_ptr<const GridCellKind> kind = defaultCellKind();
    QColor fg, bg;
    GridControl::Align align = GridControl::Align::Left;
    bool locked = false;
};

class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex &idx, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &idx) const override;

    bool editable(int r, int c) const
    {
        if (m_readOnly || r < 0 || c < 0 || r >= m_rows || c >= m_cols)
            return false;
        const GridCell &cell = at(r, c);
        return !cell.locked && cell.kind->kind != GridControl::CellKind::Static;
    }

    // Keeps the cells that stay inside the new size.
    void resize(int rows, int cols);

    GridCell &at(int r, int c) { return m_cells[size_t(r) * m_cols + c]; }
    const GridCell &at(int r, int c) const { return m_cells[size_t(r) * m_cols + c]; }

    // Every change goes through here so a batch can report once at its end.
    void touched(int r1, int c1, int r2, int c2);
    // A batch reports only the cells and row headers that differ at its end
    // from what they were at its start, so the views repaint no more than
    // that; wholeRange reports every cell instead (for open editors, which
    // take their text again from whatever is reported).
    void beginBatch();
    void endBatch(bool wholeRange);
    void setRowHeader(int r, const QString &t);
    const QString &rowHeader(int r) const { return m_rowHeaders[size_t(r)]; }

    // Later rows move up; the last row comes back empty.
    void removeRowShift(int r);

    bool m_readOnly = true;
    GridControl::CellDescriber m_describe; // 1-based, as the control counts

private:
    int m_rows = 0, m_cols = 0;
    std::vector<GridCell> m_cells;
    std::vector<QString> m_rowHeaders;
    bool m_batch = false;
    bool m_dirty = false;
    // The cells and headers as the batch found them.
    int m_beforeRows = 0, m_beforeCols = 0;
    std::vector<GridCell> m_before;
    std::vector<QString> m_beforeHeaders;
};

} // namespace vx
