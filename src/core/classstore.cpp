// A save never leaves a class half written: both new files go to
// temporaries with names of their own (".N.EXT.<pid>-<n>.vxtmp"), are
// synced, and only then is a journal ".N.vxjournal" put in place naming the
// renames to do and the other-case names of the class's files to drop. The
// renames follow and the journal is removed last. Whoever reads class N
// next finds no journal (the previous save stands) or a journal (it is
// carried out, the new save stands).
//
// Saves, loads and recovery of a class hold its lock, an flock on
// ".N.vxlock" beside it, so a save never meets another one or a reader
// half way. The lock file lists the temporaries its holder is writing;
// after a crash the next holder finds them there without listing the
// directory. The file is removed by whoever releases the lock with nothing
// pending.
#include "core/classstore.h"

#include "core/classfile.h"
#include "core/real48.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vx
{

namespace fs = std::filesystem;

namespace
{

constexpr const char *TempSuffix = ".vxtmp";
constexpr const char *JournalSuffix = ".vxjournal";
constexpr const char *LockSuffix = ".vxlock";
constexpr const char *JournalMagic = "VELTRIX SAVE";
constexpr const char *JournalMagic2 = "VELTRIX SAVE 2";
constexpr std::size_t MaxTextBytes = 1 << 20;
constexpr std::size_t MaxJournalBytes = 1 << 16;
// a backup copies the whole file; one far beyond any class is not copied
constexpr std::size_t MaxBackupBytes = 64u << 20;

// A single file name inside the class directory, never a path.
bool IsPlainName(std::string_view s)
{
    if (s.empty() || s.front() == '.')
        return false;
    for (char c : s)
        if (c == '/' || c == '\0')
            return false;
    return true;
}

bool IsExtension(std::string_view s)
{
    if (s.empty() || s.size() > 20)
        return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::string LowerCase(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// The fixed temporary name of saves before temporaries had their own names.
std::string OldTempName(const std::string &final)
{
    return "." + final + TempSuffix;
}
std::string JournalName(const std::string &N)
{
    return "." + N + JournalSuffix;
}
std::string LockName(const std::string &N)
{
    return "." + N + LockSuffix;
}

// A temporary of a class save: hidden, with the class's suffix, no path.
bool IsTempOfClass(std::string_view f, const std::string &N)
{
    const std::string prefix = "." + N + ".";
    return f.size() > prefix.size() && f.find('/') == std::string_view::npos &&
           UpperCase(f.substr(0, prefix.size())) == prefix && f.ends_with(TempSuffix);
}

bool Exists(const fs::path &p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool SameFile(const fs::path &a, const fs::path &b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool IsWriteDenied(int e)
{
    return e == EROFS || e == EACCES || e == EPERM;
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    TextLines in(text);
    std::string_view line;
    while (in.next(line))
        lines.emplace_back(line);
    return lines;
}

class ClassLock
{
public:
    ClassLock() = default;
    ClassLock(const ClassLock &) = delete;
    ClassLock &operator=(const ClassLock &) = delete;
    ~ClassLock() { release(); }

    // Takes the lock of class N, waiting up to waitMs for another holder;
    // EWOULDBLOCK when it is still held then. Where no lock file can be
    // made (read-only media) nobody can save, and there is no lock to take.
    int acquire(const fs::path &dir, const std::string &N, int waitMs, const FileFault &fault)
    {
        release();
        m_path = dir / LockName(N);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            if (fault) {
                if (int e = fault(FileStep::Create, m_path.string()))
                    return e;
            }
            m_writable = true;
            int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
            // read-only media, or a full disk that must not stop anyone reading
            if (fd < 0 && (IsWriteDenied(errno) || errno == ENOSPC || errno == EDQUOT)) {
                m_writable = false;
                fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                if (fd < 0 && errno == ENOENT)
                    return 0;
            }
            if (fd < 0)
                return errno;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int e = errno;
                ::close(fd);
                if (e != EWOULDBLOCK)
                    return e == ENOLCK || e == EOPNOTSUPP ? 0 : e; // no locks on this file system
                if (std::chrono::steady_clock::now() >= deadline)
                    return EWOULDBLOCK;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            // the holder before us may have removed the file it locked
            struct stat held, now;
            if (::fstat(fd, &held) != 0 || ::stat(m_path.c_str(), &now) != 0 || held.st_ino != now.st_ino ||
                held.st_dev != now.st_dev) {
                ::close(fd);
                continue;
            }
            m_fd = fd;
            std::string text;
            char buf[4096];
            ssize_t n;
            while ((n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(text.size()))) > 0 &&
                   text.size() < MaxJournalBytes)
                text.append(buf, static_cast<std::size_t>(n));
            m_notes = SplitLines(text);
            return 0;
        }
    }

    bool held() const { return m_fd >= 0; }
    const std::vector<std::string> &notes() const { return m_notes; }

    // Records the temporaries about to be written.
    int note(const std::vector<std::string> &temps, const FileFault &fault)
    {
        if (m_fd < 0 || !m_writable)
            return 0;
        if (fault) {
            if (int e = fault(FileStep::Write, m_path.string()))
                return e;
        }
        std::string text;
        for (const auto &t : temps)
            text += t + "\r\n";
        m_pending = true;
        if (::ftruncate(m_fd, 0) != 0)
            return errno;
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n =
                ::pwrite(m_fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno != EINTR)
                return errno;
            if (n > 0)
                done += static_cast<std::size_t>(n);
        }
        m_notes = SplitLines(text);
        return 0;
    }

    // The noted temporaries are gone.
    void clearNotes()
    {
        m_notes.clear();
        if (m_fd >= 0 && m_writable && ::ftruncate(m_fd, 0) == 0)
            m_pending = false;
    }

    void release()
    {
        if (m_fd < 0)
            return;
        // removed while still held, so that nobody locks a file about to go
        if (m_writable && !m_pending && m_notes.empty())
            ::unlink(m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
        m_pending = false;
        m_notes.clear();
    }

private:
    fs::path m_path;
    int m_fd = -1;
    bool m_writable = false;
    bool m_pending = false;
    std::vector<std::string> m_notes;
};

struct Journal {
    bool valid = false;
    std::vector<std::pair<std::string, std::string>> moves; // temporary, final
    std::vector<std::string> drops;                         // other-case names removed after the moves
};

// Magic line, then either final names (temporaries ".NAME.vxtmp") or
// "MOVE temporary final" and "DROP name" lines; "END" closes it. Nothing
// outside the class's own names is accepted.
Journal ParseJournal(const std::string &text, const std::string &N)
{
    Journal j;
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty() || (lines[0] != JournalMagic && lines[0] != JournalMagic2))
        return j;
    const bool v2 = lines[0] == JournalMagic2;
    bool ended = false;
    std::set<std::string> finals;
    for (std::size_t i = 1; i < lines.size() && !ended; ++i) {
        const std::string &line = lines[i];
        if (line == "END") {
            ended = true;
        } else if (!v2) {
            if (!IsPlainName(line))
                return j;
            j.moves.emplace_back(OldTempName(line), line);
        } else if (line.starts_with("MOVE ")) {
            const auto sp = line.find(' ', 5);
            if (sp == std::string::npos)
                return j;
            std::string temp = line.substr(5, sp - 5), final = line.substr(sp + 1);
            if (!IsPlainName(final) || !IsTempOfClass(temp, N))
                return j;
            finals.insert(UpperCase(final));
            j.moves.emplace_back(std::move(temp), std::move(final));
        } else if (line.starts_with("DROP ")) {
            std::string name = line.substr(5);
            if (!IsPlainName(name) || UpperCase(name).rfind(N + ".", 0) != 0)
                return j;
            j.drops.push_back(std::move(name));
        } else {
            return j;
        }
    }
    j.valid = ended;
    return j;
}

// What readers see of a class whose journal could not be carried out
// because its directory cannot be written: the journal's files in place.
struct ClassView {
    std::map<std::string, std::string> moved; // final, upper-cased -> temporary holding it
    std::set<std::string> dropped;
};

// Recovery of class N by the holder of its lock (or of nothing, where no
// lock can be made). extraTemps are temporaries of N found by a listing.
int RecoverLocked(const fs::path &dir, const std::string &N, ClassLock &lock, ClassView *view,
                  const std::vector<std::string> &extraTemps = {})
{
    const fs::path journal = dir / JournalName(N);
    if (Exists(journal)) {
        std::string text;
        int e = ReadRegularFile(journal.string(), MaxJournalBytes, text);
        if (e != 0 && e != NotRegularFile && e != EFBIG)
            return e;
        const Journal j = ParseJournal(text, N);
        if (j.valid) {
            e = 0;
            for (const auto &[temp, final] : j.moves) {
                if (Exists(dir / temp) && ::rename((dir / temp).c_str(), (dir / final).c_str()) != 0) {
                    e = errno;
                    break;
                }
            }
            if (e == 0)
                e = SyncDirectory(dir.string(), {});
            if (e != 0) {
                if (!view || !IsWriteDenied(e))
                    return e;
                for (const auto &[temp, final] : j.moves)
                    if (Exists(dir / temp))
                        view->moved[UpperCase(final)] = temp;
                for (const auto &d : j.drops)
                    view->dropped.insert(d);
                return 0;
            }
            for (const auto &d : j.drops) {
                bool isFinal = false;
                for (const auto &m : j.moves)
                    isFinal = isFinal || m.second == d || SameFile(dir / d, dir / m.second);
                if (!isFinal)
                    ::unlink((dir / d).c_str());
            }
        }
        ::unlink(journal.c_str());
    }
    // temporaries without a journal belong to a save that never committed
    bool allGone = true;
    std::vector<std::string> temps = lock.notes();
    temps.insert(temps.end(), extraTemps.begin(), extraTemps.end());
    for (const auto &t : temps)
        if (IsTempOfClass(t, N) && ::unlink((dir / t).c_str()) != 0 && errno != ENOENT)
            allGone = false;
    if (allGone)
        lock.clearNotes();
    return 0;
}

LoadResult ShowNoSuchClass(Messages &m, IoResult error)
{
    m.ShowMessage(MessageKind::Warning, "No such class");
    ShowIoError(m, error);
    return {LoadOutcome::Failed, error};
}

// A class name as a message may show it.
std::string Printable(std::string_view s)
{
    std::string r;
    for (char c : s.substr(0, 40))
        r += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return r;
}

IoResult OpenError(int err, const fs::path &dir)
{
    std::error_code ec;
    const IoResult r = IoResultFromErrno(err, err == ENOENT && !fs::is_directory(dir, ec));
    // nothing is written while loading
    return r == IoResult::DiskWriteError ? IoResult::DiskReadError : r;
}

// Refuses a class file that is not a regular file or too large, naming it,
// or shows the I/O error of the failure.
LoadResult ShowReadFailure(Messages &m, int err, const std::string &file, const fs::path &dir)
{
    if (err != NotRegularFile && err != EFBIG)
        return ShowNoSuchClass(m, OpenError(err, dir));
    m.ShowMessage(MessageKind::Warning, "No such class");
    m.ShowMessage(MessageKind::Error,
                  file + (err == EFBIG ? " is too large for a class file." : " is not a regular file."));
    return {LoadOutcome::Failed, IoResult::Ok};
}

// The spellings of a name a class file usually has, tried before the
// directory is listed.
std::vector<std::string> UsualSpellings(const std::string &file)
{
    std::vector<std::string> v{file, UpperCase(file), LowerCase(file)};
    const auto dot = file.rfind('.');
    if (dot != std::string::npos) {
        const std::string stem = file.substr(0, dot), ext = file.substr(dot);
        v.push_back(UpperCase(stem) + LowerCase(ext));
        v.push_back(LowerCase(stem) + UpperCase(ext));
    }
    return v;
}

std::optional<std::string> FindClassFile(const fs::path &dir, const std::string &file, const ClassView &view)
{
    if (!IsPlainName(file))
        return std::nullopt;
    if (auto it = view.moved.find(UpperCase(file)); it != view.moved.end())
        return it->second;
    for (const auto &s : UsualSpellings(file))
        if (!view.dropped.count(s) && Exists(dir / s))
            return s;
    const std::string want = UpperCase(file);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (UpperCase(name) == want && !view.dropped.count(name))
            return name;
    }
    return std::nullopt;
}

} // namespace

void ShowClassInUse(Messages &m, const std::string &N)
{
    m.ShowMessage(MessageKind::Error, "Class " + N + " is in use by another program.");
}

LoadParams::LoadParams() : mkgroups(DefaultClassMarkGroups())
{
}

std::optional<std::string> FindFileNoCase(const std::string &directory, const std::string &file)
{
    return FindClassFile(fs::path(directory.empty() ? "." : directory), file, ClassView{});
}

int RecoverInterruptedSave(const std::string &directory, const std::string &name)
{
    const std::string N = UpperCase(name);
    if (!IsPlainName(N))
        return 0;
    const fs::path dir(directory.empty() ? "." : directory);
    ClassLock lock;
    if (int e = lock.acquire(dir, N, ClassLockWaitMs, {}))
        return e;
    return RecoverLocked(dir, N, lock, nullptr);
}

void RecoverInterruptedSaves(const std::string &directory)
{
    const fs::path dir(directory.empty() ? "." : directory);
    // class name -> its temporaries found here
    std::map<std::string, std::vector<std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        const bool temp = f.ends_with(TempSuffix);
        if (f.size() < 2 || f[0] != '.' || !(temp || f.ends_with(JournalSuffix) || f.ends_with(LockSuffix)))
            continue;
        const auto dot = f.find('.', 1);
        if (dot == std::string::npos || dot == 1)
            continue;
        const std::string N = UpperCase(f.substr(1, dot - 1));
        auto &temps = found[N];
        if (temp)
            temps.push_back(f);
    }
    for (const auto &[N, temps] : found) {
        ClassLock lock;
        // a save still running keeps its files; it finishes them itself
        if (lock.acquire(dir, N, 0, {}) == 0)
            RecoverLocked(dir, N, lock, nullptr, temps);
    }
}

