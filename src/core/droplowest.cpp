/*
 * Finds the marks of a category, says why its lowest score may not be dropped, and blanks that
 * score for each student. DropLowestRefusal comes first, since BlankLowestScores itself checks
 * only that the category has a mark.
 */
#include "core/droplowest.h"

namespace vx
{

CategoryMarks MarksOfCategory(const classrec &c, int cat)
{
    CategoryMarks r;
    for (int m = 1; m <= c.numofmarks; ++m) {
        if (c.markcat[m] != cat)
            continue;
        if (r.count++ == 0)
            r.first = m;
    }
    return r;
}

std::string DropLowestRefusal(const classrec &c, int cat)
{
    const std::string &name = c.catname[cat].str();
    if (c.catweight[cat] == 0.0)
        return "Category " + name + " is of weight zero.";
    const CategoryMarks k = MarksOfCategory(c, cat);
    if (k.count == 0)
        return "No marks in category " + name + ".";
    if (k.count == 1)
        return "Only one mark in category " + name + ".";
    // Raw scores are compared later, which needs equal totals: 8 of 10 is better than 9 of 20, yet
    // 8 is the lower number.
    for (int m = k.first + 1; m <= c.numofmarks; ++m)
        if (c.markcat[m] == cat && c.marktotal[m] != c.marktotal[k.first])
            return "Mark totals in category " + name + " are not the same.";
    return {};
}

void BlankLowestScores(classrec &c, int cat)
{
    const int f = MarksOfCategory(c, cat).first;
    if (f == 0)
        return;
    for (int s = 1; s <= c.numofstudents; ++s) {
        auto &marks = c.students[s].marks;
        // A blank is -1, below every real score, so it is the one dropped.
        double lowest = marks[f];
        int at = f;
        // The strict comparison keeps the earlier of equals: 7, 5, 5 blanks the second mark.
        for (int m = f; m <= c.numofmarks; ++m)
            if (c.markcat[m] == cat && marks[m] < lowest) {
                lowest = marks[m];
                at = m;
            }
        marks[at] = NoValue;
    }
    c.termmarksok = false;
    c.saved = false;
}

} // namespace vx
