/*
 * Checks the main grid of a class: its cells, colours and widths, the tab-separated lines that
 * fill it, the dialog a click opens and the calculation a refresh needs. MakeClass builds a class
 * whose figures follow simple formulas, and BuildMainGridLayout turns it into cells addressed by
 * row and column from 1. Rows 1 to 4 are headings, students start at row 5, then come an empty row
 * and the averages. The three student columns are followed by marks, categories, terms and the
 * final mark.
 */
#include "settings/maingridlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

using namespace vx;

namespace
{

// A class of named students with `marks` marks in category 1, categories with
// the given weights, and every computed figure filled in.
classrec MakeClass(std::vector<const char *> names, int marks, std::vector<double> weights, int term)
{
    // The figures tell where they came from: student i has mark i + m, category mark 10 * i + k,
    // term mark 20 * i + t and final mark 30 * i. For student 2 that is 4 for mark 2, 21 for
    // category 1, 42 for term 2 and 60 as final.
    classrec c;
    c.classopen = true;
    c.currentterm = static_cast<int16_t>(term);
    c.numofterms = static_cast<int16_t>(std::max(term, 4));
    c.numofcats = static_cast<int16_t>(weights.size());
    for (std::size_t k = 0; k < weights.size(); ++k) {
        const int cat = static_cast<int>(k) + 1;
        // CATA, CATB and so on begin alike, so their two-letter headings are all CA.
        c.catname[cat] = std::string("CAT") + static_cast<char>('A' + k);
        c.catweight[cat] = weights[k];
        c.catavg[cat] = 60.0 + cat;
    }
    c.numofmarks = static_cast<int16_t>(marks);
    for (int m = 1; m <= marks; ++m) {
        // Only the last digit is used, so mark 10 is Q0 and mark 11 is Q1 again.
        c.markname[m] = "Q" + std::to_string(m % 10);
        c.marktotal[m] = 10.0 * m;
        c.markcat[m] = 1;
        c.markavg[m] = 50.0 + m;
    }
    for (int t = 1; t <= term; ++t)
        c.termavg[t] = 70.0 + t;
    c.finalavg = 77.0;
    for (const char *n : names) {
        const int i = c.AddStudent();
        studentrec &s = c.students[i];
        s.name = n;
        s.studnum = std::to_string(1000 + i);
        s.homeform = "H" + std::to_string(i);
        for (int m = 1; m <= marks; ++m)
            s.marks[m] = i + m;
        // Categories and terms are filled whether in use or not, so a figure taken from the wrong
        // place shows up in a cell.
        for (int k = 1; k <= MaxCats; ++k)
            s.catmarks[k] = 10.0 * i + k;
        for (int t = 1; t <= MaxTerms; ++t)
            s.termmarks[t] = 20.0 * i + t;
        s.finalmark = 30.0 * i;
    }
    // Display order becomes the order of adding; tests that need another one change c.order
    // afterwards.
    c.ResetOrder();
    return c;
}

classrec ThreeStudents(int marks = 2, int term = 2)
{
    // With the default arguments the columns are marks 4 and 5, category 6, terms 7 and 8, and
    // final 9.
    return MakeClass({"ADAMS", "BAKER", "CLARK"}, marks, {100.0}, term);
}

// Cells 1..columnCount of a row as a list of texts.
std::vector<std::string> RowTexts(const MainGridLayout &g, int row)
{
    std::vector<std::string> v;
    for (int c = 1; c <= g.columnCount; ++c)
        v.push_back(g.cell(row, c).text);
    return v;
}

// What the grid control holds after taking every line into an empty grid.
std::vector<std::vector<std::string>> ApplyLines(const MainGridLayout &g,
                                                 const std::vector<MainGridRowLine> &lines)
{
    // The spare row and column at index 0 let the grid be addressed with the layout's own numbers.
    std::vector<std::vector<std::string>> grid(
        static_cast<std::size_t>(g.rowCount + 1),
        std::vector<std::string>(static_cast<std::size_t>(g.columnCount + 1)));
    for (const MainGridRowLine &l : lines) {
        int c = l.firstColumn;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = l.text.find('\t', start);
            EXPECT_LE(c, g.columnCount) << "line runs past the last column in row " << l.row;
            // The failed check above does not end the loop; this break keeps the write below
            // inside the row.
            if (c > g.columnCount)
                break;
            // When no tab is left, tab is npos and the length runs past the end, so substr takes
            // the rest of the line.
            grid[static_cast<std::size_t>(l.row)][static_cast<std::size_t>(c)] =
                l.text.substr(start, tab - start);
            if (tab == std::string::npos)
                break;
            start = tab + 1;
            ++c;
        }
    }
    return grid;
}

} // namespace

