// How the grid control's cells are edited and drawn: one line editor per
// edited cell with the cell's limits and key filter, the keys that leave
// it, and a fast drawing of the cells that never get an editor.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace vx
{

class GridControl;
class GridModel;

class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(GridControl *grid, GridModel *model);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &idx) const override;
    void setEditorData(QWidget *editor, const QModelIndex &idx) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &idx) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opt,
                              const QModelIndex &) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &idx) const override;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &idx) const override;
    bool helpEvent(QHelpEvent *ev, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &idx) override;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    int textMargin(const QStyleOptionViewItem &option) const;
    bool fits(const QString &text, const QStyleOptionViewItem &option) const;
    bool paintStatic(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &idx) const;
    const QStaticText &laidOut(const QString &text, const QFont &font) const;

    GridControl *m_grid;
    GridModel *m_model;
    mutable QHash<QString, QStaticText> m_cache;
    mutable QFont m_cacheFont;
};

} // namespace vx
