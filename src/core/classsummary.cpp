/*
 * Builds the numbered lines of a class list by pairing the record and text files of a directory
 * and parsing the head of each paired text file. ReadClassSummary collects the file names into two
 * maps keyed by upper-cased stem, walks the records in key order and passes each matching text
 * file to readHead, which reads blocks until ParseSummaryHead accepts them. The parsed head goes
 * to FormatSummaryLine; a file that opens but does not parse gets FormatDamagedLine. Record files
 * count by name and are not opened here.
 */
#include "core/classsummary.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace vx
{

namespace
{

// The head never needs more than a few short lines; a file whose head does
// not fit in this much is not a class file.
constexpr std::size_t headBlock = 4096;
constexpr std::size_t headLimit = 64 * 1024;

// Returns the first blank-delimited word, not just the text without outer blanks: "  12 abc" gives
// "12", so anything after a number on its line is ignored.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t')
        ++end;
    return s.substr(0, end);
}

std::optional<double> parseReal(std::string_view line)
{
    std::string_view t = trimmed(line);
    // from_chars does not accept a leading plus sign, so it is dropped first.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole word must be used up, and the isfinite test is needed because from_chars also
    // reads "inf" and "nan".
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int16_t> parseInt(std::string_view line)
{
    std::string_view t = trimmed(line);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    int16_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A value outside int16_t, such as 40000, sets ec and is refused rather than wrapped; "3.5"
    // fails because p stops at the point.
    if (t.empty() || ec != std::errc() || p != t.data() + t.size())
        return std::nullopt;
    return v;
}

// Splits off the next line (without CR LF); false at the end of the text.
bool nextLine(std::string_view &text, std::string_view &line)
{
    if (text.empty())
        return false;
    std::size_t nl = text.find('\n');
    line = text.substr(0, nl);
    // A last line without a newline still counts as a line. An empty line returns true with line
    // empty; false means the text is used up.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

// Fills up to width but does not cut, so a longer text pushes the columns after it to the right.
std::string pad(const std::string &s, std::size_t width)
{
    std::string r = s;
    if (r.size() < width)
        r.append(width - r.size(), ' ');
    return r;
}

// Accepts printable ASCII only and refuses the empty stem that a name like ".TXT" yields.
bool plainName(const std::string &s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e)
            return false;
    return !s.empty();
}

// Reads as much of the file as the head needs.
std::optional<SummaryHead> readHead(const std::filesystem::path &file, bool &opened)
{
    std::FILE *f = std::fopen(file.c_str(), "rb");
    opened = f != nullptr;
    if (!f)
        return std::nullopt;
    std::string buf;
    std::optional<SummaryHead> head;
    bool eof = false;
    // Parsing restarts from the top of the buffer after every block, so no parser state has to
    // survive a line split between two blocks. At most 16 blocks are read.
    while (!eof && buf.size() < headLimit) {
        std::size_t old = buf.size();
        buf.resize(old + headBlock);
        std::size_t got = std::fread(buf.data() + old, 1, headBlock, f);
        buf.resize(old + got);
        // A short read ends the loop, and its last line is then parsed even without a newline. A
        // file of exactly 4096 bytes needs a second read, which returns 0, to get there.
        eof = got < headBlock;
        std::string_view view(buf);
        if (!eof) {
            // A line cut by the block boundary is not read yet.
            std::size_t nl = view.rfind('\n');
            view = nl == std::string_view::npos ? std::string_view() : view.substr(0, nl + 1);
        }
        head = ParseSummaryHead(view);
        if (head)
            break;
    }
    std::fclose(f);
    return head;
}

struct DirEntryNames {
    std::map<std::string, std::string> records; // upper stem -> file name
    std::map<std::string, std::string> texts;
};

void splitName(const std::string &name, std::string &stem, std::string &ext)
{
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        stem = name;
        ext.clear();
    } else {
        stem = name.substr(0, dot);
        ext = name.substr(dot + 1);
    }
}

// Where two files differ only in case, the smaller name wins so that the
// choice does not depend on the order of the directory.
void keep(std::map<std::string, std::string> &m, const std::string &key, const std::string &name)
{
    // emplace leaves an existing entry alone and returns it for the comparison. Upper case sorts
    // before lower case in ASCII, so "MATH.TXT" wins over "math.txt".
    auto [it, inserted] = m.emplace(key, name);
    if (!inserted && name < it->second)
        it->second = name;
}

} // namespace

