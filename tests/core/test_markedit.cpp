/*
 * Checks that deleting a mark closes the gap in the mark tables and in the students' scores, and
 * that blanking term marks touches the current term alone. The tests build a new class with
 * threeMarks, change it through DeleteMark or BlankCurrentTermMarks, and compare it with an
 * unchanged twin or with literal values.
 */
#include "core/markedit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vx;

namespace
{

// Four students and three marks; mark m of student i scores 10 * m + i.
std::unique_ptr<classrec> threeMarks()
{
    auto c = std::make_unique<classrec>();
    c->classopen = true;
    c->numofcats = 3;
    c->currentterm = 2;
    for (int i = 0; i < 4; ++i)
        c->AddStudent();
    c->numofmarks = 3;
    for (int m = 1; m <= 3; ++m) {
        const std::string k = std::to_string(m);
        c->markname[m] = "T" + k;
        c->markdate[m] = "Date " + k;
        c->markdesc[m] = "Desc " + k;
        c->marktotal[m] = 10.0 * m;
        // Categories run 3, 2, 1, opposite to the mark numbers, so a category that failed to move
        // with its mark would show.
        c->markcat[m] = static_cast<int16_t>(4 - m);
        for (int i = 1; i <= 4; ++i)
            c->students[i].marks[m] = 10.0 * m + i;
    }
    // One blank among the scores: a deletion has to carry NoValue along like any other score.
    c->students[2].marks[3] = NoValue;
    return c;
}

} // namespace

TEST(DeleteMark, LaterMarksMoveUpForEveryStudent)
{
    struct Case {
        int deleted;
        int kept[2]; // the old numbers of the marks left, in order
    };
    for (const Case k : {Case{1, {2, 3}}, Case{2, {1, 3}}, Case{3, {1, 2}}}) {
        SCOPED_TRACE(k.deleted);
        auto c = threeMarks();
        const auto before = threeMarks();
        DeleteMark(*c, k.deleted);
        ASSERT_EQ(c->numofmarks, 2);
        for (int j = 1; j <= 2; ++j) {
            // With mark 2 deleted, kept is {1, 3}: new mark 2 must equal old mark 3, which is 31
            // for student 1.
            const int old = k.kept[j - 1];
            EXPECT_EQ(c->markname[j].str(), before->markname[old].str());
            EXPECT_EQ(c->markdate[j].str(), before->markdate[old].str());
            EXPECT_EQ(c->markdesc[j].str(), before->markdesc[old].str());
            EXPECT_EQ(c->marktotal[j], before->marktotal[old]);
            EXPECT_EQ(c->markcat[j], before->markcat[old]);
            for (int i = 1; i <= 4; ++i)
                EXPECT_EQ(c->students[i].marks[j], before->students[i].marks[old]) << "student " << i;
        }
        // The slot past the new count is left as it was.
        EXPECT_EQ(c->markname[3].str(), "T3");
        EXPECT_EQ(c->students[1].marks[3], 31.0);
    }
}

TEST(DeleteMark, OutOfRangeChangesNothing)
{
    // 0 and 4 lie just outside the valid range 1..3.
    for (int m : {0, 4, -1}) {
        auto c = threeMarks();
        DeleteMark(*c, m);
        EXPECT_EQ(c->numofmarks, 3);
        EXPECT_EQ(c->markname[1].str(), "T1");
        EXPECT_EQ(c->students[1].marks[1], 11.0);
    }
}

TEST(DeleteMark, LastMarkLeavesNoneAndTermMarksBlank)
{
    auto c = threeMarks();
    // The whole table is filled, not just the four students, because blanking is expected to reach
    // the places beyond the class too.
    for (int i = 1; i <= MaxStudents; ++i) {
        c->students[i].termmarks[1] = 50.0;
        c->students[i].termmarks[2] = 70.0;
    }
    // Mark 1 is deleted three times, since the marks behind it move up into its place.
    for (int left = 3; left > 0; --left)
        DeleteMark(*c, 1);
    EXPECT_EQ(c->numofmarks, 0);
    BlankCurrentTermMarks(*c);
    for (int i = 1; i <= MaxStudents; ++i) {
        EXPECT_EQ(c->students[i].termmarks[2], NoValue);
        EXPECT_EQ(c->students[i].termmarks[1], 50.0); // an earlier term stays
    }
}
