/*
 * Tests dated backups, which copy a class's text and record files as a pair into a backups folder
 * under a name made of class, date and time. BackupDir supplies a class directory and a clock that
 * moves only when a test sets it, so the expected names are exact. MakeDatedBackup skips a state
 * that is kept already, takes the next free second when a name is in use, and drops the oldest
 * pairs beyond the limit. ListDatedBackups reads the folder back, and the tests use it to see what
 * is left. Whatever fails on the way, half a pair must not remain.
 */
#include "core/datedbackup.h"

#include "core/classdir.h"
#include "core/classsummary.h"
#include "support/readonlydirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

using namespace vx;
using vx::test::ReadOnlyDirectory;
using vx::test::TempDir;
namespace fs = std::filesystem;

namespace
{

// The fixed start of the test clock; it gives the stem ending in 20261222-120000.
constexpr BackupTime Noon{2026, 12, 22, 12, 0, 0};

// Returns Noon plus that many seconds by stepping NextSecond, so carries are right: At(1000) is
// 12:16:40.
BackupTime At(int second)
{
    BackupTime t = Noon;
    for (int i = 0; i < second; ++i)
        t = NextSecond(t);
    return t;
}

// A class directory with one class on disk and a clock the test moves.
struct BackupDir {
    TempDir dir;
    BackupTime clock = Noon;
    BackupParams params(int keep = DefaultKeepBackups)
    {
        BackupParams p;
        p.classDirectory = dir.str();
        p.keep = keep;
        // The lambda reads clock when it is called, so a test may move the clock after making the
        // parameters. It holds a pointer to this object, which must therefore outlive them and
        // stay where it is.
        p.now = [this] { return clock; };
        return p;
    }
    std::string backups() const { return BackupsDirectory(dir.str()); }
    // Writes both files, since a class with only one of them is not backed up. The tag makes the
    // contents differ, which decides whether a new backup is made at all.
    void writeClass(const std::string &tag) const
    {
        dir.write("MATH10.TXT", "4.0\r\n" + tag + "\r\n");
        dir.write("MATH10.REC", "records of " + tag);
    }
    // The stems come newest first, in the order of the list, so front is the latest backup and
    // back the oldest.
    std::vector<std::string> stems() const
    {
        std::vector<std::string> s;
        for (const DatedBackup &b : ListDatedBackups(backups(), "MATH10", "REC", "TXT"))
            s.push_back(DatedBackupStem(b.classname, b.time));
        return s;
    }
};

std::string ReadFile(const std::string &path)
{
    // The status of the read is dropped; callers compare the text itself. The limit of 1 MiB is
    // far above what these tests write.
    std::string s;
    ReadRegularFile(path, 1 << 20, s);
    return s;
}

} // namespace

TEST(DatedBackupNames, StemAndTimeText)
{
    EXPECT_EQ(DatedBackupStem("math10", {2026, 1, 2, 3, 4, 5}), "MATH10-20260102-030405");
    // A class name may hold a dash itself, so a stem can only be split from its end, where date
    // and time have fixed lengths.
    EXPECT_EQ(DatedBackupStem("GR-9", {2026, 12, 31, 23, 59, 59}), "GR-9-20261231-235959");
    EXPECT_EQ(FormatBackupTime({2026, 1, 2, 3, 4, 5}), "2026-01-02 03:04:05");
}

