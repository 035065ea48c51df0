#include "settings/bargraph.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vx
{

std::string BarGraphChoiceText(StatsBasis basis)
{
    return basis == StatsBasis::Final ? "Final" : "Term";
}

BarGraphChart BuildBarGraph(const classrec &c, StatsBasis basis)
{
    BarGraphChart chart;
    const bool final = basis == StatsBasis::Final;
    chart.title = final ? std::string("Final") : "Term " + std::to_string(c.currentterm);
    if (c.numofstudents <= 0)
        return chart;

    const int n = std::clamp<int>(c.nummkgroups, 0, MaxGroups);
    const Arr1<int16_t, MaxGroups> &counts = final ? c.finalgroupcount : c.termgroupcount;
    // Counts come from the class file too: never more bars than students.
    auto count = [&](int g) { return std::clamp<int>(counts[g], 0, MaxStudents); };
    int tallest = 0;
    for (int g = 1; g <= n; ++g)
        tallest = std::max(tallest, count(g));
    // The count stands one row above its bar, and row 1 is the top: a bar of
    // 59 or 60 students needs one or two rows more than the standard chart.
    chart.rows = std::max(BarGraphChart::StandardRows, tallest + 2);
    const int letters = chart.rows;  // row 60 of a standard chart
    const int base = chart.rows - 1; // the lowest bar row, 59
    const int shift = chart.rows - BarGraphChart::StandardRows;
    chart.firstPrintRow = std::min(BarGraphChart::StandardFirstPrintRow + shift, base - tallest);

    const int first = (BarGraphChart::Columns - 5 - 2 * n) / 2 + 1;
    for (int g = n; g >= 1; --g) {
        const int col = first + 2 * (n - g);
        const int k = count(g);
        for (int row = base - k + 1; row <= base; ++row)
            chart.cells.push_back({row, col, {}, true});
        chart.cells.push_back({base - k, col, std::to_string(k), false});
        chart.cells.push_back({letters, col, c.mkgroups[g].letter.str(), false});
    }
    // Ten groups put the last bar in the legend's first column, where the
    // legend would hide its count: the legend moves right past it.
    const int lastBar = first + 2 * (n - 1);
    if (n > 0 && lastBar >= chart.legendColumn)
        chart.legendColumn = lastBar + 2;
    for (int g = 1; g <= n; ++g) {
        const int row = 49 + shift + g;
        const mkgroup &m = c.mkgroups[g];
        const std::string parts[BarGraphChart::LegendColumns] = {m.letter.str(), ":", std::to_string(m.low),
                                                                 "-", std::to_string(m.high)};
        for (int i = 0; i < BarGraphChart::LegendColumns; ++i)
            chart.cells.push_back({row, chart.legendColumn + i, parts[i], false});
    }
    return chart;
}

std::string BarGraphHeader(const classrec &c, StatsBasis basis, const std::string &printDate,
                           const std::string &teacherName)
{
    return "/l" + c.classname.str() + " - " + c.classdesc.str() + "/c" + "MARK DISTRIBUTION" + " - " +
           BarGraphChoiceText(basis) + "/n/n/l" + printDate + "/c" + "Term " + std::to_string(c.currentterm) +
           "/r" + teacherName + "/n/n";
}

std::string BarGraphJobText(const classrec &c)
{
    return "Printing Bar Graph of Mark Distribution for Class " + c.classname.str() + "...";
}

} // namespace vx
