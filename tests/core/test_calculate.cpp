/*
 * Runs the mark calculation on small classes built in memory and compares what it leaves in the
 * record with figures worked out by hand. makeClass fills in weights, totals, raw scores and
 * letter groups; a test then sets terms, stored marks or flags before it calls CalculateMarks,
 * which writes its results into the same record. The second argument chooses between a full
 * calculation and statistics alone, which start from the term marks already stored. A result
 * without a value is expected as -1. The BringResultsUpToDate tests sit one level higher and check
 * whether a calculation is started at all.
 */
#include "core/calculate.h"

#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace vx;

namespace
{

// The maximum score of a mark and the number of its category. Categories count from 1, because
// makeClass copies cat unchanged into markcat.
struct MarkDef {
    double total;
    int cat;
};

// A class with the given categories (weights), marks and raw scores (one row
// per student, -1 for a blank) and the default letter groups.
classrec makeClass(const std::vector<double> &weights, const std::vector<MarkDef> &defs,
                   const std::vector<std::vector<double>> &scores)
{
    // The record's arrays are used from index 1 and the vectors from 0, hence the shift by one in
    // the loops below.
    classrec c;
    c.classopen = true;
    c.numofcats = static_cast<int16_t>(weights.size());
    for (int k = 1; k <= c.numofcats; ++k)
        c.catweight[k] = weights[k - 1];
    c.numofmarks = static_cast<int16_t>(defs.size());
    for (int m = 1; m <= c.numofmarks; ++m) {
        c.marktotal[m] = defs[m - 1].total;
        c.markcat[m] = static_cast<int16_t>(defs[m - 1].cat);
    }
    for (const auto &row : scores) {
        // The first student added gets index 1, which the tests rely on when they read
        // students[1]. A row may be shorter than the list of marks; the marks it does not reach
        // are not touched.
        int i = c.AddStudent();
        for (std::size_t m = 0; m < row.size(); ++m)
            c.students[i].marks[static_cast<int>(m) + 1] = row[m];
    }
    // Whole marks from 0 to 100 each fall in exactly one group, with group 1 the highest. A test
    // that needs overlaps or gaps overwrites mkgroups afterwards.
    const int groups[6][2] = {{80, 100}, {70, 79}, {60, 69}, {50, 59}, {20, 49}, {0, 19}};
    c.nummkgroups = 6;
    for (int g = 1; g <= 6; ++g) {
        c.mkgroups[g].low = static_cast<int16_t>(groups[g - 1][0]);
        c.mkgroups[g].high = static_cast<int16_t>(groups[g - 1][1]);
    }
    // Both flags start false, so a test that finds one true afterwards knows the calculation set
    // it.
    c.termmarksok = false;
    c.statsok = false;
    return c;
}

// A class whose current term marks are given directly, for the statistics.
classrec termMarksClass(const std::vector<double> &termMarks)
{
    // One empty row per student creates the students without raw scores. Use the result with
    // statistics only: a full calculation would derive the term marks again from marks that are
    // not there and lose the given ones.
    std::vector<std::vector<double>> rows(termMarks.size(), std::vector<double>{});
    classrec c = makeClass({100}, {}, rows);
    for (int i = 1; i <= c.numofstudents; ++i)
        c.students[i].termmarks[1] = termMarks[static_cast<std::size_t>(i) - 1];
    return c;
}

// Expected values are written to three decimals, so they can be off by up to half a unit in the
// third: 30.6667 is written 30.667.
constexpr double tol = 0.0005;

} // namespace

TEST(RoundMark, HalvesGoToTheEvenNeighbourWithinTheWindow)
{
    const struct {
        double in, out;
    } cases[] = {
        {84.5, 84},     {85.5, 86},     {84.499995, 84}, {85.499995, 86}, {84.500004, 84},
        {84.4, 84},     {84.6, 85},     {-1, -1},        {89.6, 90},      {0.5, 0},
        {84.49998, 84}, {85.50002, 86}, {0, 0},          {100, 100},      {NAN, -1},
    };
    for (const auto &t : cases)
        EXPECT_EQ(RoundMark(t.in), t.out) << t.in;
}

