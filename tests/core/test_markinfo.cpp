/*
 * Exercises what editing a mark's details does to a class: rescaling scores to a new total,
 * checking a name against the other marks, and undoing the edits from a backup. The tests start
 * from smallClass, whose scores include a blank, a zero and a stray value beyond the last student.
 * ScaleScoresToTotal reads the old total from the class and leaves it there, so the caller has to
 * store the new one afterwards.
 */
#include "core/markedit.h"
#include "core/markinfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vx;

namespace
{

// Four students and three marks T1..T3 of totals 50, 20, 10; student 2 has
// no score on mark 1. A fifth record beyond the class holds a stray score.
std::unique_ptr<classrec> smallClass()
{
    auto c = std::make_unique<classrec>();
    c->classopen = true;
    c->currentterm = 2;
    for (int i = 0; i < 4; ++i)
        c->AddStudent();
    c->numofmarks = 3;
    const double totals[] = {50, 20, 10};
    for (int m = 1; m <= 3; ++m) {
        c->markname[m] = "T" + std::to_string(m);
        c->markdate[m] = "09" + std::to_string(m);
        c->markdesc[m] = "Desc " + std::to_string(m);
        c->marktotal[m] = totals[m - 1];
        c->markcat[m] = static_cast<int16_t>(m);
        for (int i = 1; i <= 4; ++i)
            c->students[i].marks[m] = 2.0 * i + m;
    }
    // Mark 1 gets hand-picked scores for the scaling cases; marks 2 and 3 keep the formula values.
    c->students[1].marks[1] = 40;
    c->students[2].marks[1] = NoValue;
    c->students[3].marks[1] = 0;
    c->students[4].marks[1] = 12.5;
    c->students[5].marks[1] = 30;
    for (int i = 1; i <= MaxStudents; ++i)
        c->students[i].termmarks[2] = 60 + i;
    // Both flags start true so that the backup test can see them restored after they have been
    // cleared.
    c->saved = true;
    c->termmarksok = true;
    return c;
}

// The default of five students takes in the stray record, so a comparison also shows that scaling
// stopped at the end of the class.
std::vector<double> scoresOn(const classrec &c, int m, int students = 5)
{
    std::vector<double> v;
    for (int i = 1; i <= students; ++i)
        v.push_back(c.students[i].marks[m]);
    return v;
}

} // namespace

TEST(ScaleScoresToTotal, ScalesEveryNonBlankScoreOfTheClass)
{
    struct Case {
        const char *what;
        double oldTotal, newTotal;
        std::vector<double> expected; // students 1..5 on mark 1
    };
    // The factor is new total over old total: 100 / 50 doubles 40 to 80 and 12.5 to 25. Blank
    // stays NoValue instead of becoming -2 or the like, and student 5 keeps 30 because the class
    // ends at 4. A zero on either side gives no usable factor, so the scores stay as they are.
    const Case cases[] = {
        {"doubled", 50, 100, {80, NoValue, 0, 25, 30}},
        {"cut to a fifth", 50, 10, {8, NoValue, 0, 2.5, 30}},
        {"same total", 50, 50, {40, NoValue, 0, 12.5, 30}},
        {"new total 0", 50, 0, {40, NoValue, 0, 12.5, 30}},
        {"old total 0", 0, 100, {40, NoValue, 0, 12.5, 30}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        auto c = smallClass();
        c->marktotal[1] = k.oldTotal;
        // The scores of mark 2 are kept to show that scaling one mark leaves its neighbour alone.
        const auto other = scoresOn(*c, 2);
        ScaleScoresToTotal(*c, 1, k.newTotal);
        EXPECT_EQ(scoresOn(*c, 1), k.expected);
        EXPECT_EQ(scoresOn(*c, 2), other);
        EXPECT_EQ(c->marktotal[1], k.oldTotal) << "the total is the caller's";
    }
}

TEST(ScaleScoresToTotal, TwiceScalesByEachTotalInTurn)
{
    auto c = smallClass();
    ScaleScoresToTotal(*c, 1, 100);
    // The second call divides by the total stored here: 40 becomes 80, then 80 * 20 / 100 = 16.
    // With the total still at 50 it would come out as 32.
    c->marktotal[1] = 100;
    ScaleScoresToTotal(*c, 1, 20);
    EXPECT_EQ(scoresOn(*c, 1, 4), (std::vector<double>{16, NoValue, 0, 5}));
}

TEST(MarkNameUsedElsewhere, OnlyAnotherMarkOfTheTermCounts)
{
    struct Case {
        int m;
        const char *name;
        bool used;
    };
    auto c = smallClass();
    c->markname[4] = "OL"; // beyond numofmarks: a mark deleted earlier
    // A mark's own name does not count against it, as with T2 on mark 2. Case matters, so t1 does
    // not clash with T1, and a name left in a slot past numofmarks is free again.
    const Case cases[] = {
        {3, "T1", true},  {1, "T3", true},  {2, "T2", false},
        {2, "t1", false}, {2, "OL", false}, {2, "X", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.m) + " " + k.name);
        EXPECT_EQ(MarkNameUsedElsewhere(*c, k.m, k.name), k.used);
    }
}

// Everything the dialog can do to the class, then the restore: with the
// scores the record is whole again; without them only the tables and flags
// come back.
TEST(MarkInfoBackup, RestorePutsBackWhatTheFlagSays)
{
    for (bool scores : {true, false}) {
        SCOPED_TRACE(scores ? "with scores" : "tables only");
        auto c = smallClass();
        const auto before = smallClass();
        // The backup has to be taken before the first change, as it can give back only what the
        // class held at this point.
        const MarkInfoBackup backup(*c);
        c->markname[1] = "NE";
        c->markdate[2] = "1201";
        c->markdesc[3] = "Other";
        c->markcat[2] = 3;
        ScaleScoresToTotal(*c, 1, 100);
        c->marktotal[1] = 100;
        // Three deletions bring the count to 0, so restore has to put back numofmarks as well as
        // the tables.
        for (int k = 0; k < 3; ++k)
            DeleteMark(*c, 1);
        BlankCurrentTermMarks(*c);
        c->saved = false;
        c->termmarksok = false;
        // This copy is what the student records must still equal after a restore without scores:
        // rescaled, shifted and with their term marks blanked.
        const auto changed = std::make_unique<classrec>(*c);

        backup.restore(*c, scores);
        EXPECT_EQ(c->numofmarks, 3);
        EXPECT_EQ(c->markname, before->markname);
        EXPECT_EQ(c->markdate, before->markdate);
        EXPECT_EQ(c->markdesc, before->markdesc);
        EXPECT_EQ(c->marktotal, before->marktotal);
        EXPECT_EQ(c->markcat, before->markcat);
        EXPECT_TRUE(c->saved);
        EXPECT_TRUE(c->termmarksok);
        if (scores) {
            // Comparing the whole record also covers the term marks that were blanked and any
            // field the list above does not name.
            EXPECT_TRUE(*c == *before);
        } else {
            for (int i = 1; i <= MaxStudents; ++i)
                EXPECT_EQ(c->students[i], changed->students[i]) << "student " << i;
        }
    }
}
