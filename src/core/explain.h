// The working behind one student's computed marks, as plain text lines:
// each category's marks and score, how the term mark shares out the weights
// of the categories that have marks, and the final mark over the terms.
// It walks the figures with the calculation's own rules and rounding, so
// every figure it prints is the one the main grid shows.
#pragma once

#include "core/classrec.h"

#include <string>
#include <vector>

namespace vx
{

struct MarkExplanation {
    std::vector<std::string> lines;
    // The figures the walk arrived at, -1 where there is none.
    Arr1<double, MaxCats> catmarks;
    double termmark = NoValue;  // of the current term, from the marks
    double shownterm = NoValue; // the stored current term mark the final mark uses
    double finalmark = NoValue;
};

// A figure as the main grid shows it: "__" for no value, else with the given
// number of decimals (0 or 1, after Display > Decimal Marks).
std::string ExplainFigure(double x, int decimals);

// The explanation for students[student] (1..numofstudents) of c, whose
// earlier terms' marks are taken as stored. Texts of the class are in the
// class files' encoding, as the record holds them.
MarkExplanation ExplainMarks(const classrec &c, int student, int decimals);

} // namespace vx
