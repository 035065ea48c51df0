/*
 * Checks BuildBarGraph and the header and job texts printed with the chart. ClassWith turns groups
 * and counts into a classrec, BuildBarGraph lays it out as cells, and ByPlace indexes those by row
 * and column so that ExpectBar can inspect one column at a time. Rows count downwards from 1: the
 * letters stand in the last row, the bars rise from the row above it, and a count sits just over
 * its bar.
 */
#include "settings/bargraph.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace vx
{
namespace
{

struct Group {
    int low, high;
    const char *letter;
};

// Highest group first, so index 0 becomes group 1. The ranges cover 0 to 100 without gap or
// overlap, and the legend test repeats these numbers.
const std::vector<Group> kSixGroups = {{80, 100, "A"}, {70, 79, "B"}, {60, 69, "C"},
                                       {50, 59, "D"},  {20, 49, "E"}, {0, 19, "F"}};

// A class whose distribution is given by the counts, group 1 first.
classrec ClassWith(const std::vector<Group> &groups, const std::vector<int> &term,
                   const std::vector<int> &final = {})
{
    classrec c;
    c.classname = "HIS3M";
    c.classdesc = "History";
    c.currentterm = 2;
    c.nummkgroups = static_cast<int16_t>(groups.size());
    int students = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        // The group and count arrays are used from index 1, so groups[0] fills entry 1.
        const int g = static_cast<int>(i) + 1;
        c.mkgroups[g].low = static_cast<int16_t>(groups[i].low);
        c.mkgroups[g].high = static_cast<int16_t>(groups[i].high);
        c.mkgroups[g].letter = groups[i].letter;
        // A count list may be shorter than the groups: {19} means 19 in group 1 and none in the
        // others.
        c.termgroupcount[g] = static_cast<int16_t>(i < term.size() ? term[i] : 0);
        c.finalgroupcount[g] = static_cast<int16_t>(i < final.size() ? final[i] : 0);
        students += c.termgroupcount[g];
    }
    // The number of students follows the term counts alone. It is at least 1 because a class of 0
    // students draws nothing, while all-zero counts should still give a chart.
    c.numofstudents = static_cast<int16_t>(std::max(1, std::min(students, int(MaxStudents))));
    return c;
}

using Cells = std::map<std::pair<int, int>, BarGraphCell>;

// Indexes the cells by {row, column}, checking that no place is used twice and none lies outside
// the chart. On a duplicate emplace keeps the first cell and reports false, which fails the test
// without stopping it.
Cells ByPlace(const BarGraphChart &chart)
{
    Cells m;
    for (const BarGraphCell &cell : chart.cells) {
        EXPECT_TRUE(m.emplace(std::make_pair(cell.row, cell.col), cell).second)
            << "two cells at row " << cell.row << " column " << cell.col;
        EXPECT_GE(cell.row, 1);
        EXPECT_LE(cell.row, chart.rows);
        EXPECT_GE(cell.col, 1);
        EXPECT_LE(cell.col, BarGraphChart::Columns);
    }
    return m;
}

// The bar of one column: its filled rows, the count above it and the
// letter under it, with nothing else in the column.
void ExpectBar(const BarGraphChart &chart, const Cells &cells, int col, int count, const char *letter)
{
    // With 60 rows and a count of 3, base is 59, rows 57 to 59 are filled, the count is in row 56
    // and the letter in row 60. A count of 0 fills nothing and puts its "0" in row 59 itself.
    const int base = chart.rows - 1;
    for (int row = 1; row <= chart.rows; ++row) {
        const auto it = cells.find({row, col});
        const bool filled = row > base - count && row <= base;
        if (filled) {
            // The check must come before the iterator is dereferenced. On failure it leaves this
            // function only, and the caller goes on with the next bar.
            ASSERT_NE(it, cells.end()) << "column " << col << " row " << row;
            EXPECT_TRUE(it->second.filled) << "column " << col << " row " << row;
        } else if (row == base - count) {
            ASSERT_NE(it, cells.end()) << "count of column " << col;
            EXPECT_EQ(it->second.text, std::to_string(count));
            EXPECT_FALSE(it->second.filled);
        } else if (row == chart.rows) {
            ASSERT_NE(it, cells.end()) << "letter of column " << col;
            EXPECT_EQ(it->second.text, letter);
        } else if (it != cells.end()) {
            EXPECT_FALSE(it->second.filled) << "column " << col << " row " << row;
        }
    }
}

TEST(BarGraph, SixGroupsLastGroupLeftmostWithCountsLettersAndLegend)
{
    const classrec c = ClassWith(kSixGroups, {3, 5, 8, 6, 2, 1});
    const BarGraphChart chart = BuildBarGraph(c, StatsBasis::Term);
    EXPECT_EQ(chart.rows, 60);
    EXPECT_EQ(chart.firstPrintRow, 40);
    EXPECT_EQ(chart.title, "Term 2");
    const Cells cells = ByPlace(chart);
    // Bars are two columns apart and run backwards: group g of six is in column 6 + 2 * (6 - g),
    // so A is in 16 and F in 6.
    const struct {
        int col, count;
        const char *letter;
    } bars[] = {{6, 1, "F"}, {8, 2, "E"}, {10, 6, "D"}, {12, 8, "C"}, {14, 5, "B"}, {16, 3, "A"}};
    for (const auto &b : bars)
        ExpectBar(chart, cells, b.col, b.count, b.letter);
    // Columns between the bars and beside the legend stay empty.
    for (int col : {1, 5, 7, 9, 11, 13, 15, 17, 18, 19, 25, 26, 27})
        for (int row = 1; row <= 60; ++row)
            EXPECT_EQ(cells.count({row, col}), 0u) << "row " << row << " column " << col;

    const char *legend[6][5] = {{"A", ":", "80", "-", "100"}, {"B", ":", "70", "-", "79"},
                                {"C", ":", "60", "-", "69"},  {"D", ":", "50", "-", "59"},
                                {"E", ":", "20", "-", "49"},  {"F", ":", "0", "-", "19"}};
    // A legend line takes five columns, 20 to 24, one piece to a cell. The first line is in row
    // 50, ten above the letters.
    for (int g = 0; g < 6; ++g)
        for (int i = 0; i < 5; ++i) {
            const auto it = cells.find({50 + g, 20 + i});
            ASSERT_NE(it, cells.end()) << "legend row " << 50 + g << " column " << 20 + i;
            EXPECT_EQ(it->second.text, legend[g][i]);
        }
    EXPECT_EQ(cells.count({56, 20}), 0u);
}

TEST(BarGraph, PlacesAndPrintedRowsFollowTheGroupsAndTheTallestBar)
{
    const std::vector<Group> ten = {{90, 100, "A+"}, {80, 89, "A"}, {70, 79, "B"}, {60, 69, "C"},
                                    {50, 59, "D"},   {40, 49, "E"}, {30, 39, "F"}, {20, 29, "G"},
                                    {10, 19, "H"},   {0, 9, "I"}};
    // A bar of n has its count in row rows - 1 - n, so 20 gives 60 - 1 - 20 = 39 and moves the
    // first printed row up from 40. The chart keeps 60 rows until the students plus 2 exceed that:
    // 59 students need 61.
    const struct Case {
        const char *what;
        std::vector<Group> groups;
        std::vector<int> counts;
        int firstCol, lastCol; // of the last group's bar and the first group's
        int rows, firstPrintRow, legendColumn;
    } cases[] = {
        // the legend moves past the last bar rather than hide its count
        {"ten groups reach column 20", ten, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, 20, 60, 40, 22},
        {"nine groups stop short of it", {ten.begin(), ten.end() - 1}, {2}, 3, 19, 60, 40, 20},
        {"a bar of 19 and its count fit rows 40 to 60", kSixGroups, {19}, 6, 16, 60, 40, 20},
        {"a bar of 20 puts its count in row 39", kSixGroups, {20}, 6, 16, 60, 39, 20},
        {"a bar of 30 prints from its count", kSixGroups, {30, 5}, 6, 16, 60, 29, 20},
        {"58 students fill the standard chart", kSixGroups, {0, 58}, 6, 16, 60, 1, 20},
        {"59 students grow the chart by a row", kSixGroups, {59}, 6, 16, 61, 1, 20},
        {"60 students grow it by two", kSixGroups, {0, 0, 60}, 6, 16, 62, 1, 20},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const classrec c = ClassWith(k.groups, k.counts);
        const BarGraphChart chart = BuildBarGraph(c, StatsBasis::Term);
        EXPECT_EQ(chart.rows, k.rows);
        EXPECT_EQ(chart.firstPrintRow, k.firstPrintRow);
        const Cells cells = ByPlace(chart);
        const int n = static_cast<int>(k.groups.size());
        // The at() calls below throw when a cell is missing, so the letter is looked for here
        // first with a readable message.
        EXPECT_TRUE(cells.count({chart.rows, k.firstCol})) << "letter of the last group";
        EXPECT_EQ(cells.at({chart.rows, k.firstCol}).text, k.groups[n - 1].letter);
        EXPECT_EQ(cells.at({chart.rows, k.lastCol}).text, k.groups[0].letter);
        for (int g = 1; g <= n; ++g) {
            // With ten groups and firstCol 2, group 10 is in column 2 and group 1 in 2 + 2 * 9 =
            // 20.
            const int col = k.firstCol + 2 * (n - g);
            const int count = g <= int(k.counts.size()) ? k.counts[g - 1] : 0;
            ExpectBar(chart, cells, col, count, k.groups[g - 1].letter);
            // Every count is printed.
            EXPECT_GE(chart.rows - 1 - count, chart.firstPrintRow);
        }
        // The legend keeps its place above the letters' row.
        EXPECT_EQ(chart.legendColumn, k.legendColumn);
        EXPECT_EQ(cells.at({chart.rows - 10, k.legendColumn}).text, k.groups[0].letter);
        EXPECT_EQ(cells.at({chart.rows - 10, k.legendColumn + 1}).text, ":");
    }
}

TEST(BarGraph, EmptyGroupShowsOnlyItsZero)
{
    const classrec c = ClassWith(kSixGroups, {4, 0, 3});
    const Cells cells = ByPlace(BuildBarGraph(c, StatsBasis::Term));
    // Group 2 (B) is the fifth bar from the left: column 14.
    for (int row = 1; row < 59; ++row)
        EXPECT_EQ(cells.count({row, 14}), 0u) << row;
    // With no filled rows the count drops to the row on which the bars stand.
    EXPECT_EQ(cells.at({59, 14}).text, "0");
    EXPECT_FALSE(cells.at({59, 14}).filled);
    EXPECT_EQ(cells.at({60, 14}).text, "B");
}

TEST(BarGraph, FinalUsesTheFinalCountsAndAnyOtherBasisTheTerm)
{
    // Term marks lie only in A (column 16) and final marks only in F (column 6), so a chart built
    // from the wrong counts fails here.
    const classrec c = ClassWith(kSixGroups, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 2});
    const BarGraphChart final = BuildBarGraph(c, StatsBasis::Final);
    EXPECT_EQ(final.title, "Final");
    const Cells f = ByPlace(final);
    EXPECT_TRUE(f.at({59, 6}).filled); // F holds the two final marks
    EXPECT_EQ(f.at({57, 6}).text, "2");
    EXPECT_EQ(f.at({59, 16}).text, "0");
    for (StatsBasis other : {StatsBasis::Term, StatsBasis::None}) {
        const BarGraphChart term = BuildBarGraph(c, other);
        EXPECT_EQ(term.title, "Term 2");
        EXPECT_TRUE(ByPlace(term).at({59, 16}).filled);
    }
}

