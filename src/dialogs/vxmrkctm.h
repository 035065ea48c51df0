// Change Term Mark: every student's term marks of the terms so far in one
// grid, students in display order. Changes go straight into the record;
// Cancel can put all of them back.
#pragma once

#include "core/ordering.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <memory>

namespace vx
{

class GridControl;
class Messages;
class TermMarkEdit;

class TFvxmrkctm : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3450;
    static constexpr int headingRows = 2;
    static constexpr int studentCols = 3;
    static constexpr int gridRows = MaxStudents + headingRows;

    TFvxmrkctm(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxmrkctm() override;

    // Opens on display position startRow and term startTerm (both from 1).
    // Unless sortKey is Random the display order is rebuilt by it first.
    // Returns whether term marks were changed and kept, so the caller
    // refreshes.
    bool changeTermMarks(int startRow, int startTerm, SortKey sortKey, const RandomPick &pick);

    // Fills the grid as on opening, without showing the dialog.
    void prepare(int startRow, int startTerm, SortKey sortKey, const RandomPick &pick);

    GridControl *grid() const { return m_grid; }
    bool termMarksChanged() const;

    // Empties the active term cell and makes that term mark blank.
    void clearMark();

public slots:
    // Cancel: asks before discarding changes, then restores the term marks.
    void reject() override;

private:
    bool isTermCell(int row, int col) const;
    void cellChanged(int row, int col);
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    std::unique_ptr<TermMarkEdit> m_edit;
    GridControl *m_grid;
};

} // namespace vx
