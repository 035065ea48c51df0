#include "core/termedit.h"

#include "core/calculate.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vx;
using vx::test::ScriptedMessages;

namespace
{

// Three students in term `term` of `terms`, one category of weight 100 and
// `marks` marks out of 10 on which student i scores i + m. Earlier terms'
// marks are 60 + 10 * t; the current term's comes from the calculation.
std::unique_ptr<classrec> classInTerm(int term, int terms, int marks)
{
    auto c = std::make_unique<classrec>();
    c->classopen = true;
    c->numofterms = static_cast<int16_t>(terms);
    c->currentterm = static_cast<int16_t>(term);
    c->numofcats = 1;
    c->catweight[1] = 100;
    for (int i = 0; i < 3; ++i)
        c->AddStudent();
    c->numofmarks = static_cast<int16_t>(marks);
    for (int m = 1; m <= marks; ++m) {
        c->markname[m] = "M" + std::to_string(m);
        c->marktotal[m] = 10;
        c->markcat[m] = 1;
        for (int i = 1; i <= 3; ++i)
            c->students[i].marks[m] = i + m;
    }
    for (int i = 1; i <= 3; ++i)
        for (int t = 1; t < term; ++t)
            c->students[i].termmarks[t] = 60 + 10 * t;
    CalculateMarks(*c, false, 0);
    c->saved = true;
    return c;
}

} // namespace

TEST(NewTerm, QuestionsDialogAndOutcome)
{
    const std::string noMore = "The current value for number of terms is 3.\rNo more terms allowed.\r"
                               "Increase number of terms in Edit/Class Info";
    struct Case {
        const char *what;
        int term, marks;
        std::vector<bool> answers;
        bool dialogOk;
        bool dialogShown;
        std::vector<std::string> texts;
        bool started;
    };
    const Case cases[] = {
        {"last term", 3, 2, {true, true}, true, false, {noMore}, false},
        {"no marks, No at first",
         1,
         0,
         {false},
         true,
         false,
         {"Starting term 2.\rAre you sure ?", "Start new term aborted."},
         false},
        {"no marks, all Yes",
         1,
         0,
         {true, true},
         true,
         true,
         {"Starting term 2.\rAre you sure ?", "Starting term 2.\rContinue this operation ?",
          "Term 2 started"},
         true},
        {"dialog cancelled", 2, 2, {true}, false, true, {}, false},
        {"No after the dialog",
         2,
         2,
         {false},
         true,
         true,
         {"Starting term 3.\rContinue this operation ?", "Start new term aborted"},
         false},
        {"with marks, Yes",
         2,
         2,
         {true},
         true,
         true,
         {"Starting term 3.\rContinue this operation ?", "Term 3 started"},
         true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        auto c = classInTerm(k.term, 3, k.marks);
        const auto before = std::make_unique<classrec>(*c);
        ScriptedMessages msgs;
        msgs.answers.assign(k.answers.begin(), k.answers.end());
        int shownFor = 0;
        const bool started = NewTerm(*c, msgs, [&](int term) {
            shownFor = term;
            // The dialog comes between the questions, before anything changes.
            EXPECT_EQ(c->currentterm, k.term);
            return k.dialogOk;
        });
        EXPECT_EQ(started, k.started);
        EXPECT_EQ(shownFor, k.dialogShown ? k.term + 1 : 0);
        EXPECT_EQ(msgs.texts(), k.texts);
        for (const auto &s : msgs.shown) {
            if (s.kind == MessageKind::Confirmation) {
                EXPECT_EQ(s.defaultButton, DefaultButton::No) << s.text;
            }
        }
        if (!k.texts.empty()) {
            EXPECT_EQ(msgs.shown.front().kind,
                      k.texts.front() == noMore ? MessageKind::Warning : MessageKind::Confirmation);
        }
        if (!started) {
            EXPECT_TRUE(*c == *before);
        }
    }
}

TEST(NewTerm, StartsTheNextTermWithoutMarks)
{
    auto c = classInTerm(2, 3, 2);
    // A slot of a later term may hold an old value (a class whose number of
    // terms was lowered and raised again): it must not count.
    for (int i = 1; i <= MaxStudents; ++i)
        c->students[i].termmarks[3] = 10;
    const double term2 = c->students[1].termmarks[2];
    StartNextTerm(*c);
    EXPECT_EQ(c->currentterm, 3);
    EXPECT_EQ(c->numofmarks, 0);
    EXPECT_FALSE(c->saved);
    EXPECT_FALSE(c->termmarksok);
    for (int i = 1; i <= MaxStudents; ++i)
        EXPECT_EQ(c->students[i].termmarks[3], NoValue) << "student " << i;
    EXPECT_EQ(c->students[1].termmarks[2], term2);
    EXPECT_EQ(c->students[1].termmarks[1], 70);
    // The old scores stay in their slots for the next marks to overwrite.
    EXPECT_EQ(c->students[1].marks[1], 2);
    EXPECT_EQ(c->markname[2].str(), "M2");
}

// The first mark of the new term, which student 2 missed: the others' final
// marks take in the new term, student 2's is the weighted mean of terms 1
// and 2 (weights 100 and 50).
TEST(NewTerm, FinalMarkAfterTheFirstMarkOfTheNewTerm)
{
    auto c = classInTerm(2, 3, 1);
    c->termweight[2] = 50;
    CalculateMarks(*c, false, 0);
    ASSERT_NEAR(c->students[2].termmarks[2], 30, 1e-9);
    StartNextTerm(*c);
    c->numofmarks = 1;
    c->marktotal[1] = 20;
    c->students[1].marks[1] = 20;
    c->students[2].marks[1] = NoValue;
    c->students[3].marks[1] = 10;
    CalculateMarks(*c, false, 0);
    EXPECT_NEAR(c->students[2].finalmark, (70 * 100 + 30 * 50) / 150.0, 1e-6);
    EXPECT_EQ(c->students[2].termmarks[3], NoValue);
    EXPECT_NEAR(c->students[1].finalmark, (70 * 100 + 20 * 50 + 100 * 100) / 250.0, 1e-6);
}

TEST(TermMarkEdit, TypedValuesAndTheirReach)
{
    struct Case {
        const char *what;
        int student, term;
        double typed;
        double stored; // what the slot holds afterwards
        bool changed;
    };
    // Term 2 of 3: student 1 has 70 in term 1 and 50 from the calculation in term 2.
    const Case cases[] = {
        {"-1 is blank", 1, 1, -1, NoValue, true},
        {"any negative is blank", 1, 1, -0.5, NoValue, true},
        {"0 counts", 1, 1, 0, 0, true},
        {"current term", 1, 2, 88.5, 88.5, true},
        {"a term not yet started", 1, 3, 88, NoValue, false},
        {"term 0", 1, 0, 88, 0, false}, // nothing to look at
        {"past the last record", 61, 1, 88, 0, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        auto c = classInTerm(2, 3, 1);
        c->students[1].termmarks[3] = NoValue;
        TermMarkEdit e(*c);
        e.set(k.student, k.term, k.typed);
        EXPECT_EQ(e.changed(), k.changed);
        if (k.student <= MaxStudents && k.term >= 1) {
            EXPECT_EQ(c->students[k.student].termmarks[k.term], k.stored);
        }
    }
}

TEST(TermMarkEdit, OkMakesStatisticsStaleAndCancelPutsBack)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        auto c = classInTerm(2, 3, 1);
        const auto before = std::make_unique<classrec>(*c);
        TermMarkEdit e(*c);
        e.set(1, 1, 40);
        e.set(3, 2, -1);
        e.set(1, 1, 45);
        if (ok) {
            e.accept();
            EXPECT_FALSE(c->statsok);
            EXPECT_FALSE(c->saved);
            EXPECT_TRUE(c->termmarksok);
            EXPECT_EQ(c->students[1].termmarks[1], 45);
            EXPECT_EQ(c->students[3].termmarks[2], NoValue);
        } else {
            e.discard();
            EXPECT_FALSE(e.changed());
            EXPECT_TRUE(*c == *before);
        }
    }
    auto c = classInTerm(2, 3, 1);
    TermMarkEdit untouched(*c);
    untouched.accept();
    EXPECT_TRUE(c->statsok);
    EXPECT_TRUE(c->saved);
}

