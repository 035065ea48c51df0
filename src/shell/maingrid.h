// The class grid that fills the main window: rebuilt from the class record
// after every change, never holding data of its own. Clicks on its cells
// come out as one signal per editing dialog for the command groups to take.
#pragma once

#include "settings/maingridlayout.h"

#include <QObject>

#include <functional>

namespace vx
{

class GridControl;
struct CommandContext;
class TFvxmain;

// One signal per kind of cell the teacher can click. Positions are display
// positions (grid row - 4); the receiver maps them through cls.order.
class MainGridClicks : public QObject
{
    Q_OBJECT
public:
    explicit MainGridClicks(QObject *parent = nullptr);

    // Emits the signal that belongs to the target; None emits nothing.
    void dispatch(const MainGridClickTarget &t);

signals:
    // Around the signal of each click that has a target (a MainGridTarget).
    void aboutToDispatch(int target);
    void dispatched(int target);
    // field: 1 name, 2 student number, 3 home form
    void editStudentInfo(int position, int field);
    void changeStudentMark(int position, int mark);
    // field: 1 name, 2 total
    void changeMarkInfo(int mark, int field);
    // category: the category clicked (1..numofcats), not its place among the
    // shown columns, which skip categories of weight 0; field: 1 name, 2 weight
    void markCategory(int category, int field);
    void changeTermMark(int position, int term);
    void changeTermWeight(int term);
    // Shift+double-click on a student's term or final mark.
    void explainMark(int position);
};

class MainGrid : public QObject
{
    Q_OBJECT
public:
    // Puts a grid control into the main window's grid area.
    explicit MainGrid(CommandContext &ctx);
    ~MainGrid() override;

    // Brings results up to date, re-sorts, rebuilds the grid, updates the
    // commands and the status line; a class without students is closed.
    void refresh();
    // With no class open: the empty grid in the colours in force, the
    // commands and the status line, without resetting anything.
    void redisplayEmpty();

    // The display toggles of the Display menu and speed bar.
    void toggleDecimalMarks();
    void toggleBlankNames();
    void toggleMarkCategories();
    void toggleGridLines();

    GridControl *grid() const { return m_grid; }
    MainGridClicks *clicks() const { return m_clicks; }
    // What the last rebuild put into the grid.
    const MainGridLayout &layout() const { return m_layout; }
    // How often a class was copied into the grid (tests and benchmarks).
    int rebuildCount() const { return m_rebuilds; }

private:
    void rebuild();
    void showEmpty();
    void closeClass();
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    // A student's term or final mark cell, where Shift+double-click explains.
    bool isExplainCell(int row, int col) const;
    // A cell as a screen reader says it: whose, which column, what.
    QString describeCell(int row, int col) const;
    // Flips a display flag and its menu check mark; returns the new value.
    bool flip(bool &flag, const char *actionName);

    CommandContext &m_ctx;
    GridControl *m_grid = nullptr;
    MainGridClicks *m_clicks = nullptr;
    MainGridLayout m_layout;
    int m_rebuilds = 0;
};

// The main grid of this main window, created on first use, so that every
// command group can reach it whatever the order they are installed in.
MainGrid &MainGridOf(CommandContext &ctx);

} // namespace vx