TEST(MainGridLayout, ClassWithoutMarksShowsOnlyTheStudentColumns)
{
    classrec c = ThreeStudents(0, 2); // stale computed figures must not show
    Options o;
    const MainGridLayout g = BuildMainGridLayout(c, o, DisplayState{});

    // Four heading rows, the empty row and the averages row make six besides the students.
    EXPECT_EQ(g.rowCount, 3 + 6);
    // Without marks the category follows the student columns directly, terms take 5 and 6 and the
    // final mark 7. Fifteen empty columns come after it.
    EXPECT_EQ(g.columns.C1, 4);
    EXPECT_EQ(g.columns.F, 7);
    EXPECT_EQ(g.columnCount, 7 + 15);
    EXPECT_FALSE(g.showsComputed);
    EXPECT_EQ(g.cell(2, 1).text, "STUDENT NAME");
    EXPECT_EQ(g.cell(2, 2).text, "NUMBER");
    EXPECT_EQ(g.cell(2, 3).text, "H-F");
    EXPECT_EQ(g.cell(5, 1).text, "ADAMS");
    EXPECT_EQ(g.cell(7, 3).text, "H3");
    for (int r = 1; r <= g.rowCount; ++r)
        for (int c2 = 4; c2 <= g.columnCount; ++c2)
            EXPECT_EQ(g.cell(r, c2).text, "") << "row " << r << " col " << c2;
    for (int c2 = 1; c2 <= g.columnCount; ++c2)
        EXPECT_EQ(g.cell(g.rowCount, c2).text, "") << "no averages row, col " << c2;
    // Each student line holds only the three student columns.
    ASSERT_EQ(g.studentLines.size(), 3u);
    EXPECT_EQ(g.studentLines[1].row, 6);
    EXPECT_EQ(g.studentLines[1].firstColumn, 1);
    EXPECT_EQ(g.studentLines[1].text, "BAKER\t1002\tH2");
}

TEST(MainGridLayout, HeaderRowsStudentRowsAndAveragesFollowTheColumns)
{
    classrec c = MakeClass({"ADAMS", "BAKER"}, 2, {30.0, 70.0}, 3);
    c.order[1] = 2; // display order as the sort left it
    c.order[2] = 1;
    Options o;
    const MainGridLayout g = BuildMainGridLayout(c, o, DisplayState{});
    const MainGridColumns &k = g.columns;
    ASSERT_EQ(k.C1, 6);
    ASSERT_EQ(k.T1, 8);
    ASSERT_EQ(k.F, 11);

    using V = std::vector<std::string>;
    // Cuts a row to the columns up to the final mark and one empty column after it. That makes 12
    // texts here, so V(12) is an empty row.
    auto first = [&](int row) {
        V v = RowTexts(g, row);
        v.resize(static_cast<std::size_t>(k.F + 1));
        return v;
    };
    // The headings hold the mark's number, then the names, then the mark's total or the weight.
    EXPECT_EQ(first(1), (V{"", "", "", "1", "2", "", "", "", "", "", "", ""}));
    EXPECT_EQ(first(2), (V{"STUDENT NAME", "NUMBER", "H-F", "Q1", "Q2", "CA", "CA", "1", "2", "3", "F", ""}));
    EXPECT_EQ(first(3), (V{"", "", "", " 10", " 20", " 30", " 70", "100", "100", "100", "100", ""}));
    EXPECT_EQ(first(4), V(12));
    // Student 2 is shown first: marks 2 + 1 and 2 + 2, categories 21 and 22, terms 41 to 43, final
    // 30 * 2.
    EXPECT_EQ(first(5),
              (V{"BAKER", "1002", "H2", "  3", "  4", " 21", " 22", " 41", " 42", " 43", " 60", ""}));
    EXPECT_EQ(first(6),
              (V{"ADAMS", "1001", "H1", "  2", "  3", " 11", " 12", " 21", " 22", " 23", " 30", ""}));
    EXPECT_EQ(first(7), V(12));
    EXPECT_EQ(first(8),
              (V{"AVERAGES (%)", "", "", " 51", " 52", " 61", " 62", " 71", " 72", " 73", " 77", ""}));
    EXPECT_EQ(g.rowCount, 8);

    // Row headers number the display positions, so row 5 is 1 although it shows student 2.
    std::vector<std::string> headers;
    for (int r = 1; r <= g.rowCount; ++r)
        headers.push_back(g.rowHeader(r));
    EXPECT_EQ(headers, (V{"", "", "", "", "1", "2", "", ""}));
    // The active cell starts on the first student, in the final mark's column; in term 1 the
    // term's own column is used instead.
    EXPECT_EQ(g.activeRow, 5);
    EXPECT_EQ(g.activeColumn, k.F);

    for (int r : {1, 5, 8})
        for (int c2 = 1; c2 <= g.columnCount; ++c2)
            EXPECT_EQ(g.cell(r, c2).align, c2 == 1 ? CellAlign::Left : CellAlign::Centre);
}

