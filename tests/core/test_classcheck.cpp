/*
 * Tests the class checker and the solver for the mark a student still needs, both on classes built
 * in memory. The checker tests start from a calculated class without findings, make one change and
 * expect one finding, so the base class has to stay free of anything the checker reports. The
 * solver tests use a class in which the raw score equals the current term mark; they compare
 * displayed answers with fixed ones, then put answers back through CalculateMarks to see whether
 * the final mark gets there.
 */
#include "core/calculate.h"
#include "core/classcheck.h"
#include "core/markneeded.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

using namespace vx;

namespace
{

// TESTS (60) with T1 and T2 out of 10, LABS (40) with L1 out of 20, two
// students with every mark, the usual letter groups, calculated.
std::unique_ptr<classrec> cleanClass()
{
    auto c = std::make_unique<classrec>();
    c->classopen = true;
    c->numofcats = 2;
    c->catname[1] = "TESTS";
    c->catweight[1] = 60;
    c->catname[2] = "LABS";
    c->catweight[2] = 40;
    const char *names[] = {"T1", "T2", "L1"};
    const double totals[] = {10, 10, 20};
    const int16_t cats[] = {1, 1, 2};
    c->numofmarks = 3;
    for (int m = 1; m <= 3; ++m) {
        c->markname[m] = names[m - 1];
        c->marktotal[m] = totals[m - 1];
        c->markcat[m] = cats[m - 1];
    }
    // ADAMS has 15/20 in both categories, so 45 + 30 = 75, the term mark that a case below expects
    // to see restored. BAKER has 42 + 36 = 78.
    const double scores[2][3] = {{8, 7, 15}, {5, 9, 18}};
    const char *students[] = {"ADAMS", "BAKER"};
    for (int s = 0; s < 2; ++s) {
        const int i = c->AddStudent();
        c->students[i].name = students[s];
        for (int m = 1; m <= 3; ++m)
            c->students[i].marks[m] = scores[s][m - 1];
    }
    c->termweight[1] = 100;
    const int groups[6][2] = {{80, 100}, {70, 79}, {60, 69}, {50, 59}, {20, 49}, {0, 19}};
    c->nummkgroups = 6;
    for (int g = 1; g <= 6; ++g) {
        c->mkgroups[g].low = static_cast<int16_t>(groups[g - 1][0]);
        c->mkgroups[g].high = static_cast<int16_t>(groups[g - 1][1]);
    }
    // Without this the stored term marks would not match the scores, and the class would not be a
    // calculated one.
    CalculateMarks(*c, false, 0.0);
    return c;
}

// Used by the cases after a change to the class data, so that the finding comes from the change
// itself and not from results that no longer fit it.
void recalc(classrec &c)
{
    CalculateMarks(c, false, 0.0);
}

} // namespace

TEST(ClassCheck, CleanClassHasNoFinding)
{
    const auto c = cleanClass();
    const auto found = CheckClass(*c);
    for (const Finding &f : found)
        ADD_FAILURE() << f.text;
}

