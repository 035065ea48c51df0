/*
 * Checks the in-memory class record and its fixed table of students: start-up values, adding and
 * deleting, text widths and the two resets. The tests that change or reset a filled class begin
 * with three students whose marks and comments are derived from the place they were added at, so a
 * moved student is recognised by its contents. Places count from 1, and -1 or an empty text stands
 * for nothing entered.
 */
#include "core/classrec.h"

#include <gtest/gtest.h>

using namespace vx;

namespace
{

classrec ThreeStudents()
{
    classrec c;
    for (const char *n : {"ADAMS", "BAKER", "CLARK"}) {
        // AddStudent returns the new place, so BAKER gets place 2, mark 20.0 and comment 2.
        int i = c.AddStudent();
        c.students[i].name = n;
        c.students[i].marks[1] = 10.0 * i;
        c.students[i].comments[1] = static_cast<int16_t>(i);
    }
    return c;
}

} // namespace

TEST(ClassRecord, StartsWithNoClassAndEmptyStudents)
{
    classrec c;
    EXPECT_FALSE(c.classopen);
    EXPECT_TRUE(c.saved);
    EXPECT_TRUE(c.termmarksok);
    EXPECT_TRUE(c.statsok);
    EXPECT_EQ(c.numofstudents, 0);
    // Even the last place of an empty class must hold the empty values.
    const studentrec &s = c.students[MaxStudents];
    EXPECT_TRUE(s.name.empty());
    EXPECT_EQ(s.marks[MaxMarks], -1.0);
    EXPECT_EQ(s.termmarks[1], -1.0);
    EXPECT_EQ(s.finalmark, -1.0);
    EXPECT_EQ(s.absences, 0);
    EXPECT_EQ(s.comments[5], -1);
}

TEST(ClassRecord, DeletingMovesLaterStudentsDownAndEmptiesTheLastPlace)
{
    classrec c = ThreeStudents();
    c.DeleteStudent(1);
    EXPECT_EQ(c.numofstudents, 2);
    EXPECT_EQ(c.students[1].name, "BAKER");
    EXPECT_EQ(c.students[1].marks[1], 20.0);
    EXPECT_EQ(c.students[2].name, "CLARK");
    EXPECT_EQ(c.students[2].comments[1], 3);
    EXPECT_TRUE(c.students[3].name.empty());
    EXPECT_EQ(c.students[3].marks[1], -1.0);
    EXPECT_EQ(c.students[3].comments[1], -1);

    c.DeleteStudent(0); // outside the class: nothing happens
    c.DeleteStudent(3);
    EXPECT_EQ(c.numofstudents, 2);
}

TEST(ClassRecord, AddingStopsAtSixtyStudents)
{
    classrec c;
    for (int i = 1; i <= MaxStudents; ++i)
        ASSERT_EQ(c.AddStudent(), i);
    // Places start at 1, which leaves 0 free to mean that the class is full.
    EXPECT_EQ(c.AddStudent(), 0);
    EXPECT_EQ(c.numofstudents, MaxStudents);
}

TEST(ClassRecord, ResetForLoadingEmptiesDescriptorsButKeepsStudents)
{
    classrec c = ThreeStudents();
    c.markname[100] = "Q1";
    c.marktotal[100] = 20;
    c.markcat[100] = 2;
    c.catname[10] = "Tests";
    c.catweight[10] = 40;
    // Set to 0 so that the return to 100 shows; term weights go back to 100, category weights to
    // -1.
    c.termweight[10] = 0;
    c.ResetForLoading();
    EXPECT_TRUE(c.markname[100].empty());
    EXPECT_EQ(c.marktotal[100], -1.0);
    EXPECT_EQ(c.markcat[100], -1);
    EXPECT_TRUE(c.catname[10].empty());
    EXPECT_EQ(c.catweight[10], -1.0);
    EXPECT_EQ(c.termweight[10], 100.0);
    EXPECT_EQ(c.termavg[10], -1.0);
    EXPECT_EQ(c.students[2].name, "BAKER");
}

TEST(ClassRecord, TextsAreCutToTheirWidth)
{
    studentrec s;
    s.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    s.studnum = "12345678901234";
    s.telephone = std::string(40, '9');
    EXPECT_EQ(s.name.str(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(s.studnum.size(), 10u);
    EXPECT_EQ(s.telephone.size(), 12u);
}

TEST(ClassRecord, ResetToNoClassGivesFreshStudentsAndStartUpFlags)
{
    classrec c = ThreeStudents();
    c.classopen = true;
    c.saved = false;
    c.termmarksok = false;
    c.numofmarks = 4;
    c.ResetToNoClass();
    EXPECT_FALSE(c.classopen);
    EXPECT_TRUE(c.saved);
    EXPECT_TRUE(c.termmarksok);
    EXPECT_EQ(c.numofmarks, 0);
    EXPECT_EQ(c.numofstudents, 0);
    EXPECT_TRUE(c.students[1].name.empty());
    // The order goes back to identity, place 7 holding 7.
    EXPECT_EQ(c.order[7], 7);
}