TEST(MainGridLayout, TermOneHasNoFinalColumn)
{
    classrec c = ThreeStudents(2, 1);
    const MainGridLayout g = BuildMainGridLayout(c, Options{}, DisplayState{});
    const MainGridColumns &k = g.columns;
    // T1 and T2 are the first and last term columns, so they are equal in term 1. F still gives
    // the place after them, but nothing is shown there.
    EXPECT_EQ(k.T1, 7);
    EXPECT_EQ(k.T2, 7);
    EXPECT_EQ(k.F, 8);
    EXPECT_EQ(g.activeColumn, k.T1);
    EXPECT_EQ(g.cell(2, k.T1).text, "1");
    for (int r = 1; r <= g.rowCount; ++r)
        EXPECT_EQ(g.cell(r, k.F).text, "") << "row " << r;
    EXPECT_EQ(g.cell(5, k.T1).text, " 21");
    EXPECT_EQ(g.studentLines.back().text, " 31\t 61"); // category, term 1, nothing after
}

TEST(MainGridLayout, ZeroWeightCategoryHasNoColumnAndHidingKeepsPlaces)
{
    // Category 2 has weight 0, so columns 5 and 6 belong to categories 1 and 3. Category 3's mark
    // is 10 * 1 + 3 = 13 and its average 60 + 3 = 63.
    classrec c = MakeClass({"ADAMS"}, 1, {40.0, 0.0, 60.0}, 2);
    c.catname[3] = "HOMEWORK";
    Options o;
    DisplayState shown;
    DisplayState hidden;
    hidden.showcats = false;
    const MainGridLayout a = BuildMainGridLayout(c, o, shown);
    const MainGridLayout b = BuildMainGridLayout(c, o, hidden);

    EXPECT_EQ(a.columns.C1, 5);
    EXPECT_EQ(a.columns.C2, 6);
    EXPECT_EQ(a.columns.T1, 7);
    EXPECT_EQ(a.cell(2, 5).text, "CA");
    EXPECT_EQ(a.cell(2, 6).text, "HO");
    EXPECT_EQ(a.cell(3, 6).text, " 60");
    EXPECT_EQ(a.cell(5, 6).text, " 13"); // category 3's mark, not category 2's
    EXPECT_EQ(a.cell(a.rowCount, 6).text, " 63");

    // Hiding leaves column numbers, widths and texts as they are and only marks the two category
    // columns as hidden.
    EXPECT_EQ(a.columnCount, b.columnCount);
    for (int col = 1; col <= a.columnCount; ++col) {
        EXPECT_FALSE(a.columnHidden(col));
        EXPECT_EQ(b.columnHidden(col), col == 5 || col == 6) << "col " << col;
        EXPECT_EQ(a.columnWidth(col), b.columnWidth(col));
    }
    for (int r = 1; r <= a.rowCount; ++r)
        EXPECT_EQ(RowTexts(a, r), RowTexts(b, r)) << "row " << r;
}

