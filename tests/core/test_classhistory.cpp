/*
 * Drives a ClassHistory as an editing session would: start it on a record, change the record,
 * record the change under a name, then step back and forth. smallClass builds the same calculated
 * and saved record each time, and the changes table feeds HistoryChange one edit at a time. The
 * other tests cover edits that do not count, the limit on levels, where the saved state lies, and
 * forgetting. The history has to be started first, because record receives only the new state and
 * needs an earlier one to compare it with.
 */
#include "core/calculate.h"
#include "core/classhistory.h"
#include "core/droplowest.h"
#include "core/markedit.h"
#include "core/termedit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace vx;

namespace
{

// Three students, two terms, two categories, three marks, calculated and
// saved, as a class is after it was opened.
std::unique_ptr<classrec> smallClass()
{
    auto c = std::make_unique<classrec>();
    c->classopen = true;
    c->classname = "HIST11";
    c->classdesc = "History";
    c->numofterms = 2;
    c->termweight[1] = 50;
    c->termweight[2] = 50;
    c->numofcats = 2;
    c->catname[1] = "Tests";
    c->catweight[1] = 70;
    c->catname[2] = "Labs";
    c->catweight[2] = 30;
    const char *names[] = {"ADAMS", "BROWN", "CHEN"};
    for (const char *n : names)
        c->students[c->AddStudent()].name = n;
    c->ResetOrder();
    // Rows are students and columns are marks, both shifted by one because the record counts from
    // 1: BROWN is row 1 here but students[2], with -1 as the third mark.
    const double scores[3][3] = {{12, 8, 15}, {18, 9, -1}, {7, 10, 11}};
    for (int m = 1; m <= 3; ++m) {
        c->markname[m] = "M" + std::to_string(m);
        c->marktotal[m] = 20;
        // Mark 2 belongs to Labs, marks 1 and 3 to Tests, so both categories have something to
        // calculate.
        c->markcat[m] = m == 2 ? 2 : 1;
        for (int i = 1; i <= 3; ++i)
            c->students[i].marks[m] = scores[i - 1][m - 1];
    }
    c->numofmarks = 3;
    CalculateMarks(*c, false, 0);
    // Set last, so that the tests start from a saved record whatever the steps above did to the
    // flag.
    c->saved = true;
    return c;
}

struct Change {
    const char *name;
    std::function<void(classrec &)> apply;
    // Change Term Mark leaves the term marks as typed, only the statistics stale.
    bool statisticsOnly = false;
};

// Each change as the commands leave the record: data changed, results
// stale, not saved.
const Change changes[] = {
    {"Enter Marks",
     [](classrec &c) {
         // The count goes up first, so the new mark takes slot 4 behind the three existing ones.
         const int m = ++c.numofmarks;
         c.markname[m] = "Q";
         c.marktotal[m] = 10;
         c.markcat[m] = 2;
         for (int i = 1; i <= 3; ++i)
             c.students[i].marks[m] = i;
     }},
    {"Change Student Mark", [](classrec &c) { c.students[2].marks[3] = 19; }},
    {"Delete Mark", [](classrec &c) { DeleteMark(c, 2); }},
    {"Drop Lowest Mark", [](classrec &c) { BlankLowestScores(c, 1); }},
    {"New Term", [](classrec &c) { StartNextTerm(c); }},
    {"Change Mark Info", [](classrec &c) { c.marktotal[1] = 25; }},
    {"Change Mark Category", [](classrec &c) { c.catweight[2] = 45; }},
    {"Change Term Weight", [](classrec &c) { c.termweight[1] = 40; }},
    {"Change Term Mark", [](classrec &c) { c.students[1].termmarks[1] = 88; }, true},
    {"Add Students", [](classrec &c) { c.students[c.AddStudent()].name = "DIAZ"; }},
    {"Edit Student Info", [](classrec &c) { c.students[3].homeform = "10C"; }},
    {"Delete Students", [](classrec &c) { c.DeleteStudent(1); }},
    {"Edit Class Info", [](classrec &c) { c.classdesc = "World History"; }},
    {"Options", [](classrec &c) { c.nummkgroups = 2; }},
};

// Applies an edit and marks what it made stale. Typed term marks clear only statsok: with
// termmarksok cleared as well, they would count as results to be worked out again and not as the
// user's input.
void change(classrec &c, const Change &k)
{
    k.apply(c);
    (k.statisticsOnly ? c.statsok : c.termmarksok) = false;
    c.saved = false;
}

} // namespace