// Each case also shows that one cause is not reported twice: a total of 0 on the only LABS mark
// gives no second finding about a weight without marks. The case that types in a term mark does
// not recalculate, since that would overwrite the 99.
TEST(ClassCheck, EachSurpriseGivesOneFindingWithItsCommand)
{
    const struct {
        const char *what;
        std::function<void(classrec &)> change;
        FindingKind kind;
        const char *command;
        const char *text;
    } cases[] = {
        {"weight without marks",
         [](classrec &c) {
             c.students[1].marks[3] = c.students[2].marks[3] = NoValue;
             recalc(c);
         },
         FindingKind::WeightWithoutMarks, "MnChangeMarkCategory",
         "LABS has weight 40 but no marks: its 40 %"},
        {"total 0",
         [](classrec &c) {
             c.marktotal[3] = 0;
             recalc(c);
         },
         FindingKind::ZeroTotal, "MnChangeMarkInfo", "Mark L1 has a total of 0"},
        {"unequal totals",
         [](classrec &c) {
             // Totals are compared within a category. T1 and T2 now differ, while L1's 20 beside
             // the 10s of TESTS is no finding in the base class.
             c.marktotal[2] = 20;
             recalc(c);
         },
         FindingKind::UnequalTotals, "MnChangeMarkInfo", "TESTS have different totals (10, 20)"},
        {"student without marks",
         [](classrec &c) {
             c.students[c.AddStudent()].name = "CLARK";
             recalc(c);
         },
         FindingKind::StudentWithoutMarks, "MnChangeMarks", "CLARK has no mark this term"},
        {"score above total",
         [](classrec &c) {
             c.students[2].marks[1] = 12;
             recalc(c);
         },
         FindingKind::ScoreAboveTotal, "MnChangeMarks", "BAKER has 12 on T1, above its total of 10"},
        {"term weights 0",
         [](classrec &c) {
             c.termweight[1] = 0;
             recalc(c);
         },
         FindingKind::TermWeightsZero, "MnChangeTermWeight", "All term weights are 0"},
        {"term mark by hand", [](classrec &c) { c.students[1].termmarks[1] = 99; },
         FindingKind::TermMarkByHand, "MnChangeTermMark",
         "ADAMS's term mark 99 was set by hand: the next calculation replaces it with 75"},
        {"group gap",
         [](classrec &c) {
             // Group 6 now ends at 15 and group 5 starts at 20, which leaves 16 to 19 in no group.
             c.mkgroups[6].high = 15;
             recalc(c);
         },
         FindingKind::GroupGap, "MnOptions", "No mark group holds the marks 16-19"},
        {"group overlap",
         [](classrec &c) {
             // Group 1 now starts at 75 while group 2 still runs to 79.
             c.mkgroups[1].low = 75;
             recalc(c);
         },
         FindingKind::GroupOverlap, "MnOptions", "The marks 75-79 lie in more than one mark group"},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        auto c = cleanClass();
        t.change(*c);
        // A copy taken after the change, compared at the end to show that checking leaves the
        // class as it was.
        const auto before = std::make_unique<classrec>(*c);
        const auto found = CheckClass(*c);
        // Must stop the case on failure, because the lines below read found[0].
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, t.kind);
        EXPECT_EQ(found[0].command, t.command);
        EXPECT_NE(found[0].text.find(t.text), std::string::npos) << found[0].text;
        EXPECT_TRUE(*before == *c) << "the checker changed the class";
    }
}

TEST(ClassCheck, StaleCalculationIsNotTakenForHandTypedMarks)
{
    auto c = cleanClass();
    // The scores now give 27 + 30 = 57 against a stored 75, which would look like a mark set by
    // hand. The cleared termmarksok tells the checker that the calculation is merely out of date.
    c->students[1].marks[1] = 2;
    c->termmarksok = false;
    EXPECT_TRUE(CheckClass(*c).empty());
}

namespace
{

// One category with one mark out of 100, so that a student's score is the
// current term mark; terms 1..term with the given weights and earlier marks.
std::unique_ptr<classrec> termClass(const std::vector<double> &weights, const std::vector<double> &earlier)
{
    auto c = std::make_unique<classrec>();
    c->numofcats = 1;
    c->catweight[1] = 100;
    c->numofmarks = 1;
    c->marktotal[1] = 100;
    c->markcat[1] = 1;
    // The last weight belongs to the current term, so earlier should hold at most one mark fewer
    // than weights.
    c->currentterm = c->numofterms = static_cast<int16_t>(weights.size());
    for (std::size_t t = 0; t < weights.size(); ++t)
        c->termweight[int(t) + 1] = weights[t];
    const int i = c->AddStudent();
    for (std::size_t t = 0; t < earlier.size(); ++t)
        c->students[i].termmarks[int(t) + 1] = earlier[t];
    return c;
}

// Enters current as the student's only score, recalculates and returns the final mark. The class
// stays changed, so MarkNeeded has to be asked before this is called.
double finalWith(classrec &c, double current)
{
    c.students[1].marks[1] = current;
    CalculateMarks(c, false, 0.0);
    return c.students[1].finalmark;
}

} // namespace