TEST(DatedBackupNames, NextSecondCarries)
{
    // One case per carry: second, minute, day, the leap day of 2028 and the year.
    const struct {
        BackupTime from, to;
    } cases[] = {
        {{2026, 5, 1, 10, 20, 30}, {2026, 5, 1, 10, 20, 31}},
        {{2026, 5, 1, 10, 20, 59}, {2026, 5, 1, 10, 21, 0}},
        {{2026, 5, 1, 23, 59, 59}, {2026, 5, 2, 0, 0, 0}},
        {{2028, 2, 28, 23, 59, 59}, {2028, 2, 29, 0, 0, 0}},
        {{2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextSecond(c.from), c.to) << FormatBackupTime(c.from);
}

TEST(DatedBackupList, OnlyWholePairsNewestFirstPerClass)
{
    TempDir d;
    // Besides two good pairs of MATH10 and one of GR-9, the folder holds near misses: half a pair,
    // a date with seven digits, month 13, the class's own files and a stem with an empty class
    // name.
    for (const char *f : {"MATH10-20261222-120000.TXT", "MATH10-20261222-120000.REC",
                          "MATH10-20261223-080000.txt", "MATH10-20261223-080000.rec", // any case of extension
                          "MATH10-20261221-090000.TXT",                               // no record file
                          "MATH10-2026122-090000.TXT", "MATH10-2026122-090000.REC",   // date too short
                          "MATH10-20261341-090000.TXT", "MATH10-20261341-090000.REC", // no such month
                          "GR-9-20261101-070000.TXT", "GR-9-20261101-070000.REC", "MATH10.TXT", "MATH10.REC",
                          "-20261101-070000.TXT", "-20261101-070000.REC"})
        d.write(f, "x");
    fs::create_directory(d / "OLD-20261101-070000.TXT"); // a directory is no backup
    d.write("OLD-20261101-070000.REC", "x");

    const std::vector<DatedBackup> all = ListDatedBackups(d.str(), "REC", "TXT");
    std::vector<std::string> got;
    for (const DatedBackup &b : all)
        got.push_back(b.classname + " " + FormatBackupTime(b.time) + " " + b.txtFile + " " + b.recFile);
    // Sorted by class name first and newest first within a class. File names keep their spelling
    // on disk, so the .txt pair is reported in small letters.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "GR-9 2026-11-01 07:00:00 GR-9-20261101-070000.TXT GR-9-20261101-070000.REC",
                       "MATH10 2026-12-23 08:00:00 MATH10-20261223-080000.txt MATH10-20261223-080000.rec",
                       "MATH10 2026-12-22 12:00:00 MATH10-20261222-120000.TXT MATH10-20261222-120000.REC",
                   }));
    // The class name is matched without regard to case.
    EXPECT_EQ(ListDatedBackups(d.str(), "math10", "REC", "TXT").size(), 2u);
    EXPECT_TRUE(ListDatedBackups((d / "missing").string(), "REC", "TXT").empty());
}

