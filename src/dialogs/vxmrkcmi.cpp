/*
 * Edits the names, totals, categories, dates and descriptions of the marks directly in
 * m_state.cls, one grid row per mark. changeMarkInfo() takes a backup, prepare() fills the grid,
 * and from then on cellChanged() writes finished cells into the class, leaving names and totals to
 * helpers that can refuse a value. m_infoChanged records that something was changed and becomes
 * the result, while m_scoresChanged tells the restore that scores are involved too. Unlike a plain
 * form, OK has little left to store, and it is Cancel that must undo work, which reject() does
 * while the backup still exists.
 */
#include "dialogs/vxmrkcmi.h"

#include "core/markedit.h"
#include "core/markinfo.h"
#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "dialogs/markcells.h"
#include "platform/busycursor.h"
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"
#include "settings/keyfilters.h"
#include "settings/markformat.h"

#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

namespace
{
constexpr int gridRows = MaxMarks + TFvxmrkcmi::headingRows;
}

TFvxmrkcmi::TFvxmrkcmi(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkcmi");
    setWindowTitle("Change Mark Information");
    setHelpTopic(helpContext);
    setModal(true);
    sizeLargeGridDialog(*this);

    m_grid = new GridControl(this);
    m_grid->setObjectName("GridMarks");
    m_grid->setMaxRows(gridRows);
    m_grid->setMaxCols(gridCols);
    m_grid->setFrozenRows(headingRows);
    m_grid->setVisibleRows(20);
    m_grid->setScrollBars(false, true);
    m_grid->setGridFont(QStringLiteral("Arial"), 9, true);
    m_grid->setSelection(GridControl::Selection::ActiveCell);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(true);
    m_grid->setEnterAction(GridControl::EnterAction::MoveDown);
    m_grid->setEditMode(GridControl::EditMode::Permanent);
    // F6 reaches the dialog from inside a cell too; Delete stays with the text.
    m_grid->setOwnerKeys({Qt::Key_F6});
    // Made once and owned by the grid, because prepare() hands the same validators to the cells
    // each time it refills them.
    m_nameKeys = new KeyFilterValidator(AlphanumKeys, m_grid);
    m_dateKeys = new KeyFilterValidator(DateKeys, m_grid);
    m_descKeys = new KeyFilterValidator(TextKeys, m_grid);

    const ButtonRow bb(
        *this, {{"BbOk", "Ok"}, {"BbCancel", "Cancel"}, {"SbDeleteMark", "Delete Mark"}, {"BbHelp", "Help"}});
    m_delete = bb["SbDeleteMark"];
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : bb.buttons()) {
        // Enter belongs to the grid; the buttons leave the cell editor open.
        b->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(b);
    }
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_grid, 1);
    top->addLayout(buttons);

    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxmrkcmi::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &TFvxmrkcmi::reject);
    connect(m_delete, &QPushButton::clicked, this, &TFvxmrkcmi::deleteMark);
    connect(m_grid, &GridControl::changed, this, &TFvxmrkcmi::cellChanged);
    // F6 comes in by two routes: the grid reports it while a cell has the focus, and the shortcut
    // below serves the rest of the dialog, such as a focused button.
    connect(m_grid, &GridControl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_F6)
            deleteMark();
    });
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, &TFvxmrkcmi::deleteMark);
    setUpGridDialogKeys(*this, *m_grid);
}

TFvxmrkcmi::~TFvxmrkcmi() = default;

// Entry k - 1 of the list is category k, and both prepare() and cellChanged() count on that order.
// Category 2, named Tests and weighing 40, reads "2-Tests (40%)" when the format shows no
// decimals.
QStringList TFvxmrkcmi::CategoryList(const classrec &c, const std::string &markFormat)
{
    QStringList list;
    for (int k = 1; k <= std::min<int>(c.numofcats, MaxCats); ++k)
        list << QString::number(k) + u'-' + ToQ(c.catname[k]) + " (" +
                    ToQ(FormatMark(c.catweight[k], markFormat)) + "%)";
    return list;
}

bool TFvxmrkcmi::changeMarkInfo(int mark, int col)
{
    // The backup exists only during a run, which is why nameChanged() and reject() test the
    // pointer before using it. It must be taken before any cell can change.
    m_backup = std::make_unique<MarkInfoBackup>(m_state.cls);
    m_infoChanged = false;
    m_scoresChanged = false;
    prepare(mark, col);
    m_grid->focusEditor();
    exec();
    m_backup.reset();
    return m_infoChanged;
}