// A record real keeps 39 fraction bits after the leading one, so 1 + 2^-39 is the next value after
// 1 and anything finer has to be rounded.
TEST(RecordReal, KeepsFortyBitsAndTheRangeOfTheFileFormat)
{
    EXPECT_EQ(RoundToRecordReal(76.5), 76.5);
    EXPECT_EQ(RoundToRecordReal(1.0 + std::ldexp(1.0, -39)), 1.0 + std::ldexp(1.0, -39));
    // Below the last kept bit: halves to even, more than half up.
    EXPECT_EQ(RoundToRecordReal(1.0 + std::ldexp(1.0, -40)), 1.0);
    // 1 + 3 * 2^-40 lies halfway between 1 + 2^-39 and 1 + 2^-38. The even last bit belongs to the
    // upper one, so this half goes up where the one above went down.
    EXPECT_EQ(RoundToRecordReal(1.0 + 3 * std::ldexp(1.0, -40)), 1.0 + std::ldexp(1.0, -38));
    EXPECT_EQ(RoundToRecordReal(-(1.0 + 3 * std::ldexp(1.0, -40))), -(1.0 + std::ldexp(1.0, -38)));
    // Below the range a value becomes 0, above it infinity. The largest exponent allows just over
    // 1.7e38, so 1.7e38 still fits and 1e39 does not.
    EXPECT_EQ(RoundToRecordReal(1e-300), 0.0);
    EXPECT_TRUE(std::isinf(RoundToRecordReal(1e39)));
    EXPECT_FALSE(std::isinf(RoundToRecordReal(1.7e38)));
}

// The student-level results: category scores, current term mark, final mark.
TEST(CalculateMarks, StudentResults)
{
    struct Case {
        const char *what;
        std::vector<double> weights;
        std::vector<MarkDef> defs;
        std::vector<double> scores;
        int currentterm;
        std::vector<double> earlierTerms; // term marks before the current term
        std::vector<double> termweights;
        // Category results are points out of the category's weight, not percentages: 8/10 and
        // 15/20 make 23/30, which at weight 40 is 30.667. The term mark divides by the weights
        // that have marks, 30.667 / 40, so an empty category does not pull it down.
        std::vector<double> catmarks; // expected
        double term, final;
    };
    // The final mark weighs only terms that have a mark: 70 at weight 100 and 80 at weight 50 give
    // (7000 + 4000) / 150 = 73.333, while a blank second term leaves the first term's 64. If no
    // weight remains to divide by, the result is -1 and not 0.
    const Case cases[] = {
        {"8/10 and 15/20 in A, nothing in B",
         {40, 60},
         {{10, 1}, {20, 1}},
         {8, 15},
         1,
         {},
         {100},
         {30.667, -1},
         76.667,
         76.667},
        {"all blank, no earlier term",
         {40, 60},
         {{10, 1}, {20, 2}},
         {-1, -1},
         1,
         {},
         {100},
         {-1, -1},
         -1,
         -1},
        {"all blank, final from the earlier term",
         {40, 60},
         {{10, 1}},
         {-1},
         2,
         {64},
         {100, 100},
         {-1, -1},
         -1,
         64},
        {"weight 0 category scores 0 and adds nothing",
         {100, 0},
         {{100, 1}, {10, 2}},
         {50, 10},
         1,
         {},
         {100},
         {50, 0},
         50,
         50},
        {"70 then 80 at weights 100 and 50", {100}, {{100, 1}}, {80}, 2, {70}, {100, 50}, {80}, 80, 73.333},
        {"second term weight 0", {100}, {{100, 1}}, {80}, 2, {70}, {100, 0}, {80}, 80, 70},
        {"every term weight 0", {100}, {{100, 1}}, {80}, 2, {70}, {0, 0}, {80}, 80, -1},
        {"only a weight-0 category has marks", {100, 0}, {{10, 2}}, {7}, 1, {}, {100}, {-1, 0}, -1, -1},
        {"a score above the total is kept", {100}, {{10, 1}}, {12}, 1, {}, {100}, {120}, 120, 120},
        {"a mark of 0 counts", {50, 50}, {{10, 1}, {10, 2}}, {0, 10}, 1, {}, {100}, {0, 50}, 50, 50},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        classrec c = makeClass(t.weights, t.defs, {t.scores});
        c.numofterms = static_cast<int16_t>(t.termweights.size());
        c.currentterm = static_cast<int16_t>(t.currentterm);
        for (std::size_t k = 0; k < t.termweights.size(); ++k)
            c.termweight[static_cast<int>(k) + 1] = t.termweights[k];
        // Earlier term marks must be in place before the calculation, since the final mark is made
        // from them together with the current term's new one.
        for (std::size_t k = 0; k < t.earlierTerms.size(); ++k)
            c.students[1].termmarks[static_cast<int>(k) + 1] = t.earlierTerms[k];
        CalculateMarks(c, false, 0.0);
        const studentrec &s = c.students[1];
        for (std::size_t k = 0; k < t.catmarks.size(); ++k)
            EXPECT_NEAR(s.catmarks[static_cast<int>(k) + 1], t.catmarks[k], tol) << "category " << k + 1;
        EXPECT_NEAR(s.termmarks[t.currentterm], t.term, tol);
        EXPECT_NEAR(s.finalmark, t.final, tol);
        EXPECT_TRUE(c.termmarksok);
        EXPECT_TRUE(c.statsok);
    }
}

