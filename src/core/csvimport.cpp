/*
 * Turns the bytes of a CSV class list into student records and adds them to a class. ReadCsvFile
 * loads the bytes, the guessing functions propose an encoding, a separator and columns, and
 * ParseCsv builds rows through two libcsv callbacks that share a ParseState. CheckCsvColumns tests
 * the chosen columns, MapCsvRows makes one CsvStudent per row with a reason for those skipped, and
 * AppendCsvStudents passes on the rest. The class stays unchanged until that last step.
 */
#include "core/csvimport.h"

#include "core/codepage.h"
#include "core/filewriter.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vx
{

namespace
{

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// The lead byte gives the number of continuation bytes and the smallest value that needs that
// many, so C0 80 decodes to 0, below 0x80, and is refused. Plain ASCII and empty input pass, and
// so count as UTF-8 in GuessCsvEncoding.
bool ValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t more = 0;
        char32_t min = 0;
        char32_t c = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1, min = 0x80, c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, min = 0x800, c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, c = b & 0x07;
        } else {
            return false;
        }
        // The bytes left include the lead byte: E2 82 at the end has 2 left with more = 2 and
        // fails. This keeps s[i + k] below in range.
        if (s.size() - i <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        // overlong forms, surrogates and values past Unicode are not UTF-8
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

std::string_view WithoutBom(std::string_view s)
{
    if (s.starts_with(Bom))
        s.remove_prefix(Bom.size());
    return s;
}

// A field as a student's text: line breaks and tabs of quoted fields
// become one space, and the ends are trimmed.
std::string Trimmed(std::string_view s)
{
    std::string out;
    for (const char ch : s) {
        // Without the cast, bytes from 0x80 up are negative where char is signed, and accented
        // letters would be taken for control characters.
        const bool space = static_cast<unsigned char>(ch) < 0x20 || ch == ' ';
        if (!space)
            out += ch;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// What the callbacks share through their void pointer: current gathers fields until OnRecord moves
// it into rows. encoding has no default, so it must be set before parsing.
struct ParseState {
    std::vector<CsvRow> rows;
    CsvRow current;
    CsvEncoding encoding;
};

void OnField(void *data, std::size_t len, void *p)
{
    auto &st = *static_cast<ParseState *>(p);
    if (st.current.size() >= static_cast<std::size_t>(MaxCsvColumns) || st.rows.size() >= MaxCsvRows)
        return;
    std::string_view raw(data ? static_cast<const char *>(data) : "", data ? len : 0);
    // a field in bytes: UTF-8 takes at most four a character
    raw = raw.substr(0, MaxCsvFieldBytes * 4);
    // The cut at 1020 bytes may split a UTF-8 character, but at least 255 whole ones stand before
    // it. Cutting first keeps a huge field from being converted in full.
    std::string text = st.encoding == CsvEncoding::Utf8 ? Utf8ToCp1252(raw) : std::string(raw);
    if (text.size() > MaxCsvFieldBytes)
        text.resize(MaxCsvFieldBytes);
    st.current.push_back(std::move(text));
}

void OnRecord(int, void *p)
{
    auto &st = *static_cast<ParseState *>(p);
    if (st.rows.size() >= MaxCsvRows)
        return;
    st.rows.push_back(std::move(st.current));
    // A moved-from vector has no promised contents; clear makes the next record start empty.
    st.current.clear();
}

bool HasLetter(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0xC0;
    });
}

// Capitals of Windows-1252: ASCII, the Latin-1 range and the three
// letters the code page adds with carons and the ligature.
std::string Upper(std::string s)
{
    for (char &ch : s) {
        auto b = static_cast<unsigned char>(ch);
        // 0xE9 becomes 0xC9. 0xF7 is the division sign and would turn into the multiplication sign
        // 0xD7, so it is left out.
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            b -= 0x20;
        else if (b == 0x9A || b == 0x9C || b == 0x9E)
            b -= 0x10;
        else if (b == 0xFF)
            b = 0x9F;
        ch = static_cast<char>(b);
    }
    return s;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char &ch : out)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// Column 0 and a column past the end of a short row both give the empty string, so callers need no
// range check of their own.
const std::string &Cell(const CsvRow &row, int col)
{
    static const std::string none;
    return col >= 1 && static_cast<std::size_t>(col) <= row.size() ? row[static_cast<std::size_t>(col) - 1]
                                                                   : none;
}

// value cut to width; cut tells whether anything was lost
std::string CutTo(const std::string &value, std::size_t width, bool &cut)
{
    cut = value.size() > width;
    std::string s = value.substr(0, width);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

CsvEncoding GuessCsvEncoding(std::string_view bytes)
{
    if (bytes.starts_with(Bom))
        return CsvEncoding::Utf8;
    return ValidUtf8(bytes) ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
}

char GuessCsvSeparator(std::string_view bytes)
{
    bytes = WithoutBom(bytes);
    std::size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (const char ch : bytes) {
        // A doubled quote inside a quoted field flips the state twice and leaves it as it was.
        if (ch == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == '\n' || ch == '\r') {
            if (comma + semicolon + tab > 0)
                break;
        } else if (ch == ',')
            ++comma;
        else if (ch == ';')
            ++semicolon;
        else if (ch == '\t')
            ++tab;
    }
    // Ties go to comma first, then semicolon: two semicolons and one comma give a semicolon, one
    // of each a comma.
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

std::vector<CsvRow> ParseCsv(std::string_view bytes, char separator, CsvEncoding encoding)
{
    bytes = WithoutBom(bytes);
    ParseState st;
    st.encoding = encoding;
    csv_parser p;
    if (csv_init(&p, 0) != 0)
        return {};
    csv_set_delim(&p, static_cast<unsigned char>(separator));
    csv_parse(&p, bytes.data(), bytes.size(), OnField, OnRecord, &st);
    // Hands over the last field and record when the bytes do not end in a line break; without it
    // the last student would be lost.
    csv_fini(&p, OnField, OnRecord, &st);
    csv_free(&p);
    // rows is a member of st, so without the move the return would copy it.
    return std::move(st.rows);
}

CsvColumns GuessCsvColumns(const std::vector<CsvRow> &rows)
{
    CsvColumns c;
    if (rows.empty())
        return c;
    const CsvRow &first = rows.front();
    CsvColumns titled;
    titled.name = 0;
    titled.header = true;
    bool any = false;
    const int n = std::min(static_cast<int>(first.size()), MaxCsvColumns);
    for (int i = 1; i <= n; ++i) {
        const std::string t = Lower(first[static_cast<std::size_t>(i) - 1]);
        const auto has = [&t](const char *w) { return t.find(w) != std::string::npos; };
        int *slot = nullptr;
        // The order of the tests matters because titles overlap: "surname" and "last name" contain
        // "name", and "phone number" contains "number". The space in " no" and " id" keeps a title
        // such as "notes" from counting as a number.
        if (has("surname") || has("last") || has("family"))
            slot = &titled.surname;
        else if (has("given") || has("first"))
            slot = &titled.given;
        else if (has("name"))
            slot = &titled.name;
        else if (has("form") || has("homeroom"))
            slot = &titled.homeform;
        else if (has("phone") || has("tel"))
            slot = &titled.telephone;
        else if (has("number") || has(" no") || t == "no" || t == "no." || t == "id" || has(" id"))
            slot = &titled.number;
        if (slot && *slot == 0) {
            *slot = i;
            any = true;
        }
    }
    // Titles ID, Student, Form give number 1 and home form 3, so the loop picks column 2 for the
    // name. Titles Surname, Form leave half a pair, which is cleared, and column 1 becomes the
    // name.
    if (any) {
        // a full name wins over parts of one, and half a pair is no name
        if (titled.name != 0 || titled.surname == 0 || titled.given == 0)
            titled.surname = titled.given = 0;
        // no title for the name: the first column no other field has
        for (int i = 1; titled.name == 0 && titled.surname == 0; ++i)
            if (i > n || (i != titled.number && i != titled.homeform && i != titled.telephone))
                titled.name = i > n ? 1 : i;
        return titled;
    }
    const int cols = static_cast<int>(first.size());
    c.number = cols >= 2 ? 2 : 0;
    c.homeform = cols >= 3 ? 3 : 0;
    c.telephone = cols >= 4 ? 4 : 0;
    return c;
}

std::optional<std::string> CheckCsvColumns(const CsvColumns &c)
{
    if (c.name == 0 && (c.surname == 0 || c.given == 0))
        return "Choose the name column, or both the surname and the given name columns";
    return std::nullopt;
}

std::vector<CsvStudent> MapCsvRows(const std::vector<CsvRow> &rows, const CsvColumns &cols,
                                   const CsvWidths &widths, int room)
{
    std::vector<CsvStudent> out;
    out.reserve(rows.size());
    int taken = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CsvRow &row = rows[r];
        CsvStudent s;
        if (r == 0 && cols.header) {
            s.header = true;
            out.push_back(std::move(s));
            continue;
        }
        std::string name;
        if (cols.name != 0) {
            name = Trimmed(Cell(row, cols.name));
        } else {
            const std::string surname = Trimmed(Cell(row, cols.surname));
            const std::string given = Trimmed(Cell(row, cols.given));
            // "van Dyk" and "Ann" give "VAN DYK, Ann"; a part on its own stays as typed.
            name = surname.empty() || given.empty() ? surname + given : Upper(surname) + ", " + given;
        }
        // Looks at the whole row, not the chosen columns alone, so text in an unused column makes
        // the reason "no name" instead.
        const bool blank =
            std::all_of(row.begin(), row.end(), [](const std::string &f) { return Trimmed(f).empty(); });
        studentrec &st = s.student;
        st.name = CutTo(name, static_cast<std::size_t>(widths.name), s.cut[CsvStudent::Name]);
        st.studnum = CutTo(Trimmed(Cell(row, cols.number)), 7, s.cut[CsvStudent::Number]);
        st.homeform = CutTo(Trimmed(Cell(row, cols.homeform)), static_cast<std::size_t>(widths.homeform),
                            s.cut[CsvStudent::HomeForm]);
        st.telephone = CutTo(Trimmed(Cell(row, cols.telephone)), 12, s.cut[CsvStudent::Telephone]);
        // Only a row that passes all three tests adds to taken, so skipped rows use up no room.
        if (blank)
            s.skipped = "empty row";
        else if (!HasLetter(name))
            s.skipped = "no name";
        else if (taken >= room)
            s.skipped = "class full";
        else
            ++taken;
        out.push_back(std::move(s));
    }
    return out;
}

int CsvRoom(const classrec &c)
{
    return std::max(0, MaxStudents - static_cast<int>(c.numofstudents));
}

bool ReadCsvFile(const std::string &path, std::string &bytes, Messages &m)
{
    const int err = ReadRegularFile(path, MaxCsvBytes, bytes);
    if (err == 0)
        return true;
    if (err == NotRegularFile)
        m.ShowMessage(MessageKind::Warning, "File " + path + " is not a regular file");
    else if (err == ENOENT || err == ENOTDIR)
        m.ShowMessage(MessageKind::Warning, "File " + path + " not found");
    else if (err == EFBIG)
        m.ShowMessage(MessageKind::Warning, "File " + path + " is too large to import");
    else
        ShowIoError(m, IoResult::DiskReadError);
    return false;
}

ImportResult AppendCsvStudents(classrec &c, const std::vector<CsvStudent> &mapped, Messages &m)
{
    std::vector<studentrec> found;
    // The rows were chosen with the room given to MapCsvRows, so mapped goes stale if c gains
    // students in between.
    for (const CsvStudent &s : mapped)
        if (s.added())
            found.push_back(s.student);
    return AppendStudents(c, std::move(found), m);
}

} // namespace vx