TEST(DatedBackupMake, CopiesTheFilesOnDiskWithTheirModes)
{
    BackupDir b;
    b.writeClass("first");
    // The copy must have mode 0440 like its source, though the source cannot be written even by
    // its owner.
    fs::permissions(b.dir / "MATH10.REC", fs::perms::owner_read | fs::perms::group_read);
    // The class is asked for in small letters, while the files and the stem are in capitals.
    const BackupOutcome r = MakeDatedBackup("math10", b.params());
    ASSERT_EQ(r.error, 0);
    ASSERT_TRUE(r.made);
    EXPECT_EQ(r.stem, "MATH10-20261222-120000");
    const std::string dir = b.backups();
    EXPECT_EQ(ReadFile(dir + "/MATH10-20261222-120000.TXT"), "4.0\r\nfirst\r\n");
    EXPECT_EQ(ReadFile(dir + "/MATH10-20261222-120000.REC"), "records of first");
    EXPECT_EQ(RegularFileMode(dir + "/MATH10-20261222-120000.REC"), 0440u);
    // nothing but the pair: no temporaries left
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(DatedBackupMake, WhenNothingNewIsOnDisk)
{
    BackupDir b;
    // a class never saved has nothing to copy, and the folder is not made
    EXPECT_FALSE(MakeDatedBackup("MATH10", b.params()).made);
    EXPECT_FALSE(fs::exists(b.backups()));
    // A record file alone is not a class to back up; the text file has to be there too.
    b.dir.write("MATH10.REC", "only the records");
    EXPECT_FALSE(MakeDatedBackup("MATH10", b.params()).made);

    b.writeClass("first");
    ASSERT_TRUE(MakeDatedBackup("MATH10", b.params()).made);
    // With the clock moved on, a free name is available, so the refusal that follows can only come
    // from the unchanged contents.
    b.clock = At(5);
    // the same files again: that state is kept already
    EXPECT_FALSE(MakeDatedBackup("MATH10", b.params()).made);
    b.writeClass("second");
    EXPECT_TRUE(MakeDatedBackup("MATH10", b.params()).made);
    // The clock still stands at five seconds past noon for the second state, and the refused
    // attempt has left no entry.
    EXPECT_EQ(b.stems(), (std::vector<std::string>{"MATH10-20261222-120005", "MATH10-20261222-120000"}));
}

TEST(DatedBackupMake, SameSecondTakesTheNextOne)
{
    BackupDir b;
    // The clock stands still while the contents change each time, so three backups want 12:00:00
    // and get 12:00:00, 12:00:01 and 12:00:02.
    for (const char *tag : {"a", "b", "c"}) {
        b.writeClass(tag);
        ASSERT_TRUE(MakeDatedBackup("MATH10", b.params()).made);
    }
    EXPECT_EQ(b.stems(), (std::vector<std::string>{"MATH10-20261222-120002", "MATH10-20261222-120001",
                                                   "MATH10-20261222-120000"}));
    EXPECT_EQ(ReadFile(b.backups() + "/MATH10-20261222-120002.REC"), "records of c");
}

TEST(DatedBackupMake, KeepsTheNewest)
{
    // After the run there are before + 1 backups, but no more than keep: 5 with a limit of 20
    // gives 6, and 30 gives 20, so a surplus from earlier goes in one run.
    const struct {
        int keep, before, after;
    } cases[] = {{20, 0, 1}, {20, 5, 6}, {20, 19, 20}, {20, 20, 20}, {20, 30, 20}, {1, 4, 1}, {3, 3, 3}};
    for (const auto &c : cases) {
        BackupDir b;
        // The folder is made by hand because the old backups are put in before MakeDatedBackup
        // runs.
        fs::create_directory(b.backups());
        for (int i = 0; i < c.before; ++i) {
            const std::string stem = DatedBackupStem("MATH10", At(i));
            b.dir.write("backups/" + stem + ".TXT", std::to_string(i));
            b.dir.write("backups/" + stem + ".REC", std::to_string(i));
        }
        // Another class's older pair must survive, as the limit counts each class by itself.
        b.dir.write("backups/GR9-20200101-000000.TXT", "other class");
        b.dir.write("backups/GR9-20200101-000000.REC", "other class");
        // Later than all the prepared backups, the last of which is At(29), so the new one has to
        // come first.
        b.clock = At(1000);
        b.writeClass("new");
        ASSERT_TRUE(MakeDatedBackup("MATH10", b.params(c.keep)).made);
        const std::vector<std::string> stems = b.stems();
        ASSERT_EQ(static_cast<int>(stems.size()), c.after) << c.keep << " " << c.before;
        EXPECT_EQ(stems.front(), DatedBackupStem("MATH10", At(1000)));
        // the ones dropped are the oldest
        if (c.after > 1) {
            // The new backup takes one place, so after - 1 old ones remain. With 30 before and 20
            // after, those are numbers 11 to 29 and the oldest is At(11).
            EXPECT_EQ(stems.back(), DatedBackupStem("MATH10", At(c.before - (c.after - 1))));
        }
        EXPECT_EQ(ListDatedBackups(b.backups(), "GR9", "REC", "TXT").size(), 1u);
        // pairs are dropped whole
        EXPECT_EQ(std::distance(fs::directory_iterator(b.backups()), fs::directory_iterator()),
                  2 * (c.after + 1));
    }
}

TEST(DatedBackupMake, KeepZeroMakesNone)
{
    BackupDir b;
    b.writeClass("a");
    // A limit of 0 turns backups off: nothing is made, it is no error, and the folder is not
    // created.
    const BackupOutcome r = MakeDatedBackup("MATH10", b.params(0));
    EXPECT_FALSE(r.made);
    EXPECT_EQ(r.error, 0);
    EXPECT_FALSE(fs::exists(b.backups()));
}

TEST(DatedBackupMake, FailureLeavesNoHalfPair)
{
    // Each step of writing a file fails once for the first file and once for the second. The
    // second is the harder case, because the first file has got further by then and must be
    // removed too.
    for (FileStep step :
         {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close, FileStep::Rename}) {
        for (int failAt : {1, 2}) {
            BackupDir b;
            b.writeClass("a");
            fs::create_directory(b.backups());
            BackupParams p = b.params();
            int seen = 0;
            // A non-zero return makes the step fail with that errno value. The counter goes up
            // only for the wanted step on a backup file, because && stops early; steps on other
            // paths are not counted.
            p.fault = [&](FileStep s, const std::string &path) {
                const bool isFile = path.find("MATH10-") != std::string::npos;
                return s == step && isFile && ++seen == failAt ? EIO : 0;
            };
            const BackupOutcome r = MakeDatedBackup("MATH10", p);
            EXPECT_EQ(r.error, EIO) << static_cast<int>(step) << " " << failAt;
            EXPECT_FALSE(r.made);
            // The folder must be quite empty, so a leftover temporary file fails the test as well
            // as a stray half.
            EXPECT_EQ(std::distance(fs::directory_iterator(b.backups()), fs::directory_iterator()), 0)
                << static_cast<int>(step) << " " << failAt;
        }
    }
}

TEST(DatedBackupMake, FolderThatCannotBeUsedIsAnError)
{
    // A file standing where the folder goes, and a folder that cannot be
    // written (for root, one mounted read-only).
    for (const bool readOnly : {false, true}) {
        BackupDir b;
        b.writeClass("a");
        // Declared after b and so destroyed before it, which means the folder is released before
        // TempDir removes the tree, even when an assertion leaves the test early.
        std::optional<ReadOnlyDirectory> ro;
        if (readOnly) {
            fs::create_directory(b.backups());
            ro.emplace(b.backups());
            ASSERT_TRUE(ro->ok()) << ro->how();
        } else {
            b.dir.write("backups", "");
        }
        const BackupOutcome r = MakeDatedBackup("MATH10", b.params());
        if (readOnly) {
            // Missing permission gives EACCES and a read-only mount EROFS; which one comes depends
            // on how the folder was made read-only.
            EXPECT_TRUE(r.error == EACCES || r.error == EROFS) << r.error << " " << ro->how();
        } else {
            EXPECT_EQ(r.error, EEXIST);
        }
        EXPECT_FALSE(r.made) << readOnly;
        // The read-only state is given up before the folder is counted.
        ro.reset();
        if (readOnly) {
            EXPECT_EQ(std::distance(fs::directory_iterator(b.backups()), fs::directory_iterator()), 0);
        }
    }
}

TEST(DatedBackupSummary, LineOfTheBackedUpClass)
{
    TempDir d;
    // The line is built from the text file, so empty record files are enough to make the pairs
    // complete.
    d.write("MATH10-20261222-120000.TXT",
            "4.0\r\nKQJPZX\r\nMATH10\r\nAlgebra\r\n28\r\n3\r\n2\r\n1\r\n12\r\nTests\r\n "
            "1.00000000000000E+0002\r\n");
    d.write("MATH10-20261222-120000.REC", "");
    d.write("GR9-20261222-120000.TXT", "not a class");
    d.write("GR9-20261222-120000.REC", "");
    const std::vector<DatedBackup> all = ListDatedBackups(d.str(), "REC", "TXT");
    ASSERT_EQ(all.size(), 2u);
    SummaryHead h;
    h.classdesc = "Algebra";
    h.numofstudents = 28;
    h.numofterms = 3;
    h.currentterm = 2;
    h.numofcats = 1;
    h.numofmarks = 12;
    // GR9 sorts before MATH10, so the good class is all[1]. Its line must equal that of the
    // ordinary class list, built here from the same figures.
    EXPECT_EQ(BackupSummaryLine(2, d.str(), all[1]), FormatSummaryLine(2, "MATH10", h));
    EXPECT_EQ(BackupSummaryLine(1, d.str(), all[0]), FormatDamagedLine(1, "GR9"));
}
