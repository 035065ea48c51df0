/*
 * Lets the user type students into a grid, either for a class being created or to extend an
 * existing one. StudentEntry fills the grid from the class, runs the dialog modally and calls
 * commit() only after OK with a change, so the class stays untouched while the user types.
 * Meanwhile m_owner records which existing student each grid slot stands for, and every row
 * deletion must shift it along with the grid. commit() uses that map to join the edited texts to
 * the old records, then rebuilds and sorts the student list.
 */
#include "dialogs/vxeditas.h"

#include "core/messages.h"
#include "core/ordering.h"
#include "dialogs/editsupport.h"
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include <vector>

namespace vx
{

namespace
{

constexpr int colName = 1, colNumber = 2, colHomeform = 3, colPhone = 4;
// Two rows stand above the students, so student k is on row k + 2 and slot 0 of m_owner belongs to
// row 3.
constexpr int firstRow = 3, lastRow = MaxStudents + 2;

} // namespace

TFvxeditas::TFvxeditas(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxeditas");
    setModal(true);

    m_grid = new GridControl(this);
    m_grid->setObjectName("ss");
    m_infoKeys = std::make_unique<StudentInfoKeys>(*m_grid);
    // F6 reaches the dialog from inside the grid's cell editor too.
    m_grid->setOwnerKeys({Qt::Key_F6});
    m_grid->setEnterAction(GridControl::EnterAction::NextRowFirstColumn);
    // While a class is being created every entry is new, so the colour for changed cells is used
    // only for an existing class.
    connect(m_grid, &GridControl::changed, this, [this](int row, int col) {
        m_changed = true;
        if (!m_creation)
            m_grid->setTextColour(CellRange::cell(row, col), ToQColor(m_state.opt.color_changed));
    });

    setHelpTopic(helpContext);
    const ButtonRow bb(
        *this,
        {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BnDeleteStudent", "Delete Student"}, {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"];
    auto *del = bb["BnDeleteStudent"];
    // Enter belongs to the grid here, never to a default button.
    connect(ok, &QPushButton::clicked, this, &TFvxeditas::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &TFvxeditas::reject);
    connect(del, &QPushButton::clicked, this, &TFvxeditas::deleteStudent);
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    f6->setContext(Qt::WindowShortcut);
    connect(f6, &QShortcut::activated, this, &TFvxeditas::deleteStudent);
    connect(m_grid, &GridControl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_F6)
            deleteStudent();
    });

    QHBoxLayout *buttons = bb.row();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(buttons);
    sizeLargeGridDialog(*this);
    setUpGridDialogKeys(*this, *m_grid);
}

TFvxeditas::~TFvxeditas() = default;

// Clears the grid before it is set up again, because the same dialog may be run for several
// classes. Permanent editing is switched on last, once all texts are in place.
void TFvxeditas::fillGrid()
{
    GridControl &g = *m_grid;
    g.clearAll();
    const int namewidth = m_state.work.namewidth;
    const int hflen = m_state.opt.hflen;
    GridControl::UpdateBlocker block(g);
    setUpStudentGrid(g, m_state, 4, 20);
    g.setColumnWidth(colName, namewidth + 5);
    g.setColumnWidth(colNumber, 10);
    g.setColumnWidth(colHomeform, hflen + 3);
    g.setColumnWidth(colPhone, 17);
    m_infoKeys->apply(g, namewidth, hflen);
    g.setText(1, colName, "STUDENT NAME");
    g.setText(1, colNumber, "NUMBER");
    g.setText(1, colHomeform, "H-F");
    g.setText(1, colPhone, "TELEPHONE");
    for (int k = 1; k <= m_existing; ++k) {
        const studentrec &s = m_cls->students[k];
        const int r = k + 2;
        g.setText(r, colName, ToQ(s.name));
        g.setText(r, colNumber, ToQ(s.studnum));
        g.setText(r, colHomeform, ToQ(s.homeform));
        g.setText(r, colPhone, ToQ(s.telephone));
    }
    g.setEditMode(GridControl::EditMode::Permanent);
}

// m_existing is the number of students at opening and stays fixed during the run; it sizes the
// owner map and places the cursor. Since exec() returns only when the dialog has closed, commit()
// reads the texts from a grid that is no longer being edited.
bool TFvxeditas::StudentEntry(classrec &cls, bool creation, const QString &caption)
{
    m_cls = &cls;
    m_creation = creation;
    m_changed = false;
    m_committed = false;
    m_deletedAny = false;
    m_existing = cls.numofstudents;
    // With 2 students, slots 0 and 1 get owners 1 and 2, and all later slots get 0 for rows still
    // to be typed.
    for (int i = 0; i < MaxStudents; ++i)
        m_owner[size_t(i)] = i < m_existing ? i + 1 : 0;
    setWindowTitle(caption);
    fillGrid();
    const int result = exec();
    if (result == QDialog::Accepted && m_changed)
        commit();
    // A null m_cls marks that no entry is running; placeCursor() and reject() test for it.
    m_cls = nullptr;
    return cls.numofstudents == 0;
}

void TFvxeditas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    placeCursor();
}

void TFvxeditas::placeCursor()
{
    if (!m_cls)
        return;
    if (m_creation) {
        m_grid->setActiveCell(firstRow, colName);
        m_grid->setFocus();
        return;
    }
    // The first empty row: with 30 students this is row 33. In a full class it would lie below the
    // grid, so the last row is taken.
    const int target = std::min(lastRow, m_existing + firstRow);
    // Up to four students stay in view above the first empty row.
    QTableView *v = m_grid->mainView();
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
    // For target 33 the top row is 29, which leaves students on rows 29 to 32 above the cursor.
    // Having scrolled to the bottom first, the view must move up to reach that row, which puts it
    // at the upper edge.
    const int top = std::max(firstRow, target - 4);
    v->scrollTo(v->model()->index(top - 1, 0));
    m_grid->setActiveCell(target, colName);
    m_grid->setFocus();
}