void TFvxmrkcmi::prepare(int mark, int col)
{
    BusyCursor busy;
    const classrec &c = m_state.cls;
    const Options &o = m_state.opt;
    const std::string &fmt = m_state.work.MarkFormat;
    const bool showdec = m_state.work.showdec;
    const int marks = c.numofmarks;
    const int last = marks + headingRows;
    GridControl &g = *m_grid;
    GridControl::UpdateBlocker block(g);
    g.clearAll();
    g.setBackgroundColour(ToQColor(o.backgroundcolor));
    // Everything starts as locked static text, and only the rows that hold marks are opened below,
    // so the heading and the rows after the last mark stay closed.
    g.setStaticText(CellRange::block(1, 1, gridRows, gridCols));
    g.setLocked(CellRange::block(1, 1, gridRows, gridCols), true);
    g.setColumnWidth(NameCol, 6);
    g.setColumnWidth(TotalCol, showdec ? 5 : 6);
    g.setColumnWidth(CategoryCol, 22);
    g.setColumnWidth(DateCol, 8);
    g.setColumnWidth(DescCol, 30);
    g.setRowText(1, 1, "NAME\tTOTAL\tCATEGORY\tDATE\tDESCRIPTION");
    g.setAlignment(CellRange::cell(1, TotalCol), GridControl::Align::Right);
    renumberRows();
    // Without marks, last equals headingRows and lies before the first mark row, so the column
    // blocks would run backwards.
    if (marks > 0) {
        const QStringList cats = CategoryList(c, fmt);
        auto rows = [&](int column) { return CellRange::block(headingRows + 1, column, last, column); };
        g.setEditText(rows(NameCol), 2, m_nameKeys);
        // Totals run from 1 to 999, with one decimal only when decimals are shown.
        g.setNumber(rows(TotalCol), showdec ? 1 : 0, 1.0, 999.0);
        g.setAlignment(rows(TotalCol), GridControl::Align::Right);
        g.setDropDown(rows(CategoryCol), cats);
        g.setEditText(rows(DateCol), 6, m_dateKeys);
        g.setEditText(rows(DescCol), 20, m_descKeys);
        for (int m = 1; m <= marks; ++m) {
            const int k = c.markcat[m];
            // Category numbers start at 1 and list positions at 0, so number 3 picks entry 2. A
            // number of 0, or one past the list, shows as a blank category.
            const QString cat = k >= 1 && k <= cats.size() ? cats[k - 1] : QString();
            g.setRowText(m + headingRows, 1,
                         ToQ(c.markname[m]) + u'\t' + MarkCellText(c.marktotal[m], fmt) + u'\t' + cat +
                             u'\t' + ToQ(c.markdate[m]) + u'\t' + ToQ(c.markdesc[m]));
        }
        // Unlocking comes after the rows are filled and covers exactly the rows of existing marks.
        g.setLocked(CellRange::block(headingRows + 1, 1, last, gridCols), false);
    }
    g.setTextColour(CellRange::block(1, 1, last, gridCols), ToQColor(o.color_studinfo));
    m_delete->setEnabled(marks > 0);
    // The inner max keeps the clamp's upper bound at 1 when there are no marks; a bound of 0 would
    // lie below the lower one, which std::clamp does not allow.
    const int row = std::clamp(mark, 1, std::max(1, marks)) + headingRows;
    g.setActiveCell(row, std::clamp(col, 1, gridCols));
}

// Blanks the numbers after the last mark as well as writing the others, so going from 5 marks to 4
// also removes the 5. It reads the count from the class and therefore has to run after a deletion
// there.
void TFvxmrkcmi::renumberRows()
{
    const int marks = m_state.cls.numofmarks;
    m_grid->setRowHeaderText(1, QString());
    m_grid->setRowHeaderText(2, QString());
    for (int r = headingRows + 1; r <= gridRows; ++r)
        m_grid->setRowHeaderText(r, r - headingRows <= marks ? QString::number(r - headingRows) : QString());
}

void TFvxmrkcmi::showChanged(int row, int col)
{
    m_grid->setTextColour(CellRange::cell(row, col), ToQColor(m_state.opt.color_changed));
}

void TFvxmrkcmi::cellChanged(int row, int col)
{
    classrec &c = m_state.cls;
    const int m = row - headingRows;
    // Rows in the heading or after the last mark have no entry in the class to write to.
    if (m < 1 || m > c.numofmarks)
        return;
    switch (col) {
    // Names and totals return at once because their helpers set the flags and the colour
    // themselves, and only when the value is accepted.
    case NameCol: nameChanged(row, m); return;
    case TotalCol: totalChanged(row, m); return;
    case CategoryCol: {
        const int k = m_grid->dropDownIndex(row, col);
        // A negative index means no entry is chosen, and the mark then keeps its category.
        // Otherwise index 2 stands for category 3.
        if (k < 0)
            return;
        c.markcat[m] = static_cast<int16_t>(k + 1);
        c.termmarksok = false;
        break;
    }
    case DateCol: c.markdate[m] = FromQ(m_grid->text(row, col)); break;
    case DescCol: c.markdesc[m] = FromQ(m_grid->text(row, col)); break;
    default: return;
    }
    m_infoChanged = true;
    showChanged(row, col);
}

