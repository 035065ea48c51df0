// Change Student Mark: every student's score on every mark of the term in
// one grid, students in display order. Changes go straight into the record;
// Cancel can put all of them back.
#pragma once

#include "core/ordering.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <array>
#include <memory>

class QLabel;

namespace vx
{

class GridControl;
class Messages;

// The students' marks as they were when the dialog opened.
class tmark
{
public:
    explicit tmark(const classrec &c);
    // Puts marks 1..numofmarks of every student back.
    void restore(classrec &c) const;
    // The kept score of student position i (1..60) on mark m.
    double at(int i, int m) const { return m_copy[size_t(i - 1)][size_t(m - 1)]; }

private:
    int m_marks;
    std::array<std::array<double, MaxMarks>, MaxStudents> m_copy;
};

class TFvxmrkcsm : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3420;
    static constexpr int gridRows = MaxStudents + 4;
    static constexpr int frozenRows = 4;
    static constexpr int frozenCols = 3;

    TFvxmrkcsm(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // Opens on display position startRow and mark startMark (both from 1).
    // Unless sortKey is Random the display order is rebuilt by it first.
    // Returns whether marks were changed and kept, so the caller refreshes.
    bool changeMarks(int startRow, int startMark, SortKey sortKey, const RandomPick &pick);

    // Fills the grid as on opening, without showing the dialog.
    void prepare(int startRow, int startMark, SortKey sortKey, const RandomPick &pick);

    GridControl *grid() const { return m_grid; }
    bool marksChanged() const { return m_marksChanged; }

    // Empties the active mark cell and makes that mark blank.
    void clearMark();

public slots:
    // Cancel: asks before discarding changes, then restores the marks.
    void reject() override;

private:
    bool isMarkCell(int row, int col) const;
    void cellChanged(int row, int col);
    void showMarkDesc(int col);
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    std::unique_ptr<tmark> m_backup;
    bool m_termmarksok = true;
    bool m_saved = true;
    bool m_marksChanged = false;
    GridControl *m_grid;
    QLabel *m_markDesc;
};

} // namespace vx
