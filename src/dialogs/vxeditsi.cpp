/*
 * Edits the texts, absences, lates and comment numbers of all students of the open class in one
 * grid. Unlike a dialog that stores on OK, cellChanged() and deleteStudent() write to the class at
 * once, so EditStudentInfo() first copies what Cancel must restore. m_pos links the display rows
 * to the positions in the class's student array and must stay in step with the class's order and
 * the grid rows. OK sorts the students by name and resets the order; Cancel puts the copies back.
 */
#include "dialogs/vxeditsi.h"

#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"
#include "settings/comments.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

namespace
{

constexpr int colName = 1, colNumber = 2, colHomeform = 3, colPhone = 4, colAbs = 5, colLat = 6;
constexpr int colLast = 11;
// Student rows start below two rows at the top, so display row 1 is grid row 3 and the conversion
// is always 2.
constexpr int firstRow = 3, lastRow = MaxStudents + 2;

// Comment numbers are shown with three digits: 7 becomes 007. A negative number means no comment
// and gives an empty cell.
QString commentCell(int c)
{
    return c < 0 ? QString() : QStringLiteral("%1").arg(c, 3, 10, QLatin1Char('0'));
}

// Blanks around the number are ignored, so " 12 " gives 12. Empty text, or text that is no whole
// number, gives the fallback.
int wholeOr(const QString &t, int fallback)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

TFvxeditsi::TFvxeditsi(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxeditsi");
    setWindowTitle("Edit Student Information");
    setModal(true);

    m_grid = new GridControl(this);
    m_grid->setObjectName("ss");
    m_infoKeys = std::make_unique<StudentInfoKeys>(*m_grid);
    m_digitKeys = new KeyFilterValidator(DigitKeys, m_grid);
    // F6 reaches the dialog from inside the grid's cell editor too.
    m_grid->setOwnerKeys({Qt::Key_F6});
    connect(m_grid, &GridControl::changed, this, &TFvxeditsi::cellChanged);
    connect(m_grid, &GridControl::leaveCell, this,
            [this](int, int, int row, int col) { followCursor(row, col); });

    m_comminfo = new QLabel(this);
    m_comminfo->setObjectName("LbComminfo");

    setHelpTopic(helpContext);
    const ButtonRow bb(
        *this,
        {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BnDeleteStudent", "Delete Student"}, {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"];
    m_delete = bb["BnDeleteStudent"];
    connect(ok, &QPushButton::clicked, this, &TFvxeditsi::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &TFvxeditsi::reject);
    connect(m_delete, &QPushButton::clicked, this, &TFvxeditsi::deleteStudent);
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, [this] {
        // Disabling the button does not disable the F6 key, so both key paths test the button
        // before deleting.
        if (m_delete->isEnabled())
            deleteStudent();
    });
    connect(m_grid, &GridControl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_F6 && m_delete->isEnabled())
            deleteStudent();
    });

    QHBoxLayout *buttons = bb.row();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addWidget(m_comminfo);
    lay->addLayout(buttons);
    sizeLargeGridDialog(*this);
    setUpGridDialogKeys(*this, *m_grid);
}

TFvxeditsi::~TFvxeditsi() = default;

bool TFvxeditsi::EditStudentInfo(int row, int column, SortKey key, const RandomPick &pick)
{
    classrec &c = m_state.cls;
    // Must be taken before the grid is opened, because each accepted cell change goes straight
    // into c.students.
    m_copy = c.students;
    m_count = c.numofstudents;
    m_termmarksok = c.termmarksok;
    m_changed = false;
    // A class with a single student cannot lose it here. The button is set once per run, so a
    // larger class can still be emptied row by row; tryAccept() deals with that.
    m_delete->setEnabled(c.numofstudents != 1);
    // For Random the class's present order is used as it stands instead of being worked out again.
    if (key != SortKey::Random)
        OrderStudents(c, key, pick);
    // Copied after the ordering, so Cancel returns to the order in which the rows were shown at
    // opening.
    m_order = c.order;
    m_pos.clear();
    // m_pos counts from 0 and c.order from 1: display row r is found in m_pos[r - 1]. With order
    // 3, 1, 2 the first row shows student 3.
    for (int r = 1; r <= c.numofstudents; ++r)
        m_pos.push_back(c.order[r]);

    fillGrid();
    // The caller's row counts students from 1, so row 1 becomes grid row 3. Clamping keeps a row
    // or column out of range inside the grid.
    m_startRow = std::clamp(row + 2, firstRow, lastRow);
    m_startCol = std::clamp(column, 1, colLast);
    m_comminfo->clear();
    m_open = true;
    const int result = exec();
    m_open = false;
    return result == QDialog::Accepted && m_changed;
}

void TFvxeditsi::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_open)
        return;
    m_grid->setActiveCell(m_startRow, m_startCol);
    // Called directly so that the comment text and the Enter action fit the starting cell from the
    // beginning.
    followCursor(m_startRow, m_startCol);
    m_grid->setFocus();
}

