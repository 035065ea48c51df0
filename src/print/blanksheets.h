// The blank mark sheet and the blank attendance sheet: ruled forms with one
// row per student and empty rows for students who join later, printed for
// a batch of classes read from disk. Nothing on them is calculated.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"
#include "print/marksreport.h"
#include "print/printoutput.h"
#include "settings/options.h"

#include <optional>
#include <string>
#include <vector>

namespace vx
{

// Field limits of the two dialogs and of the command line.
inline constexpr int MaxBlankLinesAtTop = 10;
inline constexpr int MaxMarkIdentificationRows = 10;
inline constexpr int MaxExtraLines = 60;
inline constexpr int MinStartMarkNumber = 1;
inline constexpr int MaxStartMarkNumber = 100;
inline constexpr int MaxAttendanceMonth = 15;

struct MarkSheetOptions {
    int BlankLinesAtTop = 1;
    int MarkIdentificationRows = 3;
    int StartMarkNumber = 1;
    PrintSize printSize = PrintSize::Medium;
    PageOrientation orientation = PageOrientation::Portrait;
};

struct AttendanceOptions {
    std::string AttendanceMonth;
    PrintSize printSize = PrintSize::Medium;
    PageOrientation orientation = PageOrientation::Portrait;
};

// The choices of both sheets, kept for the whole run. The number of extra
// rows is one value for both; until a dialog sets it, the setting's is used.
struct BlankSheetOptions {
    std::optional<int> ExtraLines;
    MarkSheetOptions markSheet;
    AttendanceOptions attendance;

    int extraLines(const Options &opt) const { return ExtraLines.value_or(opt.extradef); }
};

// Mark cells per line (C) and weeks per line (W).
int MarkSheetColumns(PrintSize size, PageOrientation orientation, int hflen);
int AttendanceWeeks(PrintSize size, PageOrientation orientation);

// The lines every class of one command shares, built before the first class.
struct MarkSheetTemplates {
    int block = 0;          // width of the name block, hflen + 26
    std::string numberLine; // the mark numbers, four columns each
    std::string ruleLine;   // line codes
    std::string cellLine;   // line codes and spaces
};
MarkSheetTemplates BuildMarkSheetTemplates(const MarkSheetOptions &o, int hflen);

struct AttendanceTemplates {
    std::string ruleLine;
    std::string weekdayLine;
    std::string boxLine;
};
AttendanceTemplates BuildAttendanceTemplates(const AttendanceOptions &o);

// Everything a sheet reads besides the class.
struct SheetContext {
    const Options &opt;
    const PrintState &print; // PrintDate
    int ExtraLines;
};

void PrintMarkSheet(PrintOutput &out, const classrec &c, const SheetContext &ctx, const MarkSheetOptions &o,
                    const MarkSheetTemplates &t, Messages &msgs);
void PrintAttendanceSheet(PrintOutput &out, const classrec &c, const SheetContext &ctx,
                          const AttendanceOptions &o, const AttendanceTemplates &t, Messages &msgs);

// One print job over the named classes, each loaded into a scratch record,
// with a page break after every class but the last.
BatchResult PrintMarkSheetBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                                const BatchLoader &load, const SheetContext &ctx, const MarkSheetOptions &o,
                                Messages &msgs);
BatchResult PrintAttendanceBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                                 const BatchLoader &load, const SheetContext &ctx, const AttendanceOptions &o,
                                 Messages &msgs);

} // namespace vx