TEST(MainGridLayout, MarkBlocksGiveTheSameCellsAsOneLine)
{
    // With blocks of 30 these counts end in a short block (29), a full one (30) or a single mark
    // (31 and 61).
    for (int marks : {29, 30, 31, 61, 100}) {
        SCOPED_TRACE(marks);
        classrec c = MakeClass({"ADAMS", "BAKER"}, marks, {50.0, 50.0}, 3);
        const MainGridLayout g = BuildMainGridLayout(c, Options{}, DisplayState{});
        // A block of 1000 exceeds the mark counts used here, so a student's marks fit in one line.
        // This result is checked against the cells first and then serves as the reference for
        // smaller blocks.
        const auto expected = ApplyLines(g, MainGridStudentLines(g, 1000));
        for (int p = 1; p <= 2; ++p)
            for (int col = 1; col <= g.columnCount; ++col)
                ASSERT_EQ(expected[static_cast<std::size_t>(p + 4)][static_cast<std::size_t>(col)],
                          g.cell(p + 4, col).text)
                    << "row " << p + 4 << " col " << col;
        for (int block : {1, 7, 30}) {
            const auto lines = MainGridStudentLines(g, block);
            EXPECT_EQ(ApplyLines(g, lines), expected) << "blocks of " << block;
            for (const MainGridRowLine &l : lines) {
                // Only lines that begin among the marks are bound by the block size. A line with n
                // tabs holds n + 1 cells.
                if (l.firstColumn >= 4 && l.firstColumn <= marks + 3) {
                    EXPECT_LE(std::count(l.text.begin(), l.text.end(), '\t') + 1, block);
                }
            }
        }
        EXPECT_EQ(ApplyLines(g, g.studentLines), expected);
    }
}

TEST(MainGridLayout, TabInATextDoesNotShiftTheRow)
{
    classrec c = ThreeStudents(1, 1);
    // A tab separates cells in a line, so one inside a name would push the student number into
    // column 3. It must become a blank.
    c.students[2].name = "BA\tKER";
    const MainGridLayout g = BuildMainGridLayout(c, Options{}, DisplayState{});
    EXPECT_EQ(g.cell(6, 1).text, "BA KER");
    EXPECT_EQ(ApplyLines(g, g.studentLines)[6][2], "1002");
}

TEST(MainGridLayout, NumbersFollowTheMarkFormat)
{
    // Whole numbers are padded to three places, negative values give two underscores and -0.0
    // counts as zero. 72.25 is held exactly and rounds to the even digit, 72.2; 72.35 is stored
    // slightly below its written value and gives 72.3.
    struct Case {
        double x;
        const char *whole, *decimal;
    } cases[] = {
        {0.0, "  0", "0.0"},    {-0.0, "  0", "0.0"},   {5.0, "  5", "5.0"},
        {72.25, " 72", "72.2"}, {72.35, " 72", "72.3"}, {99.96, "100", "100.0"},
        {-1.0, "__", "__"},     {-0.01, "__", "__"},    {999.0, "999", "999.0"},
    };
    for (const Case &t : cases) {
        EXPECT_EQ(MainGridNumber(t.x, false), t.whole) << t.x;
        EXPECT_EQ(MainGridNumber(t.x, true), t.decimal) << t.x;
    }
    // Same text as printf in the C locale, halves included.
    std::setlocale(LC_NUMERIC, "C");
    char buf[64];
    for (int i = 0; i <= 20000; ++i) {
        // Steps of 0.05 from 0 to 1000 include exact halves for both forms: 0.5 gives 0 as a whole
        // number, and 0.25 gives 0.2.
        const double x = i / 20.0;
        std::snprintf(buf, sizeof buf, "%3.1f", x);
        ASSERT_EQ(MainGridNumber(x, true), buf);
        std::snprintf(buf, sizeof buf, "%3.0f", x);
        ASSERT_EQ(MainGridNumber(x, false), buf);
    }
}

