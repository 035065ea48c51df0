/*
 * Puts class and student records into known empty states and keeps the students packed in places 1
 * to numofstudents. The resets overlap, but each covers only part of the record, so one cannot
 * stand in for another. Adding or deleting a student changes neither the display order nor the
 * saved and statsok flags.
 */
#include "core/classrec.h"

#include <utility>

namespace vx
{

void studentrec::Clear()
{
    name.clear();
    studnum.clear();
    homeform.clear();
    marks.fill(NoValue);
    catmarks.fill(NoValue);
    termmarks.fill(NoValue);
    finalmark = NoValue;
    telephone.clear();
    absences = 0;
    lates = 0;
    comments.fill(-1);
}

classrec::classrec()
{
    ResetForLoading();
    // ResetForLoading leaves the group counts and the order alone, so they get their first values
    // here.
    termgroupcount.fill(-1);
    finalgroupcount.fill(-1);
    ResetOrder();
}

void classrec::ResetForLoading()
{
    for (int k = 1; k <= MaxMarks; ++k) {
        markname[k].clear();
        markdate[k].clear();
        markdesc[k].clear();
        marktotal[k] = NoValue;
        markavg[k] = NoValue;
        markcat[k] = -1;
    }
    for (int k = 1; k <= MaxCats; ++k) {
        catname[k].clear();
        catweight[k] = NoValue;
        catavg[k] = NoValue;
    }
    for (int k = 1; k <= MaxTerms; ++k) {
        termavg[k] = NoValue;
        termweight[k] = 100.0;
    }
}

void classrec::ResetForNewClass()
{
    currentterm = 1;
    numofmarks = 0;
    for (int k = 1; k <= MaxMarks; ++k) {
        markavg[k] = NoValue;
        markcat[k] = -1;
    }
    catavg.fill(NoValue);
    termavg.fill(NoValue);
    termweight.fill(100.0);
    termgroupcount.fill(-1);
    finalgroupcount.fill(-1);
    finalavg = NoValue;
    termmedian = NoValue;
    termstddev = NoValue;
    finalmedian = NoValue;
    finalstddev = NoValue;
    calcthreshold = 0.0;
}

void classrec::ResetToNoClass()
{
    classopen = false;
    saved = true;
    termmarksok = true;
    statsok = true;
    numofstudents = 0;
    numofmarks = 0;
    ResetStudents();
    ResetOrder();
}

void classrec::ResetStudents()
{
    for (auto &s : students)
        s.Clear();
}

void classrec::DeleteStudent(int i)
{
    if (i < 1 || i > numofstudents)
        return;
    // With 5 students and i = 2, places 3 to 5 move to 2 to 4 and place 5 is cleared; for the last
    // student nothing moves.
    for (int k = i; k < numofstudents; ++k)
        students[k] = std::move(students[k + 1]);
    students[numofstudents].Clear();
    --numofstudents;
}

int classrec::AddStudent()
{
    if (numofstudents >= MaxStudents)
        return 0;
    ++numofstudents;
    students[numofstudents].Clear();
    return numofstudents;
}

void classrec::ResetOrder()
{
    // Rows past numofstudents are filled too, so a student added next already has a row.
    for (int r = 1; r <= MaxStudents; ++r)
        order[r] = static_cast<int16_t>(r);
}

} // namespace vx
