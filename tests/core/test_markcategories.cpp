/*
 * Tests the rules for a class's mark categories: the check of names and weights, the deletion of a
 * category and the raising of names to capitals. makeClass builds a small classrec, whose
 * categories and marks count from 1, and the tests look at the returned problem and message or at
 * the changed record. Marks hold category numbers, so a deletion has to renumber them when later
 * categories move down.
 */
#include "core/markcategories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vx;

namespace
{

struct Cat {
    std::string name;
    double weight;
};

// The categories given, and marks whose categories are markCats.
classrec makeClass(const std::vector<Cat> &cats, const std::vector<int> &markCats = {})
{
    classrec c;
    c.classopen = true;
    c.numofcats = static_cast<int16_t>(cats.size());
    for (int k = 1; k <= c.numofcats; ++k) {
        c.catname[k] = cats[size_t(k - 1)].name;
        c.catweight[k] = cats[size_t(k - 1)].weight;
    }
    c.numofmarks = static_cast<int16_t>(markCats.size());
    for (int m = 1; m <= c.numofmarks; ++m) {
        c.markname[m] = "M" + std::to_string(m);
        c.markcat[m] = static_cast<int16_t>(markCats[size_t(m - 1)]);
    }
    c.saved = true;
    // Starts as true so that the deletion tests can see whether it gets cleared.
    c.termmarksok = true;
    return c;
}

const std::string clashHead = "The first two letters of the mark\rcategories must be different.\r";

// hundred is the text for 100 that goes into the message: "100.0" there gives "do not total
// 100.0%".
struct CheckCase {
    const char *what;
    std::vector<Cat> cats;
    std::string hundred;
    CategoryProblem problem;
    std::string message;
};

class CheckCategoriesTable : public testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckCategoriesTable, FirstFailingCheckAndItsMessage)
{
    const CheckCase &k = GetParam();
    const CategoryCheck r = CheckCategories(makeClass(k.cats), k.hundred);
    EXPECT_EQ(r.problem, k.problem) << k.what;
    EXPECT_EQ(r.message, k.message) << k.what;
}

// Names are checked before weights, and of several clashing pairs the last is reported: QUIZ and
// QUOTA are 1 and 3, TESTS and TERM 2 and 4, so the second pair is named. The weight total has a
// small tolerance: 100.000001 passes, while 99.9999 and 3 x 33.3 = 99.9 fail. The cases are named
// by index because gtest allows no spaces in such names.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCategoriesTable,
    testing::Values(
        CheckCase{
            "no category", {}, "100", CategoryProblem::NoCategory, "There must be at least one category"},
        CheckCase{"TE = TE",
                  {{"TESTS", 60}, {"TERM WORK", 40}},
                  "100",
                  CategoryProblem::SameLetters,
                  clashHead + "(TESTS , TERM WORK)"},
        CheckCase{"TESTS and TASKS differ", {{"TESTS", 60}, {"TASKS", 40}}, "100", CategoryProblem::None, ""},
        CheckCase{"the last of two clashing pairs",
                  {{"QUIZ", 25}, {"TESTS", 25}, {"QUOTA", 25}, {"TERM", 25}},
                  "100",
                  CategoryProblem::SameLetters,
                  clashHead + "(TESTS , TERM)"},
        CheckCase{"three alike: the last j of the last i",
                  {{"TEAM", 20}, {"TEST", 40}, {"TERM", 40}},
                  "100",
                  CategoryProblem::SameLetters,
                  clashHead + "(TEST , TERM)"},
        CheckCase{"one-letter names",
                  {{"T", 50}, {"T", 50}},
                  "100",
                  CategoryProblem::SameLetters,
                  clashHead + "(T , T)"},
        CheckCase{"one letter against two", {{"T", 50}, {"TA", 50}}, "100", CategoryProblem::None, ""},
        CheckCase{"letters before the weights",
                  {{"TESTS", 10}, {"TERM", 10}},
                  "100",
                  CategoryProblem::SameLetters,
                  clashHead + "(TESTS , TERM)"},
        CheckCase{"30 + 30 + 40",
                  {{"TESTS", 30}, {"QUIZZES", 30}, {"LABS", 40}},
                  "100.0",
                  CategoryProblem::None,
                  ""},
        CheckCase{"33.3 x 3",
                  {{"TESTS", 33.3}, {"QUIZZES", 33.3}, {"LABS", 33.3}},
                  "100.0",
                  CategoryProblem::WeightTotal,
                  "The category weights do not total 100.0%"},
        CheckCase{"over 100",
                  {{"TESTS", 70}, {"LABS", 40}},
                  "100",
                  CategoryProblem::WeightTotal,
                  "The category weights do not total 100%"},
        CheckCase{
            "a millionth off passes", {{"TESTS", 50.000001}, {"LABS", 50}}, "100", CategoryProblem::None, ""},
        CheckCase{"a ten-thousandth off fails",
                  {{"TESTS", 49.9999}, {"LABS", 50}},
                  "100",
                  CategoryProblem::WeightTotal,
                  "The category weights do not total 100%"}),
    [](const testing::TestParamInfo<CheckCase> &i) { return "case" + std::to_string(i.index); });

