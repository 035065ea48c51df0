/*
 * Replaces a regular file so that its path leads to either the old content or the new. The new
 * content goes to a temporary file in the target's own directory, is synced and then renamed over
 * the target, after which the directory is synced too. FileReplacer runs this as a stream: open
 * chooses between a temporary and writing in place, write adds data, commit finishes, and discard
 * cleans up. The free functions offer the same steps singly and a bounded read; errors come back
 * as return values, with 0 for success.
 */
#include "core/filewriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{

namespace fs = std::filesystem;

namespace
{

// An empty std::function tests false, so callers without a hook pay nothing; calling it unchecked
// would throw.
int Step(const FileFault &fault, FileStep step, const std::string &path)
{
    return fault ? fault(step, path) : 0;
}

// write may take only part of the data, so the loop goes on from done until all of it is accepted.
// An interrupted call is simply repeated.
int WriteAll(int fd, std::string_view data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no errno would otherwise keep the loop running for ever.
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string ParentOf(const std::string &path)
{
    // A bare file name has an empty parent, which stands for the current directory.
    const fs::path p = fs::path(path).parent_path();
    return p.empty() ? std::string(".") : p.string();
}

// The path a chain of symbolic links ends at (which need not exist).
std::string FollowLinks(const std::string &path)
{
    std::string p = path;
    // The bound ends a loop of links such as a to b to a; the path reached by then is returned.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0)
            return p;
        // A relative target counts from the directory of the link, not from the process's own:
        // /a/l pointing to b/f gives /a/b/f.
        const fs::path target(std::string(buf, static_cast<std::size_t>(n)));
        p = target.is_absolute() ? target.string() : (fs::path(p).parent_path() / target).string();
    }
    return p;
}

// Opening a FIFO for writing waits for a reader; without O_NONBLOCK it
// would hang, with it the open fails at once when there is none.
int OpenInPlace(const std::string &path, int &fd)
{
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENXIO ? EACCES : errno;
    // Once open, the descriptor goes back to blocking, so that a full pipe makes WriteAll wait
    // instead of failing with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return 0;
}

} // namespace

std::string UniqueTempName(const std::string &final, const char *suffix)
{
    // The atomic counter keeps names apart between threads, the process id between running
    // processes. For final "a.txt", process 812 and the third call, the name is ".a.txt.812-3"
    // plus suffix.
    static std::atomic<unsigned long> counter{0};
    return "." + final + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + suffix;
}

std::optional<long> UniqueTempNameProcess(const std::string &name, const char *suffix)
{
    const std::string end(suffix);
    if (name.size() <= end.size() + 1 || name.front() != '.' ||
        name.compare(name.size() - end.size(), end.size(), end) != 0)
        return std::nullopt;
    // Searching from the right lets the final name hold dots and dashes itself. In
    // ".a-b.txt.812-3.vxnew" the last dash precedes 3 and the dot before it precedes 812; strtol
    // then stops at the dash. A dot at position 0 is the leading one, so no process id part was
    // found.
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = dash == std::string::npos ? dash : name.rfind('.', dash);
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    const long pid = std::strtol(name.c_str() + dot + 1, nullptr, 10);
    if (pid <= 0)
        return std::nullopt;
    return pid;
}

std::optional<mode_t> RegularFileMode(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st.st_mode & 07777;
}

int WriteNewFile(const std::string &path, std::string_view data, std::optional<mode_t> mode,
                 const FileFault &fault)
{
    if (int e = Step(fault, FileStep::Create, path))
        return e;
    // 0666 lets the umask decide, as for any new file
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // Callers pass errno as the argument, so it is read before close and unlink can change it.
    // This is used only after O_EXCL has created the file, so a file that was already there is not
    // removed.
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(path.c_str());
        return e;
    };
    // The mode given to open is cut by the umask, so the exact bits are set here, before any data
    // goes in.
    if (mode && ::fchmod(fd, *mode) != 0)
        return fail(errno);
    if (int e = Step(fault, FileStep::Write, path))
        return fail(e);
    if (int e = WriteAll(fd, data))
        return fail(e);
    if (int e = Step(fault, FileStep::Flush, path))
        return fail(e);
    if (::fsync(fd) != 0)
        return fail(errno);
    if (int e = Step(fault, FileStep::Close, path))
        return fail(e);
    // The descriptor is not to be closed a second time after a failed close, hence the removal
    // without fail.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(path.c_str());
        return e;
    }
    return 0;
}

