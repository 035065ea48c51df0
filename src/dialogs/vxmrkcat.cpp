/*
 * Edits the mark categories directly in m_state.cls while the grid is open, so cancelling means
 * copying a snapshot back. changeCategories() takes the snapshot, fills the grid through
 * prepare(), runs the dialog and afterwards either marks the class unsaved or restores it.
 * Finished cells arrive in cellChanged(), which writes the class, opens a further row when a
 * category is added and updates the total. Category numbers, grid rows and m_openingNames must
 * stay in step, which deleteCategory() sees to. OK, Cancel and Delete Category commit the open
 * editor first, so a value still being typed counts.
 */
#include "dialogs/vxmrkcat.h"

#include "core/markcategories.h"
#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

namespace
{

// Also the number of the last category's row, since the heading rows come first.
constexpr int gridRows = MaxCats + TFvxmrkcat::headingRows;
constexpr int nameLength = 10;

} // namespace

// What the dialog may change, as it was when it opened.
struct TFvxmrkcat::Backup {
    // Holds copies, not references, because the class itself changes during the run. markcat is
    // included because it gives each mark its category by number, and those numbers mean something
    // only together with the matching names and weights.
    explicit Backup(const classrec &c)
        : numofcats(c.numofcats), names(c.catname), weights(c.catweight), markcats(c.markcat),
          termmarksok(c.termmarksok), saved(c.saved)
    {
    }

    // The saved flag goes back too, so a class that already had unsaved changes before the dialog
    // opened still counts as unsaved.
    void restore(classrec &c) const
    {
        c.numofcats = numofcats;
        c.catname = names;
        c.catweight = weights;
        c.markcat = markcats;
        c.termmarksok = termmarksok;
        c.saved = saved;
    }

    int16_t numofcats;
    // The types are taken from classrec, so the copies follow if its arrays change size.
    decltype(classrec::catname) names;
    decltype(classrec::catweight) weights;
    decltype(classrec::markcat) markcats;
    bool termmarksok;
    bool saved;
};

TFvxmrkcat::TFvxmrkcat(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkcat");
    setWindowTitle("Change Mark Categories");
    setHelpTopic(helpContext);
    setModal(true);

    m_grid = new GridControl(this);
    m_grid->setObjectName("ss");
    m_grid->setMaxRows(gridRows);
    m_grid->setMaxCols(2);
    m_grid->setFrozenRows(headingRows);
    m_grid->setVisibleRows(gridRows);
    m_grid->setScrollBars(false, false);
    m_grid->setGridFont(QStringLiteral("Arial"), 9, true);
    m_grid->setSelection(GridControl::Selection::ActiveCell);
    m_grid->setEnterAction(GridControl::EnterAction::MoveDown);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(true);
    connect(m_grid, &GridControl::changed, this, &TFvxmrkcat::cellChanged);
    // A click below the reachable rows sends the cursor back up.
    connect(m_grid, &GridControl::leaveCell, this, [this](int, int, int row, int col) {
        // The jump back is queued so that it runs after the grid has finished the move that sent
        // this signal. The column is kept and only the row is corrected.
        if (row > m_reach)
            QMetaObject::invokeMethod(
                this, [this, col] { m_grid->setActiveCell(m_reach, col); }, Qt::QueuedConnection);
    });

    m_total = new QLabel(this);
    m_total->setObjectName("Lbtotal");

    auto *rules = new QFrame(this);
    rules->setObjectName("Panel1");
    rules->setFrameShape(QFrame::StyledPanel);
    auto *rl = new QVBoxLayout(rules);
    for (const char *t : {"There must be at least one mark category.",
                          "The first or second letter of each mark category name must be different.",
                          "The mark category weights must total 100%.",
                          "Delete Category is possible only if there are no marks in that category."}) {
        auto *l = new QLabel(t, rules);
        l->setWordWrap(true);
        rl->addWidget(l);
    }
    rl->addStretch();

    const ButtonRow bb(*this, {{"BbOk", "OK"},
                               {"BbCancel", "Cancel"},
                               {"BnDeleteCategory", "Delete Category"},
                               {"BbHelp", "Help"}});
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxmrkcat::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &TFvxmrkcat::reject);
    connect(bb["BnDeleteCategory"], &QPushButton::clicked, this, &TFvxmrkcat::deleteCategory);

    auto *gridColumn = new QVBoxLayout;
    gridColumn->addWidget(m_grid, 1);
    gridColumn->addWidget(m_total);
    auto *middle = new QHBoxLayout;
    middle->addLayout(gridColumn, 1);
    middle->addWidget(rules, 1);
    auto *top = new QVBoxLayout(this);
    top->addLayout(middle, 1);
    top->addLayout(bb.row());
    setUpGridDialogKeys(*this, *m_grid);
}

// Defined here because the unique_ptr needs the complete Backup type to destroy it, and the header
// only declares that type.
TFvxmrkcat::~TFvxmrkcat() = default;

