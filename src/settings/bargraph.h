// The bar chart of a class's mark distribution, worked out from the class
// record alone: which cells of the chart grid are filled and what each cell
// says, and which rows a printed page shows. Rows and columns count from 1.
#pragma once

#include "core/calculate.h"
#include "core/classrec.h"

#include <string>
#include <vector>

namespace vx
{

struct BarGraphCell {
    int row = 0, col = 0;
    std::string text;    // centred
    bool filled = false; // part of a bar
    bool operator==(const BarGraphCell &) const = default;
};

struct BarGraphChart {
    static constexpr int Columns = 27;
    static constexpr int StandardRows = 60;
    static constexpr int LegendColumns = 5;
    static constexpr int StandardFirstPrintRow = 40;

    // 60, or more when a bar and its count would not fit: the chart grows
    // upwards so the bottom rows keep their places relative to the last one.
    int rows = StandardRows;
    // The first printed row: row 40 of a standard chart, or higher so that
    // the tallest bar and its count are printed whole.
    int firstPrintRow = StandardFirstPrintRow;
    // Columns 20..24, unless the bars reach column 20.
    int legendColumn = 20;
    std::string title;               // "Final" or "Term N"
    std::vector<BarGraphCell> cells; // one per place, by row and column
};

// The chart of the term or the final distribution as the counts stand; a
// class without students gives an empty chart. Any basis but Final is Term.
BarGraphChart BuildBarGraph(const classrec &c, StatsBasis basis);

// "Term" or "Final": the choice as the chart's printed header names it.
std::string BarGraphChoiceText(StatsBasis basis);

// The printed page header in the grid control's header notation.
std::string BarGraphHeader(const classrec &c, StatsBasis basis, const std::string &printDate,
                           const std::string &teacherName);

// Shown while the chart prints.
std::string BarGraphJobText(const classrec &c);

} // namespace vx