TEST(MainGridLayout, ZeroIsAMarkAndBlanksShowAsUnderscores)
{
    classrec c = ThreeStudents(2, 2);
    // Zero must print as a number, while NoValue and -1 are blanks. The same holds for the
    // averages set below.
    c.students[1].marks[1] = 0.0;
    c.students[1].marks[2] = NoValue;
    c.students[1].termmarks[1] = -1.0;
    c.students[1].finalmark = -1.0;
    c.markavg[1] = -1.0;
    c.markavg[2] = 0.0;
    c.finalavg = -1.0;
    for (bool dec : {false, true}) {
        DisplayState d;
        d.showdec = dec;
        const MainGridLayout g = BuildMainGridLayout(c, Options{}, d);
        const MainGridColumns &k = g.columns;
        EXPECT_EQ(g.cell(5, 4).text, dec ? "0.0" : "  0");
        EXPECT_EQ(g.cell(5, 5).text, "__");
        EXPECT_EQ(g.cell(5, k.T1).text, "__");
        EXPECT_EQ(g.cell(5, k.F).text, "__");
        EXPECT_EQ(g.cell(g.rowCount, 4).text, "__");
        EXPECT_EQ(g.cell(g.rowCount, 5).text, dec ? "0.0" : "  0");
        EXPECT_EQ(g.cell(g.rowCount, k.F).text, "__");
        EXPECT_EQ(g.cell(3, 4).text, dec ? "10.0" : " 10");
        EXPECT_EQ(g.cell(3, k.T1).text, dec ? "100.0" : "100");
    }
}

TEST(MainGridLayout, ColumnWidthsAndNameLength)
{
    classrec c = MakeClass({"ABCDEFGHIJKLMNOPQRSTU"}, 2, {100.0}, 2);
    // The name column is one wider than the text it shows: 21 for 20 letters, 15 for 14, so the
    // 21-letter name is cut in each case. The home form column is hflen + 1, and showing decimals
    // widens number columns from 4 to 5.
    struct Case {
        bool longNames, dec;
        int hflen;
        int name, homeForm, number;
        const char *shown;
    } cases[] = {
        {true, false, 3, 21, 4, 4, "ABCDEFGHIJKLMNOPQRST"},
        {true, true, 3, 21, 4, 5, "ABCDEFGHIJKLMNOPQRST"},
        {false, true, 6, 15, 7, 5, "ABCDEFGHIJKLMN"},
    };
    for (const Case &t : cases) {
        Options o;
        o.uselongnames = t.longNames;
        o.hflen = static_cast<int16_t>(t.hflen);
        DisplayState d;
        d.showdec = t.dec;
        const MainGridLayout g = BuildMainGridLayout(c, o, d);
        EXPECT_EQ(g.columnWidth(1), t.name);
        EXPECT_EQ(g.columnWidth(2), 8);
        EXPECT_EQ(g.columnWidth(3), t.homeForm);
        for (int col = 4; col <= g.columnCount; ++col)
            ASSERT_EQ(g.columnWidth(col), t.number) << "col " << col;
        EXPECT_EQ(g.cell(5, 1).text, t.shown);
    }
}

TEST(MainGridLayout, BlankNamesEmptiesOnlyTheNameColumn)
{
    classrec c = ThreeStudents(2, 2);
    DisplayState blank;
    blank.blanknames = true;
    const MainGridLayout a = BuildMainGridLayout(c, Options{}, DisplayState{});
    const MainGridLayout b = BuildMainGridLayout(c, Options{}, blank);
    for (int r = 1; r <= a.rowCount; ++r) {
        // Column 1 also holds the heading and the averages label, which must stay.
        const bool studentRow = r >= 5 && r <= 7;
        EXPECT_EQ(b.cell(r, 1).text, studentRow ? "" : a.cell(r, 1).text) << "row " << r;
        for (int col = 2; col <= a.columnCount; ++col)
            EXPECT_EQ(b.cell(r, col).text, a.cell(r, col).text) << "row " << r << " col " << col;
    }
    // The empty name keeps its tab, so the student number still lands in column 2.
    EXPECT_EQ(b.studentLines[0].text, "\t1001\tH1");
}

