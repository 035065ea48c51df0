#include "core/studentimport.h"

#include "core/ordering.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{

namespace
{

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string_view TrimSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The field of width characters at 1-based col; past the line's end it
// takes what is there.
std::string_view Field(std::string_view line, int col, int width)
{
    if (col <= 0 || static_cast<std::size_t>(col) > line.size())
        return {};
    return TrimSpaces(line.substr(static_cast<std::size_t>(col) - 1, static_cast<std::size_t>(width)));
}

// Calls onLine for each line of fd, each cut to ImportLineWidth, in
// bounded memory whatever the line lengths. A line ends at LF, CR LF or a
// lone CR. Stops when onLine returns false. Returns 0 or errno.
template <class F> int ForEachLine(int fd, F &&onLine)
{
    std::string line;
    bool cut = false;     // the rest of the current line is skipped
    bool afterCr = false; // an LF right after a CR ends nothing
    bool pending = false; // a line has started
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char ch = buf[i];
            if (ch == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = ch == '\r';
            if (ch == '\n' || ch == '\r') {
                const bool more = onLine(std::string_view(line));
                line.clear();
                cut = false;
                pending = false;
                if (!more)
                    return 0;
                continue;
            }
            pending = true;
            if (cut)
                continue;
            line += ch;
            cut = line.size() >= ImportLineWidth;
        }
    }
    if (pending)
        onLine(std::string_view(line));
    return 0;
}

} // namespace

std::optional<std::string> CheckImportColumns(const ImportColumns &c)
{
    if (c.studnocol != 0 && c.studnocol <= c.namecol)
        return "Position B must be greater than A";
    if (c.hfcol != 0 && c.hfcol <= c.namecol)
        return "Position C must be greater than A";
    if (c.telnocol != 0 && (c.telnocol <= c.studnocol || c.telnocol <= c.hfcol))
        return "Position D must be greater than B or C";
    return std::nullopt;
}

std::optional<studentrec> ParseImportLine(std::string_view line, const ImportLayout &layout)
{
    const ImportColumns &c = layout.columns;
    line = line.substr(0, ImportLineWidth);
    // a line too short to reach the name position, or no name position, is skipped
    if (c.namecol <= 0 || static_cast<std::size_t>(c.namecol) > line.size() ||
        !IsLetter(line[static_cast<std::size_t>(c.namecol) - 1]))
        return std::nullopt;
    studentrec s;
    s.name = Field(line, c.namecol, layout.namewidth);
    s.studnum = Field(line, c.studnocol, 7);
    s.homeform = Field(line, c.hfcol, layout.hflen);
    s.telephone = Field(line, c.telnocol, 12);
    return s;
}

ImportResult AppendStudents(classrec &c, std::vector<studentrec> found, Messages &m)
{
    ImportResult result;
    result.read = true;
    const std::size_t room = c.numofstudents < MaxStudents ? MaxStudents - c.numofstudents : 0;
    if (found.size() > room)
        found.resize(room);
    result.added = static_cast<int>(found.size());
    for (studentrec &s : found)
        c.students[c.AddStudent()] = std::move(s);

    char count[16];
    std::snprintf(count, sizeof count, "%2d", result.added);
    std::string text = std::string(count) + " student(s) added.";
    if (c.numofstudents >= MaxStudents)
        text += "\rNo more students allowed.";
    m.ShowMessage(MessageKind::Information, text);
    if (result.added > 0) {
        c.saved = false;
        SortStudentsByName(c);
        c.ResetOrder();
    }
    return result;
}

void ShowStudentLimit(Messages &m)
{
    m.ShowMessage(MessageKind::Warning, "The maximum number of students is 60\rNo more students allowed");
}

ImportResult ImportStudents(classrec &c, const std::string &path, const ImportLayout &layout, Messages &m)
{
    ImportResult result;
    // O_NONBLOCK: a FIFO without a writer must not hang the open
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        m.ShowMessage(MessageKind::Warning, "File " + path + " not found");
        return result;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m.ShowMessage(MessageKind::Warning, "File " + path + " is not a regular file");
        return result;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // collected first, so that a read failure leaves the class as it was
    std::vector<studentrec> found;
    const std::size_t room = c.numofstudents < MaxStudents ? MaxStudents - c.numofstudents : 0;
    const int err = ForEachLine(fd, [&](std::string_view line) {
        if (found.size() >= room)
            return false;
        if (auto s = ParseImportLine(line, layout))
            found.push_back(std::move(*s));
        return found.size() < room;
    });
    ::close(fd);
    if (err != 0) {
        ShowIoError(m, IoResult::DiskReadError);
        return result;
    }
    return AppendStudents(c, std::move(found), m);
    return result;
}

} // namespace vx