TEST(BarGraph, NoStudentsDrawNothingAndCountsFromABadFileStayInsideTheChart)
{
    // The counts stay 3 and 4; the student number alone decides that nothing is drawn.
    classrec empty = ClassWith(kSixGroups, {3, 4});
    empty.numofstudents = 0;
    const BarGraphChart none = BuildBarGraph(empty, StatsBasis::Term);
    EXPECT_TRUE(none.cells.empty());
    EXPECT_EQ(none.rows, 60);

    // The counts add up to 29995, which ClassWith cuts to MaxStudents. The height comes from that
    // number plus 2, not from the count of 30000.
    classrec bad = ClassWith(kSixGroups, {-5, 30000});
    bad.nummkgroups = 40;
    const BarGraphChart chart = BuildBarGraph(bad, StatsBasis::Term);
    EXPECT_EQ(chart.rows, MaxStudents + 2);
    ByPlace(chart); // every cell inside the chart, none twice
}

TEST(BarGraph, HeaderNamesTheChoiceAndTheCurrentTerm)
{
    const classrec c = ClassWith(kSixGroups, {1});
    EXPECT_EQ(BarGraphHeader(c, StatsBasis::Final, "Tue 22 Dec 2026", "Ms Rao"),
              "/lHIS3M - History/cMARK DISTRIBUTION - Final/n/n/lTue 22 Dec 2026/cTerm 2/rMs Rao/n/n");
    // None is worded as Term. Empty texts leave their /l and /r marks in place, and the second
    // line names the current term whatever the basis.
    EXPECT_EQ(BarGraphHeader(c, StatsBasis::None, "", ""),
              "/lHIS3M - History/cMARK DISTRIBUTION - Term/n/n/l/cTerm 2/r/n/n");
    EXPECT_EQ(BarGraphJobText(c), "Printing Bar Graph of Mark Distribution for Class HIS3M...");
}

} // namespace
} // namespace vx
