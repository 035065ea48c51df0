/*
 * Copies a class's two files into a folder under names that carry the time, and lists and prunes
 * those copies. There is no index: ListDatedBackups rebuilds the set from the file names, so what
 * DatedBackupStem writes and what ParseDate reads must stay in step. MakeDatedBackup reads the
 * class, compares it with the newest pair, writes the new pair under temporary names, renames
 * both, and then removes the oldest pairs. It relies on the list being newest first.
 */
#include "core/datedbackup.h"

#include "core/classstore.h"
#include "core/classsummary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace vx
{

namespace
{

// "-YYYYMMDD-HHMMSS" after the class name.
constexpr std::size_t DateLength = 16;
// Bounds what is read back from a backup. When a read fails, SameBytes answers that the bytes
// differ and BackupSummaryLine falls back to the line for a damaged class.
constexpr std::size_t MaxBackupFileBytes = 64u << 20;

bool Digits(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits alone, as Digits has checked; with at most four of them the int cannot overflow.
int Number(std::string_view s)
{
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

std::optional<BackupTime> ParseDate(std::string_view d)
{
    // The length is tested first, so the fixed positions below exist: dashes at 0 and 9, year from
    // 1, month 5, day 7, hour 10, minute 12, second 14.
    if (d.size() != DateLength || d[0] != '-' || d[9] != '-' || !Digits(d.substr(1, 8)) ||
        !Digits(d.substr(10)))
        return std::nullopt;
    BackupTime t{Number(d.substr(1, 4)),  Number(d.substr(5, 2)),  Number(d.substr(7, 2)),
                 Number(d.substr(10, 2)), Number(d.substr(12, 2)), Number(d.substr(14, 2))};
    // The day is held to 31 whatever the month, and second 60 is let through for a leap second.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 60)
        return std::nullopt;
    return t;
}

std::string Join(const std::string &dir, const std::string &file)
{
    return (fs::path(dir.empty() ? "." : dir) / file).string();
}

// A file that cannot be read counts as different, so the state is backed up again.
bool SameBytes(const std::string &path, const std::string &data)
{
    std::string old;
    return ReadRegularFile(path, MaxBackupFileBytes, old) == 0 && old == data;
}

} // namespace

BackupTime BackupTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

BackupTime NextSecond(const BackupTime &t)
{
    // timegm normalises the overflow without looking at time zones
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    // 23:59:59 gives second 60 here, which timegm carries to midnight of the next day. gmtime_r
    // has to undo it, as localtime_r would shift the hours by the zone.
    tm.tm_sec = t.second + 1;
    const std::time_t s = timegm(&tm);
    std::tm out{};
    gmtime_r(&s, &out);
    return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec};
}

std::string FormatBackupTime(const BackupTime &t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year % 10000, t.month % 100,
                  t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

std::string DatedBackupStem(const std::string &N, const BackupTime &t)
{
    char buf[32];
    // These are the 16 characters ParseDate takes apart. Zero padding makes the stems of one class
    // sort by time, and the remainders hold the fields to their width.
    std::snprintf(buf, sizeof buf, "-%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                  t.hour % 100, t.minute % 100, t.second % 100);
    return UpperAscii(N) + buf;
}

std::string BackupsDirectory(const std::string &classDirectory)
{
    return Join(classDirectory, "backups");
}

std::vector<DatedBackup> ListDatedBackups(const std::string &backupsDir, const std::string &recext,
                                          const std::string &txtext)
{
    const std::string rec = "." + UpperAscii(recext), txt = "." + UpperAscii(txtext);
    // stem (upper case) -> the pair found so far
    std::map<std::string, DatedBackup> found;
    std::error_code ec;
    // A missing folder sets ec and the loop does not start; an error on the way ends it with what
    // was found so far.
    for (fs::directory_iterator it(backupsDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code tec;
        if (!it->is_regular_file(tec))
            continue;
        const std::string file = it->path().filename().string();
        const std::string upper = UpperAscii(file);
        const bool isRec = upper.size() > rec.size() && upper.ends_with(rec);
        const bool isTxt = upper.size() > txt.size() && upper.ends_with(txt);
        if (!isRec && !isTxt)
            continue;
        const std::string stem = upper.substr(0, upper.size() - (isRec ? rec.size() : txt.size()));
        if (stem.size() <= DateLength)
            continue;
        // The date is taken from the end, so a class name may itself contain dashes. The test
        // above leaves at least one character for that name.
        const auto time = ParseDate(std::string_view(stem).substr(stem.size() - DateLength));
        if (!time)
            continue;
        DatedBackup &b = found[stem];
        b.classname = stem.substr(0, stem.size() - DateLength);
        b.time = *time;
        // the exact spelling wins over another case of the same name
        std::string &slot = isRec ? b.recFile : b.txtFile;
        if (slot.empty() || file == stem + (isRec ? rec : txt))
            slot = file;
    }
    std::vector<DatedBackup> out;
    // A file without its partner is left out, as one alone cannot restore a class.
    for (auto &[stem, b] : found)
        if (!b.recFile.empty() && !b.txtFile.empty())
            out.push_back(std::move(b));
    std::sort(out.begin(), out.end(), [](const DatedBackup &a, const DatedBackup &b) {
        return a.classname != b.classname ? a.classname < b.classname : a.time > b.time;
    });
    return out;
}

std::vector<DatedBackup> ListDatedBackups(const std::string &backupsDir, const std::string &N,
                                          const std::string &recext, const std::string &txtext)
{
    std::vector<DatedBackup> all = ListDatedBackups(backupsDir, recext, txtext);
    const std::string name = UpperAscii(N);
    // Erasing keeps the order, so front() is still the newest backup, which MakeDatedBackup
    // depends on.
    std::erase_if(all, [&](const DatedBackup &b) { return b.classname != name; });
    return all;
}

std::string BackupSummaryLine(int s, const std::string &backupsDir, const DatedBackup &b)
{
    std::string text;
    std::optional<SummaryHead> head;
    if (ReadRegularFile(Join(backupsDir, b.txtFile), MaxBackupFileBytes, text) == 0)
        head = ParseSummaryHead(text);
    return head ? FormatSummaryLine(s, b.classname, *head) : FormatDamagedLine(s, b.classname);
}

BackupOutcome MakeDatedBackup(const std::string &name, const BackupParams &p)
{
    BackupOutcome r;
    if (p.keep <= 0)
        return r;
    const std::string N = UpperAscii(name);
    // read under the class's lock, so a pair is never caught half saved
    const ClassFilesRead files = ReadClassFiles(p.classDirectory, N, p.recext, p.txtext);
    // Either file missing ends the call without an error; other failures to read are reported just
    // below.
    if (files.rec.error == ENOENT || (files.rec.error == 0 && files.txt.error == ENOENT))
        return r; // never saved: nothing to keep
    if ((r.error = files.rec.error ? files.rec.error : files.txt.error) != 0)
        return r;

    const std::string dir = BackupsDirectory(p.classDirectory);
    if ((r.error = MakeDirectory(dir, p.fault)) != 0)
        return r;
    std::vector<DatedBackup> kept = ListDatedBackups(dir, N, p.recext, p.txtext);
    // Only the newest pair is compared, so a class put back to an older state is backed up again.
    if (!kept.empty() && SameBytes(Join(dir, kept.front().recFile), files.rec.data) &&
        SameBytes(Join(dir, kept.front().txtFile), files.txt.data))
        return r; // that state is kept already

    // Two backups within one second take the next free second, so that
    // the order of the names stays the order they were made in.
    BackupTime t = p.now ? p.now() : BackupTimeNow();
    // Covers a clock that was set back as well: with the newest at 10:00:05 and the clock at
    // 09:30:00, the new pair gets 10:00:06.
    if (!kept.empty() && t <= kept.front().time)
        t = NextSecond(kept.front().time);
    std::string stem = DatedBackupStem(N, t);
    const std::string ext[2] = {"." + p.recext, "." + p.txtext};
    // Finds names the list leaves out, such as one file of a broken pair, and moves on a second
    // for each one taken.
    for (int tries = 0; tries < 60; ++tries) {
        std::error_code ec;
        if (!fs::exists(Join(dir, stem + ext[0]), ec) && !fs::exists(Join(dir, stem + ext[1]), ec))
            break;
        t = NextSecond(t);
        stem = DatedBackupStem(N, t);
    }

    // each file under a temporary first, so a crash never leaves a pair
    // that looks whole but is not
    const ClassFileRead *data[2] = {&files.rec, &files.txt};
    std::string temps[2], finals[2];
    for (int i = 0; i < 2; ++i) {
        finals[i] = Join(dir, stem + ext[i]);
        temps[i] = Join(dir, UniqueTempName(stem + ext[i], ".tmp"));
        if ((r.error = WriteNewFile(temps[i], data[i]->data, data[i]->mode, p.fault)) != 0) {
            if (i == 1)
                RemoveFile(temps[0], {});
            return r;
        }
    }
    for (int i = 0; i < 2; ++i)
        if ((r.error = RenameFile(temps[i], finals[i], p.fault)) != 0) {
            // The first file already has its final name, so it must go too, or half a pair would
            // stay behind.
            if (i == 1)
                RemoveFile(finals[0], {});
            RemoveFile(temps[0], {});
            RemoveFile(temps[1], {});
            return r;
        }
    // Comes after both renames, as it is the directory that holds the new names. Its outcome does
    // not affect made.
    SyncDirectory(dir, p.fault);
    r.made = true;
    r.stem = stem;

    // the pair just made is among the newest; older ones past keep go
    kept = ListDatedBackups(dir, N, p.recext, p.txtext);
    // With keep at 20 and 21 pairs, index 20, the oldest, is removed. keep is above 0 here, so the
    // new pair at index 0 stays. A failed removal is not reported.
    for (std::size_t i = static_cast<std::size_t>(p.keep); i < kept.size(); ++i) {
        RemoveFile(Join(dir, kept[i].recFile), p.fault);
        RemoveFile(Join(dir, kept[i].txtFile), p.fault);
    }
    return r;
}

} // namespace vx