// Three students; the threshold 50 keeps different students depending on the
// One table per choice serves both ways; only the exact spelling is a choice.
TEST(ChoiceText, StatsBasisBothWays)
{
    const std::pair<StatsBasis, const char *> names[] = {
        {StatsBasis::Term, "Term"}, {StatsBasis::Final, "Final"}, {StatsBasis::None, "None"}};
    // The comparison goes by position, so names must list the choices in the same order as
    // AllChoices. The size is asserted first because the loop indexes names with the length of
    // all.
    constexpr auto all = AllChoices<StatsBasis>();
    ASSERT_EQ(std::size(names), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], names[i].first);
        EXPECT_EQ(ChoiceText(names[i].first), names[i].second);
        EXPECT_EQ(ChoiceFromText<StatsBasis>(names[i].second), names[i].first);
    }
    // Parsing neither trims nor ignores case, and a text it does not know gives nullopt and no
    // default.
    for (const char *other : {"", "final", "Final ", "TERM", "Nothing"})
        EXPECT_EQ(ChoiceFromText<StatsBasis>(other), std::nullopt) << other;
    // a value outside the table (a cast) still has a text
    EXPECT_EQ(ChoiceText(static_cast<StatsBasis>(7)), "Term");
}

// basis. Term 1 / term 2 (current) / final: 40/45/42.5, 80/70/75, 30/60/45.
TEST(CalculateMarks, ThresholdAndBasisDecideWhoCounts)
{
    struct Case {
        const char *basis;
        double markavg, catavg, termavg1, termavg2, finalavg;
        double termmedian, finalmedian, termstddev, finalstddev;
    };
    // With the basis Term, students 2 and 3 count (70 and 60), so the mark average is (80 + 40) /
    // 2 = 60. With Final only student 2 counts (75), which gives 80. Medians do not follow the
    // basis: the term median takes term marks from 50 up, the final median final marks from 50 up.
    // The term deviation is measured from the stored term average; with Final that is 70, so 70
    // and 60 give sqrt((0 + 100) / 1) = 10.
    const Case cases[] = {
        {"Term", 60, 75, 55, 65, 60, 65, 75, 7.071, 0},
        {"None", 60, 75, 55, 65, 60, 65, 75, 7.071, 0},
        {"final", 60, 75, 55, 65, 60, 65, 75, 7.071, 0}, // only the exact text selects finals
        {"Final", 80, 75, 80, 70, 75, 65, 75, 10, 0},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.basis);
        // The scores are 20, 80 and 40 % of 50. They do not match the term marks set below, so the
        // expected figures show which of the two each average is made from.
        classrec c = makeClass({40, 0}, {{50, 1}}, {{10}, {40}, {20}});
        c.numofterms = 2;
        c.currentterm = 2;
        const double terms[3][2] = {{40, 45}, {80, 70}, {30, 60}};
        // Points out of weight 40: student 2's 30 is 75 %, the expected category average. Student
        // 3 is blank and is left out of it, even where the threshold admits that student.
        const double cats[3] = {20, 30, -1};
        for (int i = 1; i <= 3; ++i) {
            c.students[i].termmarks[1] = terms[i - 1][0];
            c.students[i].termmarks[2] = terms[i - 1][1];
            c.students[i].catmarks[1] = cats[i - 1];
        }
        // A marker value: category 2 has weight 0 and its average has to come through the
        // calculation unchanged.
        c.catavg[2] = 12.5;
        c.statsbasis = t.basis;
        CalculateMarks(c, true, 50.0);
        EXPECT_NEAR(c.markavg[1], t.markavg, tol);
        EXPECT_NEAR(c.catavg[1], t.catavg, tol);
        EXPECT_EQ(c.catavg[2], 12.5);
        EXPECT_NEAR(c.termavg[1], t.termavg1, tol);
        EXPECT_NEAR(c.termavg[2], t.termavg2, tol);
        EXPECT_NEAR(c.finalavg, t.finalavg, tol);
        EXPECT_NEAR(c.termmedian, t.termmedian, tol);
        EXPECT_NEAR(c.finalmedian, t.finalmedian, tol);
        EXPECT_NEAR(c.termstddev, t.termstddev, tol);
        EXPECT_NEAR(c.finalstddev, t.finalstddev, tol);
        // The distribution ignores the threshold: 45 in E, 70 in B, 60 in C.
        const int16_t termGroups[6] = {0, 1, 1, 0, 1, 0};
        // The final marks 42.5 and 45 both fall in group 5 and 75 in group 2, although the
        // threshold of 50 keeps the first two out of the final median.
        const int16_t finalGroups[6] = {0, 1, 0, 0, 2, 0};
        for (int g = 1; g <= 6; ++g) {
            EXPECT_EQ(c.termgroupcount[g], termGroups[g - 1]) << "group " << g;
            EXPECT_EQ(c.finalgroupcount[g], finalGroups[g - 1]) << "group " << g;
        }
        EXPECT_EQ(c.calcthreshold, 50.0);
        EXPECT_TRUE(c.statsok);
        EXPECT_FALSE(c.termmarksok); // statistics only leaves it alone
    }
}

