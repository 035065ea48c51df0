// Select Multiple Students: the students in stored order with their term
// marks, any number of them picked by clicking rows.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <vector>

namespace vx
{

class GridControl;

class TFvxssp : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 8010;

    TFvxssp(AppState &state, QWidget *parent = nullptr);

    // Positions in students (stored order), ascending; none when cancelled.
    // With f6Confirms, F6 chooses the selection as OK does.
    std::vector<int> SelectStudents(bool f6Confirms = false);

    GridControl *grid() const { return m_grid; }

private:
    void fill();

    AppState &m_state;
    GridControl *m_grid;
    bool m_f6Confirms = false;
};

} // namespace vx
