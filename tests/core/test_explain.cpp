/*
 * Checks the line-by-line explanation of a student's marks against the calculation it explains.
 * Most tests fill a classrec and run CalculateMarks before ExplainMarks, because the first puts
 * the category, term and final marks into the student record that the second's figures are
 * compared with. One test does this over random classes, one over a table of exact wordings and
 * one with a term mark changed by hand. The last pins ExplainFigure, which the random test also
 * uses to build the lines it expects.
 */
#include "core/explain.h"

#include "core/calculate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace vx;

namespace
{

// There is no tolerance, so a difference in the last bit fails. Two negative values match because
// a figure below 0 means no mark, whatever its exact value: -1 against -2 passes, -1 against 0
// fails.
bool sameFigure(double a, double b)
{
    return a == b || (a < 0.0 && b < 0.0);
}

// Finds text within one line, with case respected, so an expected text may be part of a line but
// cannot run across two.
bool hasLine(const MarkExplanation &e, const std::string &text)
{
    return std::any_of(e.lines.begin(), e.lines.end(),
                       [&](const std::string &l) { return l.find(text) != std::string::npos; });
}

std::string allLines(const MarkExplanation &e)
{
    std::string s;
    for (const auto &l : e.lines)
        s += l + "\n";
    return s;
}

// A class of random shape: blanks, weight-0 categories, categories and
// marks with total 0, categories without marks, earlier terms without a
// term mark, term weights of 0.
classrec randomClass(std::mt19937 &rng)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const double weights[] = {0, 10, 20, 25, 33.3, 40, 60, 100};
    const double totals[] = {0, 5, 7.5, 10, 20, 25, 100};
    const double termWeights[] = {0, 50, 100, 100, 150};
    classrec c;
    c.classopen = true;
    c.classname = "RAND";
    c.numofcats = static_cast<int16_t>(pick(1, 6));
    for (int k = 1; k <= c.numofcats; ++k) {
        c.catname[k] = "CAT" + std::to_string(k);
        c.catweight[k] = weights[pick(0, 7)];
    }
    c.numofmarks = static_cast<int16_t>(pick(1, 20));
    for (int m = 1; m <= c.numofmarks; ++m) {
        c.markname[m] = "M" + std::to_string(m);
        c.marktotal[m] = totals[pick(0, 6)];
        // Leave the last category empty now and then.
        c.markcat[m] = static_cast<int16_t>(pick(1, std::max(1, c.numofcats - pick(0, 1))));
    }
    c.numofterms = static_cast<int16_t>(pick(1, 4));
    c.currentterm = static_cast<int16_t>(pick(1, c.numofterms));
    for (int t = 1; t <= c.numofterms; ++t)
        c.termweight[t] = termWeights[pick(0, 4)];
    const int n = pick(1, 25);
    for (int i = 0; i < n; ++i) {
        studentrec &s = c.students[c.AddStudent()];
        s.name = "S" + std::to_string(i + 1);
        // 1 blanks no mark, 2 about a quarter, 3 half and 4 three quarters, because pick(1, 4) is
        // compared with blanks - 1.
        const int blanks = pick(0, 4); // 0: every mark blank
        for (int m = 1; m <= c.numofmarks; ++m) {
            // Scores go in halves from 0 to top, which is at least 10, so they can pass the total:
            // with total 7.5 a draw of 0 to 20 is halved, and 10 out of 7.5 is possible. A mark
            // with total 0 can have a score too.
            const double top = std::max(c.marktotal[m], 10.0);
            s.marks[m] = (blanks == 0 || pick(1, 4) <= blanks - 1)
                             ? NoValue
                             : std::uniform_int_distribution<int>(0, static_cast<int>(top * 2))(rng) / 2.0;
        }
        for (int t = 1; t < c.currentterm; ++t)
            s.termmarks[t] = pick(0, 3) == 0 ? NoValue : std::uniform_real_distribution<double>(0, 100)(rng);
    }
    c.termmarksok = false;
    c.statsok = false;
    return c;
}

} // namespace