// The grid is read-only while it is filled and opens for editing at the end, when setRowAccess()
// has settled which cells may be used.
void TFvxeditsi::fillGrid()
{
    GridControl &g = *m_grid;
    g.setEditMode(GridControl::EditMode::ReadOnly);
    g.clearAll();
    const int namewidth = m_state.work.namewidth;
    const int hflen = m_state.opt.hflen;
    {
        GridControl::UpdateBlocker block(g);
        setUpStudentGrid(g, m_state, colLast, 22);
        g.setColumnWidth(colName, namewidth + 1);
        // One character more than the texts need, so the bold headings fit.
        g.setColumnWidth(colNumber, 8);
        g.setColumnWidth(colHomeform, hflen + 1);
        g.setColumnWidth(colPhone, 12);
        g.setColumnWidths(colAbs, colLast, 5);
        m_infoKeys->apply(g, namewidth, hflen);
        g.setWholeNumber(CellRange::block(firstRow, colAbs, lastRow, colLat), 0, 999);
        g.setAlignment(CellRange::block(firstRow, colAbs, lastRow, colLast), GridControl::Align::Right);
        g.setEditText(CellRange::block(firstRow, firstCommentCol, lastRow, colLast), 3, m_digitKeys);
        // One heading word is spread over columns 8 to 10, in the middle of the narrow columns on
        // the right; its neighbours stay blank.
        const char *heads[colLast] = {"STUDENT NAME", "NUMBER", "H-F", "TELEPHONE", "ABS", "LAT", "",
                                      "COM",          "MENT",   "S",   ""};
        for (int col = 1; col <= colLast; ++col)
            g.setText(1, col, heads[col - 1]);
        for (int r = 1; r <= int(m_pos.size()); ++r)
            showRow(r);
        setRowAccess();
    }
    g.setEditMode(GridControl::EditMode::Permanent);
}

void TFvxeditsi::showRow(int displayRow)
{
    const studentrec &s = m_state.cls.students[m_pos[size_t(displayRow - 1)]];
    const int r = displayRow + 2;
    m_grid->setText(r, colName, ToQ(s.name));
    m_grid->setText(r, colNumber, ToQ(s.studnum));
    m_grid->setText(r, colHomeform, ToQ(s.homeform));
    m_grid->setText(r, colPhone, ToQ(s.telephone));
    m_grid->setText(r, colAbs, QString::number(s.absences));
    m_grid->setText(r, colLat, QString::number(s.lates));
    for (int k = 1; k <= MaxComments; ++k)
        m_grid->setText(r, firstCommentCol + k - 1, commentCell(s.comments[k]));
}

// Student rows are open; the row after the last student takes only a name,
// which makes a new student; rows further down take nothing.
void TFvxeditsi::setRowAccess()
{
    // With 20 students, rows 3 to 22 are open, row 23 takes a name and rows from 24 on are locked.
    // In a full class the last student is on lastRow, and neither of the two lower blocks exists.
    const int n = int(m_pos.size());
    const int lastStudent = n + 2;
    if (n > 0)
        m_grid->setLocked(CellRange::block(firstRow, 1, lastStudent, colLast), false);
    if (lastStudent + 1 <= lastRow) {
        m_grid->setLocked(CellRange::cell(lastStudent + 1, colName), false);
        m_grid->setLocked(CellRange::block(lastStudent + 1, colNumber, lastStudent + 1, colLast), true);
    }
    if (lastStudent + 2 <= lastRow)
        m_grid->setLocked(CellRange::block(lastStudent + 2, 1, lastRow, colLast), true);
}

// Tells two cases apart by row: a name in the row after the last student creates a student, and a
// cell in a student's row updates that record. Changes elsewhere are ignored and do not set
// m_changed.
void TFvxeditsi::cellChanged(int row, int col)
{
    classrec &c = m_state.cls;
    const int displayRow = row - 2;
    const QString text = m_grid->text(row, col);
    if (displayRow == int(m_pos.size()) + 1 && col == colName) {
        if (text.isEmpty())
            return;
        // The student is added to the class at once; a result of 0 means no place was given, and
        // nothing more is recorded.
        const int p = c.AddStudent();
        if (p == 0)
            return;
        c.students[p].name = FromQ(text);
        // The new position goes to the end of both lists. After push_back the size is the new
        // display row, which is the right index for c.order, as that counts from 1.
        m_pos.push_back(p);
        c.order[int(m_pos.size())] = static_cast<int16_t>(p);
        // The new student's other cells open, and the row after it takes a name.
        m_grid->setText(row, colAbs, QStringLiteral("0"));
        m_grid->setText(row, colLat, QStringLiteral("0"));
        m_grid->setLocked(CellRange::block(row, colNumber, row, colLast), false);
        if (row + 1 <= lastRow)
            m_grid->setLocked(CellRange::cell(row + 1, colName), false);
    } else if (displayRow >= 1 && displayRow <= int(m_pos.size())) {
        // The row on screen is not the position in the class, so the record has to be found
        // through m_pos.
        studentrec &s = c.students[m_pos[size_t(displayRow - 1)]];
        const std::string t = FromQ(text);
        switch (col) {
        case colName: s.name = t; break;
        case colNumber: s.studnum = t; break;
        case colHomeform: s.homeform = t; break;
        case colPhone: s.telephone = t; break;
        // An emptied cell counts as 0 absences; the same holds for lates below.
        case colAbs: s.absences = static_cast<int16_t>(wholeOr(text, 0)); break;
        case colLat: s.lates = static_cast<int16_t>(wholeOr(text, 0)); break;
        default: {
            // The cases above take columns 1 to 6, so the comment columns arrive here; the first
            // gives k = 1. An emptied cell stores -1, and the cell is rewritten, so a typed 7
            // shows as 007.
            const int k = col - firstCommentCol + 1;
            s.comments[k] = static_cast<int16_t>(wholeOr(text, -1));
            m_grid->setText(row, col, commentCell(s.comments[k]));
            showComment(row, col);
            break;
        }
        }
    } else {
        return;
    }
    m_changed = true;
    m_grid->setTextColour(CellRange::cell(row, col), ToQColor(m_state.opt.color_changed));
}

