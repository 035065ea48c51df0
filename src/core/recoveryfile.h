// The recovery file: the open class as its two files would hold it, with
// where it belongs and where its undo history stood, kept in the user's
// state directory after every change so that a crash loses no work. A lock
// file beside it tells a running program's file from one left by a crash.
#pragma once

#include "core/classrec.h"
#include "core/filewriter.h"
#include "core/password.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vx
{

inline constexpr const char *RecoveryExtension = ".recovery";
inline constexpr const char *RecoveryLockExtension = ".lock";
inline constexpr const char *RecoverySetAsideExtension = ".discarded";

// Where a class lives and how far its history had gone.
struct RecoveryHeader {
    std::string directory; // absolute, without a trailing "/"
    std::string name;      // the class name
    int position = 0;      // of ClassHistory
    int size = 1;
    int savedPosition = -1;
    std::int64_t writtenNs = 0; // system clock, nanoseconds since the epoch
};

struct RecoveredClass {
    RecoveryHeader header;
    classrec cls; // open and not saved
};

// The state directory's folder for recovery files: $XDG_STATE_HOME/veltrix
// when that is an absolute path, else HOME/.local/state/veltrix; empty when
// neither gives one.
std::string RecoveryDirectoryFrom(const char *xdgStateHome, const char *home);

// The directory as the header keeps it: absolute, "." and ".." resolved,
// no trailing "/".
std::string RecoveryClassDirectory(const std::string &directory);

// The file name (no directory) of the recovery file of class `name` in
// `directory`: a hash of both, so no outside text becomes part of a path
// and two classes of one name in different directories keep apart.
std::string RecoveryFileName(const std::string &directory, const std::string &name);

// The bytes of a recovery file. The class text is written as a save
// writes it, its password line encoded the same way.
std::string SerialiseRecovery(const RecoveryHeader &h, const classrec &c, const RandomSource &random);

enum class RecoveryReadError { None, NotRecoveryFile, Truncated, Corrupt, BadClass };

// Ends the body of a recovery file with the check line over all of it.
std::string SealRecovery(std::string body);

// Reads what SerialiseRecovery wrote. Anything malformed, cut short or of a
// wrong size is refused; out is untouched then.
RecoveryReadError ParseRecovery(std::string_view data, RecoveredClass &out);

// The largest recovery file that is read.
constexpr std::size_t MaxRecoveryBytes = 1u << 20;

// Reads path (a regular file, bounded) and parses it. A file that cannot
// be read gives errnoOut non-zero and NotRecoveryFile.
RecoveryReadError ReadRecoveryFile(const std::string &path, RecoveredClass &out, int *errnoOut = nullptr);

// Makes directory and its missing parents, the last one private to the
// user (0700). Returns 0 or an errno.
int MakePrivateDirectory(const std::string &directory, const FileFault &fault = {});

// Puts bytes in place at path, readable by the user alone, replacing what
// was there at once and durably. Returns 0 or an errno.
int WriteRecoveryFile(const std::string &path, std::string_view bytes, const FileFault &fault = {});

// An exclusive flock on a lock file, released on release(), destruction or
// the death of the process. Taking it makes sure the lock file is still
// the one at its path, so removing a lock file while holding it is safe.
class RecoveryLock
{
public:
    RecoveryLock() = default;
    ~RecoveryLock() { release(); }
    RecoveryLock(RecoveryLock &&o) noexcept;
    RecoveryLock &operator=(RecoveryLock &&o) noexcept;
    RecoveryLock(const RecoveryLock &) = delete;
    RecoveryLock &operator=(const RecoveryLock &) = delete;

    // 0, EWOULDBLOCK while another holder has it, or an errno.
    int tryAcquire(const std::string &path);
    // Removes the lock file, then lets go of it.
    void removeAndRelease();
    void release();
    bool held() const { return m_fd >= 0; }
    const std::string &path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

// Writes recovery files on a thread of its own, so that syncing to disk
// never holds up the window. Only the newest bytes for a path are written;
// wait() returns once everything submitted is on disk (or failed).
class RecoveryWriter
{
public:
    explicit RecoveryWriter(FileFault fault = {});
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    void submit(std::string path, std::string bytes);
    void wait();
    // The errno of the last write that failed, 0 when the last one worked.
    int lastError();
    // How many writes reached the disk, for tests and benchmarks.
    long written();

private:
    void run();

    FileFault m_fault;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::optional<std::pair<std::string, std::string>> m_pending;
    bool m_busy = false;
    bool m_stop = false;
    int m_lastError = 0;
    long m_written = 0;
    std::thread m_thread;
};

} // namespace vx