int RenameFile(const std::string &from, const std::string &to, const FileFault &fault)
{
    if (int e = Step(fault, FileStep::Rename, to))
        return e;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::string &path, const FileFault &fault)
{
    if (int e = Step(fault, FileStep::Remove, path))
        return e;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

int MakeDirectory(const std::string &path, const FileFault &fault)
{
    if (int e = Step(fault, FileStep::Create, path))
        return e;
    if (::mkdir(path.c_str(), 0777) == 0)
        return 0;
    // Kept before stat can overwrite errno. Since stat follows links, a link to a directory also
    // counts as the directory.
    const int e = errno;
    struct stat st {
    };
    if (e == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return 0;
    return e;
}

int SyncDirectory(const std::string &dir, const FileFault &fault)
{
    if (int e = Step(fault, FileStep::SyncDir, dir))
        return e;
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // EINVAL is how a file system says that it cannot sync this kind of object.
    return e == EINVAL ? 0 : e;
}

FileReplacer::FileReplacer(std::string path, FileFault fault)
    : m_path(std::move(path)), m_fault(std::move(fault))
{
}

FileReplacer::~FileReplacer()
{
    discard();
}

int FileReplacer::step(FileStep s, const std::string &path) const
{
    return Step(m_fault, s, path);
}

int FileReplacer::open()
{
    // Reopening drops an unfinished earlier write, so one object can be used for several rounds.
    discard();
    m_inPlace = false;
    // the kernel follows the links here, also those of /proc such as /dev/stdout
    struct stat st;
    const bool exists = ::stat(m_path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    // Renaming onto a link would replace the link itself, so for a regular or absent file the real
    // path is worked out. Other kinds keep the given path, because the text of a /proc link need
    // not be a path that can be opened.
    m_target = exists && !S_ISREG(st.st_mode) ? m_path : FollowLinks(m_path);
    if (exists && S_ISDIR(st.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(st.st_mode)) {
        // a printer port, /dev/null or a pipe takes the text where it is;
        // a disk device or a socket is no place for it
        if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
            return EACCES;
        if (int e = step(FileStep::Create, m_target))
            return e;
        m_inPlace = true;
        return OpenInPlace(m_target, m_fd);
    }
    // The temporary sits beside the target because rename cannot cross file systems.
    const std::string dir = ParentOf(m_target);
    const std::string temp =
        (fs::path(dir) / UniqueTempName(fs::path(m_target).filename().string(), ".vxnew")).string();
    if (int e = step(FileStep::Create, temp))
        return e;
    m_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return errno;
    // Set only once the file exists, as discard unlinks whatever m_temp names.
    m_temp = temp;
    if (exists && ::fchmod(m_fd, st.st_mode & 07777) != 0) {
        const int e = errno;
        discard();
        return e;
    }
    return 0;
}

int FileReplacer::write(std::string_view data)
{
    if (m_fd < 0)
        return EBADF;
    if (int e = step(FileStep::Write, m_inPlace ? m_target : m_temp))
        return e;
    return WriteAll(m_fd, data);
}

int FileReplacer::commit()
{
    if (m_fd < 0)
        return EBADF;
    const std::string &written = m_inPlace ? m_target : m_temp;
    // The first error is kept in e and the later steps are skipped, except the close, which must
    // happen in every case.
    int e = step(FileStep::Flush, written);
    // a device or pipe cannot be synced; what it was given is final
    if (e == 0 && ::fsync(m_fd) != 0 && !(m_inPlace && (errno == EINVAL || errno == EROFS)))
        e = errno;
    if (e == 0)
        e = step(FileStep::Close, written);
    // Cleared before closing, so that discard below cannot close the same number again, which may
    // by then belong to another file.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && e == 0)
        e = errno;
    if (e == 0 && !m_inPlace)
        e = RenameFile(m_temp, m_target, m_fault);
    // The rename itself becomes durable only with the directory. An error from here is returned
    // although the target already has the new content.
    if (e == 0 && !m_inPlace)
        e = SyncDirectory(ParentOf(m_target), m_fault);
    if (e != 0 || m_inPlace) {
        discard();
        return e;
    }
    // The temporary's name is gone after the rename; forgetting it keeps the destructor from
    // unlinking that path.
    m_temp.clear();
    return 0;
}

void FileReplacer::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

int ReplaceFile(const std::string &path, std::string_view data, const FileFault &fault)
{
    FileReplacer f(path, fault);
    int e = f.open();
    if (e == 0)
        e = f.write(data);
    if (e == 0)
        e = f.commit();
    return e;
}

int ReadRegularFile(const std::string &path, std::size_t limit, std::string &out, bool allowLonger)
{
    out.clear();
    // without O_NONBLOCK the open of a FIFO waits for a writer
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    // The check is made on the open descriptor, so type and size belong to the very file that is
    // read.
    int e = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : NotRegularFile);
    if (e == 0 && !allowLonger && static_cast<std::uintmax_t>(st.st_size) > limit)
        e = EFBIG;
    char buf[16384];
    while (e == 0 && out.size() < limit) {
        // The request never exceeds what is left of limit: with 20000 allowed, the reads ask for
        // at most 16384 and then 3616 bytes.
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
        if (n < 0) {
            if (errno != EINTR)
                e = errno;
            continue;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    // a file that grew while it was read is still too large
    if (e == 0 && !allowLonger && out.size() == limit) {
        // With exactly limit bytes read, one more byte tells a file that just fits from a longer
        // one.
        char extra;
        if (::read(fd, &extra, 1) > 0)
            e = EFBIG;
    }
    ::close(fd);
    // A failed read leaves no partial text with the caller.
    if (e != 0)
        out.clear();
    return e;
}

} // namespace vx
