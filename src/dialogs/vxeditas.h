// The student entry grid: the first students of a new class, or more
// students for the open one. The class changes only when OK commits.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <array>
#include <memory>

namespace vx
{

class GridControl;
class KeyFilterValidator;
struct StudentInfoKeys;
class Messages;

class TFvxeditas : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 8070;

    TFvxeditas(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxeditas() override;

    // Runs the dialog on cls (the open class, or the class being created).
    // Returns true (aborted) when it was cancelled or cls has no students
    // afterwards.
    bool StudentEntry(classrec &cls, bool creation, const QString &caption);

    // After StudentEntry: whether OK stored the grid into the class.
    bool committed() const { return m_committed; }
    // Whether the class had no students when the dialog opened.
    bool startedEmpty() const { return m_existing == 0; }

    GridControl *grid() const { return m_grid; }
    // Delete Student (the button and F6).
    void deleteStudent();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct Entry {
        ShortString<20> name;
        ShortString<10> studnum;
        ShortString<10> homeform;
        ShortString<12> telephone;
        bool operator==(const Entry &) const = default;
        // Whether the commit keeps this row as a student: a telephone
        // alone makes nobody.
        bool keeps() const { return !name.empty() || !studnum.empty() || !homeform.empty(); }
    };

    void fillGrid();
    Entry rowEntry(int row) const;
    void tryAccept();
    // How many students the class has once OK has been pressed.
    int studentsAfterOk() const;
    void commit();
    void placeCursor();

    AppState &m_state;
    Messages &m_messages;
    GridControl *m_grid;
    std::unique_ptr<StudentInfoKeys> m_infoKeys;
    classrec *m_cls = nullptr;
    bool m_creation = false;
    bool m_changed = false;
    bool m_committed = false;
    bool m_deletedAny = false;
    int m_existing = 0;
    // The existing student (1..m_existing) each grid slot stands for; 0 for
    // a row typed in this dialog. Rows only move up when one is deleted, so
    // every kept student keeps its own marks.
    std::array<int, MaxStudents> m_owner{};
};

} // namespace vx