// A hand-made current term mark lasts until the next full calculation; an
// earlier term's stays, and the statistics-only calculation the main window
// runs after OK takes both into the final mark.
TEST(TermMarkEdit, CurrentTermMarkLastsUntilTheNextFullCalculation)
{
    auto c = classInTerm(2, 2, 1);
    const double computed = c->students[1].termmarks[2];
    TermMarkEdit e(*c);
    e.set(1, 2, 90);
    e.set(1, 1, 50);
    e.accept();
    CalculateMarks(*c, true, 0);
    EXPECT_EQ(c->students[1].termmarks[2], 90);
    EXPECT_NEAR(c->students[1].finalmark, 70, 1e-9);
    c->termmarksok = false; // the next mark entered
    CalculateMarks(*c, false, 0);
    EXPECT_EQ(c->students[1].termmarks[2], computed);
    EXPECT_EQ(c->students[1].termmarks[1], 50);
    EXPECT_NEAR(c->students[1].finalmark, (50 + computed) / 2, 1e-9);
}

TEST(TermWeightEdit, WeightsOkAndCancel)
{
    auto c = classInTerm(2, 3, 1);
    const auto before = std::make_unique<classrec>(*c);
    {
        TermWeightEdit e(*c);
        e.set(4, 30); // past numofterms
        EXPECT_FALSE(e.changed());
        EXPECT_EQ(c->termweight[4], 100);
        e.set(2, 0);
        e.set(3, 250);
        EXPECT_TRUE(e.changed());
        e.discard();
        EXPECT_TRUE(*c == *before);
    }
    TermWeightEdit e(*c);
    e.set(2, 0);
    e.accept();
    EXPECT_FALSE(c->statsok);
    EXPECT_FALSE(c->saved);
    // Weight 0: the current term counts for nothing in the final mark.
    CalculateMarks(*c, true, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(c->students[i].finalmark, 70, 1e-9) << "student " << i;
    TermWeightEdit none(*c);
    c->statsok = true;
    none.accept();
    EXPECT_TRUE(c->statsok);
}
