// Reads arbitrary bytes as a CSV class list, with the separator, encoding,
// columns and room taken from the first bytes.
#include "core/csvimport.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 4), size - 4);
    // The low two bits of the first byte index this table, so 3 takes the separator guessed from
    // the bytes themselves.
    const char seps[4] = {',', ';', '\t', vx::GuessCsvSeparator(bytes)};
    const vx::CsvEncoding enc = data[0] & 4 ? vx::CsvEncoding::Windows1252 : vx::GuessCsvEncoding(bytes);
    const std::vector<vx::CsvRow> rows = vx::ParseCsv(bytes, seps[data[0] & 3], enc);
    for (const vx::CsvRow &row : rows) {
        if (row.size() > static_cast<std::size_t>(vx::MaxCsvColumns))
            std::abort();
        for (const std::string &f : row)
            if (f.size() > vx::MaxCsvFieldBytes)
                std::abort();
    }
    vx::CsvColumns cols = vx::GuessCsvColumns(rows);
    // With this bit set the guessed columns are replaced by numbers from the input, 0 to 7 (number
    // only 0 to 3), so columns may coincide or lie beyond the end of a row.
    if (data[1] & 1) {
        cols.name = data[1] >> 1 & 7;
        cols.surname = data[2] & 7;
        cols.given = data[2] >> 3 & 7;
        cols.number = data[3] & 3;
        cols.homeform = data[3] >> 2 & 7;
        cols.telephone = data[3] >> 5;
        cols.header = data[0] & 8;
    }
    const vx::CsvWidths widths{data[0] & 16 ? 14 : 20, data[0] & 32 ? 6 : 3};
    // The top two bits give four cases: 0 leaves no room, 1 gives 41 places, 2 gives 21 and 3
    // gives 1.
    const int room = data[0] >> 6 ? 61 - (data[0] >> 6) * 20 : 0;
    const std::vector<vx::CsvStudent> mapped = vx::MapCsvRows(rows, cols, widths, room);
    // Mapping keeps one entry per row, including rows that will not be added; added() tells them
    // apart.
    if (mapped.size() != rows.size())
        std::abort();
    int added = 0;
    for (const vx::CsvStudent &s : mapped) {
        added += s.added();
        const vx::studentrec &st = s.student;
        if (st.name.size() > static_cast<std::size_t>(widths.name) ||
            st.homeform.size() > static_cast<std::size_t>(widths.homeform) || st.studnum.size() > 7 ||
            st.telephone.size() > 12)
            std::abort();
    }
    if (added > room)
        std::abort();
    vx::classrec c;
    c.classopen = true;
    // Fills the class until exactly room places are free, so room 0 means a full class and
    // appending must take just the students already counted as added.
    c.numofstudents = static_cast<int16_t>(vx::MaxStudents - room);
    vx::SilentMessages m;
    const vx::ImportResult r = vx::AppendCsvStudents(c, mapped, m);
    if (r.added != added || c.numofstudents != vx::MaxStudents - room + added)
        std::abort();
    return 0;
}
