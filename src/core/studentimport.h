// Students from a school office's class list: one student a line, each
// field starting at a fixed character position. The file is Windows-1252
// text of any length; the students are appended to the class.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

// Characters of a line that are looked at; the rest of a longer line is
// ignored.
constexpr std::size_t ImportLineWidth = 255;
constexpr int MaxImportColumn = 80;

// Start positions, counted from 1; 0 leaves the field out.
struct ImportColumns {
    int namecol = 5;
    int studnocol = 26;
    int hfcol = 34;
    int telnocol = 38;
    bool operator==(const ImportColumns &) const = default;
};

// The first position that does not follow the ones it must follow, as the
// warning names it; nullopt when the positions are usable.
std::optional<std::string> CheckImportColumns(const ImportColumns &c);

struct ImportLayout {
    ImportColumns columns;
    int namewidth = 20; // 14 without long names
    int hflen = 3;
};

// One line's student, nullopt when the name position holds no letter.
std::optional<studentrec> ParseImportLine(std::string_view line, const ImportLayout &layout);

struct ImportResult {
    bool read = false; // the whole file was read; nothing was added otherwise
    int added = 0;
};

// Appends the students of the file at path to c until it holds
// MaxStudents, shows the count, and sorts the students by name when any
// were added (clearing saved). A file that cannot be opened, is not a
// regular file or fails while read changes nothing.
ImportResult ImportStudents(classrec &c, const std::string &path, const ImportLayout &layout, Messages &m);

// Appends found to c, as many as fit under MaxStudents, then shows the
// count and sorts by name as ImportStudents does; every importer ends here.
ImportResult AppendStudents(classrec &c, std::vector<studentrec> found, Messages &m);

// The warning of a class that already has MaxStudents students.
void ShowStudentLimit(Messages &m);

} // namespace vx
