/*
 * Gathers a class's term or final figures and writes them as a ruled block of text. StatisticsFor
 * copies the chosen set out of the class record, and PrintStatistics takes that copy for the
 * title, averages and counts but reads term weights and group bounds from the record itself, so
 * both must come from the same class. Counts taken from the record are clamped before they index
 * an array.
 */
#include "print/statistics.h"

#include "settings/markformat.h"

#include <algorithm>

namespace vx
{

StatisticsFigures StatisticsFor(const classrec &c, StatsBasis basis)
{
    StatisticsFigures f;
    if (basis == StatsBasis::Final) {
        f.title = "Final";
        f.average = c.finalavg;
        f.median = c.finalmedian;
        f.stddev = c.finalstddev;
        f.counts = c.finalgroupcount;
    } else {
        // A stored term of 0 reads slot 1 of termavg, while the title shows the stored number.
        // Median, deviation and counts have no term index: the record holds one set of them.
        const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
        f.title = "Term " + std::to_string(c.currentterm);
        f.average = c.termavg[term];
        f.median = c.termmedian;
        f.stddev = c.termstddev;
        f.counts = c.termgroupcount;
    }
    return f;
}

std::string StatisticsValueText(double v, const std::string &markFormat)
{
    return v == NoValue ? std::string("__") : FormatMark(v, markFormat);
}

namespace
{

void WriteFigure(PrintOutput &out, double v, const std::string &fmt, int blankWidth)
{
    if (v == NoValue)
        out.write("__", blankWidth);
    else
        out.writeReal(v, fmt);
}

} // namespace

void PrintStatistics(PrintOutput &out, const classrec &c, const StatisticsLayout &layout,
                     const StatisticsFigures &f)
{
    const std::string &fmt = layout.markFormat;
    auto endLine = [&] {
        out.writeLn();
        out.PrintRuleLine(layout.orientation, layout.size);
    };

    out.write("MARK STATISTICS - ");
    out.write(f.title);
    if (layout.threshold > 0) {
        out.write(" - ");
        out.writeReal(layout.threshold, fmt);
        out.write("% and over");
    }
    endLine();

    out.write("TERM WEIGHTS:");
    // With no terms the line holds its heading alone.
    const int terms = std::clamp<int>(c.numofterms, 0, MaxTerms);
    for (int t = 1; t <= terms; ++t) {
        out.write(" ");
        out.write(t);
        out.write("-");
        out.writeReal(c.termweight[t], fmt);
    }
    endLine();

    out.write("MEDIAN:");
    WriteFigure(out, f.median, fmt, 4);
    out.write("          AVERAGE:");
    WriteFigure(out, f.average, fmt, 4);
    out.write("          STANDARD DEVIATION:");
    WriteFigure(out, f.stddev, fmt, 6);
    endLine();

    const int groups = std::clamp<int>(c.nummkgroups, 0, MaxGroups);
    out.write("MARK DISTRIBUTION ");
    // Ranges and counts both run from the highest group down to 1 and take six places a group, so
    // with two-digit bounds each count stays under its own range: 15 blanks plus 6 end at place
    // 21, below the first dash.
    for (int g = groups; g >= 1; --g) {
        out.write(static_cast<int>(c.mkgroups[g].low), 2);
        out.write("-");
        out.write(static_cast<int>(c.mkgroups[g].high), 2);
        if (g != 1)
            out.write(" ");
    }
    endLine();

    out.write(std::string(15, ' '));
    for (int g = groups; g >= 1; --g)
        out.write(static_cast<int>(f.counts[g]), 6);
    endLine();
}

} // namespace vx