TEST(CalculateMarks, MediansAndDeviationsOfTheCurrentTerm)
{
    struct Case {
        std::vector<double> marks;
        double threshold, median, stddev;
    };
    // The deviation divides by the count less one: 60, 70, 80 and 90 lie 15, 5, 5 and 15 from 75,
    // and sqrt(500 / 3) = 12.910. A single mark has deviation 0 and no division by zero. Blanks
    // are left out, and when no mark remains both figures are -1. The second row holds the first
    // one's marks unsorted, so the median may not depend on student order.
    const Case cases[] = {
        {{60, 70, 80, 90}, 0, 75, 12.910},
        {{90, 60, 80, 70}, 0, 75, 12.910},
        {{95, 60, 90, 70, 80}, 0, 80, 14.318},
        {{70, 80}, 0, 75, 7.071},
        {{70, -1, 80}, 0, 75, 7.071},
        {{70}, 0, 70, 0},
        {{40, 45}, 50, -1, -1},
        {{-1, -1}, 0, -1, -1},
        {{}, 0, -1, -1},
        {{75, 75, 75}, 0, 75, 0},
    };
    for (const Case &t : cases) {
        classrec c = termMarksClass(t.marks);
        CalculateMarks(c, true, t.threshold);
        EXPECT_NEAR(c.termmedian, t.median, tol) << ::testing::PrintToString(t.marks);
        EXPECT_NEAR(c.termstddev, t.stddev, tol) << ::testing::PrintToString(t.marks);
    }
}

