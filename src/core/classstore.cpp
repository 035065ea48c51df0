// A save never leaves a class half written: both new files go to temporary
// names (".N.EXT.vxtmp"), are synced, and only then is a journal
// ".N.vxjournal" created naming the files it will put in place. The
// renames follow and the journal is removed last. Whoever reads class N
// next finds one of three states: no journal (leftover temporaries are
// deleted, the previous save stands), a journal (the renames are done
// again, the new save stands), or neither (a clean directory).
#include "core/classstore.h"

#include "core/classfile.h"
#include "core/real48.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vx
{

namespace fs = std::filesystem;

namespace
{

constexpr const char *TempSuffix = ".vxtmp";
constexpr const char *JournalSuffix = ".vxjournal";
constexpr const char *JournalMagic = "VELTRIX SAVE";
constexpr std::size_t MaxTextBytes = 1 << 20;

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

std::string TempName(const std::string &final)
{
    return "." + final + TempSuffix;
}
std::string JournalName(const std::string &N)
{
    return "." + N + JournalSuffix;
}

int Step(const FileFault &fault, FileStep step, const std::string &path)
{
    return fault ? fault(step, path) : 0;
}

int SyncDir(const fs::path &dir, const FileFault &fault)
{
    if (int e = Step(fault, FileStep::SyncDir, dir.string()))
        return e;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int e = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // some file systems cannot sync a directory; the data files are synced
    return e == EINVAL ? 0 : e;
}

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

int WriteDurably(const fs::path &path, std::string_view data, const FileFault &fault)
{
    ::unlink(path.c_str());
    if (int e = Step(fault, FileStep::Create, path.string()))
        return e;
    Fd f;
    f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (f.fd < 0)
        return errno;
    if (int e = Step(fault, FileStep::Write, path.string()))
        return e;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(f.fd, data.data() + done, data.size() - done);
        if (n < 0 && errno != EINTR)
            return errno;
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (int e = Step(fault, FileStep::Flush, path.string()))
        return e;
    if (::fsync(f.fd) != 0)
        return errno;
    if (int e = Step(fault, FileStep::Close, path.string()))
        return e;
    const int fd = f.fd;
    f.fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int Rename(const fs::path &from, const fs::path &to, const FileFault &fault)
{
    if (int e = Step(fault, FileStep::Rename, to.string()))
        return e;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Reads at most limit bytes; 0 or errno.
int ReadFile(const fs::path &path, std::size_t limit, std::string &out)
{
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    char buf[16384];
    int e = 0;
    while (out.size() < limit) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            e = errno;
            break;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return e;
}

bool Exists(const fs::path &p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// Journal text: the magic line, the final names, "END".
std::vector<std::string> ParseJournal(const std::string &text, bool &valid)
{
    std::vector<std::string> names;
    TextLines in(text);
    std::string_view line;
    valid = in.next(line) && line == JournalMagic;
    bool ended = false;
    while (valid && in.next(line)) {
        if (line == "END") {
            ended = true;
            break;
        }
        if (!IsPlainName(line)) {
            valid = false;
            break;
        }
        names.emplace_back(line);
    }
    valid = valid && ended;
    return names;
}

void ShowNoSuchClass(Messages &m, int code)
{
    m.ShowMessage(MessageKind::Warning, "No such class");
    ShowIoError(m, code);
}

int OpenErrorCode(int err, const fs::path &dir)
{
    std::error_code ec;
    const int code = IoCodeFromErrno(err, err == ENOENT && !fs::is_directory(dir, ec));
    return code == 101 ? 100 : code; // nothing is written while loading
}

} // namespace

LoadParams::LoadParams() : mkgroups(DefaultClassMarkGroups())
{
}

std::optional<std::string> FindFileNoCase(const std::string &directory, const std::string &file)
{
    if (!IsPlainName(file))
        return std::nullopt;
    const fs::path dir(directory.empty() ? "." : directory);
    if (Exists(dir / file))
        return file;
    const std::string want = UpperCase(file);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (UpperCase(name) == want)
            return name;
    }
    return std::nullopt;
}

int RecoverInterruptedSave(const std::string &directory, const std::string &name)
{
    const std::string N = UpperCase(name);
    if (!IsPlainName(N))
        return 0;
    const fs::path dir(directory.empty() ? "." : directory);
    const fs::path journal = dir / JournalName(N);
    std::error_code ec;
    if (Exists(journal)) {
        std::string text;
        int e = ReadFile(journal, 4096, text);
        if (e != 0)
            return e;
        bool valid = false;
        const auto names = ParseJournal(text, valid);
        if (valid) {
            for (const auto &final : names) {
                const fs::path tmp = dir / TempName(final);
                if (Exists(tmp) && ::rename(tmp.c_str(), (dir / final).c_str()) != 0)
                    return errno;
            }
            if (int s = SyncDir(dir, {}))
                return s;
        }
        ::unlink(journal.c_str());
    }
    // temporaries without a journal belong to a save that never committed
    const std::string prefix = "." + N + ".";
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (f.size() > prefix.size() && f.compare(0, prefix.size(), prefix) == 0 && f.ends_with(TempSuffix))
            stale.push_back(it->path());
    }
    for (const auto &p : stale)
        ::unlink(p.c_str());
    return 0;
}

void RecoverInterruptedSaves(const std::string &directory)
{
    const fs::path dir(directory.empty() ? "." : directory);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string f = it->path().filename().string();
        if (f.size() < 2 || f[0] != '.' || !(f.ends_with(TempSuffix) || f.ends_with(JournalSuffix)))
            continue;
        const auto dot = f.find('.', 1);
        if (dot != std::string::npos && dot > 1)
            names.push_back(f.substr(1, dot - 1));
    }
    for (const auto &n : names)
        RecoverInterruptedSave(directory, n);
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

LoadOutcome LoadClass(classrec &open, const std::string &N, const LoadParams &params, Messages &m)
{
    const fs::path dir(params.directory.empty() ? "." : params.directory);
    if (!IsPlainName(N) || !IsExtension(params.recext) || !IsExtension(params.txtext)) {
        ShowNoSuchClass(m, 2);
        return LoadOutcome::Failed;
    }
    if (int e = RecoverInterruptedSave(params.directory, N)) {
        ShowNoSuchClass(m, IoCodeFromErrno(e));
        return LoadOutcome::Failed;
    }

    // text file, and its header
    std::string text;
    const auto txtName = FindFileNoCase(params.directory, N + "." + params.txtext);
    int err = txtName ? ReadFile(dir / *txtName, MaxTextBytes, text) : ENOENT;
    if (err != 0) {
        ShowNoSuchClass(m, OpenErrorCode(err, dir));
        return LoadOutcome::Failed;
    }
    TextLines in(text);
    TextHeader header;
    if (int code = ReadClassTextHeader(in, params.fallbackpassword, header)) {
        ShowIoError(m, code);
        return LoadOutcome::Failed;
    }

    // password gate
    if (header.password != NoPassword) {
        if (!params.pwoptionondef) {
            ShowMessageLines(m, MessageKind::Warning, "Class " + N + " is password-protected.",
                             "Turn on Password Prompt in Display/Options/System.", "");
            return LoadOutcome::Cancelled;
        }
        if (!CheckClassPassword(header.password, N, params.batch, params.batchpassword, m))
            return LoadOutcome::Cancelled;
    }

    const int recordSize = RecordSizeForVersion(header.version);
    if (recordSize == 0) {
        m.ShowMessage(MessageKind::Error, N + " - Incompatible version.");
        return LoadOutcome::Cancelled;
    }

    std::string records;
    const auto recName = FindFileNoCase(params.directory, N + "." + params.recext);
    err = recName ? ReadFile(dir / *recName, static_cast<std::size_t>(recordSize) * MaxStudents, records)
                  : ENOENT;
    if (err != 0) {
        ShowNoSuchClass(m, OpenErrorCode(err, dir));
        return LoadOutcome::Failed;
    }

    if (!params.batch)
        m.ShowProgress("Loading class " + N + " . . .");
    m.SetBusy(true);
    classrec c; // fresh: the open class stays as it is until this one is complete
    c.ResetForLoading();
    c.ResetStudents();
    c.classname = N;
    c.fileversion = header.version;
    c.password = header.password;
    int code = ReadClassTextBody(in, header.version, c);
    if (code == 0)
        code = ReadStudentRecords(records, recordSize, c);
    if (!params.batch)
        m.HideProgress();
    if (code != 0) {
        m.SetBusy(false);
        ShowIoError(m, code);
        return LoadOutcome::Failed;
    }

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
    return LoadOutcome::Loaded;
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
};

// Writes the planned files under temporary names, then commits them through
// the journal. Returns 0 or errno.
int CommitFiles(const fs::path &dir, const std::string &N, const std::vector<PlannedFile> &files,
                const std::vector<std::string> &removeAfter, const FileFault &fault)
{
    std::vector<fs::path> written;
    auto discard = [&]() {
        for (const auto &p : written)
            ::unlink(p.c_str());
    };
    for (const auto &f : files) {
        const fs::path tmp = dir / TempName(f.final);
        written.push_back(tmp);
        if (int e = WriteDurably(tmp, f.data, fault)) {
            discard();
            return e;
        }
    }
    std::string journal = std::string(JournalMagic) + "\r\n";
    for (const auto &f : files)
        journal += f.final + "\r\n";
    journal += "END\r\n";
    const fs::path jtmp = dir / TempName(JournalName(N).substr(1));
    const fs::path jpath = dir / JournalName(N);
    written.push_back(jtmp);
    int e = WriteDurably(jtmp, journal, fault);
    if (e == 0)
        e = Rename(jtmp, jpath, fault);
    if (e == 0)
        e = SyncDir(dir, fault);
    if (e != 0) {
        ::unlink(jpath.c_str());
        discard();
        return e;
    }
    // committed: from here on a failure is finished by recovery
    for (const auto &f : files) {
        if ((e = Rename(dir / TempName(f.final), dir / f.final, fault)) != 0)
            break;
    }
    if (e == 0)
        e = SyncDir(dir, fault);
    if (e != 0) {
        RecoverInterruptedSave(dir.string(), N);
        return e;
    }
    for (const auto &r : removeAfter)
        ::unlink((dir / r).c_str());
    // a journal left behind names files already in place; recovery drops it
    if (Step(fault, FileStep::Remove, jpath.string()) == 0)
        ::unlink(jpath.c_str());
    return 0;
}

} // namespace

bool SaveClass(classrec &c, const std::string &targetName, const std::string &passwordToSave,
               const SaveParams &params, Messages &m)
{
    const std::string name = UpperCase(targetName);
    const fs::path dir(params.directory.empty() ? "." : params.directory);
    if (!IsPlainName(name) || name.size() > 20 || !IsExtension(params.recext) ||
        !IsExtension(params.txtext)) {
        ShowIoError(m, 5);
        return false;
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
        ShowIoError(m, 15);
        return false;
    }
    if (*free <= required) {
        m.ShowMessage(MessageKind::Error, "Not enough disk space in drive " + drive);
        return false;
    }

    m.ShowProgress("Saving " + name + " to drive " + drive + " . . .");
    // the text file names the class as it is saved
    c.classname = name;
    const RandomSource random = params.random ? params.random : ClockRandomSource();
    const std::string recFile = name + "." + params.recext;
    const std::string txtFile = name + "." + params.txtext;

    int e = RecoverInterruptedSave(dir.string(), name);
    std::vector<PlannedFile> files;
    std::vector<std::string> removeAfter;
    if (e == 0 && params.classbackup && Exists(dir / recFile)) {
        std::string old;
        if ((e = ReadFile(dir / recFile, SIZE_MAX, old)) == 0)
            files.push_back({name + ".bkr", std::move(old)});
        if (e == 0 && Exists(dir / txtFile)) {
            if ((e = ReadFile(dir / txtFile, SIZE_MAX, old)) == 0)
                files.push_back({name + ".bkt", std::move(old)});
        } else if (e == 0) {
            removeAfter.push_back(name + ".bkt");
        }
    }
    if (e == 0) {
        files.push_back({recFile, WriteStudentRecords(c)});
        files.push_back({txtFile, WriteClassText(c, EncodePassword(c.password.str(), random))});
        e = CommitFiles(dir, name, files, removeAfter, params.fault);
    }
    if (e == 0) {
        c.saved = true;
    } else {
        const int code = IoCodeFromErrno(e);
        ShowIoError(m, code == 100 ? 101 : code); // every failure here is one of writing
    }
    c.classname = name;
    m.HideProgress();
    return e == 0;
}

} // namespace vx