bool TFvxmrkcat::changeCategories(int row, int col)
{
    // The snapshot has to be taken before the dialog runs, as the first finished cell already
    // alters the class.
    m_backup = std::make_unique<Backup>(m_state.cls);
    prepare(row, col);
    m_grid->focusEditor();
    exec();
    classrec &c = m_state.cls;
    // reject() clears m_changed when it sets m_restore, so at most one of these two branches acts.
    // Restoring waits until exec() has returned, and the false result then tells the caller that
    // nothing was kept.
    if (m_changed)
        c.saved = false;
    if (m_restore)
        m_backup->restore(c);
    m_backup.reset();
    return m_changed;
}

void TFvxmrkcat::prepare(int row, int col)
{
    const classrec &c = m_state.cls;
    const Options &o = m_state.opt;
    const std::string &fmt = m_state.work.MarkFormat;
    m_changed = false;
    m_restore = false;
    // Slots after the last category are blanked, so leftovers in the class's array can't come back
    // as names.
    for (int k = 1; k <= MaxCats; ++k)
        m_openingNames[k] = k <= c.numofcats ? c.catname[k] : ShortString<20>();

    GridControl &g = *m_grid;
    // Editing is off while cells are retyped, filled and locked, and becomes permanent only once
    // the grid is complete.
    g.setEditMode(GridControl::EditMode::ReadOnly);
    {
        GridControl::UpdateBlocker block(g);
        g.clearAll();
        g.setBackgroundColour(ToQColor(o.backgroundcolor));
        g.setColumnWidth(1, 14);
        g.setColumnWidth(2, 10);
        g.setStaticText(CellRange::block(1, 1, headingRows, 2));
        g.setText(1, 1, "Mark Category");
        g.setText(1, 2, "Weight(%)");
        g.setAlignment(CellRange::cell(1, 2), GridControl::Align::Right);
        g.setRowHeaderText(1, QString());
        for (int k = 1; k <= MaxCats; ++k)
            g.setRowHeaderText(k + headingRows, QString::number(k));
        const CellRange names = CellRange::block(headingRows + 1, 1, gridRows, 1);
        const CellRange weights = CellRange::block(headingRows + 1, 2, gridRows, 2);
        g.setEditText(names, nameLength);
        if (m_state.work.showdec)
            g.setNumber(weights, 1, 0.0, 100.0);
        else
            g.setWholeNumber(weights, 0, 100);
        g.setAlignment(weights, GridControl::Align::Right);
        for (int k = 1; k <= c.numofcats && k <= MaxCats; ++k)
            g.setRowText(k + headingRows, 1,
                         ToQ(c.catname[k]) + u'\t' + ToQ(FormatMark(c.catweight[k], fmt)));
        g.setTextColour(CellRange::block(1, 1, gridRows, 2), ToQColor(o.color_studinfo));
        g.setLocked(CellRange::block(1, 1, headingRows, 2), true);
        // Starts as if every row were open, so that setReach() sees a smaller reach and locks the
        // rows below it. With 3 categories and room for more, the reach is 4 + 1 = 5, and rows 6
        // to gridRows are locked.
        m_reach = gridRows;
        setReach();
    }
    m_total->setText("Total = " + ToQ(FormatMark(100.0, fmt)) + "%");
    g.setEditMode(GridControl::EditMode::Permanent);
    // Out of range requests are pulled in: row 0 becomes category 1 on grid row 2, and a row past
    // the open ones lands on the last open row. A column other than 2 means the name.
    const int r = std::clamp(row, 1, MaxCats) + headingRows;
    g.setActiveCell(std::min(r, m_reach), col == 2 ? 2 : 1);
}

void TFvxmrkcat::setReach()
{
    // One blank row follows the last category so that another can be typed there. When the list is
    // full there is no such row, and the reach stops at the last category.
    const int reach = std::min<int>(m_state.cls.numofcats + 1, MaxCats) + headingRows;
    GridControl &g = *m_grid;
    // Only rows whose state changes are touched: relocking a cell reopens
    // its editor, which must not happen under a running edit.
    if (reach > m_reach)
        g.setLocked(CellRange::block(m_reach + 1, 1, reach, 2), false);
    else if (reach < m_reach)
        g.setLocked(CellRange::block(reach + 1, 1, m_reach, 2), true);
    m_reach = reach;
    g.setLastNavigableRow(reach);
}

