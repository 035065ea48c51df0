// The printed block of class statistics: title, term weights, median,
// average and standard deviation, and the distribution over the mark groups.
#pragma once

#include "core/calculate.h"
#include "core/classrec.h"
#include "print/printoutput.h"

#include <string>

namespace vx
{

// One set of figures, term or final, as the statistics window and the
// printouts show it.
struct StatisticsFigures {
    std::string title;
    double average = NoValue;
    double median = NoValue;
    double stddev = NoValue;
    Arr1<int16_t, MaxGroups> counts;
};

// Final picks the final figures; Term and None the current term's.
StatisticsFigures StatisticsFor(const classrec &c, StatsBasis basis);

// What the statistics block needs from the settings and the marks printout.
struct StatisticsLayout {
    double threshold = 0.0;
    std::string markFormat = "%3.0f";
    PageOrientation orientation = PageOrientation::Portrait; // for the rule lines
    PrintSize size = PrintSize::Large;
};

// A figure as the statistics window and the block show it: "__" for no value.
std::string StatisticsValueText(double v, const std::string &markFormat);

void PrintStatistics(PrintOutput &out, const classrec &c, const StatisticsLayout &layout,
                     const StatisticsFigures &f);

} // namespace vx
