// The two per-student printouts of the open class: the compact individual
// report (several to a page) and the full-page report card for parents.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include <string>
#include <vector>

namespace vx
{

// What a student report reads besides the class and its own options.
struct StudentReportContext {
    const Options &opt;        // teachername, hflen, uselongnames, school headings
    const WorkingValues &work; // showdec, MarkFormat
    const PrintState &print;   // PrintDate
    const Comments &comments;
};

// The choices of the individual reports dialog; the size lasts the run.
struct IndividualReportOptions {
    PrintSize printSize = PrintSize::Medium;
    bool descriptions = true;
    bool comments = false;
    bool absences = true;
};

struct IndividualColumns {
    int columnWidth = 3;
    int fit = 0; // F
    int termColumns = 0;
    int catColumns = 0; // weighted categories
    int total = 0;      // N, after categories were dropped when they were
    bool showCategories = true;
    int FirstPrintedMark = 1;
};

// The cells of one report line that fit the size: when not everything fits
// the categories go first, then the earliest marks.
IndividualColumns ComputeIndividualColumns(const classrec &c, bool decimals, PrintSize size);
// Lines one report takes, and how many reports share a page (at least 1).
int IndividualReportLines(const classrec &c, const IndividualReportOptions &o);
int IndividualReportsPerPage(const classrec &c, const IndividualReportOptions &o);

// The information text for a class without marks.
std::string IndividualNoMarksText(const classrec &c);

// The whole job for the students at the given stored positions: progress,
// open (portrait), the reports with their page breaks, close. The results
// must be current. False when the channel failed to open or while printing.
bool PrintIndividualReports(PrintOutput &out, const classrec &c, const std::vector<int> &positions,
                            const StudentReportContext &ctx, const IndividualReportOptions &o,
                            Messages &msgs);

// The choices of the full-page reports dialog; the size lasts the run.
struct FullPageReportOptions {
    ShortString<20> ReportTitle{"REPORT"};
    PrintSize printSize = PrintSize::Medium;
    bool comments = true;
    bool classAverage = true;
    bool absences = true;
    bool signature = true;
};

std::string FullPageNoMarksText(const classrec &c);

// One page per student at the given stored positions, as above.
bool PrintFullPageReports(PrintOutput &out, const classrec &c, const std::vector<int> &positions,
                          const StudentReportContext &ctx, const FullPageReportOptions &o, Messages &msgs);

} // namespace vx