void TFvxmrkcmi::nameChanged(int row, int m)
{
    classrec &c = m_state.cls;
    const QString typed = m_grid->text(row, NameCol).trimmed();
    if (typed.isEmpty()) {
        // A mark always has a name: the one it had on opening comes back.
        if (m_backup)
            c.markname[m] = m_backup->name(m);
        m_grid->setText(row, NameCol, ToQ(c.markname[m]));
        return;
    }
    // The name is put in upper case before the search, so typing "t1" is refused when another mark
    // is already called "T1".
    const std::string name = FromQ(typed.toUpper());
    if (MarkNameUsedElsewhere(c, m, name)) {
        m_messages.ShowMessage(MessageKind::Warning, "Mark name " + name + " already used");
        // The class has not been touched yet, so it still holds the name to put back in the cell.
        m_grid->setText(row, NameCol, ToQ(c.markname[m]));
        return;
    }
    c.markname[m] = name;
    m_grid->setText(row, NameCol, ToQ(name));
    m_infoChanged = true;
    showChanged(row, NameCol);
}

void TFvxmrkcmi::totalChanged(int row, int m)
{
    classrec &c = m_state.cls;
    const double x = m_grid->value(row, TotalCol);
    // Built before anything changes, as both ways of backing out below put this text back in the
    // cell.
    const QString old = MarkCellText(c.marktotal[m], m_state.work.MarkFormat);
    // Zero lies below the permitted range and is taken as no total at all, so the old one returns
    // without a question.
    if (x == 0) {
        m_grid->setText(row, TotalCol, old);
        return;
    }
    const Answer a = m_messages.AskYesNoCancel("Scale marks to new total ?", scaleHelpContext);
    if (a == Answer::Cancel) {
        m_grid->setText(row, TotalCol, old);
        return;
    }
    // Scaling comes before the new total is stored: the call is given only x, so the class is the
    // one place where the old total can still be found. Answering No keeps the scores and changes
    // just the total.
    if (a == Answer::Yes)
        ScaleScoresToTotal(c, m, x);
    c.marktotal[m] = x;
    c.termmarksok = false;
    m_infoChanged = true;
    // Set for No as well as Yes, so a later Cancel restores the scores in either case.
    m_scoresChanged = true;
    showChanged(row, TotalCol);
}

// Serves the button and both F6 routes, so it checks for itself that the cursor is on a mark.
// Declining returns to the open cell with nothing changed.
void TFvxmrkcmi::deleteMark()
{
    classrec &c = m_state.cls;
    const int row = m_grid->activeRow();
    const int m = row - headingRows;
    if (m < 1 || m > c.numofmarks)
        return;
    const std::string name = c.markname[m].str();
    const std::string text = "Mark " + name + " is out of " +
                             FormatMark(c.marktotal[m], m_state.work.MarkFormat) + "." + "\r" +
                             "Delete mark " + name + " ?";
    if (!m_messages.Confirm(text, DefaultButton::No)) {
        m_grid->focusEditor();
        return;
    }
    // Remembered before the row goes, so the cursor can return to the same column.
    const int col = m_grid->activeCol();
    m_grid->deleteRow(row);
    DeleteMark(c, m);
    renumberRows();
    m_infoChanged = true;
    m_scoresChanged = true;
    c.termmarksok = false;
    c.saved = false;
    if (c.numofmarks == 0) {
        m_delete->setEnabled(false);
        // With no marks left, the current term marks have nothing to be based on and are blanked.
        BlankCurrentTermMarks(c);
        // Nothing is left to edit.
        m_grid->setLocked(CellRange::block(headingRows + 1, 1, gridRows, gridCols), true);
    }
    // The cursor stays on its row, which now holds the mark that moved up. Deleting the fifth of 5
    // marks moves it to the fourth, and with none left it rests on the first mark row.
    m_grid->setActiveCell(std::min(row, std::max<int>(c.numofmarks, 1) + headingRows), col);
    m_grid->focusEditor();
}

void TFvxmrkcmi::tryAccept()
{
    // Has to come before the test, because committing can run cellChanged() and set m_infoChanged.
    m_grid->commitEdit();
    if (m_infoChanged)
        m_state.cls.saved = false;
    accept();
}

void TFvxmrkcmi::reject()
{
    // A value still being typed is a change too.
    m_grid->commitEdit();
    if (m_infoChanged || m_scoresChanged) {
        if (!ConfirmDiscardChanges(m_messages)) {
            m_grid->focusEditor();
            return;
        }
        // The second argument has the scores put back only if a total was changed or a mark
        // deleted. Restoring here, before the dialog closes, is necessary because changeMarkInfo()
        // drops the backup as soon as exec() returns.
        if (m_backup)
            m_backup->restore(m_state.cls, m_scoresChanged);
        // Cleared so that changeMarkInfo() reports no change after a confirmed Cancel.
        m_infoChanged = false;
    }
    QDialog::reject();
}

} // namespace vx