std::string MountPointOf(const std::string &directory)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(directory.empty() ? "." : directory, ec), ec);
    while (!p.empty() && !Exists(p) && p != p.root_path())
        p = p.parent_path();
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0)
        return directory;
    while (p != p.root_path()) {
        struct stat up;
        const fs::path parent = p.parent_path();
        if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        p = parent;
    }
    return p.string();
}

LoadResult LoadClass(classrec &open, const std::string &N, const LoadParams &params, Messages &m)
{
    const fs::path dir(params.directory.empty() ? "." : params.directory);
    if (!IsPlainName(N) || !IsExtension(params.recext) || !IsExtension(params.txtext))
        return ShowNoSuchClass(m, IoResult::FileNotFound);

    // Both files are read under the class's lock, after any unfinished
    // save is completed; the password prompt comes after the lock is gone.
    std::string text, records;
    std::string txtFile = N + "." + params.txtext, recFile = N + "." + params.recext;
    int txtErr = 0, recErr = 0;
    {
        ClassLock lock;
        if (int e = lock.acquire(dir, UpperCase(N), params.lockWaitMs, {})) {
            if (e != EWOULDBLOCK)
                return ShowNoSuchClass(m, OpenError(e, dir));
            ShowClassInUse(m, UpperCase(N));
            return {LoadOutcome::Failed, IoResult::Ok};
        }
        ClassView view;
        if (int e = RecoverLocked(dir, UpperCase(N), lock, &view))
            return ShowNoSuchClass(m, IoResultFromErrno(e));
        const auto txtName = FindClassFile(dir, txtFile, view);
        txtErr = txtName ? ReadRegularFile((dir / *txtName).string(), MaxTextBytes, text) : ENOENT;
        if (txtName && !view.moved.count(UpperCase(txtFile)))
            txtFile = *txtName;
        if (txtErr == 0) {
            const auto recName = FindClassFile(dir, recFile, view);
            // records past the last student a class can have are not read
            recErr =
                recName ? ReadRegularFile((dir / *recName).string(),
                                          static_cast<std::size_t>(RecordSize40) * MaxStudents, records, true)
                        : ENOENT;
            if (recName && !view.moved.count(UpperCase(recFile)))
                recFile = *recName;
        }
    }

    if (txtErr != 0)
        return ShowReadFailure(m, txtErr, txtFile, dir);
    TextLines in(text);
    TextHeader header;
    if (IoResult r = ReadClassTextHeader(in, params.fallbackpassword, header); r != IoResult::Ok) {
        ShowIoError(m, r);
        return {LoadOutcome::Failed, r};
    }

    // password gate
    if (header.password != NoPassword) {
        if (!params.pwoptionondef) {
            ShowMessageLines(m, MessageKind::Warning, "Class " + N + " is password-protected.",
                             "Turn on Password Prompt in Display/Options/System.", "");
            return {LoadOutcome::Cancelled};
        }
        if (!CheckClassPassword(header.password, N, params.batch, params.batchpassword, m))
            return {LoadOutcome::Cancelled};
    }

    const int recordSize = RecordSizeForVersion(header.version);
    if (recordSize == 0) {
        m.ShowMessage(MessageKind::Error, N + " - Incompatible version.");
        return {LoadOutcome::Cancelled};
    }

    if (recErr != 0)
        return ShowReadFailure(m, recErr, recFile, dir);
    records.resize(std::min(records.size(), static_cast<std::size_t>(recordSize) * MaxStudents));

    if (!params.batch)
        m.ShowProgress("Loading class " + N + " . . .");
    m.SetBusy(true);
    classrec c; // fresh: the open class stays as it is until this one is complete
    c.ResetForLoading();
    c.ResetStudents();
    c.classname = N;
    c.fileversion = header.version;
    c.password = header.password;
    IoResult read = ReadClassTextBody(in, header.version, c);
    if (read == IoResult::Ok)
        read = ReadStudentRecords(records, recordSize, c);
    if (!params.batch)
        m.HideProgress();
    if (read != IoResult::Ok) {
        m.SetBusy(false);
        ShowIoError(m, read);
        return {LoadOutcome::Failed, read};
    }
    // A copy made in a file manager keeps the name inside its text file;
    // it is the class it was opened as, so that saving it does not
    // overwrite the original.
    if (IsValidClassName(N))
        c.classname = UpperCase(N);

    c.classopen = true;
    c.saved = true;
    c.termmarksok = c.numofmarks > 0;
    c.statsok = true;
    // compared as stored, so a threshold like 0.1 does not look changed
    const double threshold = ToReal48(params.threshold);
    if (c.numofmarks > 0 && c.calcthreshold != threshold) {
        c.calcthreshold = threshold;
        c.statsok = false;
    }
    if (c.statsbasis.str() != params.statsprintdef)
        c.statsok = false;
    if (header.version < 4.0)
        c.termmarksok = false;
    bool groupsDiffer = c.nummkgroups != params.nummkgroups;
    for (int k = 1; !groupsDiffer && k <= c.nummkgroups && k <= MaxGroups; ++k)
        groupsDiffer = !(c.mkgroups[k] == params.mkgroups[k]);
    if (groupsDiffer && c.numofmarks > 0) {
        c.nummkgroups = params.nummkgroups;
        c.mkgroups = params.mkgroups;
        c.termmarksok = false;
    }
    c.ResetOrder();
    open = std::move(c);
    m.SetBusy(false);
    return {LoadOutcome::Loaded};
}

