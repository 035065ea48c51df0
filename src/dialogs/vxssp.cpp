/*
 * Shows a class's students in a read-only grid and returns the ones whose rows were picked. The
 * constructor builds the grid and buttons once; each SelectStudents call refills the grid from
 * m_state.cls, runs the dialog modally and turns the selected rows back into student positions.
 * Two heading rows stand above the data, so student k is on row k + 2, and the loops that fill,
 * select and collect must all keep that offset.
 */
#include "dialogs/vxssp.h"

#include "dialogs/editsupport.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

TFvxssp::TFvxssp(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName("Fvxssp");
    setWindowTitle("Select Multiple Students");
    setModal(true);

    m_grid = new GridControl(this);
    m_grid->setObjectName("ss");
    m_grid->setEditMode(GridControl::EditMode::ReadOnly);
    m_grid->setSelection(GridControl::Selection::Rows);
    // The heading rows are never part of a choice.
    connect(m_grid, &GridControl::clicked, this, [this](int row, int) {
        if (row <= 2)
            m_grid->setRowSelected(row, false);
    });

    setHelpTopic(helpContext);
    const ButtonRow bb(*this, {{"BbOk", "OK"},
                               {"BbCancel", "Cancel"},
                               {"BnSelectall", "Select All"},
                               {"BnDeselectall", "Deselect All"},
                               {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"], *all = bb["BnSelectall"],
                *none = bb["BnDeselectall"];
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(all, &QPushButton::clicked, this, [this] {
        // Starts at row 3 to leave out the headings: with 25 students it selects rows 3 to 27.
        for (int r = 3; r <= m_state.cls.numofstudents + 2; ++r)
            m_grid->setRowSelected(r, true);
    });
    connect(none, &QPushButton::clicked, this, [this] { m_grid->clearRowSelection(); });
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, [this] {
        // The flag is set anew by each SelectStudents call, so F6 does nothing unless that caller
        // asked for it.
        if (m_f6Confirms)
            accept();
    });

    QHBoxLayout *buttons = bb.row();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_grid, 1);
    lay->addLayout(buttons);
    resize(640, 480);
    setUpGridDialogKeys(*this, *m_grid);
}

void TFvxssp::fill()
{
    const classrec &c = m_state.cls;
    const int n = c.numofstudents;
    const int terms = c.currentterm;
    // The final mark gets a column only from the second term on. With currentterm 2, cols is 3 + 2
    // + 1 = 6: name, number, H-F, T1, T2 and F. With currentterm 1 it is 4.
    const bool final = c.currentterm > 1;
    const int cols = 3 + terms + (final ? 1 : 0);
    const std::string &fmt = m_state.work.MarkFormat;
    const bool showdec = fmt.find(".1") != std::string::npos;

    GridControl &g = *m_grid;
    g.clearAll();
    GridControl::UpdateBlocker block(g);
    // The sizes come before the ranges below, because the grid cuts each range to its current
    // size.
    g.setMaxRows(n + 2);
    g.setMaxCols(cols);
    g.setGridFont(QStringLiteral("Arial"), 9, true);
    g.setBackgroundColour(ToQColor(m_state.opt.backgroundcolor));
    g.setRowHeaderText(1, QString());
    g.setRowHeaderText(2, QString());
    for (int r = 3; r <= n + 2; ++r)
        g.setRowHeaderText(r, QString::number(r - 2));
    g.setFrozenRows(2);
    g.setFrozenCols(3);
    g.setVisibleRows(17);
    g.setColumnWidth(1, m_state.work.namewidth + 1);
    g.setColumnWidth(2, 10);
    g.setColumnWidth(3, m_state.opt.hflen + 1);
    g.setColumnWidths(4, cols, showdec ? 5 : 4);
    g.setStaticText(CellRange::block(1, 1, n + 2, cols));
    g.setTextColour(CellRange::block(1, 1, 2, cols), ToQColor(m_state.opt.color_headings));
    g.setTextColour(CellRange::block(3, 1, n + 2, 3), ToQColor(m_state.opt.color_studinfo));
    g.setTextColour(CellRange::block(3, 4, n + 2, 3 + terms), ToQColor(m_state.opt.color_termmarks));
    if (final)
        g.setTextColour(CellRange::block(3, cols, n + 2, cols), ToQColor(m_state.opt.color_finalmarks));
    g.setAlignment(CellRange::block(1, 4, n + 2, cols), GridControl::Align::Right);

    g.setText(1, 1, "STUDENT NAME");
    g.setText(1, 2, "NUMBER");
    g.setText(1, 3, "H-F");
    const QString hundred = ToQ(FormatMark(100.0, fmt));
    for (int t = 1; t <= terms; ++t) {
        g.setText(1, 3 + t, QStringLiteral("T%1").arg(t));
        g.setText(2, 3 + t, hundred);
    }
    if (final) {
        g.setText(1, cols, "F");
        g.setText(2, cols, hundred);
    }
    for (int k = 1; k <= n; ++k) {
        const studentrec &s = c.students[k];
        const int r = k + 2;
        g.setText(r, 1, ToQ(s.name));
        g.setText(r, 2, ToQ(s.studnum));
        g.setText(r, 3, ToQ(s.homeform));
        // A negative term mark leaves its cell empty, while a negative final mark is shown as
        // "__".
        for (int t = 1; t <= terms; ++t)
            if (s.termmarks[t] >= 0)
                g.setText(r, 3 + t, ToQ(FormatMark(s.termmarks[t], fmt)));
        if (final)
            g.setText(r, cols, s.finalmark < 0 ? QStringLiteral("__") : ToQ(FormatMark(s.finalmark, fmt)));
    }
}

std::vector<int> TFvxssp::SelectStudents(bool f6Confirms)
{
    m_f6Confirms = f6Confirms;
    fill();
    // The grid keeps its selection between calls, so the last choice would otherwise come back
    // with the new list.
    m_grid->clearRowSelection();
    if (m_state.cls.numofstudents > 0)
        m_grid->setActiveCell(3, 1);
    std::vector<int> chosen;
    if (exec() != QDialog::Accepted)
        return chosen;
    // The range check keeps a heading out of the result even if it was selected without a click.
    // Row 3 becomes student 1.
    for (int r : m_grid->selectedRows())
        if (r >= 3 && r <= m_state.cls.numofstudents + 2)
            chosen.push_back(r - 2);
    // Callers are promised ascending positions, whatever order the grid reports its rows in.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

} // namespace vx