class HistoryChange : public ::testing::TestWithParam<Change>
{
};

TEST_P(HistoryChange, UndoneAndRedoneWhole)
{
    const Change &k = GetParam();
    auto before = smallClass();
    ClassHistory h;
    h.start(*before);
    // The edit is made on a copy, which keeps the original for comparison after undo; a second
    // copy below keeps the edited state for redo.
    auto cls = std::make_unique<classrec>(*before);
    change(*cls, k);
    auto after = std::make_unique<classrec>(*cls);
    ASSERT_TRUE(h.record(*cls, k.name));
    EXPECT_EQ(h.undoName(), k.name);
    EXPECT_FALSE(h.canRedo());

    ASSERT_TRUE(h.undo(*cls));
    EXPECT_EQ(*cls, *before);
    // Undoing the only change leads back to the state the history was started on, and that one was
    // saved.
    EXPECT_TRUE(cls->saved);
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.redoName(), k.name);

    ASSERT_TRUE(h.redo(*cls));
    EXPECT_FALSE(cls->saved);
    // Once both are calculated, as the refresh does, they are one record.
    auto redone = std::make_unique<classrec>(*cls);
    // A record left without marks is not calculated; the two are then compared as they stand.
    if (after->numofmarks > 0) {
        CalculateMarks(*after, false, 0);
        CalculateMarks(*redone, false, 0);
    }
    EXPECT_EQ(*redone, *after);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, HistoryChange, ::testing::ValuesIn(changes),
                         [](const ::testing::TestParamInfo<Change> &i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Enter Marks" becomes EnterMarks. Names must stay
                             // distinct once the blanks are gone.
                             std::string n = i.param.name;
                             std::erase(n, ' ');
                             return n;
                         });

