// Students from a CSV class list, as spreadsheets and school systems export
// them: the file's rows are parsed by libcsv, and chosen columns become each
// student's name, number, home form and telephone.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"
#include "core/studentimport.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

// Larger files are refused: a class list is a few kilobytes.
constexpr std::size_t MaxCsvBytes = 4u << 20;
// Columns past this and characters of a field past this are dropped while
// parsing, which bounds the memory a hostile file can take.
constexpr int MaxCsvColumns = 64;
// Records past this are not read: a school's whole list fits, and each
// record's preview holds a student record.
constexpr std::size_t MaxCsvRows = 2000;
constexpr std::size_t MaxCsvFieldBytes = 255;

enum class CsvEncoding { Utf8, Windows1252 };

// UTF-8 when the bytes start with its byte-order mark or are valid UTF-8,
// else Windows-1252.
CsvEncoding GuessCsvEncoding(std::string_view bytes);
// Comma, semicolon or tab: the one found most often outside quotes on the
// first line that holds any; comma when none does.
char GuessCsvSeparator(std::string_view bytes);

using CsvRow = std::vector<std::string>;

// The records of bytes, each field as Windows-1252 bytes (UTF-8 converted;
// its byte-order mark dropped). Blank lines give no record; at most
// MaxCsvRows records.
std::vector<CsvRow> ParseCsv(std::string_view bytes, char separator, CsvEncoding encoding);

// Column numbers counted from 1; 0 leaves the field out. The name comes
// from name, or when that is 0 from surname and given joined.
struct CsvColumns {
    int name = 1;
    int surname = 0;
    int given = 0;
    int number = 0;
    int homeform = 0;
    int telephone = 0;
    bool header = false;
    bool operator==(const CsvColumns &) const = default;
};

// Columns and header read from the first row's titles where it has any
// known ones; otherwise name, number, home form and telephone in the
// order of the fixed-column import.
CsvColumns GuessCsvColumns(const std::vector<CsvRow> &rows);

// Why the columns cannot be used, nullopt when they can.
std::optional<std::string> CheckCsvColumns(const CsvColumns &c);

struct CsvWidths {
    int name = 20; // 14 without long names
    int homeform = 3;
};

// What one record becomes.
struct CsvStudent {
    enum Field { Name, Number, HomeForm, Telephone, FieldCount };
    studentrec student;
    bool cut[FieldCount] = {};
    bool header = false;
    std::string skipped; // why no student comes of it; empty when one does
    bool added() const { return !header && skipped.empty(); }
};

// Every record mapped; at most room of them are students, later ones are
// skipped as over the class's limit.
std::vector<CsvStudent> MapCsvRows(const std::vector<CsvRow> &rows, const CsvColumns &cols,
                                   const CsvWidths &widths, int room);

// The students a class of numofstudents would take.
int CsvRoom(const classrec &c);

// Reads the file at path (regular files only, at most MaxCsvBytes); shows
// the warning and returns false when it cannot.
bool ReadCsvFile(const std::string &path, std::string &bytes, Messages &m);

// Appends the added students of mapped to c as the fixed-column import does.
ImportResult AppendCsvStudents(classrec &c, const std::vector<CsvStudent> &mapped, Messages &m);

} // namespace vx