TEST(CheckCategories, LooksOnlyAtCategoriesInUse)
{
    // A name left beyond numofcats neither clashes nor adds its weight.
    classrec c = makeClass({{"TESTS", 100}});
    // If this were counted, TERM would clash with TESTS and the weights would come to 150.
    c.catname[2] = "TERM";
    c.catweight[2] = 50;
    EXPECT_EQ(CheckCategories(c, "100").problem, CategoryProblem::None);
}

TEST(DeleteCategory, MiddleCategoryMovesLaterMarksDown)
{
    // No mark uses category 2, so it may go. LABS moves from 3 to 2, and marks that held 3 must
    // then hold 2, or they would point past the end of the list.
    classrec c = makeClass({{"TESTS", 50}, {"QUIZZES", 20}, {"LABS", 30}}, {1, 3, 1, 3});
    ASSERT_TRUE(DeleteCategoryRefusal(c, 2).empty());
    ASSERT_TRUE(DeleteCategory(c, 2));
    EXPECT_EQ(c.numofcats, 2);
    EXPECT_EQ(c.catname[1].str(), "TESTS");
    EXPECT_EQ(c.catname[2].str(), "LABS");
    // The weight moves with its name and is not spread again: 50 and 30 now total 80.
    EXPECT_EQ(c.catweight[2], 30.0);
    EXPECT_TRUE(c.catname[3].empty());
    EXPECT_EQ(c.catweight[3], NoValue);
    const std::vector<int> cats = {c.markcat[1], c.markcat[2], c.markcat[3], c.markcat[4]};
    EXPECT_EQ(cats, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_FALSE(c.termmarksok);
}

TEST(DeleteCategory, LastCategoryOrNoMarks)
{
    classrec c = makeClass({{"TESTS", 50}, {"QUIZZES", 50}});
    ASSERT_TRUE(DeleteCategory(c, 2));
    EXPECT_EQ(c.numofcats, 1);
    EXPECT_TRUE(c.catname[2].empty());
    EXPECT_EQ(c.catweight[2], NoValue);
    // Without marks there is nothing to recalculate.
    EXPECT_TRUE(c.termmarksok);
    // The last category left may be deleted too; it is CheckCategories that reports an empty list.
    ASSERT_TRUE(DeleteCategory(c, 1));
    EXPECT_EQ(c.numofcats, 0);
    EXPECT_TRUE(c.catname[1].empty());
}

TEST(DeleteCategory, RefusedWhileMarksUseIt)
{
    // Four marks use TESTS and one uses LABS, the counts given in the messages.
    classrec c = makeClass({{"TESTS", 60}, {"LABS", 40}}, {1, 2, 1, 1, 1});
    const classrec before = c;
    EXPECT_EQ(DeleteCategoryRefusal(c, 1), "Mark category TESTS has 4 mark(s).\rCannot be deleted.");
    EXPECT_EQ(DeleteCategoryRefusal(c, 2), "Mark category LABS has 1 mark(s).\rCannot be deleted.");
    EXPECT_FALSE(DeleteCategory(c, 1));
    EXPECT_FALSE(DeleteCategory(c, 2));
    // 0 and 3 lie just outside the range 1 to 2. Like the other refused calls, they must leave the
    // record as it was.
    for (int cat : {0, 3})
        EXPECT_FALSE(DeleteCategory(c, cat)) << cat;
    EXPECT_TRUE(c == before);
}

TEST(CategoryNameOf, RaisesTheLettersOfTheCodePage)
{
    // The capitals lie at different distances: 0xe9 to 0xc9 is 0x20, 0x9a to 0x8a is 0x10 and 0xff
    // to 0x9f is 0x60, so one subtraction cannot serve them all. In new rows, a hex escape takes
    // in the hex digits that follow it, so a letter from a to f cannot come right after one.
    const struct {
        std::string typed, upper;
    } cases[] = {
        {"quizzes", "QUIZZES"},
        {"Term work 2", "TERM WORK 2"},
        {"\xe9preuves", "\xc9PREUVES"}, // e acute
        {"\xfe\xe0", "\xde\xc0"},       // thorn, a grave
        {"\x9a\x9c\x9e\xff", "\x8a\x8c\x8e\x9f"},
        {"\xdf\xb5\xf7", "\xdf\xb5\xf7"}, // sharp s, micro, division sign stay
        {"", ""},
    };
    for (const auto &k : cases)
        EXPECT_EQ(CategoryNameOf(k.typed), k.upper) << k.typed;
}

} // namespace
