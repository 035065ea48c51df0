// Changes to the marks of the current term that more than one dialog makes.
#pragma once

#include "core/classrec.h"

namespace vx
{

// Removes mark m (1..numofmarks) from the mark tables and from every
// student; the later marks move up one place. The slot beyond the new count
// keeps its old contents. An m out of range changes nothing.
void DeleteMark(classrec &c, int m);

// Makes every student's mark for the current term blank (all records).
void BlankCurrentTermMarks(classrec &c);

} // namespace vx
