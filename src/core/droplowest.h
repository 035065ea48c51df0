// Drop Lowest Mark's rule: each student loses the lowest score of one mark
// category, where a blank is the lowest score there is.
#pragma once

#include "core/classrec.h"

#include <string>

namespace vx
{

// The marks of one category: how many, and the first (lowest numbered), 0
// when there is none.
struct CategoryMarks {
    int first = 0;
    int count = 0;
};

CategoryMarks MarksOfCategory(const classrec &c, int cat);

// Why the lowest mark of category cat cannot be dropped, or empty when it
// can. The weight is checked before the marks are counted, and the totals
// last.
std::string DropLowestRefusal(const classrec &c, int cat);

// Blanks every student's lowest score in category cat (the first of equal
// lowest; a blank already there is the lowest) and marks the class changed.
// The category must have passed DropLowestRefusal.
void BlankLowestScores(classrec &c, int cat);

} // namespace vx
