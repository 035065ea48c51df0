// Dated copies of a class's two files, kept in a "backups" folder beside
// the classes before commands that change a class for good, so that any
// earlier state can be opened again. Only the newest few per class stay.
#pragma once

#include "core/filewriter.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx
{

constexpr int DefaultKeepBackups = 20;
constexpr int MaxKeepBackups = 1000;

// Local date and time to the second, as a backup's name carries it.
struct BackupTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    auto operator<=>(const BackupTime &) const = default;
};

BackupTime BackupTimeNow();
// The time one second later, across minutes, days and years.
BackupTime NextSecond(const BackupTime &t);
// "YYYY-MM-DD HH:MM:SS", for the lists that show backups.
std::string FormatBackupTime(const BackupTime &t);

// "NAME-YYYYMMDD-HHMMSS"; the two files add "." and the extensions.
std::string DatedBackupStem(const std::string &N, const BackupTime &t);

// The backups folder of a class directory (with or without a final '/').
std::string BackupsDirectory(const std::string &classDirectory);

struct DatedBackup {
    std::string classname; // upper case
    BackupTime time;
    std::string txtFile; // names inside the backups folder
    std::string recFile;
};

// Every backup in backupsDir with both of its files, ordered by class name
// and, within a class, newest first. Extensions match without regard to
// case; a folder that is missing has none.
std::vector<DatedBackup> ListDatedBackups(const std::string &backupsDir, const std::string &recext,
                                          const std::string &txtext);
// The backups of class N only, newest first.
std::vector<DatedBackup> ListDatedBackups(const std::string &backupsDir, const std::string &N,
                                          const std::string &recext, const std::string &txtext);

// The Open Class summary line of backup b, numbered s.
std::string BackupSummaryLine(int s, const std::string &backupsDir, const DatedBackup &b);

struct BackupParams {
    std::string classDirectory;
    std::string recext = "REC";
    std::string txtext = "TXT";
    int keep = DefaultKeepBackups;   // 0: no dated backups
    std::function<BackupTime()> now; // the clock when empty
    FileFault fault;
};

struct BackupOutcome {
    int error = 0;     // errno of what kept the backup from being made
    bool made = false; // a new pair was written
    std::string stem;  // of the pair written
};

// Copies class N's files as they are on disk into the backups folder and
// drops the class's backups past the newest params.keep. A class not on
// disk yet has nothing to copy, and files equal to the newest backup are
// not copied again. A failure leaves no half pair behind.
BackupOutcome MakeDatedBackup(const std::string &N, const BackupParams &params);

} // namespace vx
