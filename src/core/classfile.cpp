/*
 * Converts a class between a classrec and the contents of its text file and record file. Reading
 * runs from the header, whose version selects the record size, through the text body to the
 * student records; the body must come before the records because its mark count decides which
 * marks are kept. Text items are known only by their position, one to a line, so WriteClassText
 * and ReadClassTextBody have to keep the same order. Writing uses the 4.0 form whatever version
 * was read.
 */
#include "core/classfile.h"

#include "core/password.h"
#include "core/real48.h"
#include "core/recordlayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx
{

namespace
{

// Longest text item in characters, applied both when reading and when writing.
constexpr std::size_t TextWidth = 20;

// Reads the items of one text file in order; the first failure sticks.
class ItemReader
{
public:
    explicit ItemReader(TextLines &in) : m_in(in) {}
    IoResult code = IoResult::Ok;

    // A longer line is cut to TextWidth; after a failure the result is empty.
    std::string str()
    {
        std::string_view line;
        if (!take(line))
            return {};
        return std::string(line.substr(0, TextWidth));
    }
    // Values go through ToReal48, so a number from the text file has the precision of the 48-bit
    // reals in the record file.
    double real()
    {
        std::string_view line;
        if (!take(line))
            return 0.0;
        auto v = ParseFileReal(line);
        if (!v) {
            code = IoResult::InvalidNumericFormat;
            return 0.0;
        }
        return ToReal48(*v);
    }
    // Both bounds are allowed values. A failure returns 0, which may lie outside lo to hi, so code
    // must be checked before the result is relied on.
    int16_t integer(int lo, int hi)
    {
        std::string_view line;
        if (!take(line))
            return 0;
        auto v = ParseFileInt(line);
        if (!v || *v < lo || *v > hi) {
            code = IoResult::InvalidNumericFormat;
            return 0;
        }
        return *v;
    }
    int16_t integer() { return integer(INT16_MIN, INT16_MAX); }

private:
    // Once code is set no further line is consumed, so callers can read a run of items and check
    // code once at the end. Running out of lines is a read error, while a malformed number is a
    // format error.
    bool take(std::string_view &line)
    {
        if (code != IoResult::Ok)
            return false;
        if (!m_in.next(line)) {
            code = IoResult::DiskReadError;
            return false;
        }
        return true;
    }
    TextLines &m_in;
};

// Entry k of a numeric field as a real; whole-number marks of older
// versions become reals.
double GetNumber(const uint8_t *record, const RecordField &f, int k)
{
    const uint8_t *p = record + f.at(k);
    return f.type == FieldType::Real48 ? DecodeReal48(p) : static_cast<double>(GetInt16(p));
}

std::string GetText(const uint8_t *record, const RecordField &f)
{
    return GetShortString(record + f.offset, static_cast<std::size_t>(f.width));
}

void PutText(uint8_t *record, const RecordField &f, std::string_view text)
{
    PutShortString(record + f.offset, text, static_cast<std::size_t>(f.width));
}

void PutReal(uint8_t *p, double x)
{
    const Real48Bytes b = EncodeReal48(x);
    std::memcpy(p, b.data(), b.size());
}

// Texts are one line each: a line end inside one would shift every later item.
std::string OneLine(std::string_view s)
{
    std::string r(s.substr(0, TextWidth));
    for (char &c : r)
        if (c == '\r' || c == '\n')
            c = ' ';
    return r;
}

// Moves the old numbers 0 and -1 down by one, to -1 and -2, and leaves others alone. Each test
// looks at the original value, so 0 stops at -1 and does not move on to -2.
int16_t OldComment(int16_t v)
{
    if (v == 0)
        return -1;
    if (v == -1)
        return -2;
    return v;
}

} // namespace

Arr1<mkgroup, MaxGroups> DefaultClassMarkGroups()
{
    Arr1<mkgroup, MaxGroups> g;
    const struct {
        int16_t lo, hi;
        const char *l;
    } d[DefaultClassMarkGroupCount] = {{80, 100, "A"}, {70, 79, "B"}, {60, 69, "C"},
                                       {50, 59, "D"},  {20, 49, "E"}, {0, 19, "F"}};
    // Arr1 counts from 1 and the plain table from 0, so group 1 takes d[0], the 80 to 100 "A".
    for (int k = 1; k <= DefaultClassMarkGroupCount; ++k)
        g[k] = mkgroup{d[k - 1].lo, d[k - 1].hi, d[k - 1].l};
    return g;
}

// The character ranges are spelled out, so the locale has no influence. "9B-MATH" passes; "9B
// MATH" fails for its space, and dots and slashes are refused too.
bool IsValidClassName(std::string_view name)
{
    if (name.empty() || name.size() > static_cast<std::size_t>(ClassNameLength))
        return false;
    for (char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The line is a view into the original text, which must outlive it. "a\r\nb" gives "a" and then
// "b", so a last line without an end still counts, while a final line feed adds no empty line. At
// most one CR is removed.
bool TextLines::next(std::string_view &line)
{
    if (m_pos >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_pos);
    std::size_t nextPos = end == std::string_view::npos ? m_text.size() : end + 1;
    if (end == std::string_view::npos)
        end = m_text.size();
    line = m_text.substr(m_pos, end - m_pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_pos = nextPos;
    return true;
}

IoResult ReadClassTextHeader(TextLines &in, const std::string &fallbackPassword, TextHeader &h)
{
    // Shares its position with in, so its first item is the line after the version read directly
    // below.
    ItemReader r(in);
    // the version is compared as it was read, not as a stored real
    std::string_view line;
    if (!in.next(line))
        return IoResult::DiskReadError;
    auto v = ParseFileReal(line);
    if (!v)
        return IoResult::InvalidNumericFormat;
    h.version = *v;
    h.password = "NOPASSWORD";
    // Versions below 3.0 have no password line; reading one would swallow the next item. They keep
    // "NOPASSWORD".
    if (h.version > 2.99) {
        const std::string line2 = r.str();
        if (r.code != IoResult::Ok)
            return r.code;
        // a line too short to hold one character protects the class like an empty one
        h.password = DecodePassword(line2);
        if (h.password.empty())
            h.password = FallbackPassword(fallbackPassword);
    }
    return IoResult::Ok;
}

int RecordSizeForVersion(double v)
{
    if (v > 3.99)
        return RecordSize40;
    if (v > 3.09)
        return RecordSize31;
    if (std::fabs(v - 3.0) < 0.00001)
        return RecordSize30;
    return 0;
}

IoResult ReadClassTextBody(TextLines &in, double version, classrec &c)
{
    ItemReader r(in);
    const std::string name = r.str();
    c.classdesc = r.str();
    // Read all the same, to move past its line.
    r.integer(); // students are counted in the record file
    c.numofterms = r.integer(1, MaxTerms);
    c.currentterm = r.integer(1, MaxTerms);
    c.numofcats = r.integer(1, MaxCats);
    // The limit depends on the version: files with the 3.0 record size may not announce more than
    // 40 marks.
    const int markLimit = RecordSizeForVersion(version) == RecordSize30 ? 40 : MaxMarks;
    c.numofmarks = r.integer(0, markLimit);
    // The counts bound the array loops below, so they must be known to be good before any loop
    // starts.
    if (r.code != IoResult::Ok)
        return r.code;
    if (c.currentterm > c.numofterms)
        return IoResult::InvalidNumericFormat;
    // An unusable name is not an error; c.classname then stays as the caller left it.
    if (IsValidClassName(name))
        c.classname = UpperCase(name);
    for (int k = 1; k <= c.numofcats; ++k) {
        c.catname[k] = r.str();
        c.catweight[k] = r.real();
    }
    for (int k = 1; k <= c.numofmarks; ++k) {
        c.markname[k] = r.str();
        c.markdate[k] = r.str();
        const std::string desc = r.str();
        c.markdesc[k] = desc.empty() ? std::string("NONE") : desc;
        c.marktotal[k] = r.real();
        const int16_t cat = r.integer(-1, c.numofcats);
        // Allowed values are -1 and 1 to numofcats, but the range passed to integer lets 0
        // through. As 0 is also what a failed read returns, code is checked first so that the
        // earlier error is not replaced by this one.
        if (r.code == IoResult::Ok && cat == 0)
            return IoResult::InvalidNumericFormat;
        c.markcat[k] = cat;
        c.markavg[k] = r.real();
    }
    for (int k = 1; k <= c.numofcats; ++k)
        c.catavg[k] = r.real();
    for (int k = 1; k <= c.numofterms; ++k) {
        c.termweight[k] = r.real();
        c.termavg[k] = r.real();
    }
    if (version > 3.09) {
        c.nummkgroups = r.integer(0, MaxGroups);
        for (int k = 1; k <= c.nummkgroups; ++k) {
            c.mkgroups[k].low = r.integer();
            c.mkgroups[k].high = r.integer();
            c.mkgroups[k].letter = r.str();
        }
    } else {
        c.nummkgroups = DefaultClassMarkGroupCount;
        c.mkgroups = DefaultClassMarkGroups();
    }
    // Slots past the count are emptied so that no group of a previously held class remains.
    for (int k = c.nummkgroups + 1; k <= MaxGroups; ++k)
        c.mkgroups[k] = mkgroup{};
    c.termgroupcount.fill(0);
    c.finalgroupcount.fill(0);
    for (int k = 1; k <= c.nummkgroups; ++k)
        c.termgroupcount[k] = r.integer();
    c.termmedian = r.real();
    c.termstddev = r.real();
    c.finalavg = r.real();
    for (int k = 1; k <= c.nummkgroups; ++k)
        c.finalgroupcount[k] = r.integer();
    c.finalmedian = r.real();
    c.finalstddev = r.real();
    c.calcthreshold = r.real();
    // Older files have no such line, so nothing is consumed for them.
    c.statsbasis = version > 3.19 ? r.str() : std::string();
    // The first failure since the counts were checked is still held here. On an error c may be
    // partly filled.
    return r.code;
}

// c.numofmarks must already be set, since it decides which marks survive. Two and a half records
// in data leave two students in c and return DiskReadError; data beyond MaxStudents is ignored.
IoResult ReadStudentRecords(std::string_view data, int recordSize, classrec &c)
{
    const RecordLayout *layout = RecordLayoutOfSize(recordSize);
    if (!layout)
        return IoResult::DiskReadError;
    const RecordLayout &l = *layout;
    const auto size = static_cast<std::size_t>(recordSize);
    c.numofstudents = 0;
    std::size_t pos = 0;
    while (pos < data.size() && c.numofstudents < MaxStudents) {
        if (data.size() - pos < size)
            return IoResult::DiskReadError;
        const auto *p = reinterpret_cast<const uint8_t *>(data.data() + pos);
        studentrec &s = c.students[c.numofstudents + 1];
        // Older layouts can hold fewer entries than studentrec, and the loops below fill only
        // those the layout has.
        s.Clear();
        s.name = GetText(p, l.name);
        s.studnum = GetText(p, l.studnum);
        s.homeform = GetText(p, l.homeform);
        for (int k = 1; k <= l.marks.count; ++k)
            s.marks[k] = GetNumber(p, l.marks, k);
        for (int k = 1; k <= l.catmarks.count; ++k)
            s.catmarks[k] = GetNumber(p, l.catmarks, k);
        for (int k = 1; k <= l.termmarks.count; ++k)
            s.termmarks[k] = GetNumber(p, l.termmarks, k);
        s.finalmark = GetNumber(p, l.finalmark, 1);
        s.telephone = GetText(p, l.telephone);
        s.absences = GetInt16(p + l.absences.at(1));
        s.lates = GetInt16(p + l.lates.at(1));
        for (int k = 1; k <= l.comments.count; ++k) {
            const int16_t v = GetInt16(p + l.comments.at(k));
            s.comments[k] = l.oldCommentNumbers ? OldComment(v) : v;
        }
        // Whatever the record holds in columns past the last mark is dropped, so stale scores
        // cannot appear when a mark is added.
        for (int k = c.numofmarks + 1; k <= MaxMarks; ++k)
            s.marks[k] = NoValue;
        // Counted only after the whole record is in place, so numofstudents never includes a
        // partial one.
        ++c.numofstudents;
        pos += size;
    }
    return IoResult::Ok;
}

// The order of items is the format: a line added, dropped or moved here shifts everything after it
// for ReadClassTextBody.
std::string WriteClassText(const classrec &c, const std::string &passwordLine)
{
    std::string out;
    // Only saves reallocations; longer output still fits.
    out.reserve(16384);
    auto line = [&out](std::string_view s) {
        out += s;
        out += "\r\n";
    };
    // Texts pass through OneLine, whereas the password line below calls line directly to keep its
    // CR bytes.
    auto text = [&](std::string_view s) { line(OneLine(s)); };
    auto integer = [&](int v) { line(FormatFileInt(v)); };
    auto real = [&](double v) { line(FormatFileReal(v)); };

    // RecordSizeForVersion maps this to RecordSize40, the layout WriteStudentRecords uses, so the
    // two must change together.
    line("4.0");
    // Every byte of the password line counts, a CR too: only a line feed
    // would split it.
    std::string pw = passwordLine.substr(0, TextWidth);
    std::replace(pw.begin(), pw.end(), '\n', ' ');
    // If the password itself ends in CR, that byte survives, because TextLines removes just the
    // one CR belonging to the line end.
    line(pw);
    text(c.classname.str());
    text(c.classdesc.str());
    integer(c.numofstudents);
    integer(c.numofterms);
    integer(c.currentterm);
    integer(c.numofcats);
    integer(c.numofmarks);
    for (int k = 1; k <= c.numofcats; ++k) {
        text(c.catname[k].str());
        real(c.catweight[k]);
    }
    for (int k = 1; k <= c.numofmarks; ++k) {
        text(c.markname[k].str());
        text(c.markdate[k].str());
        text(c.markdesc[k].str());
        real(c.marktotal[k]);
        integer(c.markcat[k]);
        real(c.markavg[k]);
    }
    for (int k = 1; k <= c.numofcats; ++k)
        real(c.catavg[k]);
    for (int k = 1; k <= c.numofterms; ++k) {
        real(c.termweight[k]);
        real(c.termavg[k]);
    }
    integer(c.nummkgroups);
    for (int k = 1; k <= c.nummkgroups; ++k) {
        integer(c.mkgroups[k].low);
        integer(c.mkgroups[k].high);
        text(c.mkgroups[k].letter.str());
    }
    for (int k = 1; k <= c.nummkgroups; ++k)
        integer(c.termgroupcount[k]);
    real(c.termmedian);
    real(c.termstddev);
    real(c.finalavg);
    for (int k = 1; k <= c.nummkgroups; ++k)
        integer(c.finalgroupcount[k]);
    real(c.finalmedian);
    real(c.finalstddev);
    real(c.calcthreshold);
    text(c.statsbasis.str());
    return out;
}

std::string WriteStudentRecords(const classrec &c)
{
    const RecordLayout &l = RecordLayout40;
    const auto size = static_cast<std::size_t>(l.size);
    // The zero fill gives bytes that no field covers a fixed value. No count is stored: the number
    // of students follows from the file's length.
    std::string out(static_cast<std::size_t>(c.numofstudents) * size, '\0');
    for (int i = 1; i <= c.numofstudents; ++i) {
        const studentrec &s = c.students[i];
        auto *p = reinterpret_cast<uint8_t *>(out.data()) + static_cast<std::size_t>(i - 1) * size;
        PutText(p, l.name, s.name.str());
        PutText(p, l.studnum, s.studnum.str());
        PutText(p, l.homeform, s.homeform.str());
        // Columns past numofmarks get NoValue even if s.marks still holds something there,
        // matching what ReadStudentRecords does on loading.
        for (int k = 1; k <= l.marks.count; ++k)
            PutReal(p + l.marks.at(k), k <= c.numofmarks ? s.marks[k] : NoValue);
        for (int k = 1; k <= l.catmarks.count; ++k)
            PutReal(p + l.catmarks.at(k), s.catmarks[k]);
        for (int k = 1; k <= l.termmarks.count; ++k)
            PutReal(p + l.termmarks.at(k), s.termmarks[k]);
        PutReal(p + l.finalmark.at(1), s.finalmark);
        PutText(p, l.telephone, s.telephone.str());
        PutInt16(p + l.absences.at(1), s.absences);
        PutInt16(p + l.lates.at(1), s.lates);
        for (int k = 1; k <= l.comments.count; ++k)
            PutInt16(p + l.comments.at(k), s.comments[k]);
    }
    return out;
}

ParseResult ParseClassFiles(std::string_view text, std::string_view records,
                            const std::string &fallbackPassword, classrec &out, TextHeader &h)
{
    TextLines in(text);
    if (IoResult r = ReadClassTextHeader(in, fallbackPassword, h); r != IoResult::Ok)
        return {r};
    const int size = RecordSizeForVersion(h.version);
    // Tested before out is touched, so a bad header or an unknown version leaves the caller's
    // class as it was. Later failures leave it reset and partly filled.
    if (size == 0)
        return {IoResult::Ok, true};
    // The body reader does not set every field, for example the class name when it is invalid, so
    // the record has to start out fresh.
    out.ResetForLoading();
    out.ResetStudents();
    out.fileversion = h.version;
    out.password = h.password;
    if (IoResult r = ReadClassTextBody(in, h.version, out); r != IoResult::Ok)
        return {r};
    return {ReadStudentRecords(records, size, out)};
}

} // namespace vx
