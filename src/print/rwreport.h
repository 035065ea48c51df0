// The Recommended/Write report: for each class read from disk, its
// students marked R or W against two minimum marks, from the term and final
// marks as stored.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"
#include "print/marksreport.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include <string>
#include <vector>

namespace vx
{

// The two minimums of one run, as the report compares them: a minimum
// entered as 0 is already -1, which every student meets.
struct RwMinimums {
    double finalMark = 65;
    double termMark = 65;
};

// A minimum as entered (0..100) to the value compared.
double RwCompared(double entered);

// R: the term mark of rwterm and the final mark both reach their minimums.
bool IsRecommended(const studentrec &s, int rwterm, const RwMinimums &m);

struct RwReportContext {
    const Options &opt;        // rwterm, uselongnames, hflen, teachername
    const WorkingValues &work; // MarkFormat
    const PrintState &print;   // PrintDate
    RwMinimums minimums;
};

// A class that has not reached the R/W term gets no report.
bool BeforeRwTerm(const classrec &c, int rwterm);
std::string WrongTermMessage(const classrec &c);

// One class: size, progress text and every line.
void PrintRwClass(PrintOutput &out, const classrec &c, const RwReportContext &ctx, Messages &msgs);

struct RwBatchResult {
    BatchResult batch;                  // wrong-term classes are among the skipped
    std::vector<std::string> wrongTerm; // skipped with the "Wrong Term." warning
};

// One portrait job over the named classes, each loaded into a scratch
// record; a page break follows only a class that printed, and never the
// last of the list.
RwBatchResult PrintRwBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                           const BatchLoader &load, const RwReportContext &ctx, Messages &msgs);

} // namespace vx