std::string UpperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::optional<SummaryHead> ParseSummaryHead(std::string_view text)
{
    SummaryHead h;
    std::string_view line;
    if (!nextLine(text, line))
        return std::nullopt;
    auto v = parseReal(line);
    if (!v)
        return std::nullopt;
    h.version = *v;
    // A head above 2.99 has nine lines: version, password, name, description and five numbers. An
    // older one has seven, without password and description.
    bool modern = h.version > 2.99;
    if (modern && !nextLine(text, line)) // password
        return std::nullopt;
    if (!nextLine(text, line)) // class name
        return std::nullopt;
    if (modern) {
        if (!nextLine(text, line))
            return std::nullopt;
        // Cut to the 20 columns that FormatSummaryLine gives the description.
        h.classdesc = std::string(line.substr(0, 20));
    }
    // The order of this array is the order of the lines in the file; changing it would assign the
    // numbers to the wrong fields.
    int16_t *fields[] = {&h.numofstudents, &h.numofterms, &h.currentterm, &h.numofcats, &h.numofmarks};
    for (int16_t *f : fields) {
        if (!nextLine(text, line))
            return std::nullopt;
        auto n = parseInt(line);
        if (!n)
            return std::nullopt;
        *f = *n;
    }
    return h;
}

std::string FormatSummaryLine(int s, const std::string &name, const SummaryHead &head)
{
    char num[8];
    std::snprintf(num, sizeof num, "%2d. ", s);
    char tail[32];
    std::snprintf(tail, sizeof tail, "%5d%6d%4d", head.numofstudents, head.numofmarks, head.currentterm);
    return std::string(num) + pad(name, 8) + "  " + pad(head.classdesc, 20) + "      " + tail;
}

std::string FormatDamagedLine(int s, const std::string &name)
{
    char num[8];
    std::snprintf(num, sizeof num, "%2d. ", s);
    return std::string(num) + pad(name, 8) + "  (damaged)";
}

ClassSummary ReadClassSummary(const std::string &dir, const std::string &recext, const std::string &txtext)
{
    namespace fs = std::filesystem;
    ClassSummary out;
    const std::string rec = UpperAscii(recext);
    const std::string txt = UpperAscii(txtext);
    const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);

    DirEntryNames found;
    std::error_code ec;
    fs::directory_iterator it(base, ec);
    if (ec) {
        out.ioerror = ec.value();
        return out;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code sec;
        // With an error code the test returns false instead of throwing, so an entry that cannot
        // be examined is skipped.
        if (!it->is_regular_file(sec))
            continue;
        std::string name = it->path().filename().string();
        std::string stem, ext;
        splitName(name, stem, ext);
        if (!plainName(stem))
            continue;
        std::string ue = UpperAscii(ext);
        if (ue == rec)
            keep(found.records, UpperAscii(stem), name);
        if (ue == txt)
            keep(found.texts, UpperAscii(stem), name);
    }

    int s = 0;
    for (const auto &[n, recname] : found.records) {
        auto t = found.texts.find(n);
        if (t == found.texts.end())
            continue;
        bool opened = false;
        auto head = readHead(base / t->second, opened);
        if (!opened) // as good as missing
            continue;
        // Counted only for classes that are listed, so entry s is names[s - 1] and the numbers
        // have no gaps.
        ++s;
        out.names.push_back(n);
        out.damaged.push_back(!head);
        out.lines.push_back(head ? FormatSummaryLine(s, n, *head) : FormatDamagedLine(s, n));
    }
    // Each record added at most one line, so this only appends blanks: five records of which three
    // are listed give five lines but three names.
    out.lines.resize(found.records.size());
    return out;
}

} // namespace vx