TEST(MarkNeeded, EdgesOfTheSolvedFinalMark)
{
    // The needed mark solves the weighted average for the current term: with 80 behind and equal
    // weights, 65 needs 2 * 65 - 80 = 50. A result of 0 or less is reached, one above 100 out of
    // reach. Earlier terms without a mark or with weight 0 drop out. The answer is rounded up to a
    // tenth: 3 * 70.01 - 140 = 70.03 becomes 70.1, because 70.0 would fall just short.
    const struct {
        const char *what;
        std::vector<double> weights, earlier;
        double target;
        const char *text;
    } cases[] = {
        {"first term needs the target itself", {100}, {}, 65, "65.0"},
        {"equal weights", {100, 100}, {80}, 65, "50.0"},
        {"heavier current term", {100, 50}, {70}, 73.3333, "80.0"},
        {"earlier terms guarantee it", {100, 100}, {100}, 50, "reached"},
        {"exactly guaranteed", {100, 100}, {130}, 65, "reached"},
        {"above 100", {100, 100}, {40}, 80, "out of reach"},
        {"current weight 0, earlier enough", {100, 0}, {70}, 65, "reached"},
        {"current weight 0, earlier short", {100, 0}, {60}, 65, "out of reach"},
        {"all weights 0", {0, 0}, {60}, 65, "out of reach"},
        {"earlier term without a mark", {100, 50}, {-1}, 65, "65.0"},
        {"earlier term of weight 0", {0, 100}, {90}, 65, "65.0"},
        {"rounded up, not to nearest", {100, 100, 100}, {70, 70}, 70.01, "70.1"},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        auto c = termClass(t.weights, t.earlier);
        EXPECT_EQ(NeededText(MarkNeeded(*c, c->students[1], t.target)), t.text);
    }
}

TEST(MarkNeeded, TheNeededMarkPutBackReachesTheTarget)
{
    std::mt19937 rng(24);
    std::uniform_real_distribution<double> mark(0, 100), weight(0, 200);
    std::uniform_int_distribution<int> terms(1, 5);
    int needed = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<double> w, earlier;
        const int n = terms(rng);
        for (int t = 0; t < n; ++t)
            w.push_back(std::round(weight(rng)));
        // Starts at 1 to leave the current term without a mark. About one earlier mark in five is
        // blank.
        for (int t = 1; t < n; ++t)
            earlier.push_back(rng() % 5 == 0 ? -1 : std::round(mark(rng) * 10) / 10);
        auto c = termClass(w, earlier);
        const double target = std::round(mark(rng) * 10) / 10;
        const NeededMark nm = MarkNeeded(*c, c->students[1], target);
        SCOPED_TRACE(::testing::Message() << "round " << round << " target " << target);
        switch (nm.state) {
        case NeededState::Needed: {
            ++needed;
            // Takes the figure from the displayed text, so the rounding a user sees is tested
            // along with the solution.
            const double typed = std::stod(NeededText(nm));
            EXPECT_GE(finalWith(*c, typed), target - 1e-6);
            // A tenth less falls short: the figure is the least that does.
            if (typed >= 0.1) {
                EXPECT_LT(finalWith(*c, typed - 0.1), target + 1e-6);
            }
            break;
        }
        // Reached means that even a 0 in the current term gives the target.
        case NeededState::Reached: EXPECT_GE(finalWith(*c, 0), target - 1e-6); break;
        case NeededState::OutOfReach: {
            const double best = finalWith(*c, 100);
            // A full 100 still misses the target, or there is no final mark at all (-1), as when
            // the weights are all 0.
            EXPECT_TRUE(best < target || best < 0) << best;
            break;
        }
        }
    }
    // Keeps the test from passing on rounds that hardly ever ask for a mark: more than 100 of the
    // 400 must reach the Needed branch.
    EXPECT_GT(needed, 100);
}
