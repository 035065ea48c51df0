// The two class files in memory: the text file (header, categories, marks,
// terms, mark groups, cached results) and the record file (one fixed-size
// record per student), for every version that can still be read.
#pragma once

#include "core/classrec.h"
#include "core/ioresult.h"
#include "core/recordlayout.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vx
{

constexpr int RecordSize40 = RecordLayout40.size;
constexpr int RecordSize31 = RecordLayout31.size;
constexpr int RecordSize30 = RecordLayout30.size;

// A 80-100 ... F 0-19, the table files before groups were stored get.
Arr1<mkgroup, MaxGroups> DefaultClassMarkGroups();
constexpr int DefaultClassMarkGroupCount = 6;

// Letters, digits and "-", 1 to 8 characters.
bool IsValidClassName(std::string_view name);

// Lines of a text file ended by CR LF or LF; each line is handed out without
// its end.
class TextLines
{
public:
    explicit TextLines(std::string_view text) : m_text(text) {}
    bool next(std::string_view &line);

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

struct TextHeader {
    double version = 0.0;
    std::string password = "NOPASSWORD";
};

// Version line and password line; an empty password line gives fallback.
// A malformed line gives InvalidNumericFormat, a missing one DiskReadError.
IoResult ReadClassTextHeader(TextLines &in, const std::string &fallbackPassword, TextHeader &h);
// Record size for a version, 0 when the version cannot be read.
int RecordSizeForVersion(double version);
// Everything after the password line, into c (which the caller has reset).
// c.classname is taken from the file only when it is a valid class name.
IoResult ReadClassTextBody(TextLines &in, double version, classrec &c);
// Students until the data ends or MaxStudents are read; sets numofstudents.
// A record cut short is a read error.
IoResult ReadStudentRecords(std::string_view data, int recordSize, classrec &c);

// The text file of version 4.0 with the given (already encoded) password line.
std::string WriteClassText(const classrec &c, const std::string &passwordLine);
// The record file of version 4.0.
std::string WriteStudentRecords(const classrec &c);

// What ParseClassFiles found: the I/O error of a malformed file, or a
// version no rule reads (error stays Ok then).
struct ParseResult {
    IoResult error = IoResult::Ok;
    bool incompatibleVersion = false;
    bool ok() const { return error == IoResult::Ok && !incompatibleVersion; }
};

// Both files into a fresh record, without prompts (fuzzing and tools); h
// gets the header.
ParseResult ParseClassFiles(std::string_view text, std::string_view records,
                            const std::string &fallbackPassword, classrec &out, TextHeader &h);

} // namespace vx
