// What in an open class's set-up may make its computed marks surprising,
// each finding with what it means for the marks and the command that changes
// it. Looking never changes the class.
#pragma once

#include "core/classrec.h"

#include <string>
#include <vector>

namespace vx
{

enum class FindingKind {
    WeightWithoutMarks,
    ZeroTotal,
    UnequalTotals,
    StudentWithoutMarks,
    ScoreAboveTotal,
    TermWeightsZero,
    TermMarkByHand,
    GroupGap,
    GroupOverlap,
};

struct Finding {
    FindingKind kind;
    std::string text;
    // Object name of the main window command whose dialog changes it.
    std::string command;
};

// The findings for c, in the order of the kinds above.
std::vector<Finding> CheckClass(const classrec &c);

// x with at most two decimals and no trailing zeros: 20, 12.5, 76.67.
std::string FormatFigure(double x);

} // namespace vx