// Each case touches only the display order, a flag or a calculated result. record must then return
// false and add no level, or undo would have steps with no visible effect.
TEST(ClassHistory, WhatIsNoChange)
{
    struct Case {
        const char *what;
        std::function<void(classrec &)> apply;
    };
    const Case cases[] = {
        {"display order", [](classrec &c) { c.order[1] = 3, c.order[3] = 1; }},
        {"saved flag", [](classrec &c) { c.saved = false; }},
        {"results to recalculate", [](classrec &c) { c.termmarksok = c.statsok = false; }},
        {"statistics of another basis",
         [](classrec &c) {
             c.statsbasis = "Final";
             c.termavg[1] = 1;
             c.students[2].finalmark = 3;
         }},
        {"stale term marks",
         [](classrec &c) {
             for (int i = 1; i <= 3; ++i)
                 c.students[i].termmarks[1] = NoValue;
             // This flag is what makes the altered term marks count as outdated results; the next
             // test alters one while the flag stays set, and there it is a change.
             c.termmarksok = false;
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        auto c = smallClass();
        ClassHistory h;
        h.start(*c);
        k.apply(*c);
        EXPECT_FALSE(h.record(*c, "X"));
        EXPECT_FALSE(h.canUndo());
    }
}

TEST(ClassHistory, CurrentTermMarkTypedOverIsAChange)
{
    // Only the statistics are stale then: the typed mark stays.
    auto c = smallClass();
    ClassHistory h;
    h.start(*c);
    c->students[1].termmarks[1] = 99;
    c->statsok = false;
    EXPECT_TRUE(h.record(*c, "Change Term Mark"));
}

TEST(ClassHistory, ManyChangesAndUndos)
{
    auto c = smallClass();
    ClassHistory h;
    h.start(*c);
    std::vector<double> scoreAt; // student 1's first score at each step
    scoreAt.push_back(c->students[1].marks[1]);
    for (int i = 1; i <= 150; ++i) {
        // Integer division makes neighbouring steps differ, so each one counts as a change: step
        // 19 gives 19, step 20 gives 0.5, step 21 gives 1.5.
        c->students[1].marks[1] = i % 20 + 0.5 * (i / 20);
        c->saved = false;
        ASSERT_TRUE(h.record(*c, "Step " + std::to_string(i)));
        scoreAt.push_back(c->students[1].marks[1]);
    }
    for (int n = 1; n <= 100; ++n) {
        ASSERT_TRUE(h.undo(*c)) << n;
        // Entry 0 is the score before step 1, so entry i belongs to step i. After n undos the
        // record stands at step 150 - n; after 100 the next one to undo is step 50.
        EXPECT_EQ(c->students[1].marks[1], scoreAt[size_t(150 - n)]) << n;
        EXPECT_FALSE(c->saved);
    }
    EXPECT_EQ(h.undoName(), "Step 50");
    // More than the levels kept: the oldest are gone, the saved state too.
    ClassHistory small(120);
    auto d = smallClass();
    small.start(*d);
    for (int i = 1; i <= 150; ++i) {
        d->students[2].marks[1] = i;
        small.record(*d, "Step " + std::to_string(i));
    }
    int undone = 0;
    while (small.undo(*d))
        ++undone;
    // With 120 levels kept, undo stops at step 150 - 120 = 30, whose score is also 30. The loop
    // above never clears the saved flag, so the false checked below comes from the history, and -1
    // means that no reachable state is the saved one.
    EXPECT_EQ(undone, 120);
    EXPECT_EQ(d->students[2].marks[1], 30);
    EXPECT_FALSE(d->saved);
    EXPECT_EQ(small.savedPosition(), -1);
}

TEST(ClassHistory, SavedStateFollowsUndoAndRedo)
{
    auto c = smallClass();
    ClassHistory h;
    h.start(*c);
    for (int i = 1; i <= 3; ++i) {
        c->students[3].marks[1] = i;
        c->saved = false;
        h.record(*c, "Step " + std::to_string(i));
    }
    c->saved = true; // saved after step 3
    h.markSaved(*c);
    struct Move {
        bool undo;
        bool saved;
        double score;
    };
    // The scores equal the step numbers: two undos go from 3 to 1, two redos return to 3, and only
    // there is the record saved again.
    const Move moves[] = {{true, false, 2}, {true, false, 1}, {false, false, 2}, {false, true, 3}};
    for (const Move &m : moves) {
        ASSERT_TRUE(m.undo ? h.undo(*c) : h.redo(*c));
        EXPECT_EQ(c->saved, m.saved);
        EXPECT_EQ(c->students[3].marks[1], m.score);
    }
    // A new change after undoing past the save: the saved state is gone.
    h.undo(*c);
    c->students[3].marks[1] = 17;
    c->saved = false;
    ASSERT_TRUE(h.record(*c, "Other"));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.savedPosition(), -1);
    // Back at step 2, which was never marked as saved.
    h.undo(*c);
    EXPECT_FALSE(c->saved);
    EXPECT_EQ(c->students[3].marks[1], 2);
}

TEST(ClassHistory, StartAndClearForgetEverything)
{
    auto c = smallClass();
    ClassHistory h;
    h.start(*c);
    c->classdesc = "Changed";
    h.record(*c, "Edit Class Info");
    ASSERT_TRUE(h.canUndo());
    c->saved = false;
    // Starting again drops the earlier levels, and as the record is unsaved at this moment there
    // is no saved position either.
    h.start(*c); // a new class, not saved yet
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.savedPosition(), -1);
    h.clear();
    EXPECT_FALSE(h.active());
    // Without a started history undo returns false and leaves the record alone.
    EXPECT_FALSE(h.undo(*c));
    EXPECT_EQ(c->classdesc.str(), "Changed");
}
