// Enter Marks, second step: one grid row per student, in stored order, where
// the scores of the new mark are typed straight into the class record.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QPlainTextEdit;

namespace vx
{

class GridControl;
class Messages;

class TFvxmrkemc : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3410;
    static constexpr int gridRows = MaxStudents + 2;

    TFvxmrkemc(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // Takes the scores of mark n, whose students' marks the caller has set
    // blank. False when the user cancelled; the typed scores stay in the
    // record for the caller to drop with the mark.
    bool enterScores(int n);

    // Fills the grid and the summary for mark n without showing the dialog.
    void prepare(int n);

    GridControl *grid() const { return m_grid; }

    // Empties the active mark cell and makes that student's mark blank.
    void clearMark();

signals:
    // A score went into the record (or left it) while the dialog is open.
    void scoreStored();

public slots:
    // Cancel: asks before the entry of the mark is dropped.
    void reject() override;

private:
    void cellChanged(int row, int col);
    bool isMarkCell(int row, int col) const;
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    int m_n = 1;
    QPlainTextEdit *m_memo;
    GridControl *m_grid;
};

} // namespace vx