TEST(CalculateMarks, OverlappingGroupsCountTwiceAndRoundingDecidesTheGroup)
{
    classrec c = termMarksClass({85, 89.6, 84.5, 79.5, -1});
    c.nummkgroups = 3;
    c.mkgroups[1] = {80, 89, "B"};
    c.mkgroups[2] = {85, 100, "A"};
    c.mkgroups[3] = {-1, 0, "X"}; // a group reaching down to the blank value
    CalculateMarks(c, true, 0.0);
    // 85 in both; 89.6 -> 90 only in 85-100; 84.5 -> 84 and 79.5 -> 80 in 80-89; blank in -1..0.
    EXPECT_EQ(c.termgroupcount[1], 3);
    EXPECT_EQ(c.termgroupcount[2], 2);
    EXPECT_EQ(c.termgroupcount[3], 1);
    for (int g = 4; g <= MaxGroups; ++g)
        EXPECT_EQ(c.termgroupcount[g], 0);
}

// Raw scores 5 and 9 of 10 give term marks 50 and 90, average 70. After the 5 becomes 10,
// statistics alone keep the stored 50, and the full calculation that follows brings the term mark
// to 100 and the average to 95.
TEST(CalculateMarks, StatisticsOnlyStartsFromTheStoredTermMarks)
{
    classrec c = makeClass({100}, {{10, 1}}, {{5}, {9}});
    CalculateMarks(c, false, 0.0);
    EXPECT_NEAR(c.termavg[1], 70, tol);
    c.students[1].marks[1] = 10;
    CalculateMarks(c, true, 0.0);
    EXPECT_NEAR(c.students[1].termmarks[1], 50, tol);
    EXPECT_NEAR(c.termavg[1], 70, tol);
    EXPECT_NEAR(c.markavg[1], 95, tol); // raw marks are always averaged afresh
    CalculateMarks(c, false, 0.0);
    EXPECT_NEAR(c.students[1].finalmark, 100, tol);
    EXPECT_NEAR(c.termavg[1], 95, tol);
}

TEST(CalculateMarks, DamagedTotalsAndWeightsGiveNoValueInsteadOfADivision)
{
    // Mark 1 is out of 0, marks 2 and 3 have totals summing to 0, and the two
    // category weights sum to 0.
    classrec c = makeClass({50, -50}, {{0, 1}, {5, 2}, {-5, 2}, {10, 1}, {10, 2}},
                           {{3, 4, 4, 5, 5}, {2, 1, 1, -1, -1}});
    // The threshold lies below the blank value -1, so comparing with it does not by itself keep
    // blanks out of the averages.
    CalculateMarks(c, false, -100.0);
    const studentrec &a = c.students[1];
    const studentrec &b = c.students[2];
    // A total of 0 still adds its score: (3 + 5) / (0 + 10) at weight 50 is 40. In category 2, (4
    // + 4 + 5) / (5 - 5 + 10) at weight -50 is -65. A negative result is therefore possible and
    // differs from the -1 that stands for no value.
    EXPECT_NEAR(a.catmarks[1], 40, tol);
    EXPECT_NEAR(a.catmarks[2], -65, tol);
    EXPECT_EQ(a.termmarks[1], -1); // weights 50 and -50 sum to 0
    EXPECT_EQ(b.catmarks[1], -1);  // its only total is 0
    EXPECT_EQ(b.catmarks[2], -1);  // totals 5 and -5
    EXPECT_EQ(b.termmarks[1], -1);
    EXPECT_EQ(c.markavg[1], -1);
    EXPECT_EQ(c.students[1].finalmark, -1);
}

