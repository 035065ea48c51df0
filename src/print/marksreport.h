// The marks printout: the class table (marks, categories, terms, final
// mark, averages, statistics and the legend of mark descriptions), or the
// plain class list for a class without marks; for the open class or for a
// batch of classes read from disk.
#pragma once

#include "core/calculate.h"
#include "core/classrec.h"
#include "core/messages.h"
#include "core/ordering.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vx
{

// The choices of the marks print dialog. The print size and orientation
// last until the program ends; the statistics printout reuses them.
struct MarksReportOptions {
    bool blankNames = false; // names mode "Blanks"
    SortKey sortOrder = SortKey::StudentName;
    bool PrintCategories = true;
    bool PrintDescriptions = true;
    StatsBasis statistics = StatsBasis::Term;
    PrintSize printSize = PrintSize::Large;
    PageOrientation orientation = PageOrientation::Portrait;
};

// The sort orders in the order the dialog and the command line offer them.
constexpr std::array<SortKey, 6> MarksSortOrders{SortKey::StudentName, SortKey::StudentNumber,
                                                 SortKey::HomeForm,    SortKey::TermMark,
                                                 SortKey::FinalMark,   SortKey::Random};

// Page width figure of the table for a size, orientation and decimal marks.
int MarksPageWidth(PageOrientation orientation, PrintSize size, bool decimals);

struct MarksColumns {
    int nameWidth = 20;
    int hflen = 3;
    int columnWidth = 3;
    int available = 0; // A
    int fit = 0;       // F
    int termColumns = 0;
    int catColumns = 0;
    int total = 0; // N
    int FirstPrintedMark = 1;
    int FirstPrintedCategory = 1;
};

// The columns of one class's table, with the earliest marks (then the
// earliest categories) left out when everything does not fit.
MarksColumns ComputeMarksColumns(const classrec &c, const Options &opt, bool decimals,
                                 const MarksReportOptions &o);

// Everything a report body reads besides the class.
struct MarksReportContext {
    const Options &opt;
    const WorkingValues &work; // showdec, MarkFormat
    const PrintState &print;   // PrintDate
    const MarksReportOptions &options;
    RandomPick pick; // for the random order
};

// The class table of a class with marks: brings its results up to date,
// orders the students, and writes every line through the legend.
void PrintClassTable(PrintOutput &out, classrec &c, const MarksReportContext &ctx, Messages &msgs);
// The plain list of a class without marks, in stored order.
void PrintClassList(PrintOutput &out, const classrec &c, const MarksReportContext &ctx, Messages &msgs);
// The table or the list, whichever the class calls for.
void PrintMarksBody(PrintOutput &out, classrec &c, const MarksReportContext &ctx, Messages &msgs);

// The whole report for one class already in memory: orientation, open,
// body, close, hide progress. False when the channel failed to open or failed
// while printing.
bool PrintMarksForClass(PrintOutput &out, classrec &c, const MarksReportContext &ctx, Messages &msgs);

// Loads a class of a batch into the given record; false (after its own
// message) when the class is refused.
using BatchLoader = std::function<bool(const std::string &name, classrec &into)>;

// One print job over the named classes, each loaded into a scratch record
// so the class in memory is never replaced; a page break between classes.
BatchResult PrintMarksBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                            const BatchLoader &load, const MarksReportContext &ctx, Messages &msgs);

} // namespace vx