void TFvxmrkcat::cellChanged(int row, int col)
{
    classrec &c = m_state.cls;
    const int r = row - headingRows;
    // Changes in the heading are not categories and would index outside the arrays.
    if (r < 1 || r > MaxCats)
        return;
    const QColor changedColour = ToQColor(m_state.opt.color_changed);
    GridControl &g = *m_grid;
    if (col == 1) {
        const std::string typed = FromQ(g.text(row, 1).trimmed());
        if (typed.empty()) {
            c.catname[r] = m_openingNames[r];
            g.setText(row, 1, ToQ(c.catname[r]));
            // Setting the colour again redraws an editor still open on the cell.
            g.setTextColour(CellRange::cell(row, 1), g.textColour(row, 1));
        } else {
            // A name typed in the blank row starts a category, whose weight begins at zero
            // whatever the slot held before.
            if (r > c.numofcats) {
                c.catweight[r] = 0.0;
                g.setText(row, 2, ToQ(FormatMark(0.0, m_state.work.MarkFormat)));
            }
            c.catname[r] = CategoryNameOf(typed);
            // The cell is rewritten from the class, so it shows the name as stored, which may
            // differ from what was typed.
            g.setText(row, 1, ToQ(c.catname[r]));
            g.setTextColour(CellRange::cell(row, 1), changedColour);
            m_changed = true;
        }
    } else if (col == 2) {
        // A weight needs a named category. In the blank row the entry is wiped and the class stays
        // untouched.
        if (c.catname[r].empty()) {
            g.setText(row, 2, QString());
            g.setTextColour(CellRange::cell(row, 2), ToQColor(m_state.opt.color_studinfo));
            return;
        }
        c.catweight[r] = g.value(row, 2);
        c.termmarksok = false;
        m_changed = true;
        g.setTextColour(CellRange::cell(row, 2), changedColour);
    }
    // The cursor gets no further than one row past the last category, so adding one to the count
    // keeps the categories numbered without gaps.
    if (r > c.numofcats && !c.catname[r].empty()) {
        ++c.numofcats;
        setReach();
    }
    showTotal();
}

// Adds up the grid's rows, skipping those without a name, so weights of 40, 35 and 25 make 100.
// The total is only shown here; tryAccept() decides whether the categories are acceptable.
void TFvxmrkcat::showTotal()
{
    double total = 0.0;
    for (int row = headingRows + 1; row <= gridRows; ++row)
        if (!m_grid->text(row, 1).isEmpty())
            total += m_grid->value(row, 2);
    m_total->setText("Total = " + ToQ(FormatMark(total, m_state.work.MarkFormat)) + "%");
}

void TFvxmrkcat::deleteCategory()
{
    classrec &c = m_state.cls;
    // Committing first matters because the open edit may itself rename or add a category, which
    // changes the count tested below.
    m_grid->commitEdit();
    const int row = m_grid->activeRow();
    const int cat = row - headingRows;
    if (cat < 1 || cat > c.numofcats)
        return;
    // An empty text means the deletion is allowed; otherwise the text is the reason shown to the
    // user.
    if (const std::string refusal = DeleteCategoryRefusal(c, cat); !refusal.empty()) {
        m_messages.ShowMessage(MessageKind::Warning, refusal);
        m_grid->focusEditor();
        return;
    }
    if (!m_messages.Confirm("Delete mark category " + c.catname[cat].str() + "?", DefaultButton::No)) {
        m_grid->focusEditor();
        return;
    }
    // The old count is kept because the loop below needs it after DeleteCategory() has changed the
    // class.
    const int last = c.numofcats;
    DeleteCategory(c, cat);
    // Opening names move up with their categories. Deleting 2 of 4 copies name 3 to slot 2 and
    // name 4 to slot 3, and slot 4 is cleared, so an emptied cell still gets back its own name.
    for (int k = cat; k < last; ++k)
        m_openingNames[k] = m_openingNames[k + 1];
    m_openingNames[last].clear();
    m_grid->deleteRow(row);
    // The row that comes back at the end is a fresh one.
    m_grid->setTextColour(CellRange::cell(gridRows, 1), ToQColor(m_state.opt.color_studinfo));
    m_grid->setTextColour(CellRange::cell(gridRows, 2), ToQColor(m_state.opt.color_studinfo));
    // The headers are written again so that they count from 1 to MaxCats without a gap after the
    // row was removed.
    for (int k = 1; k <= MaxCats; ++k)
        m_grid->setRowHeaderText(k + headingRows, QString::number(k));
    m_changed = true;
    // Must follow the deletion, since the reach comes from the class's new count. A list that was
    // full keeps its reach, because the freed row becomes the blank one.
    setReach();
    showTotal();
    m_grid->focusEditor();
}

// The class already holds the entries, so accepting only checks them. On a problem the dialog
// stays open with everything as typed.
void TFvxmrkcat::tryAccept()
{
    m_grid->commitEdit();
    const CategoryCheck check = CheckCategories(m_state.cls, FormatMark(100.0, m_state.work.MarkFormat));
    if (check.problem != CategoryProblem::None) {
        m_messages.ShowMessage(MessageKind::Warning, check.message);
        m_grid->focusEditor();
        return;
    }
    accept();
}

// QDialog sends Escape and the window's close button here as well, so they ask the same question
// as Cancel. Only a confirmed discard sets m_restore; the copying back is done by
// changeCategories().
void TFvxmrkcat::reject()
{
    m_grid->commitEdit();
    if (m_changed) {
        if (!ConfirmDiscardChanges(m_messages)) {
            m_grid->focusEditor();
            return;
        }
        m_restore = true;
        m_changed = false;
    }
    QDialog::reject();
}

} // namespace vx
