/*
 * Keeps the open class's unsaved work in a recovery file and offers leftover files back at
 * start-up. Changes in the undo history lead to update, which writes the class or removes its file
 * according to the saved flag; the writing itself is handed to m_writer. m_current and m_lock
 * belong together: while a file is kept, its lock is held, which tells other running copies to
 * leave it alone. offerAtStartUp hands file and lock of a restored class over to these two
 * members.
 */
#include "shell/recoverycommands.h"

#include "core/classstore.h"
#include "core/messages.h"
#include "dialogs/vxrecover.h"
#include "platform/qtext.h"
#include "shell/commands.h"
#include "shell/undocommands.h"
#include "shell/vxmain.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vx
{

namespace
{

bool endsWith(const std::string &s, const std::string &end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The path must end in RecoveryExtension, whose length is cut off before the lock's extension is
// added.
std::string lockPathOf(const std::string &recoveryPath)
{
    return recoveryPath.substr(0, recoveryPath.size() - std::string(RecoveryExtension).size()) +
           RecoveryLockExtension;
}

// Wall-clock time, because it is compared with file modification times, which a steady clock could
// not match.
std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The newest modification time of the class's two files, nullopt when it
// has neither.
std::optional<std::int64_t> classFilesTime(const std::string &dir, const std::string &N, const Options &o)
{
    std::optional<std::int64_t> newest;
    for (const std::string &ext : {o.defrecext.str(), o.deftxtext.str()}) {
        const auto found = FindFileNoCase(dir, N + "." + ext);
        if (!found)
            continue;
        struct stat st;
        if (::stat((fs::path(dir) / *found).c_str(), &st) != 0)
            continue;
        const std::int64_t t = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        // The first file found stands for itself through value_or: with times 40 and then 70 the
        // result goes from 40 to 70.
        newest = std::max(newest.value_or(t), t);
    }
    return newest;
}

// A temporary of a writer that was killed before it could rename it.
bool isOrphanTemp(const std::string &name)
{
    const std::optional<long> pid = UniqueTempNameProcess(name, ".tmp");
    // Signal 0 sends nothing and only tests whether the process exists. ESRCH alone counts as
    // gone; a process of another user fails with EPERM and its temporary is kept.
    return pid && *pid != long(::getpid()) && ::kill(pid_t(*pid), 0) != 0 && errno == ESRCH;
}

} // namespace

std::string DefaultRecoveryDirectory()
{
    return RecoveryDirectoryFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

RecoveryKeeper::RecoveryKeeper(CommandContext &ctx, std::string directory, FileFault fault)
    : QObject(&ctx.main), m_ctx(ctx), m_dir(std::move(directory)), m_writer(std::move(fault)),
      m_random(ClockRandomSource())
{
    setObjectName("RecoveryKeeper");
}

// The writer may still be busy with the last submitted content.
RecoveryKeeper::~RecoveryKeeper()
{
    m_writer.wait();
}

void RecoveryKeeper::update()
{
    if (m_dir.empty())
        return;
    // Writes finish after submit has returned, so a failure of an earlier one is picked up here at
    // the next change.
    if (int e = m_writer.lastError())
        reportWriteFailure(e);
    const classrec &c = m_ctx.st.cls;
    if (!c.classopen || c.saved) {
        removeCurrent();
        return;
    }
    write();
}

void RecoveryKeeper::keepWork()
{
    if (m_dir.empty() || !m_ctx.st.cls.classopen)
        return;
    write();
}

void RecoveryKeeper::write()
{
    const classrec &c = m_ctx.st.cls;
    const std::string path = m_dir + "/" + RecoveryFileName(m_ctx.st.work.classdir, c.classname.str());
    // A class opened or renamed since the last write has another path. The old file goes first,
    // and m_current stays empty until the new lock is held, so after a failure the next call tries
    // again.
    if (path != m_current) {
        removeCurrent();
        if (int e = MakePrivateDirectory(m_dir)) {
            reportWriteFailure(e);
            return;
        }
        // Another window has unsaved work of this very class; its file is
        // left to it.
        if (int e = m_lock.tryAcquire(lockPathOf(path))) {
            if (e != EWOULDBLOCK)
                reportWriteFailure(e);
            return;
        }
        m_current = path;
    }
    RecoveryHeader h;
    h.directory = RecoveryClassDirectory(m_ctx.st.work.classdir);
    h.name = c.classname.str();
    // Without an active history the header keeps its default position and size.
    if (UndoCommands *u = UndoCommandsOf(m_ctx); u && u->history().active()) {
        h.position = u->history().position();
        h.size = u->history().size();
        h.savedPosition = u->history().savedPosition();
    }
    h.writtenNs = nowNs();
    // The content is built here, before submit is entered, so later changes to the record cannot
    // get into this write.
    m_writer.submit(m_current, SerialiseRecovery(h, c, m_random));
}

void RecoveryKeeper::removeCurrent()
{
    if (m_current.empty())
        return;
    // A write still under way could put the file back after its removal. The lock goes last, so no
    // other copy can claim the file while it exists.
    m_writer.wait();
    RemoveFile(m_current, {});
    m_lock.removeAndRelease();
    m_current.clear();
}

void RecoveryKeeper::finish()
{
    removeCurrent();
}

void RecoveryKeeper::reportWriteFailure(int error)
{
    if (m_failureShown)
        return;
    // once a run: the next change would only fail the same way
    m_failureShown = true;
    ShowMessageLines(m_ctx.msgs, MessageKind::Warning, "Unsaved work cannot be kept for recovery in " + m_dir,
                     IoErrorText(IoResultFromErrno(error)), "Save the class often until Veltrix restarts.");
}

bool RecoveryKeeper::restore(RecoveredClass &r, const std::string &path, RecoveryLock &lock)
{
    AppState &st = m_ctx.st;
    const std::string N = r.cls.classname.str();
    // protected as the class files protect it
    if (r.cls.password.str() != NoPassword) {
        // A refusal here or at the password leaves the file where it is, and the caller does not
        // set it aside, so it is offered again at the next start.
        if (!st.work.pwoption) {
            ShowMessageLines(m_ctx.msgs, MessageKind::Warning, "Class " + N + " is password-protected.",
                             "Turn on Password Prompt in Display/Options/System.", "");
            return false;
        }
        if (!CheckClassPassword(r.cls.password.str(), N, false, "", m_ctx.msgs))
            return false;
    }
    // File and lock are taken over before anything can call update. Otherwise write would try to
    // acquire a lock that this process already holds and give up keeping the class.
    m_current = path;
    m_lock = std::move(lock);
    st.cls = std::move(r.cls);
    st.work.classdir = r.header.directory + "/";
    // its history starts here, as an opened class's does
    if (UndoCommands *u = UndoCommandsOf(m_ctx))
        u->record(QStringLiteral("MnOpenClass"));
    m_ctx.main.updateCommands();
    m_ctx.main.refreshStatusLine();
    if (m_ctx.refreshMainWindow)
        m_ctx.refreshMainWindow();
    update();
    return true;
}

void RecoveryKeeper::offerAtStartUp()
{
    m_checked = true;
    std::error_code ec;
    if (m_dir.empty() || !fs::is_directory(m_dir, ec))
        return;
    std::vector<std::string> candidates;
    for (const auto &e : fs::directory_iterator(m_dir, ec)) {
        const std::string name = e.path().filename().string();
        if (endsWith(name, RecoverySetAsideExtension) || isOrphanTemp(name))
            RemoveFile(e.path().string(), {});
        else if (endsWith(name, RecoveryExtension) && name.front() != '.')
            candidates.push_back(e.path().string());
    }
    // Directory order is unspecified, and at most one class is restored, so sorting makes it
    // predictable which is offered first.
    std::sort(candidates.begin(), candidates.end());

    bool restoredOne = false;
    for (const std::string &path : candidates) {
        RecoveryLock lock;
        // held by a Veltrix that is running
        if (lock.tryAcquire(lockPathOf(path)) != 0)
            continue;
        // Another copy may have removed the file between the listing and the lock.
        if (!fs::exists(path, ec)) {
            lock.removeAndRelease();
            continue;
        }
        RecoveredClass r;
        if (ReadRecoveryFile(path, r) != RecoveryReadError::None) {
            const std::string aside = path + RecoverySetAsideExtension;
            RenameFile(path, aside, {});
            lock.removeAndRelease();
            ShowMessageLines(m_ctx.msgs, MessageKind::Warning, "A recovery file could not be read: " + path,
                             "It was set aside as " + aside + " and is deleted at the next start.", "");
            continue;
        }
        const std::string N = r.cls.classname.str();
        const auto onDisk = classFilesTime(r.header.directory, N, m_ctx.st.opt);
        // Equal times count as saved: written at 50 with a class file from 50 or 70, the file is
        // dropped; with one from 40 it is offered. A class with no files on disk is offered
        // whatever the time.
        if (onDisk && r.header.writtenNs <= *onDisk) {
            // saved after it was written: nothing of it is lost
            RemoveFile(path, {});
            lock.removeAndRelease();
            continue;
        }
        // one class at a time; the rest wait for the next start
        if (restoredOne)
            continue;
        TFvxrecover &d = *new TFvxrecover(&m_ctx.main);
        ConnectHelp(m_ctx, d);
        const bool wanted =
            d.ask(ToQ(N), ToQ(r.cls.classdesc.str()), PathToQ(r.header.directory),
                  QDateTime::fromMSecsSinceEpoch(r.header.writtenNs / 1000000), onDisk.has_value());
        d.deleteLater();
        if (wanted) {
            restoredOne = restore(r, path, lock);
        } else {
            // Declined work is only renamed and so stays on disk until the next start removes it.
            RenameFile(path, path + RecoverySetAsideExtension, {});
            lock.removeAndRelease();
        }
    }
}

RecoveryKeeper *RecoveryKeeperOf(CommandContext &ctx)
{
    return ctx.main.findChild<RecoveryKeeper *>("RecoveryKeeper", Qt::FindDirectChildrenOnly);
}

RecoveryKeeper &InstallRecovery(CommandContext &ctx, const std::string &directory)
{
    // A second call returns the existing keeper and ignores the directory it is given.
    if (RecoveryKeeper *k = RecoveryKeeperOf(ctx))
        return *k;
    auto *k = new RecoveryKeeper(ctx, directory);
    if (UndoCommands *u = UndoCommandsOf(ctx))
        QObject::connect(u, &UndoCommands::historyChanged, k, &RecoveryKeeper::update);
    return *k;
}

} // namespace vx
