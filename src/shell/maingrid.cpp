/*
 * Draws the class in the main window's grid and turns clicks on cells into requests for the
 * commands. A refresh either closes an emptied class or brings the results up to date, sorts the
 * students and rebuilds the grid from a fresh MainGridLayout. That layout is kept, and clicks and
 * cell descriptions are interpreted with it, so it must match what is on screen. Clicks leave
 * through MainGridClicks as signals carrying positions in the displayed order, not student
 * indexes.
 */
#include "shell/maingrid.h"

#include "core/calculate.h"
#include "core/ordering.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"
#include "shell/commands.h"
#include "shell/startup.h"
#include "shell/vxmain.h"

#include <QAction>
#include <QGuiApplication>

#include <QLayout>
#include <algorithm>

namespace vx
{

namespace
{

// Rows and columns the grid shows while no class is open.
constexpr int EmptyRows = 30;
constexpr int EmptyColumns = 20;

// Anything that is not left-aligned is centred.
GridControl::Align toAlign(CellAlign a)
{
    return a == CellAlign::Left ? GridControl::Align::Left : GridControl::Align::Centre;
}

} // namespace

MainGridClicks::MainGridClicks(QObject *parent) : QObject(parent)
{
    setObjectName("MainGridClicks");
}

// Sends one specific signal between aboutToDispatch and dispatched, so that a listener can bracket
// whatever the command does. With direct connections the handler, including a dialog it runs, has
// finished before dispatched is sent. A click on nothing useful sends none of the three.
void MainGridClicks::dispatch(const MainGridClickTarget &t)
{
    if (t.target == MainGridTarget::None)
        return;
    emit aboutToDispatch(static_cast<int>(t.target));
    switch (t.target) {
    case MainGridTarget::None: break;
    case MainGridTarget::EditStudentInfo: emit editStudentInfo(t.position, t.field); break;
    case MainGridTarget::ChangeStudentMark: emit changeStudentMark(t.position, t.mark); break;
    case MainGridTarget::MarkCategories: emit markCategory(t.category, t.field); break;
    case MainGridTarget::ChangeMarkInfo: emit changeMarkInfo(t.mark, t.field); break;
    case MainGridTarget::ChangeTermMark: emit changeTermMark(t.position, t.term); break;
    case MainGridTarget::ChangeTermWeight: emit changeTermWeight(t.term); break;
    }
    emit dispatched(static_cast<int>(t.target));
}

MainGrid::MainGrid(CommandContext &ctx) : QObject(&ctx.main), m_ctx(ctx)
{
    // MainGridOf finds the grid by this name; without it, each call would make another grid.
    setObjectName("MainGrid");
    m_clicks = new MainGridClicks(this);

    QWidget *area = ctx.main.gridArea();
    m_grid = new GridControl(area);
    m_grid->setObjectName("MainGridControl");
    m_grid->setGridFont("Arial", 10, false);
    m_grid->setEditMode(GridControl::EditMode::ReadOnly);
    m_grid->setSelection(GridControl::Selection::ActiveCell);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(true);
    m_grid->setCompactText(true); // the column widths are fitted to the texts
    if (area->layout())
        area->layout()->addWidget(m_grid);
    connect(m_grid, &GridControl::clicked, this, &MainGrid::cellClicked);
    connect(m_grid, &GridControl::doubleClicked, this, &MainGrid::cellDoubleClicked);
    m_grid->setAccessibleName(QStringLiteral("Class marks"));
    // Descriptions are worked out when asked for, from the layout and texts of that moment, so a
    // rebuild needs no extra step for them.
    m_grid->setCellDescriber([this](int row, int col) { return describeCell(row, col); });

    // Gives the grid its size, widths and colours before any class is opened.
    showEmpty();
}

MainGrid::~MainGrid() = default;

// Returns the main window's one grid and makes it on the first call. The window is its parent and
// owns it, so callers may keep the reference as long as the window lives.
MainGrid &MainGridOf(CommandContext &ctx)
{
    if (auto *g = ctx.main.findChild<MainGrid *>("MainGrid", Qt::FindDirectChildrenOnly))
        return *g;
    return *new MainGrid(ctx);
}

void MainGrid::refresh()
{
    AppState &st = m_ctx.st;
    const MainGridRefreshPlan plan = PrepareMainGridRefresh(st.cls, st.opt);
    if (plan.closeClass) {
        closeClass();
    } else {
        // Decides for itself whether anything is stale; it also catches a
        // threshold changed since the last calculation.
        BringResultsUpToDate(st.cls, st.opt.statsprintdef.str(), st.opt.threshold, m_ctx.msgs, false);
        // The results have to be current before this point, because sorting by term or final mark
        // depends on them.
        rebuild();
        m_ctx.main.updateCommands();
    }
    m_ctx.main.refreshStatusLine();
}

void MainGrid::redisplayEmpty()
{
    showEmpty();
    m_ctx.main.updateCommands();
    m_ctx.main.refreshStatusLine();
}

// Either the shell resets everything or, where there is none, the class and the commands are reset
// here. The mark count and the open flag are then set in both cases, so the two paths end alike
// before the empty grid is drawn.
void MainGrid::closeClass()
{
    if (m_ctx.shell) {
        m_ctx.shell->resetToEmptyClass();
    } else {
        m_ctx.st.cls.ResetToNoClass();
        m_ctx.main.updateCommands();
    }
    m_ctx.st.cls.numofmarks = 0;
    m_ctx.st.cls.classopen = false;
    showEmpty();
}

void MainGrid::showEmpty()
{
    const AppState &st = m_ctx.st;
    // The old layout is dropped with the old contents, so later clicks are not matched to rows of
    // a class that is gone.
    m_layout = MainGridLayout{};
    // Holds back repainting until it goes out of scope at the end of the function, so the steps in
    // between are not seen one by one.
    GridControl::UpdateBlocker block(*m_grid);
    m_grid->setMaxRows(EmptyRows);
    m_grid->setMaxCols(EmptyColumns);
    m_grid->clearAll();
    for (int r = 1; r <= EmptyRows; ++r)
        m_grid->setRowHeaderText(r, QString());
    // A default class record gives the standard column widths, which still depend on the options
    // and the display settings.
    const MainGridColumns k = ComputeMainGridColumns(classrec{}, st.opt, DisplayStateFrom(st.work));
    for (int c = 1; c <= EmptyColumns; ++c) {
        m_grid->setColumnWidth(c, k.width(c));
        m_grid->setColumnHidden(c, false);
    }
    m_grid->setStaticText(CellRange::block(1, 1, EmptyRows, EmptyColumns));
    m_grid->setFrozenRows(MainGridLayout::FrozenRows);
    m_grid->setFrozenCols(MainGridLayout::FrozenColumns);
    m_grid->setBackgroundColour(ToQColor(st.opt.backgroundcolor));
    m_grid->setGridLines(st.work.gridlines);
}

void MainGrid::rebuild()
{
    AppState &st = m_ctx.st;
    classrec &cls = st.cls;
    // The order comes first because the layout is built from the sorted class. The sort key is
    // corrected for this class before use, and the context's pick serves the random order.
    OrderStudents(cls, CorrectSortKey(m_ctx.main.sortKey(), cls), m_ctx.pick);
    m_layout = BuildMainGridLayout(cls, st.opt, DisplayStateFrom(st.work));
    const MainGridLayout &g = m_layout;
    ++m_rebuilds;

    GridControl::UpdateBlocker block(*m_grid);
    // The size is set first, since everything after it addresses cells within it.
    m_grid->setMaxRows(g.rowCount);
    m_grid->setMaxCols(g.columnCount);
    m_grid->clearAll();
    for (int c = 1; c <= g.columnCount; ++c) {
        m_grid->setColumnWidth(c, g.columnWidth(c));
        m_grid->setColumnHidden(c, g.columnHidden(c));
    }
    for (int r = 1; r <= g.rowCount; ++r)
        m_grid->setRowHeaderText(r, ToQ(g.rowHeader(r)));
    m_grid->setStaticText(CellRange::block(1, 1, g.rowCount, g.columnCount));

    // Alignment and colour change little along a row: set them in runs.
    for (int r = 1; r <= g.rowCount; ++r) {
        // Each run is extended while the next cell has the same colour and alignment. For five
        // columns coloured A A B B B, with equal alignment, the first run is 1 to 2 and the second
        // 3 to 5; c then becomes 6 and ends the row. The test last < columnCount comes first, so
        // no cell beyond the row is read.
        int c = 1;
        while (c <= g.columnCount) {
            const MainGridCell &first = g.cell(r, c);
            int last = c;
            while (last < g.columnCount && g.cell(r, last + 1).colour == first.colour &&
                   g.cell(r, last + 1).align == first.align)
                ++last;
            const CellRange run = CellRange::block(r, c, r, last);
            m_grid->setAlignment(run, toAlign(first.align));
            // A cell colour that resolves to nothing leaves the text colour as it is.
            if (auto colour = ResolveCellColour(st.opt, first.colour))
                m_grid->setTextColour(run, ToQColor(*colour));
            c = last + 1;
        }
    }

    // Header rows and the averages row cell by cell, student rows as the
    // tab-separated lines the layout made for them.
    for (int r : {1, 2, 3, 4, g.rowCount})
        for (int c = 1; c <= g.columnCount; ++c)
            if (const std::string &t = g.cell(r, c).text; !t.empty())
                m_grid->setText(r, c, ToQ(t));
    for (const MainGridRowLine &line : g.studentLines)
        m_grid->setRowText(line.row, line.firstColumn, ToQ(line.text));

    m_grid->setBackgroundColour(ToQColor(st.opt.backgroundcolor));
    m_grid->setFrozenRows(MainGridLayout::FrozenRows);
    m_grid->setFrozenCols(MainGridLayout::FrozenColumns);
    m_grid->setGridLines(st.work.gridlines);
    // Set last, when the rows and columns it points to exist and are filled.
    m_grid->setActiveCell(g.activeRow, g.activeColumn);
}

void MainGrid::cellClicked(int row, int col)
{
    const classrec &cls = m_ctx.st.cls;
    if (!cls.classopen || m_layout.rowCount == 0)
        return;
    // The first click of a Shift+double-click must not open Change Term Mark.
    if ((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && isExplainCell(row, col))
        return;
    // The saved column layout, not the grid, decides what was clicked, together with the class as
    // it is now.
    m_clicks->dispatch(MainGridClick(m_layout.columns, cls, row, col));
}

// True for the term and final mark cells of student rows. The same test serves both click
// handlers, so the cell whose single click is held back under Shift is the one whose double-click
// explains the mark.
bool MainGrid::isExplainCell(int row, int col) const
{
    const classrec &cls = m_ctx.st.cls;
    const MainGridColumns &k = m_layout.columns;
    if (!cls.classopen || m_layout.rowCount == 0 || k.M == 0)
        return false;
    // The last student row is the student count plus the four header rows: 25 students end at row
    // 29. The averages row below them is therefore refused.
    if (row < MainGridLayout::FirstStudentRow || row > std::clamp<int>(cls.numofstudents, 0, MaxStudents) + 4)
        return false;
    return k.isTermColumn(col) || (k.hasFinal && col == k.F);
}

void MainGrid::cellDoubleClicked(int row, int col)
{
    // Row 5 is position 1. The signal is sent directly, without the aboutToDispatch and dispatched
    // signals around it.
    if ((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) && isExplainCell(row, col))
        emit m_clicks->explainMark(row - 4);
}

// Builds the spoken text of a cell from what the grid shows, not from the class, so that hidden
// names and number formats are respected. Header rows and the row just above the averages give an
// empty text.
QString MainGrid::describeCell(int row, int col) const
{
    const MainGridLayout &g = m_layout;
    const int averages = g.rowCount;
    if (g.rowCount == 0 || row < MainGridLayout::FirstStudentRow || row > averages || row == averages - 1)
        return {};
    const QString who = m_grid->text(row, 1).trimmed();
    const QString value = m_grid->text(row, col).trimmed();
    if (col == 1)
        return who;
    const QString heading = m_grid->text(2, col).trimmed();
    // "__" is how the grid draws a missing figure; nobody should hear it.
    const bool blank = value.isEmpty() || value == QLatin1String("__");
    QString d = who + QStringLiteral(", ") + heading + QStringLiteral(", ") +
                (blank ? QStringLiteral("no mark") : value);
    // Row 3 holds the figure a mark is out of, so a mark of 17 under Quiz 1 ends as "Quiz 1, 17
    // out of 20". Missing marks, averages and columns other than marks go without it.
    if (!blank && g.columns.isMarkColumn(col) && row != averages)
        d += QStringLiteral(" out of ") + m_grid->text(3, col).trimmed();
    return d;
}

// Reverses the flag first and then sets the menu item's tick from it, so the flag decides and the
// two agree. A missing menu item is tolerated, and the new value is returned for direct use.
bool MainGrid::flip(bool &flag, const char *actionName)
{
    flag = !flag;
    if (QAction *a = m_ctx.main.action(actionName))
        a->setChecked(flag);
    return flag;
}

void MainGrid::toggleDecimalMarks()
{
    WorkingValues &w = m_ctx.st.work;
    // The format is derived from the new flag before anything is redrawn, so the marks appear in
    // it at once.
    w.MarkFormat = MarkFormatFor(flip(w.showdec, "MnDecimalMarks"));
    // Even without a class the grid is redrawn, because the empty columns take their widths from
    // the display settings. The next two toggles do not do this and only keep their flag for the
    // next class.
    if (m_ctx.st.cls.classopen)
        refresh();
    else
        showEmpty();
}

void MainGrid::toggleBlankNames()
{
    flip(m_ctx.st.work.blanknames, "MnBlankNames");
    if (m_ctx.st.cls.classopen)
        refresh();
}

void MainGrid::toggleMarkCategories()
{
    flip(m_ctx.st.work.showcats, "MnMarkCategories");
    if (m_ctx.st.cls.classopen)
        refresh();
}

// Grid lines affect neither layout nor text, so the grid is told directly and nothing is rebuilt.
void MainGrid::toggleGridLines()
{
    m_grid->setGridLines(flip(m_ctx.st.work.gridlines, "MnGridLines"));
}

} // namespace vx
