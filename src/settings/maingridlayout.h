// What the main window's grid shows, worked out from the class record alone,
// so that the window only copies the result into the grid control. Rows and
// columns are numbered from 1, as the grid control numbers them.
#pragma once

#include "core/classrec.h"
#include "settings/appstate.h"
#include "settings/options.h"

#include <optional>
#include <string>
#include <vector>

namespace vx
{

// The main window's display toggles; they last for the run, not the class.
struct DisplayState {
    bool showdec = false;    // Decimal Marks
    bool blanknames = false; // Blank Names: the name column stays empty
    bool showcats = true;    // Mark Categories
    bool gridlines = true;   // GridLines (drawn by the window, no rebuild)
};

DisplayState DisplayStateFrom(const WorkingValues &work);

// Where each part of the grid lies for one class. Ranges may be empty
// (C2 = C1 - 1 when no category has a weight).
struct MainGridColumns {
    static constexpr int NameColumn = 1;
    static constexpr int NumberColumn = 2;
    static constexpr int HomeFormColumn = 3;
    static constexpr int FirstMarkColumn = 4;

    int M = 0; // marks shown, columns 4..M+3
    int C1 = 4, C2 = 3;
    int T1 = 4, T2 = 4;
    int F = 5;
    int columnCount = 20;  // F + 15
    bool hasFinal = false; // the F column is filled only from term 2 on

    // Category number behind each category column, C1 + k - 1 -> catAtEntry[k].
    Arr1<int16_t, MaxCats> catAtEntry;
    int shownCats = 0;

    // Widths in characters.
    int nameWidth = 21;
    int homeFormWidth = 4;
    int numberWidth = 4;

    int width(int col) const;
    bool isMarkColumn(int col) const { return col >= FirstMarkColumn && col <= M + 3; }
    bool isCatColumn(int col) const { return col >= C1 && col <= C2; }
    bool isTermColumn(int col) const { return col >= T1 && col <= T2; }
};

MainGridColumns ComputeMainGridColumns(const classrec &cls, const Options &opt, const DisplayState &disp);

// Which text colour of the options a cell takes; None keeps the grid's default.
enum class CellColour { None, Headings, StudInfo, Marks, CatMarks, TermMarks, FinalMarks, Averages };
std::optional<Colour> ResolveCellColour(const Options &opt, CellColour role);

enum class CellAlign { Left, Centre };

struct MainGridCell {
    std::string text;
    CellColour colour = CellColour::None;
    CellAlign align = CellAlign::Centre;
};

// Consecutive cells of one row from firstColumn on, joined by tab characters,
// as the grid control takes them in one call.
struct MainGridRowLine {
    int row = 0;
    int firstColumn = 0;
    std::string text;
};

struct MainGridLayout {
    static constexpr int FrozenRows = 4;
    static constexpr int FrozenColumns = 3;
    static constexpr int FirstStudentRow = 5;

    MainGridColumns columns;
    int rowCount = 0;
    int columnCount = 0;
    std::vector<int> columnWidths;       // [col - 1]
    std::vector<bool> hiddenColumns;     // [col - 1]
    std::vector<std::string> rowHeaders; // [row - 1]
    std::vector<MainGridCell> cells;     // row by row
    std::vector<MainGridRowLine> studentLines;
    bool showsComputed = false; // category, term and final marks are filled
    int activeRow = 5;
    int activeColumn = 0;
    bool gridlines = true;

    const MainGridCell &cell(int row, int col) const;
    MainGridCell &cell(int row, int col);
    int columnWidth(int col) const { return columnWidths[static_cast<std::size_t>(col - 1)]; }
    bool columnHidden(int col) const { return hiddenColumns[static_cast<std::size_t>(col - 1)]; }
    const std::string &rowHeader(int row) const { return rowHeaders[static_cast<std::size_t>(row - 1)]; }
};

// The whole grid for the class as it stands; the display order is taken
// from cls.order unchanged (the caller sorts first).
MainGridLayout BuildMainGridLayout(const classrec &cls, const Options &opt, const DisplayState &disp);

// The student rows of a built layout as tab-separated lines, each holding
// the student columns, at most maxMarkColumns marks, or the computed columns.
// Only the cells a student row fills are covered.
std::vector<MainGridRowLine> MainGridStudentLines(const MainGridLayout &layout, int maxMarkColumns = 30);

// A figure as the grid shows it: "__" for no value, else formatted with one
// decimal ("%3.1f") or none ("%3.0f").
std::string MainGridNumber(double x, bool showdec);

// What a click on a cell opens.
enum class MainGridTarget {
    None,
    EditStudentInfo,   // position, student, field = 1 name, 2 number, 3 home form
    ChangeStudentMark, // position, student, mark
    MarkCategories,    // entry, category, field = 1 name, 2 weight
    ChangeMarkInfo,    // mark, field = 1 name, 2 total
    ChangeTermMark,    // position, student, term
    ChangeTermWeight,  // term
};

struct MainGridClickTarget {
    MainGridTarget target = MainGridTarget::None;
    int position = 0; // display position, row - 4
    int student = 0;  // order[position]
    int mark = 0;     // col - 3
    int entry = 0;    // col - C1 + 1: the place among the category columns
    int category = 0; // the category number shown at that place
    int term = 0;     // col - T1 + 1
    int field = 0;
    bool operator==(const MainGridClickTarget &) const = default;
};

MainGridClickTarget MainGridClick(const MainGridColumns &cols, const classrec &cls, int row, int col);

// What the main window must do before rebuilding the grid.
enum class MainGridCalculation { None, Full, StatisticsOnly };

struct MainGridRefreshPlan {
    bool closeClass = false; // no students: reset to an empty class
    MainGridCalculation calculation = MainGridCalculation::None;
};

// Brings the statistics basis in line with the setting (which makes the
// statistics stale) and says whether to close the class or which
// calculation to run before BuildMainGridLayout.
MainGridRefreshPlan PrepareMainGridRefresh(classrec &cls, const Options &opt);

} // namespace vx
