/*
 * Lets scores be edited for the students and marks of the class, writing each edit into the shared
 * class record at once instead of on Ok. changeMarks takes a snapshot, has prepare fill the grid,
 * then runs the dialog until tryAccept or reject ends it. In between, cellChanged and clearMark
 * turn a grid cell into a student and a mark through c.order and the frozen row and column counts,
 * so the display order must stay as prepare left it. tryAccept compares the record with the
 * snapshot, while reject copies the snapshot back.
 */
#include "dialogs/vxmrkcsm.h"

#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "dialogs/markcells.h"
#include "platform/busycursor.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vx
{

// The mark count is clamped so that it can't index past the arrays, and it is kept so that restore
// covers the same range.
tmark::tmark(const classrec &c) : m_marks(std::clamp<int>(c.numofmarks, 0, MaxMarks))
{
    // The record counts from 1 and the copy from 0, so student 1, mark 1 lands in m_copy[0][0].
    // Marks past m_marks are left unset here, so at() may only be asked about marks up to that
    // count.
    for (int i = 1; i <= MaxStudents; ++i)
        for (int m = 1; m <= m_marks; ++m)
            m_copy[size_t(i - 1)][size_t(m - 1)] = c.students[i].marks[m];
}

// Works by record position, not display row, so rebuilding the display order after the snapshot
// does not mix up students.
void tmark::restore(classrec &c) const
{
    for (int i = 1; i <= MaxStudents; ++i)
        for (int m = 1; m <= m_marks; ++m)
            c.students[i].marks[m] = m_copy[size_t(i - 1)][size_t(m - 1)];
}

TFvxmrkcsm::TFvxmrkcsm(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkcsm");
    setWindowTitle("Change Student Mark");
    setHelpTopic(helpContext);
    setModal(true);
    sizeLargeGridDialog(*this);

    m_markDesc = new QLabel(this);
    m_markDesc->setObjectName("LbMarkDesc");
    m_markDesc->setAlignment(Qt::AlignCenter);

    m_grid = new GridControl(this);
    m_grid->setObjectName("GridMarks");
    m_grid->setMaxRows(gridRows);
    m_grid->setFrozenRows(frozenRows);
    m_grid->setFrozenCols(frozenCols);
    m_grid->setVisibleRows(20);
    m_grid->setGridFont(QStringLiteral("Arial"), 9, true);
    m_grid->setSelection(GridControl::Selection::ActiveCell);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(true);
    m_grid->setEnterAction(GridControl::EnterAction::MoveDown);
    m_grid->setOwnerKeys({Qt::Key_Delete});
    // Header numbers count students, not grid rows: the first row below the four frozen ones, row
    // 5, is labelled 1.
    for (int r = frozenRows + 1; r <= gridRows; ++r)
        m_grid->setRowHeaderText(r, QString::number(r - frozenRows));
    m_grid->setEditMode(GridControl::EditMode::Permanent);

    const ButtonRow bb(
        *this, {{"BbOk", "Ok"}, {"BbCancel", "Cancel"}, {"BnClearMark", "Clear Mark"}, {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"], *clear = bb["BnClearMark"];
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : bb.buttons()) {
        // Enter belongs to the grid; the buttons keep the cell editor open.
        b->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(b);
    }
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_markDesc);
    top->addWidget(m_grid, 1);
    top->addLayout(buttons);

    connect(m_grid, &GridControl::changed, this, &TFvxmrkcsm::cellChanged);
    // The signal comes as the cell is being left, so the label follows the new column, not the
    // active one.
    connect(m_grid, &GridControl::leaveCell, this,
            [this](int, int, int, int newCol) { showMarkDesc(newCol); });
    ConnectMarkGridKeys(*this, *m_grid, [this] { clearMark(); });
    connect(ok, &QPushButton::clicked, this, &TFvxmrkcsm::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &TFvxmrkcsm::reject);
    connect(clear, &QPushButton::clicked, this, &TFvxmrkcsm::clearMark);
    setUpGridDialogKeys(*this, *m_grid);
}

// The snapshot and both flags must be taken before the dialog runs, because edits overwrite the
// record directly. reject clears m_marksChanged after restoring, so a cancelled run returns false.
bool TFvxmrkcsm::changeMarks(int startRow, int startMark, SortKey sortKey, const RandomPick &pick)
{
    classrec &c = m_state.cls;
    m_backup = std::make_unique<tmark>(c);
    m_termmarksok = c.termmarksok;
    m_saved = c.saved;
    m_marksChanged = false;
    prepare(startRow, startMark, sortKey, pick);
    m_grid->focusEditor();
    exec();
    m_backup.reset();
    return m_marksChanged;
}

void TFvxmrkcsm::prepare(int startRow, int startMark, SortKey sortKey, const RandomPick &pick)
{
    BusyCursor busy;
    classrec &c = m_state.cls;
    const Options &o = m_state.opt;
    const std::string &fmt = m_state.work.MarkFormat;
    const bool showdec = m_state.work.showdec;
    // Rows follow the main grid; a random order is kept as it was drawn.
    if (sortKey != SortKey::Random)
        OrderStudents(c, sortKey, pick);

    const int students = c.numofstudents;
    const int marks = c.numofmarks;
    // With 10 marks there are 13 columns: mark 1 sits in column 4 and mark 10 in column 13.
    const int cols = marks + frozenCols;
    const int lastRow = students + frozenRows;
    GridControl &g = *m_grid;
    GridControl::UpdateBlocker block(g);
    g.setMaxCols(cols);
    g.clearAll();
    g.setBackgroundColour(ToQColor(o.backgroundcolor));
    // Everything starts as static text; the score cells are made numeric further down, so that
    // call has to come after this one.
    g.setStaticText(CellRange::block(1, 1, gridRows, cols));
    g.setColumnWidth(1, o.uselongnames ? 21 : 15);
    g.setColumnWidth(2, 8);
    g.setColumnWidth(3, o.hflen + 1);
    if (marks > 0)
        g.setColumnWidths(frozenCols + 1, cols, showdec ? 5 : 4);

    g.setRowText(2, 1, "STUDENT NAME\tNUMBER\tH-F");
    // Heading rows 1 to 3 hold the mark's number, name and total; the fourth frozen row gets no
    // text.
    for (int m = 1; m <= marks; ++m) {
        g.setText(1, m + frozenCols, QString::number(m));
        g.setText(2, m + frozenCols, ToQ(c.markname[m]));
        g.setText(3, m + frozenCols, MarkCellText(c.marktotal[m], fmt));
    }
    // r is the display position, and c.order[r] gives the student's position in the record. Mixing
    // the two would show or change another student's scores.
    for (int r = 1; r <= students; ++r) {
        const studentrec &s = c.students[c.order[r]];
        QString line = ToQ(s.name) + u'\t' + ToQ(s.studnum) + u'\t' + ToQ(s.homeform);
        for (int m = 1; m <= marks; ++m)
            line += u'\t' + MarkCellText(s.marks[m], fmt);
        g.setRowText(r + frozenRows, 1, line);
    }

    g.setLocked(CellRange::block(1, 1, gridRows, cols), true);
    g.setTextColour(CellRange::block(1, 1, frozenRows, cols), ToQColor(o.color_headings));
    if (marks > 0)
        g.setAlignment(CellRange::block(1, frozenCols + 1, frozenRows, cols), GridControl::Align::Centre);
    if (students > 0) {
        g.setTextColour(CellRange::block(frozenRows + 1, 1, lastRow, frozenCols), ToQColor(o.color_studinfo));
        if (marks > 0) {
            const CellRange cells = CellRange::block(frozenRows + 1, frozenCols + 1, lastRow, cols);
            // The lower limit is NoValue rather than 0, so the value that stands for a blank score
            // is within the range.
            g.setNumber(cells, showdec ? 1 : 0, NoValue, 999.0);
            g.setAlignment(cells, GridControl::Align::Right);
            g.setLocked(cells, false);
            g.setTextColour(cells, ToQColor(o.color_marks));
            // cellChanged makes the same check after an edit; here it covers scores that were
            // already in the record on opening.
            for (int r = 1; r <= students; ++r)
                for (int m = 1; m <= marks; ++m)
                    ShowOverTotal(g, r + frozenRows, m + frozenCols, c.students[c.order[r]].marks[m],
                                  c.marktotal[m]);
        }
    }

    // The upper limit is at least 1 because std::clamp needs its low bound not to exceed the high
    // one, which an empty class would break. With no marks, cols is 3 and mark 1 would be column
    // 4, so min falls back to column 3.
    const int row = std::clamp(startRow, 1, std::max(1, students));
    const int mark = std::clamp(startMark, 1, std::max(1, marks));
    g.setActiveCell(row + frozenRows, std::min(cols, mark + frozenCols));
    showMarkDesc(mark + frozenCols);
}

// Takes a grid column, not a mark number. On a student column it returns early, and the label
// keeps its previous text.
void TFvxmrkcsm::showMarkDesc(int col)
{
    const classrec &c = m_state.cls;
    const int m = col - frozenCols;
    if (m < 1 || m > c.numofmarks)
        return;
    m_markDesc->setText(ToQ(c.markdesc[m]) + " (" + ToQ(c.markdate[m]) + ")");
}

// With 25 students and 10 marks this accepts rows 5 to 29 and columns 4 to 13. It guards the index
// arithmetic in cellChanged and clearMark.
bool TFvxmrkcsm::isMarkCell(int row, int col) const
{
    const classrec &c = m_state.cls;
    return row > frozenRows && row <= c.numofstudents + frozenRows && col > frozenCols &&
           col <= c.numofmarks + frozenCols;
}

void TFvxmrkcsm::cellChanged(int row, int col)
{
    if (!isMarkCell(row, col))
        return;
    classrec &c = m_state.cls;
    const int m = col - frozenCols;
    const double v = MarkFromCell(*m_grid, row, col);
    c.students[c.order[row - frozenRows]].marks[m] = v;
    m_grid->setTextColour(CellRange::cell(row, col), ToQColor(m_state.opt.color_changed));
    ShowOverTotal(*m_grid, row, col, v, c.marktotal[m]);
    m_marksChanged = true;
}

// The active cell is read first; then, if focus is outside the grid, as after a press of the
// button, it goes back to the cell editor so typing can go on.
void TFvxmrkcsm::clearMark()
{
    const int row = m_grid->activeRow(), col = m_grid->activeCol();
    if (!m_grid->isAncestorOf(QApplication::focusWidget()))
        m_grid->focusEditor();
    if (!isMarkCell(row, col))
        return;
    classrec &c = m_state.cls;
    m_grid->clearTexts(CellRange::cell(row, col));
    // The record is set here directly, so clearing does not depend on the grid reporting a change.
    // Clearing a cell that was already blank counts as a change too.
    c.students[c.order[row - frozenRows]].marks[col - frozenCols] = NoValue;
    m_grid->setBackColour(CellRange::cell(row, col), QColor());
    m_marksChanged = true;
}

void TFvxmrkcsm::tryAccept()
{
    // Must come first, so that a score still in the editor reaches the record before the check
    // below reads it.
    m_grid->commitEdit();
    // Only the scores typed here are asked about; the others were kept before.
    const classrec &c = m_state.cls;
    std::vector<std::string> over;
    // Without a snapshot the loop does not run. A score of 25 on a mark out of 20 is listed if it
    // was 18 on opening, but not if it was already 25. Exact comparison works because an untouched
    // score is a plain copy.
    for (int r = 1; m_backup && r <= c.numofstudents; ++r) {
        const int p = c.order[r];
        for (int m = 1; m <= c.numofmarks; ++m) {
            const double v = c.students[p].marks[m];
            if (v != m_backup->at(p, m) && IsOverTotal(v, c.marktotal[m]))
                over.push_back(OverTotalLine(c.students[p], p, c.markname[m].str(), v, c.marktotal[m],
                                             m_state.work.MarkFormat));
        }
    }
    // Declining keeps the dialog open with the edits still in the record, to be corrected or
    // cancelled.
    if (!ConfirmOverTotal(m_messages, over)) {
        m_grid->focusEditor();
        return;
    }
    // The flags are lowered only here, once the edits are kept; until then the class still carries
    // its opening state.
    if (m_marksChanged) {
        m_state.cls.termmarksok = false;
        m_state.cls.saved = false;
    }
    accept();
}

// QDialog's own Escape and close handling also call reject, so the question and the restoring
// belong here and not in the button's handler.
void TFvxmrkcsm::reject()
{
    // A score still being typed is a change too.
    m_grid->commitEdit();
    if (m_marksChanged) {
        if (!ConfirmDiscardChanges(m_messages)) {
            m_grid->focusEditor();
            return;
        }
        classrec &c = m_state.cls;
        if (m_backup)
            m_backup->restore(c);
        // Putting the flags back as well means a class that was saved before the dialog does not
        // look modified after Cancel.
        c.termmarksok = m_termmarksok;
        c.saved = m_saved;
        m_marksChanged = false;
    }
    QDialog::reject();
}

} // namespace vx
