// Loading and saving a class in a class directory: the file lookup, the
// password gate, the version rules, the disk-space check, backups and a save
// that replaces both files together.
#pragma once

#include "core/classrec.h"
#include "core/filewriter.h"
#include "core/messages.h"
#include "core/password.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vx
{

// How long a load or save waits for another process's save of the class.
constexpr int ClassLockWaitMs = 3000;

// What loading needs from the settings and the caller.
struct LoadParams {
    std::string directory;      // the class directory
    std::string recext = "REC"; // defrecext
    std::string txtext = "TXT"; // deftxtext
    bool pwoptionondef = false; // show the password prompt
    std::string fallbackpassword = "MARIGOLD";
    int16_t nummkgroups = 6; // the settings' mark groups
    Arr1<mkgroup, MaxGroups> mkgroups;
    std::string statsprintdef = "Term";
    double threshold = 0.0;
    bool batch = false; // batch printing: no message, no prompt
    std::string batchpassword;
    // How long to wait for a save or load of the class by another program.
    int lockWaitMs = ClassLockWaitMs;
    LoadParams();
};

enum class LoadOutcome { Loaded, Cancelled, Failed };

// How a load ended, and the I/O error behind a failure: Ok when it failed
// or was cancelled for another reason (the class in use, a file that is no
// class file, a password), which has been shown on its own.
struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Failed;
    IoResult error = IoResult::Ok;
    bool operator==(LoadOutcome o) const { return outcome == o; }
};

// Loads class N from params.directory into a fresh record; `open` is
// replaced only when the whole class was read. Refusals and failures are
// reported through m and leave `open` as it was. The class is named N
// when N is a valid class name, whatever its text file says.
LoadResult LoadClass(classrec &open, const std::string &N, const LoadParams &params, Messages &m);

struct SaveParams {
    std::string directory; // the target directory
    std::string recext = "REC";
    std::string txtext = "TXT";
    bool classbackup = false; // keep the previous files as .bkr/.bkt
    std::string statsprintdef = "Term";
    // Recalculates stale results before they are written (the lazy mark
    // calculation); nothing is calculated when it is empty.
    std::function<void(classrec &, Messages &)> bringResultsUpToDate;
    RandomSource random; // filler letters of the password line; clock-seeded when empty
    // Free bytes of a directory, nullopt when it cannot be asked; the file
    // system is asked when empty.
    std::function<std::optional<std::uintmax_t>(const std::string &)> freeSpace;
    FileFault fault;
    int lockWaitMs = ClassLockWaitMs;
};

// The password a plain Save keeps: empty for a class without one.
std::string PasswordToSave(const classrec &c);

// Whether a save wrote both files, and the I/O error behind a failure (Ok
// when another reason was shown: a bad name, no room, the class in use).
struct SaveResult {
    bool saved = false;
    IoResult error = IoResult::Ok;
    // Tested as the success of the save.
    operator bool() const { return saved; }
};

// Saves c as targetName (upper-cased) in params.directory with the given
// password (empty = none). Sets saved only when both files were written.
// Files of the class whose names differ only in case are replaced too, the
// replaced files' permission bits are kept, and a name that is not a valid
// class name is refused before anything is written.
SaveResult SaveClass(classrec &c, const std::string &targetName, const std::string &passwordToSave,
                     const SaveParams &params, Messages &m);

// The directory entry that names `file` without regard to case, preferring
// an exact match; nullopt when there is none.
std::optional<std::string> FindFileNoCase(const std::string &directory, const std::string &file);

// Completes or discards what an interrupted save of class N left behind,
// holding the class's lock (EWOULDBLOCK when another process keeps it).
// Returns 0, or the errno that kept a started save from being completed.
int RecoverInterruptedSave(const std::string &directory, const std::string &N);
// The same for every class of a directory that has leftovers, for readers
// of its class list. Classes being saved by another process are skipped.
void RecoverInterruptedSaves(const std::string &directory);

// One file of a class as read for copying: its bytes and permission bits,
// or the errno (NotRegularFile for anything but a regular file) that kept
// it from being read.
struct ClassFileRead {
    int error = 0;
    std::string data;
    std::optional<mode_t> mode;
};
struct ClassFilesRead {
    ClassFileRead rec, txt;
};

// Reads both files of class N from directory under the class's lock, after
// completing an interrupted save, so that the two belong together. The
// text file is read only when the record file was.
ClassFilesRead ReadClassFiles(const std::string &directory, const std::string &N, const std::string &recext,
                              const std::string &txtext);

// Puts rec and txt in place as class N's two files in directory the way a
// save does: both written under temporaries, then renamed together under
// the journal, other-case names of the files dropped. A failure leaves the
// class that was there whole. Returns 0 or an errno (EWOULDBLOCK: another
// process holds the class).
int InstallClassFiles(const std::string &directory, const std::string &N, const std::string &recext,
                      const std::string &txtext, const ClassFilesRead &files, const FileFault &fault = {});

// The message of a class whose lock another process holds.
void ShowClassInUse(Messages &m, const std::string &N);

// The mount point of the file system holding dir, as the disk-space message names it.
std::string MountPointOf(const std::string &dir);

} // namespace vx