// Random damaged classes: counts outside their ranges, zero, negative and
// huge totals and weights, odd thresholds. Nothing unusable may be stored.
TEST(CalculateMarks, NoDamagedClassLeavesANonFiniteValue)
{
    // The fixed seed repeats the same classes on each run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 rng(20261222);
    const double pool[] = {-1, 0, -0.0, 1, 100, -50, 1e-300, 1e300, -1e300, 1.7e38, 3.4e38, 1e38, 999, 0.5};
    // One value in three is an ordinary number from -10 to 1000. The others come from the pool,
    // which has zeros of both signs and magnitudes on either side of the record real's limit.
    auto pick = [&]() -> double {
        if (rng() % 3 == 0)
            return std::uniform_real_distribution<double>(-10, 1000)(rng);
        return pool[rng() % std::size(pool)];
    };
    // Both ends are included: count(-2, 62) picks among 65 values.
    auto count = [&](int lo, int hi) {
        return static_cast<int16_t>(lo + static_cast<int>(rng() % (hi - lo + 1)));
    };
    // Passes the doubles of the whole arrays to check, including entries beyond the class's own
    // counts, so a stray write outside them is seen too.
    auto all = [](const classrec &c, auto &&check) {
        check(c.finalavg), check(c.termmedian), check(c.termstddev), check(c.finalmedian),
            check(c.finalstddev), check(c.calcthreshold);
        for (double x : c.catweight)
            check(x);
        for (double x : c.catavg)
            check(x);
        for (double x : c.marktotal)
            check(x);
        for (double x : c.markavg)
            check(x);
        for (double x : c.termweight)
            check(x);
        for (double x : c.termavg)
            check(x);
        for (const studentrec &s : c.students) {
            for (double x : s.marks)
                check(x);
            for (double x : s.catmarks)
                check(x);
            for (double x : s.termmarks)
                check(x);
            check(s.finalmark);
        }
    };
    for (int round = 0; round < 400; ++round) {
        classrec c;
        c.numofstudents = count(-2, 62);
        c.numofmarks = count(-2, 102);
        c.numofcats = count(-1, 11);
        c.currentterm = count(-1, 11);
        c.nummkgroups = count(-1, 11);
        for (int k = 1; k <= MaxCats; ++k) {
            c.catweight[k] = pick();
            c.catavg[k] = pick();
        }
        for (int k = 1; k <= MaxMarks; ++k) {
            c.marktotal[k] = pick();
            c.markcat[k] = count(-2, 12);
        }
        for (int k = 1; k <= MaxTerms; ++k)
            c.termweight[k] = pick();
        // The two ranges overlap, so a group can be upside down, such as 50 to 40, and groups can
        // overlap one another.
        for (int g = 1; g <= MaxGroups; ++g)
            c.mkgroups[g] = {count(-5, 50), count(40, 120), "Z"};
        for (studentrec &s : c.students) {
            for (double &x : s.marks)
                x = pick();
            for (double &x : s.catmarks)
                x = pick();
            for (double &x : s.termmarks)
                x = pick();
        }
        c.statsbasis = rng() % 2 ? "Final" : "Term";
        const double threshold = rng() % 4 == 0 ? pick() : 0.0;
        const bool statsOnly = rng() % 2;
        // Both modes run on each class, and the random flag decides which goes first, so each also
        // meets the results the other left behind.
        CalculateMarks(c, statsOnly, threshold);
        CalculateMarks(c, !statsOnly, threshold);
        // ASSERT_TRUE leaves only the lambda, not the test, so the remaining values and rounds are
        // still checked after a failure.
        all(c, [&](double x) { ASSERT_TRUE(std::isfinite(x)) << "round " << round; });
        for (int g = 1; g <= MaxGroups; ++g) {
            EXPECT_GE(c.termgroupcount[g], 0);
            // A group may count a student once at most, even when numofstudents claims more than
            // there is room for.
            EXPECT_LE(c.termgroupcount[g], MaxStudents);
        }
    }
}