// Every figure of the walk is the calculation's, bit for bit, and the text
// states the term and final marks as the grid formats them.
TEST(ExplainMarks, FiguresEqualTheCalculationForRandomClasses)
{
    // The seed makes each run repeat the same classes. The standard does not fix how the
    // distributions use the generator, so another standard library may build different ones.
    std::mt19937 rng(20261222);
    int students = 0, withoutTerm = 0, withoutCategory = 0;
    for (int round = 0; round < 400; ++round) {
        classrec c = randomClass(rng);
        CalculateMarks(c, false, 0.0);
        for (int i = 1; i <= c.numofstudents; ++i) {
            const studentrec &s = c.students[i];
            const int decimals = i % 2;
            const MarkExplanation e = ExplainMarks(c, i, decimals);
            SCOPED_TRACE("round " + std::to_string(round) + ", student " + std::to_string(i) + "\n" +
                         allLines(e));
            for (int k = 1; k <= c.numofcats; ++k) {
                EXPECT_TRUE(sameFigure(e.catmarks[k], s.catmarks[k])) << "category " << k;
                withoutCategory += s.catmarks[k] < 0.0;
            }
            const int t = c.currentterm;
            EXPECT_TRUE(sameFigure(e.termmark, s.termmarks[t]));
            // Nothing was typed over the term mark here, so the mark shown and the mark worked out
            // must agree, and the hand-typed line must not appear.
            EXPECT_TRUE(sameFigure(e.shownterm, s.termmarks[t]));
            EXPECT_TRUE(sameFigure(e.finalmark, s.finalmark));
            EXPECT_FALSE(hasLine(e, "typed by hand"));
            if (s.termmarks[t] >= 0.0) {
                EXPECT_TRUE(hasLine(e, "= term mark " + ExplainFigure(s.termmarks[t], decimals)));
            } else {
                ++withoutTerm;
            }
            // The final mark is explained from the second term on, so in term 1 there is no such
            // line to look for.
            if (t > 1 && s.finalmark >= 0.0) {
                EXPECT_TRUE(hasLine(e, "= final mark " + ExplainFigure(s.finalmark, decimals)));
            }
            ++students;
        }
    }
    // The random classes do reach the cases that matter.
    EXPECT_GT(students, 2000);
    // If a change to randomClass made these cases rare, the comparisons above would still pass but
    // prove less. 400 rounds of 1 to 25 students give about 5200 students.
    EXPECT_GT(withoutTerm, 50);
    EXPECT_GT(withoutCategory, 500);
}

namespace
{

// One row of the wording table. Its vectors start at 0 and are moved to the record's slots, which
// start at 1. scores needs one entry for each mark. A score or earlier term of -1 is blank, and a
// finalmark of -2 is not checked.
struct TextCase {
    const char *what;
    std::vector<double> weights;
    std::vector<std::pair<double, int>> marks; // total, category
    std::vector<double> scores;
    int term;
    std::vector<double> termWeights;
    std::vector<double> earlierTerms;
    int decimals;
    std::vector<std::string> expected; // lines that must be there
    double termmark, finalmark;
};

} // namespace

TEST(ExplainMarks, Texts)
{
    // In the first row M1 and M2 give 23 of 30, times 40 is 30.67; CB has no marks, so its 60
    // drops out and the term mark is 30.67 / 40 x 100 = 76.67. In the second the blank M2 takes
    // its total of 20 away too, leaving 8 / 10 and not 8 / 30. In the last only CA has a category
    // score, and with weight 0 there is nothing to divide by.
    const TextCase cases[] = {
        {"a category without marks shares its weight",
         {40, 60},
         {{10, 1}, {20, 1}},
         {8, 15},
         1,
         {100},
         {},
         1,
         {"  M1  8 / 10", "  M2  15 / 20", "  23 / 30 x 40 = category score 30.7",
          "  CB has no marks: its 60 % is shared by the others",
          "  CA 30.7 of its weight 40, counting as 100.0 % of the term mark",
          "  30.7 / 40 x 100 = term mark 76.7"},
         23.0 / 30 * 40 * 100 / 40,
         -2},
        {"whole numbers, and a blank left out",
         {40, 60},
         {{10, 1}, {20, 1}, {4, 2}},
         {8, -1, 3},
         1,
         {100},
         {},
         0,
         {"  M2  blank: left out", "  8 / 10 x 40 = category score 32", "  3 / 4 x 60 = category score 45",
          "  CA 32 of its weight 40, counting as 40 % of the term mark", "  77 / 100 x 100 = term mark 77"},
         77,
         -2},
        {"the final mark over weighted terms",
         {100},
         {{10, 1}},
         {8},
         2,
         {100, 50},
         {70},
         1,
         {"  Term 1: 70.0 x weight 100 (as recorded)", "  Term 2: 80.0 x weight 50",
          "  (70.0 x 100 + 80.0 x 50) / 150 = final mark 73.3"},
         80,
         (70.0 + 40.0) * 100 / 150},
        {"a term of weight 0 counts for nothing",
         {100},
         {{10, 1}},
         {8},
         2,
         {100, 0},
         {70},
         0,
         {"  (70 x 100 + 80 x 0) / 100 = final mark 70"},
         80,
         70},
        {"an earlier term without a mark",
         {100},
         {{10, 1}},
         {5},
         3,
         {100, 100, 100},
         {-1, 90},
         0,
         {"  Term 1: no term mark: left out, its weight 100 is shared by the others",
          "  (90 x 100 + 50 x 100) / 200 = final mark 70"},
         50,
         70},
        {"every mark blank",
         {50, 50},
         {{10, 1}, {10, 2}},
         {-1, -1},
         2,
         {100, 100},
         {64},
         0,
         {"  no marks this term: no term mark", "  Term 2: no term mark: left out",
          "  (64 x 100) / 100 = final mark 64"},
         -1,
         64},
        {"weight 0 and a total of 0",
         {0, 100, 0},
         {{10, 1}, {0, 2}, {5, 3}},
         {10, 4, -1},
         1,
         {100},
         {},
         0,
         {"  10 / 10 x 0 = category score 0", "  the marks total 0: no category score",
          "  CB has no marks: its 100 % is shared by the others", "  CC has no marks and weight 0: left out",
          "  the categories with marks have weight 0: no term mark"},
         -1,
         -2},
    };
    for (const TextCase &tc : cases) {
        SCOPED_TRACE(tc.what);
        classrec c;
        c.classopen = true;
        c.classname = "CL";
        c.numofcats = static_cast<int16_t>(tc.weights.size());
        for (int k = 1; k <= c.numofcats; ++k) {
            c.catweight[k] = tc.weights[k - 1];
            c.catname[k] = std::string("C") + static_cast<char>('A' + k - 1);
        }
        c.numofmarks = static_cast<int16_t>(tc.marks.size());
        for (int m = 1; m <= c.numofmarks; ++m) {
            c.markname[m] = "M" + std::to_string(m);
            c.marktotal[m] = tc.marks[m - 1].first;
            c.markcat[m] = static_cast<int16_t>(tc.marks[m - 1].second);
        }
        c.numofterms = static_cast<int16_t>(tc.termWeights.size());
        c.currentterm = static_cast<int16_t>(tc.term);
        for (int t = 1; t <= c.numofterms; ++t)
            c.termweight[t] = tc.termWeights[t - 1];
        studentrec &s = c.students[c.AddStudent()];
        s.name = "ANN LEE";
        for (int m = 1; m <= c.numofmarks; ++m)
            s.marks[m] = tc.scores[m - 1];
        for (std::size_t t = 0; t < tc.earlierTerms.size(); ++t)
            s.termmarks[static_cast<int>(t) + 1] = tc.earlierTerms[t];
        CalculateMarks(c, false, 0.0);
        const MarkExplanation e = ExplainMarks(c, 1, tc.decimals);
        SCOPED_TRACE(allLines(e));
        for (const std::string &want : tc.expected)
            EXPECT_TRUE(hasLine(e, want)) << want;
        EXPECT_NEAR(e.termmark, tc.termmark, 1e-8);
        if (tc.finalmark > -2) {
            EXPECT_NEAR(e.finalmark, tc.finalmark, 1e-8);
        }
        // The capital F keeps this from matching the "= final mark" line.
        EXPECT_EQ(hasLine(e, "Final mark"), tc.term > 1);
    }
}

