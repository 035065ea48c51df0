/*
 * Edits the students' term marks for the terms up to the current one, handing each change to a
 * TermMarkEdit that lives only while changeTermMarks runs. prepare fills the grid; cellChanged and
 * clearMark then translate the cell to a record position and a term and pass the value to the edit
 * object. Closing settles it: tryAccept calls its accept, reject its discard. Rows are resolved
 * through c.order at the time of each edit, so the order must not change while the dialog is open.
 */
#include "dialogs/vxmrkctm.h"

#include "core/termedit.h"
#include "dialogs/editsupport.h"
#include "dialogs/markcells.h"
#include "platform/busycursor.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

TFvxmrkctm::TFvxmrkctm(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkctm");
    setWindowTitle("Change Term Mark");
    setHelpTopic(helpContext);
    setModal(true);
    sizeLargeGridDialog(*this);

    m_grid = new GridControl(this);
    m_grid->setObjectName("GridTermMarks");
    m_grid->setMaxRows(gridRows);
    m_grid->setFrozenRows(headingRows);
    m_grid->setFrozenCols(studentCols);
    m_grid->setVisibleRows(20);
    m_grid->setGridFont(QStringLiteral("Arial"), 9, true);
    m_grid->setSelection(GridControl::Selection::ActiveCell);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(true);
    m_grid->setEnterAction(GridControl::EnterAction::MoveDown);
    m_grid->setOwnerKeys({Qt::Key_Delete});
    // The two heading rows are skipped, so grid row 3 is labelled 1.
    for (int r = headingRows + 1; r <= gridRows; ++r)
        m_grid->setRowHeaderText(r, QString::number(r - headingRows));
    m_grid->setEditMode(GridControl::EditMode::Permanent);

    const ButtonRow bb(
        *this, {{"BbOk", "Ok"}, {"BbCancel", "Cancel"}, {"BnClearMark", "Clear Mark"}, {"BbHelp", "Help"}});
    for (QPushButton *b : bb.buttons())
        b->setFocusPolicy(Qt::TabFocus); // Enter belongs to the grid
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_grid, 1);
    top->addLayout(bb.row());

    connect(m_grid, &GridControl::changed, this, &TFvxmrkctm::cellChanged);
    ConnectMarkGridKeys(*this, *m_grid, [this] { clearMark(); });
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxmrkctm::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &TFvxmrkctm::reject);
    connect(bb["BnClearMark"], &QPushButton::clicked, this, &TFvxmrkctm::clearMark);
    setUpGridDialogKeys(*this, *m_grid);
}

// Defined here because the header only forward-declares TermMarkEdit, and unique_ptr needs the
// complete type to destroy it.
TFvxmrkctm::~TFvxmrkctm() = default;

// Outside changeTermMarks there is no edit object, and the answer is false.
bool TFvxmrkctm::termMarksChanged() const
{
    return m_edit && m_edit->changed();
}

// The edit object has to exist before the dialog runs, since cellChanged ignores edits without it.
// changed() is read after the dialog closes and before the reset, so the result depends on what
// accept() or discard() leaves it reporting.
bool TFvxmrkctm::changeTermMarks(int startRow, int startTerm, SortKey sortKey, const RandomPick &pick)
{
    m_edit = std::make_unique<TermMarkEdit>(m_state.cls);
    prepare(startRow, startTerm, sortKey, pick);
    m_grid->focusEditor();
    exec();
    const bool changed = m_edit->changed();
    m_edit.reset();
    return changed;
}

