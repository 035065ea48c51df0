/*
 * Takes the scores of one mark in a grid whose edits go into the class record cell by cell.
 * enterScores calls prepare, which sets m_n and fills the grid, and then runs the dialog.
 * cellChanged and clearMark write the score of the active student and emit scoreStored when the
 * value really changed. tryAccept commits the open cell and has scores over the total confirmed;
 * reject asks first but rolls nothing back.
 */
#include "dialogs/vxmrkemc.h"

#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "dialogs/markcells.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace vx
{

namespace
{

constexpr int MarkCol = 4;
// Rows 1 and 2 are headings, so student i is in row i + 2 and a grid row gives the student as row
// - 2.
constexpr int FirstStudentRow = 3;

} // namespace

TFvxmrkemc::TFvxmrkemc(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkemc");
    setWindowTitle("Enter Marks");
    setHelpTopic(helpContext);
    setModal(true);
    sizeLargeGridDialog(*this);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName("Memo1");
    m_memo->setReadOnly(true);
    // The summary is for reading only; without focus it cannot take the typing away from the grid.
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_grid = new GridControl(this);
    m_grid->setObjectName("GridMarks");
    m_grid->setMaxRows(gridRows);
    m_grid->setMaxCols(MarkCol);
    m_grid->setFrozenRows(2);
    m_grid->setGridFont(QStringLiteral("Arial"), 9, true);
    m_grid->setSelection(GridControl::Selection::ActiveCell);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(true);
    m_grid->setEnterAction(GridControl::EnterAction::MoveDown);
    m_grid->setOwnerKeys({Qt::Key_Delete});
    for (int r = FirstStudentRow; r <= gridRows; ++r)
        m_grid->setRowHeaderText(r, QString::number(r - 2));
    m_grid->setEditMode(GridControl::EditMode::Permanent);

    const ButtonRow bb(
        *this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BnClearMark", "Clear Mark"}, {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"], *clear = bb["BnClearMark"];

    auto *side = new QVBoxLayout;
    side->addWidget(m_memo, 1);
    for (QPushButton *b : bb.buttons()) {
        // Enter belongs to the grid; a stray one must not end the entry.
        b->setFocusPolicy(Qt::TabFocus);
        side->addWidget(b);
    }
    auto *top = new QHBoxLayout(this);
    top->addWidget(m_grid, 1);
    top->addLayout(side);

    connect(m_grid, &GridControl::changed, this, &TFvxmrkemc::cellChanged);
    ConnectMarkGridKeys(*this, *m_grid, [this] { clearMark(); });
    connect(ok, &QPushButton::clicked, this, &TFvxmrkemc::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &TFvxmrkemc::reject);
    connect(clear, &QPushButton::clicked, this, &TFvxmrkemc::clearMark);
    setUpGridDialogKeys(*this, *m_grid);
}

// Sets m_n, which cellChanged and clearMark use as the index of the mark, so it has to run before
// a score is typed. The score column starts empty: scores already in the record are not shown.
void TFvxmrkemc::prepare(int n)
{
    const classrec &c = m_state.cls;
    const Options &o = m_state.opt;
    const std::string &fmt = m_state.work.MarkFormat;
    m_n = n;
    const QString name = ToQ(c.markname[n]);
    setWindowTitle(QStringLiteral("Enter Mark #%1: ").arg(n) + name);

    const int cat = c.markcat[n];
    // For a category outside 1..MaxCats the summary still shows the number, but with no name after
    // it.
    const QString catName = cat >= 1 && cat <= MaxCats ? ToQ(c.catname[cat]) : QString();
    m_memo->setPlainText(QStringList{"         MARK SUMMARY", QString(), "Name\t: " + name,
                                     "Date\t: " + ToQ(c.markdate[n]),
                                     "Total\t: " + MarkCellText(c.marktotal[n], fmt),
                                     QStringLiteral("Cat\t: %1-").arg(cat) + catName, ToQ(c.markdesc[n])}
                             .join(u'\n'));

    const int students = c.numofstudents;
    const int lastRow = students + 2;
    GridControl &g = *m_grid;
    {
        GridControl::UpdateBlocker block(g);
        g.clearAll();
        g.setStaticText(CellRange::block(1, 1, gridRows, MarkCol));
        g.setColumnWidth(1, o.uselongnames ? 21 : 15);
        g.setColumnWidth(2, 8);
        g.setColumnWidth(3, o.hflen + 1);
        g.setColumnWidth(4, 6);
        g.setRowText(1, 1, "STUDENT NAME\tNUMBER\tH-F\tMARKS");
        for (int i = 1; i <= students; ++i) {
            const studentrec &s = c.students[i];
            g.setRowText(i + 2, 1, ToQ(s.name) + u'\t' + ToQ(s.studnum) + u'\t' + ToQ(s.homeform));
        }
        // Everything is locked first, then the score cells of the existing students are opened
        // again. The other way round, this call would lock those cells too.
        g.setLocked(CellRange::block(1, 1, gridRows, MarkCol), true);
        g.setTextColour(CellRange::block(1, 1, 2, MarkCol), ToQColor(o.color_headings));
        // With no students lastRow is 2, above the first student row, so there is no block to open
        // and the grid stays locked.
        if (students > 0) {
            const CellRange marks = CellRange::block(FirstStudentRow, MarkCol, lastRow, MarkCol);
            g.setNumber(marks, m_state.work.showdec ? 1 : 0, 0.0, 999.0);
            g.setLocked(marks, false);
            g.setTextColour(marks, ToQColor(o.color_changed));
            g.setTextColour(CellRange::block(FirstStudentRow, 1, lastRow, 3), ToQColor(o.color_studinfo));
        }
        // The keys walk the score cells and stop at the last student.
        g.setLastNavigableRow(lastRow);
        g.setActiveCell(FirstStudentRow, MarkCol);
    }
}

bool TFvxmrkemc::enterScores(int n)
{
    prepare(n);
    m_grid->focusEditor();
    return exec() == QDialog::Accepted;
}

// With 25 students the score cells are rows 3 to 27 of column 4. Both writers test this before
// using row - 2 as an index, so headings and empty rows never reach the record.
bool TFvxmrkemc::isMarkCell(int row, int col) const
{
    return col == MarkCol && row >= FirstStudentRow && row <= m_state.cls.numofstudents + 2;
}

void TFvxmrkemc::cellChanged(int row, int col)
{
    if (!isMarkCell(row, col))
        return;
    const double v = MarkFromCell(*m_grid, row, col);
    // Compared before the write below; afterwards old and new would be equal and scoreStored would
    // never be emitted.
    const bool changed = m_state.cls.students[row - 2].marks[m_n] != v;
    m_state.cls.students[row - 2].marks[m_n] = v;
    const QString shown = MarkCellText(v, m_state.work.MarkFormat);
    // The cell is rewritten in the mark format only if its text differs, so one that already reads
    // correctly is not set again.
    if (shown != m_grid->text(row, col))
        m_grid->setText(row, col, shown);
    ShowOverTotal(*m_grid, row, col, v, m_state.cls.marktotal[m_n]);
    if (changed)
        emit scoreStored();
}

void TFvxmrkemc::clearMark()
{
    const int row = m_grid->activeRow(), col = m_grid->activeCol();
    // Reaching the Clear Mark button with Tab takes the focus out of the grid; it is handed back
    // even when the active cell holds no score, so typing can go on.
    if (!m_grid->isAncestorOf(QApplication::focusWidget()))
        m_grid->focusEditor();
    if (!isMarkCell(row, col))
        return;
    m_grid->clearTexts(CellRange::cell(row, col));
    // The old value is looked at first, so clearing a cell that is already blank emits no signal.
    const bool changed = m_state.cls.students[row - 2].marks[m_n] != NoValue;
    m_state.cls.students[row - 2].marks[m_n] = NoValue;
    // Passing NoValue brings the cell's over-total display into line with the blank score.
    ShowOverTotal(*m_grid, row, col, NoValue, m_state.cls.marktotal[m_n]);
    if (changed)
        emit scoreStored();
}

void TFvxmrkemc::tryAccept()
{
    // Must come first: the loop reads the record, and a score still being typed is not there until
    // the edit is committed.
    m_grid->commitEdit();
    const classrec &c = m_state.cls;
    std::vector<std::string> over;
    for (int i = 1; i <= c.numofstudents; ++i) {
        const double v = c.students[i].marks[m_n];
        if (IsOverTotal(v, c.marktotal[m_n]))
            over.push_back(
                OverTotalLine(c.students[i], i, std::string(), v, c.marktotal[m_n], m_state.work.MarkFormat));
    }
    // If the user does not confirm, the dialog stays open with the scores still in the record,
    // ready to be corrected.
    if (!ConfirmOverTotal(m_messages, over)) {
        m_grid->focusEditor();
        return;
    }
    accept();
}

void TFvxmrkemc::reject()
{
    const std::string question =
        "Cancel entry of mark #" + std::to_string(m_n) + ": " + m_state.cls.markname[m_n].str();
    // No is the default answer, so a hasty Enter keeps the entry going.
    if (m_messages.Confirm(question, DefaultButton::No)) {
        QDialog::reject();
        return;
    }
    m_grid->focusEditor();
}

} // namespace vx
