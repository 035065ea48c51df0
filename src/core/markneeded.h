// The current term mark a student needs for a target final mark: the final
// mark's weighted mean solved for the current term.
#pragma once

#include "core/classrec.h"

#include <string>
#include <vector>

namespace vx
{

enum class NeededState { Needed, Reached, OutOfReach };

struct NeededMark {
    NeededState state = NeededState::OutOfReach;
    // The exact term mark needed, for Needed.
    double mark = NoValue;
};

// For student s of c and target (percent). Reached when a current term mark
// of 0 already gives the target; out of reach when more than 100 is needed
// or the current term cannot move the final mark up to it.
NeededMark MarkNeeded(const classrec &c, const studentrec &s, double target);

// The needed mark rounded up to one decimal, so that typing it reaches the
// target; "reached" or "out of reach" otherwise.
std::string NeededText(const NeededMark &n);

// The report of the whole class in stored order: a heading and one line a
// student with name, student number and needed mark.
std::vector<std::string> NeededReport(const classrec &c, double target);

} // namespace vx