// A current term mark typed by hand is what the grid shows and what the
// final mark uses, until the next calculation puts the marks' value back.
TEST(ExplainMarks, HandTypedTermMarkIsNamed)
{
    classrec c;
    c.classopen = true;
    c.numofcats = 1;
    c.catweight[1] = 100;
    c.catname[1] = "TESTS";
    c.numofmarks = 1;
    c.marktotal[1] = 10;
    c.markcat[1] = 1;
    c.numofterms = 2;
    c.currentterm = 2;
    c.termweight[1] = c.termweight[2] = 100;
    studentrec &s = c.students[c.AddStudent()];
    s.marks[1] = 6;
    s.termmarks[1] = 80;
    CalculateMarks(c, false, 0.0);
    s.termmarks[2] = 90; // Change Term Mark, no calculation since
    // With true, this call is expected to keep the typed 90 and to work out the final mark from
    // it. The earlier call with false took the term mark from the marks, 6 / 10 x 100 = 60.
    CalculateMarks(c, true, 0.0);
    const MarkExplanation e = ExplainMarks(c, 1, 0);
    // termmark comes from the marks, while shownterm is what the record holds, so here the two
    // differ.
    EXPECT_EQ(e.termmark, 60);
    EXPECT_EQ(e.shownterm, 90);
    EXPECT_EQ(e.finalmark, s.finalmark);
    EXPECT_EQ(e.finalmark, 85);
    EXPECT_TRUE(hasLine(e, "The term mark shown, 90, was typed by hand; the marks give 60")) << allLines(e);
    EXPECT_TRUE(hasLine(e, "(80 x 100 + 90 x 100) / 200 = final mark 85")) << allLines(e);
}

TEST(ExplainMarks, FigureFormat)
{
    // A negative value is written as two underscores at either number of decimals. 84.5 gives 84
    // but 85.5 gives 86: a tie goes to the even digit, as printf does with values that binary
    // holds exactly.
    const struct {
        double x;
        int decimals;
        const char *text;
    } cases[] = {{-1, 0, "__"},   {-1, 1, "__"},   {76.6667, 0, "77"}, {76.6667, 1, "76.7"},
                 {84.5, 0, "84"}, {85.5, 0, "86"}, {0, 0, "0"},        {100, 1, "100.0"}};
    for (const auto &tc : cases)
        EXPECT_EQ(ExplainFigure(tc.x, tc.decimals), tc.text) << tc.x;
}
