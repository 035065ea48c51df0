// Edit Student Information: every student's texts, absences, lates and
// comment numbers in one grid, in display order. Edits reach the class at
// once; a confirmed Cancel puts every student back as it was.
#pragma once

#include "core/ordering.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace vx
{

class GridControl;
class KeyFilterValidator;
struct StudentInfoKeys;
class Messages;

class TFvxeditsi : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3230;
    static constexpr int firstCommentCol = 7;

    TFvxeditsi(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxeditsi() override;

    // Opens on display row row (1 = first student) and column column.
    // Returns true when OK closed it after a change (the caller redisplays).
    bool EditStudentInfo(int row, int column, SortKey key, const RandomPick &pick);

    GridControl *grid() const { return m_grid; }
    QLabel *commentInfo() const { return m_comminfo; }
    // Delete Student (the button and F6).
    void deleteStudent();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fillGrid();
    void showRow(int displayRow);
    void setRowAccess();
    void cellChanged(int row, int col);
    void showComment(int row, int col);
    void followCursor(int row, int col);
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    GridControl *m_grid;
    QLabel *m_comminfo;
    QPushButton *m_delete;
    std::unique_ptr<StudentInfoKeys> m_infoKeys;
    KeyFilterValidator *m_digitKeys; // owned by the grid
    // Grid row r shows students[m_pos[r - 3]].
    std::vector<int> m_pos;
    bool m_open = false;
    bool m_changed = false;
    int m_startRow = 3, m_startCol = 1;

    // For Cancel: the students as they were, with all their marks.
    Arr1<studentrec, MaxStudents> m_copy;
    int m_count = 0;
    bool m_termmarksok = true;
    Arr1<int16_t, MaxStudents> m_order;
};

} // namespace vx
