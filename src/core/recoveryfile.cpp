/*
 * Saves an open class to a recovery file and rebuilds it from there. SerialiseRecovery writes a
 * header, the class text and the student records as keyed fields and seals them with a checksum;
 * ParseRecovery reads the same fields in the same order and checks them before handing out a
 * class. RecoveryWriter passes finished bytes to a background thread, which replaces the file
 * through WriteRecoveryFile. RecoveryLock lets cooperating processes claim a path through an
 * advisory lock.
 */
#include "core/recoveryfile.h"

#include "core/classfile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vx
{

namespace
{

constexpr std::string_view Magic = "VELTRIX RECOVERY FILE";
constexpr int FormatVersion = 1;
// Far above what a class's text or a path can be; the record file is
// bounded by the class size.
constexpr std::size_t MaxTextBytes = 256u << 10;
constexpr std::size_t MaxPathBytes = 4096;
constexpr int MaxHistory = 100000;

// Passing an earlier result as h continues that hash, as if the pieces had been one string.
std::uint64_t Fnv1a(std::string_view data, std::uint64_t h = 0xcbf29ce484222325ull)
{
    for (unsigned char ch : data) {
        h ^= ch;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string Hex(std::uint64_t v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Reads the fields of a recovery file in order, each "key value" on a line
// of its own, a blob as "key length" followed by that many bytes and a
// line end.
class FieldReader
{
public:
    explicit FieldReader(std::string_view data) : m_data(data) {}

    bool line(std::string_view &out)
    {
        // A last line without its line end counts as cut off, and m_pos stays where it was.
        const std::size_t end = m_data.find('\n', m_pos);
        if (end == std::string_view::npos)
            return fail(RecoveryReadError::Truncated);
        out = m_data.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }

    template <class T> bool number(std::string_view key, T &v)
    {
        std::string_view l;
        if (!line(l))
            return false;
        // Demands the key, one space and at least one more character: "size 3" has 6 characters,
        // more than the 4 + 1 of key and space.
        if (l.size() <= key.size() + 1 || l.substr(0, key.size()) != key || l[key.size()] != ' ')
            return fail(RecoveryReadError::Corrupt);
        const std::string_view digits = l.substr(key.size() + 1);
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The number must fill the rest of the line and fit T; "12x" is corrupt.
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
            return fail(RecoveryReadError::Corrupt);
        return true;
    }

    bool blob(std::string_view key, std::size_t limit, std::string_view &out)
    {
        std::size_t n = 0;
        if (!number(key, n))
            return false;
        // Tested before n + 1 is formed below, so a huge length from the file cannot wrap that sum
        // to a small one.
        if (n > limit)
            return fail(RecoveryReadError::Corrupt);
        // The extra byte is the line end after the data. It is counted here so that reading
        // m_data[m_pos] below stays in range.
        if (m_data.size() - m_pos < n + 1)
            return fail(RecoveryReadError::Truncated);
        out = m_data.substr(m_pos, n);
        m_pos += n;
        if (m_data[m_pos] != '\n')
            return fail(RecoveryReadError::Corrupt);
        ++m_pos;
        return true;
    }

    std::size_t position() const { return m_pos; }
    bool atEnd() const { return m_pos == m_data.size(); }
    RecoveryReadError error() const { return m_error; }
    // Keeps the first error, the one nearest the cause, and returns false so that a reader can
    // fail in one statement.
    bool fail(RecoveryReadError e)
    {
        if (m_error == RecoveryReadError::None)
            m_error = e;
        return false;
    }

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
    RecoveryReadError m_error = RecoveryReadError::None;
};

void putBlob(std::string &out, std::string_view key, std::string_view data)
{
    out += key;
    out += ' ';
    out += std::to_string(data.size());
    out += '\n';
    out += data;
    out += '\n';
}

void putNumber(std::string &out, std::string_view key, long long v)
{
    out += key;
    out += ' ';
    out += std::to_string(v);
    out += '\n';
}

} // namespace

// Returns an empty string when neither variable holds an absolute path.
std::string RecoveryDirectoryFrom(const char *xdgStateHome, const char *home)
{
    // a relative XDG_STATE_HOME is invalid and is to be ignored
    if (xdgStateHome && xdgStateHome[0] == '/')
        return (fs::path(xdgStateHome) / "veltrix").lexically_normal().string();
    if (home && home[0] == '/')
        return (fs::path(home) / ".local/state/veltrix").lexically_normal().string();
    return {};
}

// Brings spellings of one directory to one form, since RecoveryFileName hashes the result:
// "/a/b/../c/" and "/a/c" both give "/a/c". The work is on the text alone, so symbolic links are
// not resolved. The root keeps its slash.
std::string RecoveryClassDirectory(const std::string &directory)
{
    std::error_code ec;
    fs::path p = fs::absolute(directory.empty() ? fs::path(".") : fs::path(directory), ec);
    if (ec)
        p = directory;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

std::string RecoveryFileName(const std::string &directory, const std::string &name)
{
    std::uint64_t h = Fnv1a(RecoveryClassDirectory(directory));
    // The zero byte marks where the directory ends; without it "/ab" with "C" and "/a" with "BC"
    // would feed the hash nearly the same run of characters.
    h = Fnv1a(std::string_view("\0", 1), h);
    h = Fnv1a(UpperCase(name), h);
    return Hex(h) + RecoveryExtension;
}

// The order of the fields is the format: ParseRecovery expects these keys in this sequence, so a
// change here needs the same change there and a new FormatVersion.
std::string SerialiseRecovery(const RecoveryHeader &h, const classrec &c, const RandomSource &random)
{
    const std::string text = WriteClassText(c, EncodePassword(c.password.str(), random));
    const std::string records = WriteStudentRecords(c);
    std::string out;
    out.reserve(text.size() + records.size() + h.directory.size() + 256);
    out += Magic;
    out += '\n';
    putNumber(out, "version", FormatVersion);
    putBlob(out, "directory", h.directory);
    putBlob(out, "name", h.name);
    putNumber(out, "position", h.position);
    putNumber(out, "size", h.size);
    putNumber(out, "saved", h.savedPosition);
    putNumber(out, "written", h.writtenNs);
    // whether the cached results are up to date: a term mark typed by hand
    // must not be worked out again
    putNumber(out, "termmarksok", c.termmarksok ? 1 : 0);
    putNumber(out, "statsok", c.statsok ? 1 : 0);
    putBlob(out, "text", text);
    putBlob(out, "records", records);
    return SealRecovery(std::move(out));
}

// The hash is computed before the check line is appended, so it covers everything up to that line
// but not the line itself.
std::string SealRecovery(std::string body)
{
    // a check over all of it finds a file damaged on disk
    body += "check " + Hex(Fnv1a(body)) + "\n";
    return body;
}

// Checks run from cheap to costly: size, magic, version, fields, checksum, ranges, and last the
// class itself. out is assigned only after all of them pass, so a failed call leaves the caller's
// object untouched.
RecoveryReadError ParseRecovery(std::string_view data, RecoveredClass &out)
{
    if (data.size() > MaxRecoveryBytes)
        return RecoveryReadError::Corrupt;
    FieldReader r(data);
    std::string_view magic;
    if (!r.line(magic))
        return data.size() < Magic.size() && Magic.substr(0, data.size()) == data
                   ? RecoveryReadError::Truncated
                   : RecoveryReadError::NotRecoveryFile;
    if (magic != Magic)
        return RecoveryReadError::NotRecoveryFile;
    int version = 0, termmarksok = 0, statsok = 0;
    RecoveredClass rc;
    RecoveryHeader &h = rc.header;
    std::string_view dir, name, text, records;
    if (!r.number("version", version))
        return r.error();
    if (version != FormatVersion)
        return RecoveryReadError::NotRecoveryFile;
    // The || chain stops at the first field that fails, and the reader keeps that field's error.
    if (!r.blob("directory", MaxPathBytes, dir) || !r.blob("name", ClassNameLength * 4, name) ||
        !r.number("position", h.position) || !r.number("size", h.size) ||
        !r.number("saved", h.savedPosition) || !r.number("written", h.writtenNs) ||
        !r.number("termmarksok", termmarksok) || !r.number("statsok", statsok) ||
        !r.blob("text", MaxTextBytes, text) ||
        !r.blob("records", std::size_t(RecordSize40) * MaxStudents, records))
        return r.error();
    // Taken before the check line is read, so the hash below runs over the same bytes as in
    // SealRecovery.
    const std::size_t checked = r.position();
    std::string_view check;
    if (!r.line(check))
        return r.error();
    // atEnd also refuses bytes after the check line, which the hash does not cover.
    if (check != "check " + Hex(Fnv1a(data.substr(0, checked))) || !r.atEnd())
        return RecoveryReadError::Corrupt;
    if ((termmarksok != 0 && termmarksok != 1) || (statsok != 0 && statsok != 1))
        return RecoveryReadError::Corrupt;
    // With size 3, position may be 0 to 2 and savedPosition -1 to 2. A relative directory is
    // refused, as is one with a zero byte, which would end the path early in system calls.
    if (h.size < 1 || h.size > MaxHistory || h.position < 0 || h.position >= h.size || h.savedPosition < -1 ||
        h.savedPosition >= h.size || dir.empty() || dir.front() != '/' || dir.find('\0') != dir.npos)
        return RecoveryReadError::Corrupt;
    h.directory = dir;
    h.name = name;
    if (!IsValidClassName(h.name))
        return RecoveryReadError::Corrupt;

    TextHeader th;
    const ParseResult p = ParseClassFiles(text, records, DefaultFallbackPassword, rc.cls, th);
    // The records must be whole and as many as the class text announces, so that no student is
    // dropped or left unfilled.
    if (!p.ok() || th.version != 4.0 || records.size() % RecordSize40 != 0 ||
        int(records.size() / RecordSize40) != rc.cls.numofstudents)
        return RecoveryReadError::BadClass;
    // Set after parsing, so the stored flags have the last word. The class is marked unsaved.
    rc.cls.classname = UpperCase(h.name);
    rc.cls.classopen = true;
    rc.cls.saved = false;
    rc.cls.termmarksok = termmarksok == 1;
    rc.cls.statsok = statsok == 1;
    rc.cls.ResetOrder();
    out = std::move(rc);
    return RecoveryReadError::None;
}

// A nonzero *errnoOut tells a file that could not be read from one whose content was refused, as
// both can return NotRecoveryFile.
RecoveryReadError ReadRecoveryFile(const std::string &path, RecoveredClass &out, int *errnoOut)
{
    std::string data;
    const int e = ReadRegularFile(path, MaxRecoveryBytes, data);
    if (errnoOut)
        *errnoOut = e;
    if (e != 0)
        return RecoveryReadError::NotRecoveryFile;
    return ParseRecovery(data, out);
}

int MakePrivateDirectory(const std::string &directory, const FileFault &fault)
{
    if (directory.empty())
        return ENOENT;
    fs::path built;
    // Creates the path from the top down, one component at a time, and stops at the first error.
    for (const fs::path &part : fs::path(directory).lexically_normal()) {
        built /= part;
        if (part.empty() || part == "/")
            continue;
        if (int e = MakeDirectory(built.string(), fault))
            return e;
    }
    // lstat does not follow a symbolic link in the last component, so a link standing there gives
    // ENOTDIR.
    struct stat st;
    if (::lstat(directory.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // Only the last directory is brought to 0700; the modes of those above it are left alone.
    if ((st.st_mode & 07777) != 0700 && ::chmod(directory.c_str(), 0700) != 0)
        return errno;
    return 0;
}

// The bytes go to a temporary name in the target's own directory and are then renamed over the
// target, so a failed write leaves the previous recovery file in place. An error from the final
// directory sync is returned although the new file already stands at path.
int WriteRecoveryFile(const std::string &path, std::string_view bytes, const FileFault &fault)
{
    const fs::path target(path);
    const fs::path dir = target.parent_path();
    const std::string temp = (dir / UniqueTempName(target.filename().string(), ".tmp")).string();
    if (int e = WriteNewFile(temp, bytes, mode_t(0600), fault))
        return e;
    if (int e = RenameFile(temp, path, fault)) {
        ::unlink(temp.c_str());
        return e;
    }
    return SyncDirectory(dir.empty() ? "." : dir.string(), fault);
}

// The source gives up its descriptor, so only one object closes it and holds the lock.
RecoveryLock::RecoveryLock(RecoveryLock &&o) noexcept : m_fd(o.m_fd), m_path(std::move(o.m_path))
{
    o.m_fd = -1;
}

RecoveryLock &RecoveryLock::operator=(RecoveryLock &&o) noexcept
{
    // On self-assignment release() would drop the very lock being kept.
    if (this != &o) {
        release();
        m_fd = o.m_fd;
        m_path = std::move(o.m_path);
        o.m_fd = -1;
    }
    return *this;
}

// Gives up a lock already held, then tries once without waiting for another holder. Returns 0 or
// an errno value; EWOULDBLOCK means someone else has the lock.
int RecoveryLock::tryAcquire(const std::string &path)
{
    release();
    for (;;) {
        // O_CLOEXEC matters for the lock as well: a program started from here would otherwise
        // inherit the descriptor and keep the lock alive.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
            ::close(fd);
            return e;
        }
        // The holder before us may have removed the file we opened; then
        // the lock guards nothing and the one at the path is taken anew.
        struct stat mine, there;
        // Equal device and inode numbers show that the locked file is still the one at the path.
        if (::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &there) == 0 && mine.st_ino == there.st_ino &&
            mine.st_dev == there.st_dev) {
            m_fd = fd;
            m_path = path;
            return 0;
        }
        ::close(fd);
    }
}

void RecoveryLock::removeAndRelease()
{
    // Unlinks while the lock is still held. After the close another process could own the path,
    // and its lock file would be removed instead.
    if (m_fd >= 0)
        ::unlink(m_path.c_str());
    release();
}

void RecoveryLock::release()
{
    // Closing the descriptor drops the flock; the file itself stays. A second call does nothing.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

// The thread starts here and run() uses the other members at once, so m_thread must be declared
// after them.
RecoveryWriter::RecoveryWriter(FileFault fault) : m_fault(std::move(fault)), m_thread([this] { run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        // Only asks the thread to stop; join then waits until run() has written a job still
        // pending.
        std::lock_guard<std::mutex> g(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecoveryWriter::submit(std::string path, std::string bytes)
{
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // There is one slot: a job not yet started is replaced by the newer one, whatever path it
        // names. A caller that needs both written calls wait() in between.
        m_pending.emplace(std::move(path), std::move(bytes));
    }
    m_wake.notify_all();
}

void RecoveryWriter::wait()
{
    std::unique_lock<std::mutex> g(m_mutex);
    // m_pending is already empty while its job is being written, so m_busy must be tested too.
    m_idle.wait(g, [this] { return !m_pending && !m_busy; });
}

int RecoveryWriter::lastError()
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_lastError;
}

long RecoveryWriter::written()
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_written;
}

void RecoveryWriter::run()
{
    std::unique_lock<std::mutex> g(m_mutex);
    for (;;) {
        // what was submitted is written before the thread stops
        m_wake.wait(g, [this] { return m_stop || m_pending; });
        // Woken with nothing pending means m_stop is set.
        if (!m_pending) {
            m_idle.notify_all();
            return;
        }
        // The job is moved out and the mutex released for the write, so submit() does not wait for
        // the disk. m_busy is set before unlocking, so wait() sees no gap between the two states.
        auto job = std::move(*m_pending);
        m_pending.reset();
        m_busy = true;
        g.unlock();
        const int e = WriteRecoveryFile(job.first, job.second, m_fault);
        g.lock();
        m_busy = false;
        // Describes the latest write alone: a success resets it to 0.
        m_lastError = e;
        if (e == 0)
            ++m_written;
        // A job submitted during the write keeps the writer from being idle, and the loop takes it
        // next.
        if (!m_pending)
            m_idle.notify_all();
    }
}

} // namespace vx