TEST(BringResultsUpToDate, CalculatesOnlyWhatIsStaleAndSaysSo)
{
    struct Case {
        const char *what;
        bool termmarksok, statsok;
        const char *basis;
        double calcthreshold;
        int marks;
        bool printing;
        // expected
        bool calculated;
        const char *progress;
        bool termRecomputed;
        const char *basisAfter;
    };
    // A calculation needs at least one mark and a stale flag, another basis or another threshold.
    // Outside printing the basis is first set back to the one passed in, also when there are no
    // marks; printing keeps the basis held in the class.
    const Case cases[] = {
        {"up to date", true, true, "Term", 0, 1, false, false, "", false, "Term"},
        {"no marks", false, false, "Term", 0, 0, false, false, "", false, "Term"},
        {"term marks stale", false, true, "Term", 0, 1, false, true, "Calculating marks ...", true, "Term"},
        {"statistics stale", true, false, "Term", 0, 1, false, true, "Calculating marks ...", false, "Term"},
        {"basis from the statistics dialog", true, true, "Final", 0, 1, false, true, "Calculating marks ...",
         false, "Term"},
        {"printing keeps the chosen basis", true, true, "Final", 0, 1, true, false, "", false, "Final"},
        {"printing, statistics stale", true, false, "Final", 0, 1, true, true, "Calculating marks . . .",
         false, "Final"},
        {"another threshold", true, true, "Term", 10, 1, false, true, "Calculating marks ...", false, "Term"},
        {"no marks, basis still reset", true, true, "Final", 0, 0, false, false, "", false, "Term"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        classrec c = makeClass({100}, {{10, 1}}, {{5}});
        // Stores a term mark of 50 from 5 out of 10. The score then becomes 10, so afterwards 100
        // shows that term marks were worked out again and 50 that they were not.
        CalculateMarks(c, false, 0.0);
        c.numofmarks = static_cast<int16_t>(t.marks);
        c.students[1].marks[1] = 10; // a change the stored term mark does not know yet
        c.termmarksok = t.termmarksok;
        c.statsok = t.statsok;
        c.statsbasis = t.basis;
        c.calcthreshold = t.calcthreshold;
        test::ScriptedMessages msgs;
        EXPECT_EQ(BringResultsUpToDate(c, "Term", 0.0, msgs, t.printing), t.calculated);
        if (t.calculated) {
            ASSERT_EQ(msgs.progress.size(), 1u);
            EXPECT_EQ(msgs.progress[0], t.progress);
            EXPECT_TRUE(c.termmarksok);
            EXPECT_TRUE(c.statsok);
            EXPECT_EQ(c.calcthreshold, 0.0);
        } else {
            EXPECT_TRUE(msgs.progress.empty());
        }
        // The progress message has to be gone on return, whether or not there was a calculation.
        EXPECT_FALSE(msgs.progressVisible);
        EXPECT_EQ(c.students[1].termmarks[1], t.termRecomputed ? 100 : 50);
        EXPECT_EQ(c.statsbasis.str(), t.basisAfter);
    }
}

TEST(BringResultsUpToDate, AThresholdReadBackFromAFileIsNotStale)
{
    classrec c = makeClass({100}, {{10, 1}}, {{5}});
    CalculateMarks(c, false, 0.1);
    // 0.1 has no exact binary form, so its record real differs slightly from the double. An exact
    // comparison of the two thresholds would start a calculation each time such a file is opened.
    c.calcthreshold = RoundToRecordReal(0.1);
    test::ScriptedMessages msgs;
    EXPECT_FALSE(BringResultsUpToDate(c, "Term", 0.1, msgs, false));
    EXPECT_TRUE(c.statsok);
}
