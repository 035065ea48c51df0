/*
 * Tests the command that blanks each student's lowest score in one category. DropLowestRefusal is
 * asked first and returns an empty string when the category will do, or else the message for the
 * user; BlankLowestScores then changes the class. Scores go in and come out as rows, one per
 * student, with -1 for a blank. Both parts are driven by tables, and makeClass builds the class
 * for each case.
 */
#include "core/droplowest.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

using namespace vx;

namespace
{

// total is what the mark is out of, and cat the number of its category, counted from 1.
struct MarkDef {
    double total;
    int cat;
};

using Rows = std::vector<std::vector<double>>;

// Categories "TESTS", "QUIZZES", ... with the given weights, the marks and
// one row of scores per student (-1 for a blank).
classrec makeClass(const std::vector<double> &weights, const std::vector<MarkDef> &defs, const Rows &scores)
{
    // Names for up to four categories; a case with more weights would read past the end.
    static const char *names[] = {"TESTS", "QUIZZES", "LABS", "WORK"};
    classrec c;
    c.classopen = true;
    c.numofcats = static_cast<int16_t>(weights.size());
    // The class arrays start at 1 and the vectors at 0, hence the k - 1 here and the m - 1 and m +
    // 1 below.
    for (int k = 1; k <= c.numofcats; ++k) {
        c.catname[k] = names[k - 1];
        c.catweight[k] = weights[size_t(k - 1)];
    }
    c.numofmarks = static_cast<int16_t>(defs.size());
    for (int m = 1; m <= c.numofmarks; ++m) {
        c.marktotal[m] = defs[size_t(m - 1)].total;
        c.markcat[m] = static_cast<int16_t>(defs[size_t(m - 1)].cat);
    }
    for (const auto &row : scores) {
        const int i = c.AddStudent();
        for (size_t m = 0; m < row.size(); ++m)
            c.students[i].marks[int(m) + 1] = row[m];
    }
    // Both flags start out true, after the students are added, so that a test can see them
    // cleared.
    c.saved = true;
    c.termmarksok = true;
    return c;
}

// Reads back only the marks the class has, in the shape the expected rows are written in.
Rows scoresOf(const classrec &c)
{
    Rows r;
    for (int s = 1; s <= c.numofstudents; ++s) {
        std::vector<double> row;
        for (int m = 1; m <= c.numofmarks; ++m)
            row.push_back(c.students[s].marks[m]);
        r.push_back(row);
    }
    return r;
}

// runs is how often the command is carried out in a row on the same class.
struct DropCase {
    const char *what;
    std::vector<MarkDef> defs;
    Rows before;
    int cat;
    int runs;
    Rows after;
};

class DropLowest : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(DropLowest, BlanksTheLowestScoreOfEachStudent)
{
    const DropCase &t = GetParam();
    classrec c = makeClass({60, 40}, t.defs, t.before);
    // Checks that the case is one the command accepts before the scores are touched.
    ASSERT_EQ(DropLowestRefusal(c, t.cat), "");
    for (int i = 0; i < t.runs; ++i)
        BlankLowestScores(c, t.cat);
    EXPECT_EQ(scoresOf(c), t.after);
    // Both flags are cleared even when no score changes, as in "blank first", where the only
    // student already has a blank.
    EXPECT_FALSE(c.saved);
    EXPECT_FALSE(c.termmarksok);
}

const std::vector<MarkDef> threeOf20 = {{20, 1}, {20, 1}, {20, 1}};
// Category 1 on marks 1, 3 and 4; mark 2 (out of 10) is category 2.
const std::vector<MarkDef> mixed = {{20, 1}, {10, 2}, {20, 1}, {20, 1}};

// A blank counts as the lowest score, so a student who has one loses nothing more, and a second
// run changes nothing. Of two equal scores the first goes: 9, 14, 9 becomes blank, 14, 9. Only
// marks of the chosen category are compared: in 12, 1, 18, 11 the 1 belongs to category 2, so the
// 11 is blanked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropLowest,
    ::testing::Values(
        DropCase{"the 8 of 12, 8, 15", threeOf20, {{12, 8, 15}}, 1, 1, {{12, -1, 15}}},
        DropCase{"first of two equal lowest", threeOf20, {{9, 14, 9}}, 1, 1, {{-1, 14, 9}}},
        DropCase{"a blank is the lowest",
                 threeOf20,
                 {{12, -1, 15}, {3, 20, 4}},
                 1,
                 1,
                 {{12, -1, 15}, {-1, 20, 4}}},
        DropCase{"blank first", threeOf20, {{-1, 0, 15}}, 1, 1, {{-1, 0, 15}}},
        DropCase{"twice in a row", threeOf20, {{12, 8, 15}, {-1, 5, 7}}, 1, 2, {{12, -1, 15}, {-1, 5, 7}}},
        DropCase{"other categories untouched",
                 mixed,
                 {{12, 1, 18, 11}, {19, 0, 20, 17}},
                 1,
                 1,
                 {{12, 1, 18, -1}, {19, 0, 20, -1}}},
        DropCase{
            "second category", {{20, 1}, {10, 2}, {20, 1}, {10, 2}}, {{2, 7, 1, 6}}, 2, 1, {{2, 7, 1, -1}}}),
    [](const ::testing::TestParamInfo<DropCase> &i) {
        // GoogleTest allows only letters, digits and underscores in case names, so "blank first"
        // becomes "blank_first". Two texts that differ only in other characters would clash.
        std::string n;
        for (const char *p = i.param.what; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

// Here what is used as the case name unchanged, so it has to be written with underscores.
struct RefusalCase {
    const char *what;
    std::vector<double> weights;
    std::vector<MarkDef> defs;
    int cat;
    std::string message;
};

class DropLowestRefused : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(DropLowestRefused, NamesTheFirstFailure)
{
    const RefusalCase &t = GetParam();
    // The row has three scores even when the case defines fewer marks; the refusal does not depend
    // on them.
    classrec c = makeClass(t.weights, t.defs, {{5, 6, 7}});
    EXPECT_EQ(DropLowestRefusal(c, t.cat), t.message);
}

// The checks run in a fixed order: weight zero, then no marks or only one, then unequal totals.
// Where a case breaks two rules, the message shows which comes first. Totals are compared within
// the category only, so 20, 10, 20 is accepted when the 10 belongs to category 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropLowestRefused,
    ::testing::Values(
        RefusalCase{"totals_20_and_25",
                    {100},
                    {{20, 1}, {25, 1}},
                    1,
                    "Mark totals in category TESTS are not the same."},
        RefusalCase{"later_total_differs",
                    {100},
                    {{20, 1}, {20, 1}, {25, 1}},
                    1,
                    "Mark totals in category TESTS are not the same."},
        RefusalCase{
            "weight_0_before_counting", {100, 0}, {{20, 1}}, 2, "Category QUIZZES is of weight zero."},
        RefusalCase{
            "weight_0_before_totals", {0}, {{20, 1}, {25, 1}}, 1, "Category TESTS is of weight zero."},
        RefusalCase{"no_marks", {60, 40}, {{20, 1}, {20, 1}}, 2, "No marks in category QUIZZES."},
        RefusalCase{
            "one_mark", {60, 40}, {{20, 1}, {20, 2}, {20, 1}}, 2, "Only one mark in category QUIZZES."},
        RefusalCase{
            "one_mark_before_totals", {60, 40}, {{20, 2}, {25, 1}}, 2, "Only one mark in category QUIZZES."},
        RefusalCase{"other_category_totals_ignored", {60, 40}, {{20, 1}, {10, 2}, {20, 1}}, 1, ""}),
    [](const ::testing::TestParamInfo<RefusalCase> &i) { return std::string(i.param.what); });

TEST(DropLowest, RefusedCategoryLeavesClassUnchanged)
{
    // The totals 20 and 25 differ, so the category is refused; asking must change neither the
    // scores nor the saved flag.
    classrec c = makeClass({100}, {{20, 1}, {25, 1}}, {{12, 8}});
    ASSERT_NE(DropLowestRefusal(c, 1), "");
    EXPECT_EQ(scoresOf(c), (Rows{{12, 8}}));
    EXPECT_TRUE(c.saved);
}

TEST(DropLowest, CountsTheCategorysMarks)
{
    // Category 1 has marks 2 and 4, so first is 2 and count is 2. Category 3 does not exist in
    // this class and simply counts 0. No students are needed.
    classrec c = makeClass({60, 40}, {{10, 2}, {20, 1}, {10, 2}, {20, 1}}, {});
    EXPECT_EQ(MarksOfCategory(c, 1).first, 2);
    EXPECT_EQ(MarksOfCategory(c, 1).count, 2);
    EXPECT_EQ(MarksOfCategory(c, 2).first, 1);
    EXPECT_EQ(MarksOfCategory(c, 3).count, 0);
}

} // namespace
