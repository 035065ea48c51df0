// The open class as plain tables for spreadsheets and CSV files: the main
// grid's content and one row of results per student. The figures come from
// the grid's own layout, so a cell holds what the grid shows.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"
#include "core/ordering.h"
#include "settings/options.h"

#include <string>
#include <vector>

namespace vx
{

struct ExportCell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text; // UTF-8; a number as the grid writes it, without padding
    double number = 0.0;
    int decimals = 0;

    static ExportCell Text(std::string s);
    // A figure rounded as the grid shows it; no value (< 0) is an empty cell.
    static ExportCell Figure(double x, bool showdec);
};

struct ExportSheet {
    std::string name;                          // sheet name; also the CSV file's suffix
    std::vector<std::vector<ExportCell>> rows; // rows[0] is the header row
};

// A class read from disk made ready as the grid would show it: the full
// calculation run with the settings, the students in the order of key.
void PrepareLoadedClassForExport(classrec &cls, const Options &opt, SortKey key, const RandomPick &pick,
                                 Messages &m);

// Header, the totals and weights row, the students in cls.order, then the
// class averages. The caller brings the results up to date and orders the
// students first.
ExportSheet BuildMarksSheet(const classrec &cls, const Options &opt, bool showdec);

// One row per student in cls.order: number, name, home form, the current
// term's mark, the final mark and its letter grade.
ExportSheet BuildResultsSheet(const classrec &cls, bool showdec);

// The letter of the mark group the mark falls in, empty when none holds it.
std::string LetterGrade(const classrec &cls, double mark);

// RFC 4180: CRLF line ends, fields with a comma, quote or line break quoted.
std::string SheetToCsv(const ExportSheet &sheet);

// The second CSV file beside path: "-results" before the extension.
std::string ResultsCsvPath(const std::string &path);

} // namespace vx
