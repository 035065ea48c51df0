/*
 * Edits the weight of each term in a two-column grid, where the grid row is the term number
 * itself. changeWeights creates a TermWeightEdit, fills the grid through prepare and runs the
 * dialog; cellChanged passes each typed weight to that object. tryAccept and reject first commit
 * the open cell, then have the edit object accept or discard the changes.
 */
#include "dialogs/vxmrkctw.h"

#include "core/termedit.h"
#include "dialogs/editsupport.h"
#include "dialogs/markcells.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

TFvxmrkctw::TFvxmrkctw(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkctw");
    setWindowTitle("Change Term Weight");
    setHelpTopic(helpContext);
    setModal(true);

    m_grid = new GridControl(this);
    m_grid->setObjectName("GridTermWeights");
    m_grid->setMaxCols(gridCols);
    m_grid->setGridFont(QStringLiteral("Arial"), 9, true);
    m_grid->setSelection(GridControl::Selection::ActiveCell);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(false);
    // Every term is in view, so there is nothing to scroll.
    m_grid->setScrollBars(false, false);
    m_grid->setVisibleCols(gridCols);
    m_grid->setEnterAction(GridControl::EnterAction::MoveDown);
    m_grid->setEditMode(GridControl::EditMode::Permanent);

    const ButtonRow bb(*this, {{"BbOk", "Ok"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}});
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_grid, 1);
    top->addLayout(bb.row());
    for (QPushButton *b : bb.buttons())
        b->setFocusPolicy(Qt::TabFocus); // Enter belongs to the grid

    connect(m_grid, &GridControl::changed, this, &TFvxmrkctw::cellChanged);
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxmrkctw::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &TFvxmrkctw::reject);
    setUpGridDialogKeys(*this, *m_grid);
}

// Placed where TermWeightEdit is a complete type, which the unique_ptr member needs for its
// destructor.
TFvxmrkctw::~TFvxmrkctw() = default;

bool TFvxmrkctw::weightsChanged() const
{
    return m_edit && m_edit->changed();
}

// The edit object is created first because cellChanged drops changes without it, and it is asked
// for changed() before being released.
bool TFvxmrkctw::changeWeights(int startTerm)
{
    m_edit = std::make_unique<TermWeightEdit>(m_state.cls);
    prepare(startTerm);
    m_grid->focusEditor();
    exec();
    const bool changed = m_edit->changed();
    m_edit.reset();
    return changed;
}

void TFvxmrkctw::prepare(int startTerm)
{
    const classrec &c = m_state.cls;
    const Options &o = m_state.opt;
    const std::string &fmt = m_state.work.MarkFormat;
    // At least one row is shown, even if the class has no terms; cellChanged still refuses that
    // row, as it checks the real count.
    const int terms = std::clamp<int>(c.numofterms, 1, MaxTerms);
    GridControl &g = *m_grid;
    {
        // The inner scope ends the blocker before adjustSize, so the dialog is measured after the
        // grid updates are released.
        GridControl::UpdateBlocker block(g);
        g.setMaxRows(terms);
        g.setVisibleRows(terms);
        g.clearAll();
        g.setBackgroundColour(ToQColor(o.backgroundcolor));
        g.setColumnWidths(1, gridCols, 10);
        g.setStaticText(CellRange::block(1, 1, terms, 1));
        // Unlike marks, weights have no blank value in their range: the lower limit is 0.
        g.setNumber(CellRange::block(1, 2, terms, 2), m_state.work.showdec ? 1 : 0, 0, 1000);
        g.setAlignment(CellRange::block(1, 2, terms, 2), GridControl::Align::Right);
        // The tab separates the two columns: the label goes to column 1 and the weight to column
        // 2.
        for (int t = 1; t <= terms; ++t)
            g.setRowText(t, 1, QStringLiteral("Term %1\t").arg(t) + MarkCellText(c.termweight[t], fmt));
        g.setTextColour(CellRange::block(1, 1, terms, gridCols), ToQColor(o.color_studinfo));
        g.setLocked(CellRange::block(1, 1, terms, 1), true);
        g.setLocked(CellRange::block(1, 2, terms, 2), false);
        g.setActiveCell(std::clamp(startTerm, 1, terms), 2);
    }
    // The number of rows follows the class, so the dialog is fitted again on each fill.
    adjustSize();
}

// There are no heading rows, so row 3 is term 3 and needs no offset or lookup.
void TFvxmrkctw::cellChanged(int row, int col)
{
    if (!m_edit || col != 2 || row < 1 || row > m_state.cls.numofterms)
        return;
    // Text that is not a number counts as 0.
    m_edit->set(row, m_grid->value(row, col));
    m_grid->setTextColour(CellRange::cell(row, col), ToQColor(m_state.opt.color_changed));
}

// Commit comes first so that a weight still in the editor is part of what is accepted.
void TFvxmrkctw::tryAccept()
{
    m_grid->commitEdit();
    if (m_edit)
        m_edit->accept();
    accept();
}

void TFvxmrkctw::reject()
{
    // A weight still being typed is a change too.
    m_grid->commitEdit();
    if (m_edit && m_edit->changed()) {
        if (!ConfirmDiscardChanges(m_messages)) {
            m_grid->focusEditor();
            return;
        }
        // Reached only after the user agrees; declining returns above with the weights and the
        // dialog left as they are.
        m_edit->discard();
    }
    QDialog::reject();
}

} // namespace vx
