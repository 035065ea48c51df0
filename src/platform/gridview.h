// One table view of the grid control: the main view, or one of the overlays
// that keep the frozen rows, the frozen columns and their corner in place.
#pragma once

#include <QTableView>

namespace vx
{

class GridControl;

class GridView : public QTableView
{
public:
    GridView(GridControl *grid, bool overlay, QWidget *parent);

    // Keeps a cell out from under the frozen overlays.
    void scrollTo(const QModelIndex &idx, ScrollHint hint = EnsureVisible) override;

private:
    GridControl *m_grid;
    bool m_overlay;
};

} // namespace vx