void TFvxmrkctm::prepare(int startRow, int startTerm, SortKey sortKey, const RandomPick &pick)
{
    BusyCursor busy;
    classrec &c = m_state.cls;
    const Options &o = m_state.opt;
    const std::string &fmt = m_state.work.MarkFormat;
    const bool showdec = m_state.work.showdec;
    // Rows follow the main grid; a random order is kept as it was drawn.
    if (sortKey != SortKey::Random)
        OrderStudents(c, sortKey, pick);

    // Both counts are clamped to the array limits. terms is at least 1, so the term column ranges
    // below are never empty and need no check, unlike the student rows.
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    const int terms = std::clamp<int>(c.currentterm, 1, MaxTerms);
    const int cols = terms + studentCols;
    const int lastRow = students + headingRows;
    GridControl &g = *m_grid;
    GridControl::UpdateBlocker block(g);
    g.setMaxCols(cols);
    g.setVisibleCols(cols);
    g.clearAll();
    g.setBackgroundColour(ToQColor(o.backgroundcolor));
    g.setStaticText(CellRange::block(1, 1, gridRows, cols));
    g.setColumnWidth(1, o.uselongnames ? 21 : 15);
    g.setColumnWidth(2, 8);
    g.setColumnWidth(3, o.hflen + 1);
    g.setColumnWidths(studentCols + 1, cols, showdec ? 5 : 4);

    QString heading = QStringLiteral("STUDENT NAME\tNUMBER\tH-F");
    // With currentterm 3 this adds T1, T2 and T3, in columns 4 to 6. Later terms get no column and
    // so can't be edited here.
    for (int t = 1; t <= terms; ++t)
        heading += QStringLiteral("\tT%1").arg(t);
    g.setRowText(1, 1, heading);
    for (int r = 1; r <= students; ++r) {
        // The display position goes through c.order to reach the student's record, just as the
        // edit handlers do it.
        const studentrec &s = c.students[c.order[r]];
        QString line = ToQ(s.name) + u'\t' + ToQ(s.studnum) + u'\t' + ToQ(s.homeform);
        for (int t = 1; t <= terms; ++t)
            line += u'\t' + MarkCellText(s.termmarks[t], fmt);
        g.setRowText(r + headingRows, 1, line);
    }

    // Locks the whole grid first and unlocks only the term mark cells below; in the opposite order
    // nothing could be typed.
    g.setLocked(CellRange::block(1, 1, gridRows, cols), true);
    g.setTextColour(CellRange::block(1, 1, headingRows, cols), ToQColor(o.color_headings));
    g.setAlignment(CellRange::block(1, studentCols + 1, headingRows, cols), GridControl::Align::Centre);
    if (students > 0) {
        g.setTextColour(CellRange::block(headingRows + 1, 1, lastRow, studentCols),
                        ToQColor(o.color_studinfo));
        const CellRange cells = CellRange::block(headingRows + 1, studentCols + 1, lastRow, cols);
        // NoValue as the lower limit keeps the blank marker within range. One decimal is allowed
        // only when decimals are shown.
        g.setNumber(cells, showdec ? 1 : 0, NoValue, 999.0);
        g.setAlignment(cells, GridControl::Align::Right);
        g.setLocked(cells, false);
        g.setTextColour(cells, ToQColor(o.color_termmarks));
    }

    // The max keeps the clamp valid for a class without students, where the active cell then falls
    // on the first row below the headings.
    const int row = std::clamp(startRow, 1, std::max(1, students));
    const int term = std::clamp(startTerm, 1, terms);
    g.setActiveCell(row + headingRows, term + studentCols);
}

// With 28 students and 3 terms this accepts rows 3 to 30 and columns 4 to 6, which keeps the
// lookups in c.order and the term number in range.
bool TFvxmrkctm::isTermCell(int row, int col) const
{
    const classrec &c = m_state.cls;
    return row > headingRows && row <= c.numofstudents + headingRows && col > studentCols &&
           col <= c.currentterm + studentCols;
}

// When prepare was called on its own there is no edit object, so typing changes the grid but not
// the record.
void TFvxmrkctm::cellChanged(int row, int col)
{
    if (!m_edit || !isTermCell(row, col))
        return;
    const classrec &c = m_state.cls;
    m_edit->set(c.order[row - headingRows], col - studentCols, MarkFromCell(*m_grid, row, col));
    m_grid->setTextColour(CellRange::cell(row, col), ToQColor(m_state.opt.color_changed));
}

// Row and column are read before focus can move. Focus goes back into the grid even if the active
// cell turns out not to be a term mark.
void TFvxmrkctm::clearMark()
{
    const int row = m_grid->activeRow(), col = m_grid->activeCol();
    if (!m_grid->isAncestorOf(QApplication::focusWidget()))
        m_grid->focusEditor();
    if (!m_edit || !isTermCell(row, col))
        return;
    m_grid->clearTexts(CellRange::cell(row, col));
    // Passes the blank on itself instead of relying on the grid to signal the cleared text.
    m_edit->set(m_state.cls.order[row - headingRows], col - studentCols, NoValue);
}

// Committing first lets cellChanged hand over a mark still being typed; after m_edit->accept() it
// would come too late. No check against a total is made here.
void TFvxmrkctm::tryAccept()
{
    m_grid->commitEdit();
    if (m_edit)
        m_edit->accept();
    accept();
}

// If discarding is declined, the edits stay and the dialog remains open. Otherwise they must be
// discarded before closing, because changeTermMarks destroys the edit object once exec returns.
void TFvxmrkctm::reject()
{
    // A mark still being typed is a change too.
    m_grid->commitEdit();
    if (m_edit && m_edit->changed()) {
        if (!ConfirmDiscardChanges(m_messages)) {
            m_grid->focusEditor();
            return;
        }
        m_edit->discard();
    }
    QDialog::reject();
}

} // namespace vx