// The label is cleared whenever the cell is no comment column, holds no number or has a number
// without a text, so it never keeps the text of the previous cell.
void TFvxeditsi::showComment(int row, int col)
{
    QString text;
    if (col >= firstCommentCol && col <= colLast) {
        bool ok = false;
        const int n = m_grid->text(row, col).toInt(&ok);
        if (ok)
            if (auto t = CommentText(m_state.comments, n))
                text = ToQ(*t);
    }
    m_comminfo->setText(text);
}

void TFvxeditsi::followCursor(int row, int col)
{
    showComment(row, col);
    // From the last student's row Enter goes on to a new student's name.
    const int lastStudent = int(m_pos.size()) + 2;
    m_grid->setEnterAction(row >= lastStudent ? GridControl::EnterAction::NextRowFirstColumn
                                              : GridControl::EnterAction::MoveDown);
}

// Three things have to lose the student together: the class, m_pos with the order, and the grid
// row. The row is looked up after commitEdit(), so the question shows the name as just typed.
void TFvxeditsi::deleteStudent()
{
    m_grid->commitEdit();
    const int row = m_grid->activeRow();
    const int displayRow = row - 2;
    if (displayRow < 1 || displayRow > int(m_pos.size()))
        return;
    classrec &c = m_state.cls;
    const int p = m_pos[size_t(displayRow - 1)];
    if (!m_messages.Confirm("Delete " + c.students[p].name.str() + "?", DefaultButton::No))
        return;
    c.DeleteStudent(p);
    m_pos.erase(m_pos.begin() + (displayRow - 1));
    // Positions behind the deleted one move down by one. With m_pos 2, 3, 1, deleting the first
    // row removes student 2 and leaves 3, 1, which becomes 2, 1.
    for (int &q : m_pos)
        if (q > p)
            --q;
    // Rows in use follow m_pos; the rest point to themselves. With m_pos 2, 1 the order starts 2,
    // 1, 3, 4, so no entry still names a position from before the deletion.
    for (int r = 1; r <= MaxStudents; ++r)
        c.order[r] =
            r <= int(m_pos.size()) ? static_cast<int16_t>(m_pos[size_t(r - 1)]) : static_cast<int16_t>(r);
    m_grid->deleteRow(row);
    // The last student is now one row higher, so the row for a new name and the locked rows below
    // it move too.
    setRowAccess();
    m_changed = true;
    if (c.numofmarks > 0)
        c.termmarksok = false;
    // Another student may now be under the cursor, so the comment text and the Enter action are
    // worked out again.
    followCursor(m_grid->activeRow(), m_grid->activeCol());
}

void TFvxeditsi::tryAccept()
{
    m_grid->commitEdit();
    // Without a change the class is neither marked as unsaved nor sorted.
    if (!m_changed) {
        accept();
        return;
    }
    classrec &c = m_state.cls;
    // The students are already gone from the class here. Answering No keeps the dialog open, from
    // where Cancel can still bring them back.
    if (c.numofstudents == 0 &&
        !ConfirmLines(m_messages, DefaultButton::No, "Class must contain at least one student.",
                      "Class " + c.classname.str() + " will be removed.", "Continue this operation?"))
        return;
    c.saved = false;
    // Sorting changes the positions, so the order is reset afterwards. An emptied class has
    // nothing to sort.
    if (c.numofstudents > 0) {
        SortStudentsByName(c);
        c.ResetOrder();
    }
    accept();
}

void TFvxeditsi::reject()
{
    if (!m_open) {
        QDialog::reject();
        return;
    }
    m_grid->commitEdit();
    if (m_changed) {
        if (!ConfirmDiscardChanges(m_messages))
            return;
        classrec &c = m_state.cls;
        // These four belong together: the records, their number, the term marks flag and the
        // order. Restoring only some of them would leave the order or the count pointing at
        // students that do not match.
        c.students = m_copy;
        c.numofstudents = static_cast<int16_t>(m_count);
        c.termmarksok = m_termmarksok;
        c.order = m_order;
    }
    QDialog::reject();
}

} // namespace vx