TFvxeditas::Entry TFvxeditas::rowEntry(int row) const
{
    Entry e;
    e.name = FromQ(m_grid->text(row, colName));
    e.studnum = FromQ(m_grid->text(row, colNumber));
    e.homeform = FromQ(m_grid->text(row, colHomeform));
    e.telephone = FromQ(m_grid->text(row, colPhone));
    return e;
}

void TFvxeditas::deleteStudent()
{
    // Text still in the cell editor has to reach the grid first, or the row would be judged and
    // named by its old contents.
    m_grid->commitEdit();
    const int row = m_grid->activeRow();
    if (row < firstRow || row > lastRow)
        return;
    const Entry e = rowEntry(row);
    // The same test as Entry::keeps(): a row with at most a telephone is no student, so there is
    // nothing to ask about or delete.
    if (e.name.empty() && e.studnum.empty() && e.homeform.empty())
        return;
    if (!m_messages.Confirm("Delete " + e.name.str() + " ?", DefaultButton::No))
        return;
    const int slot = row - firstRow;
    // Only removing a student who was in the class counts here; rows typed in this dialog have
    // owner 0.
    if (m_owner[size_t(slot)] != 0)
        m_deletedAny = true;
    // Moves the owners up exactly as deleteRow() moves the rows. Owners 1, 2, 3, 0 become 1, 3, 0,
    // 0 when slot 1 is deleted. Without this the next student would be joined to the deleted one's
    // marks.
    for (int i = slot; i + 1 < MaxStudents; ++i)
        m_owner[size_t(i)] = m_owner[size_t(i + 1)];
    m_owner[MaxStudents - 1] = 0;
    m_grid->deleteRow(row);
    m_changed = true;
}

// Asks before a result with no students is accepted. Answering No keeps the dialog open with the
// entries as they are.
void TFvxeditas::tryAccept()
{
    m_grid->commitEdit();
    if (studentsAfterOk() == 0) {
        const std::string second = m_creation ? std::string("Class creation will be aborted.")
                                              : "Class " + m_cls->classname.str() + " will be removed.";
        if (!ConfirmLines(m_messages, DefaultButton::No, "Class must contain at least one student.", second,
                          "Continue this operation?")) {
            m_grid->setFocus();
            return;
        }
    }
    accept();
}

int TFvxeditas::studentsAfterOk() const
{
    // Without a change OK commits nothing and the class keeps its students.
    if (!m_changed)
        return m_existing;
    // Counts with the same keeps() test that commit() applies, so the question in tryAccept()
    // matches what would be stored.
    int kept = 0;
    for (int r = firstRow; r <= lastRow; ++r)
        if (rowEntry(r).keeps())
            ++kept;
    return kept;
}

void TFvxeditas::reject()
{
    // Outside StudentEntry there is nothing to lose, so the dialog closes without a question.
    if (!m_cls) {
        QDialog::reject();
        return;
    }
    // Done before m_changed is tested, so that an edit still open in a cell counts as a change.
    m_grid->commitEdit();
    if (m_creation) {
        if (!m_messages.Confirm("Cancel Class Creation ?", DefaultButton::No))
            return;
    } else if (m_changed) {
        if (!ConfirmDiscardChanges(m_messages))
            return;
    }
    // Nothing reached the class yet, so there is nothing to put back.
    QDialog::reject();
}

void TFvxeditas::commit()
{
    classrec &c = *m_cls;
    // The new list is gathered completely before ResetStudents(), because the old records, with
    // their marks, are still read from the class in this loop.
    std::vector<studentrec> kept;
    kept.reserve(MaxStudents);
    bool removedExisting = m_deletedAny;
    // Indexed by student number from 1, so it has one element more than there are students and
    // element 0 stays unused.
    std::vector<bool> seen(size_t(m_existing) + 1, false);
    for (int slot = 0; slot < MaxStudents; ++slot) {
        const Entry e = rowEntry(slot + firstRow);
        const int owner = m_owner[size_t(slot)];
        if (!e.keeps()) {
            // An emptied student goes with its marks; a telephone alone adds nobody.
            continue;
        }
        studentrec s;
        // An existing student starts from a copy of the old record, which carries over everything
        // the grid does not show; just the four texts are then replaced. A typed student starts
        // from a fresh record.
        if (owner != 0) {
            s = c.students[owner];
            seen[size_t(owner)] = true;
        }
        s.name = e.name;
        s.studnum = e.studnum;
        s.homeform = e.homeform;
        s.telephone = e.telephone;
        kept.push_back(std::move(s));
    }
    // Finds students whose row was emptied instead of deleted: the loop above skipped their slot,
    // so their number was never marked as seen.
    for (int k = 1; k <= m_existing; ++k)
        if (!seen[size_t(k)])
            removedExisting = true;
    // Typed rows always come after the rows of existing students, so the
    // new students are added at the end.
    c.ResetStudents();
    c.numofstudents = 0;
    for (studentrec &s : kept) {
        // AddStudent() gives the place for the record; 0 means there is none, and the loop stops.
        const int p = c.AddStudent();
        if (p == 0)
            break;
        c.students[p] = std::move(s);
    }
    // Losing an existing student marks the term marks as not ok when the class has marks. Adding
    // students alone leaves the flag as it was.
    if (removedExisting && c.numofmarks > 0)
        c.termmarksok = false;
    c.saved = false;
    // Sorting moves students to other positions, so the order is reset after it and not before.
    SortStudentsByName(c);
    c.ResetOrder();
    m_committed = true;
}

} // namespace vx
