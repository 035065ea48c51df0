/*
 * Closes the gap a deleted mark leaves in the parallel mark tables, and blanks the stored term
 * marks. DeleteMark leaves the term marks alone, so a caller that wants them blank makes both
 * calls.
 */
#include "core/markedit.h"

namespace vx
{

void DeleteMark(classrec &c, int m)
{
    const int n = c.numofmarks;
    if (m < 1 || m > n)
        return;
    if (m < n) {
        for (int i = 1; i <= c.numofstudents; ++i) {
            // With 5 marks and m = 2, slots 3 to 5 move to 2 to 4.
            studentrec &s = c.students[i];
            for (int j = m; j < n; ++j)
                s.marks[j] = s.marks[j + 1];
        }
        for (int j = m; j < n; ++j) {
            c.markname[j] = c.markname[j + 1];
            c.markdate[j] = c.markdate[j + 1];
            c.markdesc[j] = c.markdesc[j + 1];
            c.marktotal[j] = c.marktotal[j + 1];
            c.markcat[j] = c.markcat[j + 1];
        }
    }
    c.numofmarks = static_cast<int16_t>(n - 1);
}

void BlankCurrentTermMarks(classrec &c)
{
    if (c.currentterm < 1 || c.currentterm > MaxTerms)
        return;
    for (int i = 1; i <= MaxStudents; ++i)
        c.students[i].termmarks[c.currentterm] = NoValue;
}

} // namespace vx