TEST(MainGridLayout, StaleTermMarksLeaveTheComputedColumnsEmpty)
{
    classrec c = ThreeStudents(2, 3);
    // With this flag off, the students' category, term and final cells stay empty even though the
    // class holds figures for them.
    c.termmarksok = false;
    const MainGridLayout g = BuildMainGridLayout(c, Options{}, DisplayState{});
    const MainGridColumns &k = g.columns;
    EXPECT_FALSE(g.showsComputed);
    for (int r = 5; r <= 7; ++r) {
        EXPECT_NE(g.cell(r, 4).text, "");
        for (int col = k.C1; col <= k.F; ++col)
            EXPECT_EQ(g.cell(r, col).text, "") << "row " << r << " col " << col;
    }
    EXPECT_EQ(g.cell(2, k.F).text, "F"); // headings and averages stay
    EXPECT_EQ(g.cell(g.rowCount, k.T1).text, " 71");
    // The lines sent to the grid must leave those columns out as well, not just the cells.
    for (const MainGridRowLine &l : g.studentLines)
        EXPECT_LT(l.firstColumn, k.C1);
}

TEST(MainGridLayout, ColoursByArea)
{
    Options o;
    // Each area gets its own red value, so the colour of a cell tells which area it was given.
    o.color_headings = {1, 0, 0};
    o.color_studinfo = {2, 0, 0};
    o.color_marks = {3, 0, 0};
    o.color_catmarks = {4, 0, 0};
    o.color_termmarks = {5, 0, 0};
    o.color_finalmarks = {6, 0, 0};
    o.color_averages = {7, 0, 0};
    classrec c = ThreeStudents(2, 2); // columns: marks 4-5, category 6, terms 7-8, final 9
    const MainGridLayout g = BuildMainGridLayout(c, o, DisplayState{});
    struct Case {
        int row, col;
        int red; // 0: the grid's own colour
    } cases[] = {
        {1, 1, 1}, {2, 6, 1}, {4, 20, 1}, {5, 1, 2},  {7, 3, 2}, {5, 4, 3}, {7, 5, 3}, {6, 6, 4},
        {6, 7, 5}, {6, 8, 5}, {6, 9, 6},  {6, 10, 0}, {8, 2, 0}, {9, 1, 7}, {9, 9, 7}, {9, 10, 0},
    };
    for (const Case &t : cases) {
        // No colour at all is compared as 0, which is why none of the areas uses red 0.
        const auto colour = ResolveCellColour(o, g.cell(t.row, t.col).colour);
        EXPECT_EQ(colour ? colour->r : 0, t.red) << "row " << t.row << " col " << t.col;
    }
    // Without marks, a student row has no coloured area after column 3.
    const MainGridLayout none = BuildMainGridLayout(ThreeStudents(0, 2), o, DisplayState{});
    EXPECT_EQ(none.cell(5, 2).colour, CellColour::StudInfo);
    EXPECT_EQ(none.cell(5, 4).colour, CellColour::None);
}