std::string PasswordToSave(const classrec &c)
{
    return c.password.str() == NoPassword ? std::string() : c.password.str();
}

namespace
{

struct PlannedFile {
    std::string final;
    std::string data;
    std::optional<mode_t> mode; // of the file it replaces or copies
};

// Writes the planned files under temporary names, then commits them through
// the journal, dropping the other-case names afterwards. Returns 0 or errno.
int CommitFiles(const fs::path &dir, const std::string &N, const std::vector<PlannedFile> &files,
                const std::vector<std::string> &drops, ClassLock &lock, const FileFault &fault)
{
    std::vector<std::string> temps;
    for (const auto &f : files)
        temps.push_back(UniqueTempName(f.final, TempSuffix));
    const std::string jtemp = UniqueTempName(JournalName(N).substr(1), TempSuffix);
    const fs::path jpath = dir / JournalName(N);
    std::vector<std::string> noted = temps;
    noted.push_back(jtemp);
    if (int e = lock.note(noted, fault))
        return e;

    auto discard = [&]() {
        for (const auto &t : noted)
            ::unlink((dir / t).c_str());
        lock.clearNotes();
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (int e = WriteNewFile((dir / temps[i]).string(), files[i].data, files[i].mode, fault)) {
            discard();
            return e;
        }
    }
    std::string journal = std::string(JournalMagic2) + "\r\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        journal += "MOVE " + temps[i] + " " + files[i].final + "\r\n";
    for (const auto &d : drops)
        journal += "DROP " + d + "\r\n";
    journal += "END\r\n";
    int e = WriteNewFile((dir / jtemp).string(), journal, std::nullopt, fault);
    if (e == 0)
        e = RenameFile((dir / jtemp).string(), jpath.string(), fault);
    if (e == 0)
        e = SyncDirectory(dir.string(), fault);
    if (e != 0) {
        ::unlink(jpath.c_str());
        discard();
        return e;
    }
    // committed: from here on a failure is finished by recovery
    for (std::size_t i = 0; i < files.size() && e == 0; ++i)
        e = RenameFile((dir / temps[i]).string(), (dir / files[i].final).string(), fault);
    if (e == 0)
        e = SyncDirectory(dir.string(), fault);
    if (e != 0) {
        RecoverLocked(dir, N, lock, nullptr);
        return e;
    }
    for (const auto &d : drops) {
        bool isFinal = false;
        for (const auto &f : files)
            isFinal = isFinal || SameFile(dir / d, dir / f.final);
        if (!isFinal)
            ::unlink((dir / d).c_str());
    }
    // a journal left behind names files already in place; recovery drops it
    RemoveFile(jpath.string(), fault);
    lock.clearNotes();
    return 0;
}

// The existing files of the class whose names are `final` without regard
// to case, the exact spelling first.
std::vector<std::string> Spellings(const std::map<std::string, std::vector<std::string>> &entries,
                                   const std::string &final)
{
    auto it = entries.find(UpperCase(final));
    if (it == entries.end())
        return {};
    std::vector<std::string> v = it->second;
    std::stable_partition(v.begin(), v.end(), [&](const std::string &n) { return n == final; });
    return v;
}

// A class file a save may replace: a regular file the user may write.
bool MayReplace(const fs::path &p)
{
    struct stat st;
    if (::stat(p.c_str(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) && ::access(p.c_str(), W_OK) == 0;
}

// The entries of dir named like one of files without regard to case, by
// upper-cased name. Returns 0 or the errno of the listing.
int ListEntries(const fs::path &dir, std::initializer_list<std::string> files,
                std::map<std::string, std::vector<std::string>> &entries)
{
    std::set<std::string> wanted;
    for (const auto &f : files)
        wanted.insert(UpperCase(f));
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (wanted.count(UpperCase(f)))
            entries[UpperCase(f)].push_back(f);
    }
    return ec ? ec.value() : 0;
}

} // namespace

SaveResult SaveClass(classrec &c, const std::string &targetName, const std::string &passwordToSave,
                     const SaveParams &params, Messages &m)
{
    const std::string name = UpperCase(targetName);
    const fs::path dir(params.directory.empty() ? "." : params.directory);
    if (!IsExtension(params.recext) || !IsExtension(params.txtext)) {
        ShowIoError(m, IoResult::FileAccessDenied);
        return {false, IoResult::FileAccessDenied};
    }
    if (!IsValidClassName(name)) {
        m.ShowMessage(MessageKind::Error,
                      "Invalid class name \"" + Printable(targetName) + "\": 1 to 8 letters, digits or -.");
        return {};
    }
    c.password = passwordToSave.empty() ? NoPassword : UpperCase(passwordToSave);

    if (c.statsbasis.str() != params.statsprintdef) {
        c.statsbasis = params.statsprintdef;
        c.statsok = false;
    }
    if (params.bringResultsUpToDate)
        params.bringResultsUpToDate(c, m);

    const std::uintmax_t required = static_cast<std::uintmax_t>(c.numofstudents) * RecordSize40 + 2000;
    std::optional<std::uintmax_t> free;
    if (params.freeSpace) {
        free = params.freeSpace(dir.string());
    } else {
        std::error_code ec;
        const auto info = fs::space(dir, ec);
        if (!ec && fs::is_directory(dir, ec))
            free = info.available;
    }
    const std::string drive = MountPointOf(dir.string());
    if (!free) {
        ShowIoError(m, IoResult::InvalidDriveNumber);
        return {false, IoResult::InvalidDriveNumber};
    }
    if (*free <= required) {
        m.ShowMessage(MessageKind::Error, "Not enough disk space in drive " + drive);
        return {};
    }

    m.ShowProgress("Saving " + name + " to drive " + drive + " . . .");
    // the text file names the class as it is saved
    c.classname = name;
    const RandomSource random = params.random ? params.random : ClockRandomSource();
    const std::string recFile = name + "." + params.recext;
    const std::string txtFile = name + "." + params.txtext;
    const std::string bkrFile = name + ".bkr", bktFile = name + ".bkt";

    ClassLock lock;
    int e = lock.acquire(dir, name, params.lockWaitMs, params.fault);
    if (e == EWOULDBLOCK) {
        m.HideProgress();
        ShowClassInUse(m, name);
        return {};
    }
    if (e == 0)
        e = RecoverLocked(dir, name, lock, nullptr);

    // the class's files as they are spelled here, whatever their case
    std::map<std::string, std::vector<std::string>> entries;
    if (e == 0)
        e = ListEntries(dir, {recFile, txtFile, bkrFile, bktFile}, entries);
    const std::vector<std::string> recs = Spellings(entries, recFile), txts = Spellings(entries, txtFile);
    for (const auto &f : recs)
        if (e == 0 && !MayReplace(dir / f))
            e = EACCES;
    for (const auto &f : txts)
        if (e == 0 && !MayReplace(dir / f))
            e = EACCES;

    std::vector<PlannedFile> files;
    std::vector<std::string> drops;
    const auto modeOf = [&](const std::vector<std::string> &v) {
        return v.empty() ? std::nullopt : RegularFileMode((dir / v.front()).string());
    };
    if (e == 0 && params.classbackup && !recs.empty()) {
        std::string old;
        if ((e = ReadRegularFile((dir / recs.front()).string(), MaxBackupBytes, old)) == 0)
            files.push_back({bkrFile, std::move(old), modeOf(recs)});
        if (e == 0 && !txts.empty()) {
            if ((e = ReadRegularFile((dir / txts.front()).string(), MaxBackupBytes, old)) == 0)
                files.push_back({bktFile, std::move(old), modeOf(txts)});
        } else if (e == 0) {
            for (const auto &f : Spellings(entries, bktFile))
                drops.push_back(f);
        }
        if (e == NotRegularFile)
            e = EACCES;
    }
    if (e == 0) {
        files.push_back({recFile, WriteStudentRecords(c), modeOf(recs)});
        files.push_back({txtFile, WriteClassText(c, EncodePassword(c.password.str(), random)), modeOf(txts)});
        for (const auto &f : files)
            for (const auto &s : Spellings(entries, f.final))
                if (s != f.final)
                    drops.push_back(s);
        e = CommitFiles(dir, name, files, drops, lock, params.fault);
    }
    lock.release();
    SaveResult result{e == 0};
    if (e == 0) {
        c.saved = true;
    } else {
        result.error = IoResultFromErrno(e);
        // every failure here is one of writing
        if (result.error == IoResult::DiskReadError)
            result.error = IoResult::DiskWriteError;
        ShowIoError(m, result.error);
    }
    c.classname = name;
    m.HideProgress();
    return result;
}

ClassFilesRead ReadClassFiles(const std::string &directory, const std::string &name,
                              const std::string &recext, const std::string &txtext)
{
    ClassFilesRead r;
    const std::string N = UpperCase(name);
    const fs::path dir(directory.empty() ? "." : directory);
    if (!IsPlainName(N) || !IsExtension(recext) || !IsExtension(txtext)) {
        r.rec.error = ENOENT;
        return r;
    }
    ClassLock lock;
    if (int e = lock.acquire(dir, N, ClassLockWaitMs, {})) {
        r.rec.error = e;
        return r;
    }
    ClassView view;
    if (int e = RecoverLocked(dir, N, lock, &view)) {
        r.rec.error = e;
        return r;
    }
    auto read = [&](const std::string &file, ClassFileRead &out) {
        const auto found = FindClassFile(dir, file, view);
        if (!found) {
            out.error = ENOENT;
            return;
        }
        const std::string path = (dir / *found).string();
        out.error = ReadRegularFile(path, MaxBackupBytes, out.data);
        out.mode = RegularFileMode(path);
    };
    read(N + "." + recext, r.rec);
    if (r.rec.error == 0)
        read(N + "." + txtext, r.txt);
    return r;
}

int InstallClassFiles(const std::string &directory, const std::string &name, const std::string &recext,
                      const std::string &txtext, const ClassFilesRead &files, const FileFault &fault)
{
    const std::string N = UpperCase(name);
    const fs::path dir(directory.empty() ? "." : directory);
    if (!IsPlainName(N) || !IsExtension(recext) || !IsExtension(txtext))
        return EINVAL;
    const std::string recFile = N + "." + recext, txtFile = N + "." + txtext;
    ClassLock lock;
    int e = lock.acquire(dir, N, ClassLockWaitMs, fault);
    if (e == 0)
        e = RecoverLocked(dir, N, lock, nullptr);
    std::map<std::string, std::vector<std::string>> entries;
    if (e == 0)
        e = ListEntries(dir, {recFile, txtFile}, entries);
    std::vector<PlannedFile> planned{{recFile, files.rec.data, files.rec.mode},
                                     {txtFile, files.txt.data, files.txt.mode}};
    std::vector<std::string> drops;
    for (const auto &f : planned)
        for (const auto &s : Spellings(entries, f.final)) {
            if (e == 0 && !MayReplace(dir / s))
                e = EACCES;
            if (s != f.final)
                drops.push_back(s);
        }
    if (e == 0)
        e = CommitFiles(dir, N, planned, drops, lock, fault);
    lock.release();
    return e;
}

} // namespace vx