TEST(MainGridClick, OpensTheDialogOfTheClickedCell)
{
    // Marks 4-5, categories 6 (cat 1) and 7 (cat 3, cat 2 has no weight),
    // terms 8-9, final 10; students shown in reverse order.
    classrec c = MakeClass({"ADAMS", "BAKER", "CLARK"}, 2, {40.0, 0.0, 60.0}, 2);
    // Only the ends are swapped, so position 2 still shows student 2.
    c.order[1] = 3;
    c.order[3] = 1;
    const MainGridColumns k = ComputeMainGridColumns(c, Options{}, DisplayState{});
    using T = MainGridTarget;
    // After the target come display position, student, mark, the category's place among the shown
    // ones, its number, the term and a last number for the part clicked: the column for student
    // information, or 1 for a name and 2 for row 3 in the mark and category headings. Column 7
    // gives place 2 but category 3.
    struct Case {
        int row, col;
        MainGridClickTarget want;
    } cases[] = {
        {5, 1, {T::EditStudentInfo, 1, 3, 0, 0, 0, 0, 1}},
        {7, 3, {T::EditStudentInfo, 3, 1, 0, 0, 0, 0, 3}},
        {6, 5, {T::ChangeStudentMark, 2, 2, 2, 0, 0, 0, 0}},
        {2, 6, {T::MarkCategories, 0, 0, 0, 1, 1, 0, 1}},
        {3, 7, {T::MarkCategories, 0, 0, 0, 2, 3, 0, 2}},
        {1, 6, {}},
        {1, 4, {T::ChangeMarkInfo, 0, 0, 1, 0, 0, 0, 1}},
        {2, 5, {T::ChangeMarkInfo, 0, 0, 2, 0, 0, 0, 1}},
        {3, 5, {T::ChangeMarkInfo, 0, 0, 2, 0, 0, 0, 2}},
        {5, 9, {T::ChangeTermMark, 1, 3, 0, 0, 0, 2, 0}},
        {2, 8, {T::ChangeTermWeight, 0, 0, 0, 0, 0, 1, 0}},
        {3, 9, {T::ChangeTermWeight, 0, 0, 0, 0, 0, 2, 0}},
        {1, 8, {}},  // term weights only on rows 2 and 3
        {4, 4, {}},  // the empty row
        {5, 10, {}}, // final mark
        {6, 6, {}},  // a student's category mark
        {8, 1, {}},  // the empty row after the students
        {9, 4, {}},  // averages
        {2, 1, {}},
        {5, 11, {}},
    };
    for (const Case &t : cases)
        EXPECT_EQ(MainGridClick(k, c, t.row, t.col), t.want) << "row " << t.row << " col " << t.col;
}

TEST(MainGridClick, WithoutMarksOnlyTheStudentColumnsRespond)
{
    classrec c = ThreeStudents(0, 2);
    const MainGridColumns k = ComputeMainGridColumns(c, Options{}, DisplayState{});
    EXPECT_EQ(MainGridClick(k, c, 6, 2).target, MainGridTarget::EditStudentInfo);
    // Rows 1 to 9 are the whole grid for three students, so headings and averages are tried too.
    for (int row = 1; row <= 9; ++row)
        for (int col = 4; col <= k.columnCount; ++col)
            EXPECT_EQ(MainGridClick(k, c, row, col).target, MainGridTarget::None) << row << "," << col;
}

TEST(MainGridRefresh, DecidesClosingAndCalculation)
{
    using C = MainGridCalculation;
    // Without students the class is to be closed, and without marks there is nothing to calculate.
    // Otherwise term marks that are not ok ask for a full calculation, while bad statistics or a
    // changed basis ask for the statistics only. A changed basis also clears statsok, even without
    // marks.
    struct Case {
        int students, marks;
        bool termmarksok, statsok, basisDiffers;
        bool close;
        C calc;
        bool statsokAfter;
    } cases[] = {
        {0, 3, false, false, true, true, C::None, false},
        {2, 0, false, false, false, false, C::None, false},
        {2, 3, true, true, false, false, C::None, true},
        {2, 3, false, true, false, false, C::Full, true},
        {2, 3, true, false, false, false, C::StatisticsOnly, false},
        {2, 3, true, true, true, false, C::StatisticsOnly, false},
        {2, 0, true, true, true, false, C::None, false},
    };
    for (const Case &t : cases) {
        classrec c = MakeClass({}, t.marks, {100.0}, 2);
        for (int i = 0; i < t.students; ++i)
            c.AddStudent();
        c.termmarksok = t.termmarksok;
        c.statsok = t.statsok;
        Options o;
        o.statsprintdef = "Final";
        // The call below changes the class itself: it takes over the basis from the options and
        // may clear statsok.
        c.statsbasis = t.basisDiffers ? "Term" : "Final";
        const MainGridRefreshPlan plan = PrepareMainGridRefresh(c, o);
        // t refers into cases, so the difference is the index of the case; with a copy it would
        // mean nothing.
        SCOPED_TRACE(&t - cases);
        EXPECT_EQ(plan.closeClass, t.close);
        EXPECT_EQ(plan.calculation, t.calc);
        EXPECT_EQ(c.statsok, t.statsokAfter);
        if (!t.close) {
            EXPECT_EQ(c.statsbasis, "Final");
        }
    }
}
