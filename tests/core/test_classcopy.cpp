/*
 * Copies and erases classes in real temporary directories, where a class is a pair of files, one
 * .REC and one .TXT. CopyFixture supplies a source, a destination and the parameters for
 * CopyClasses; EraseFixture supplies one directory and a remover that notes what it is handed.
 * Answers to questions are put into a ScriptedMessages before the call, and its messages and
 * progress lines are compared afterwards together with the directory contents. Full disks, failing
 * steps and protected files are simulated through the freeSpace, fault and remove callbacks, so
 * that a chosen point fails on demand.
 */
#include "core/classcopy.h"

#include "core/classstore.h"

#include "classdir.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <sys/stat.h>

using namespace vx;
using vx::test::TempDir;

namespace
{

// Two directories; the source holds classes whose files carry their own
// names, so that a mixed-up pair shows.
struct CopyFixture {
    TempDir src, dst;

    // The tag lands in the contents, which lets a test tell a replaced file ("new") from one left
    // alone ("old"). The lengths count too: for ALG with the default tag the files are 18 and 15
    // bytes, and the disk-space cases are worked out from these numbers.
    void addClass(TempDir &d, const std::string &n, const std::string &tag = "new") const
    {
        d.write(n + ".REC", "records of " + n + " " + tag);
        d.write(n + ".TXT", "text of " + n + " " + tag);
    }
    // The default of 1 << 30 bytes keeps the space check out of the way of tests about something
    // else. The callback holds its own copy of the number, so the parameters stay usable after
    // this call returns.
    CopyParams params(std::uintmax_t free = 1 << 30) const
    {
        CopyParams p;
        p.source = src.str() + "/";
        p.destination = dst.str() + "/";
        p.freeSpace = [free](const std::string &) { return std::optional<std::uintmax_t>(free); };
        return p;
    }
    // What a directory holds, file name -> content, leaving out nothing.
    static std::map<std::string, std::string> contents(const TempDir &d)
    {
        // Names and bytes are compared in one go, but file modes are not part of the map; a test
        // that cares about them asks ModeOf.
        std::map<std::string, std::string> m;
        for (const auto &n : d.names())
            m[n] = d.read(n);
        return m;
    }
};

// Keeps the permission bits and drops the file type that st_mode also carries. A file that cannot
// be examined gives 0, so a missing copy fails the comparison with a mode such as 0640.
mode_t ModeOf(const std::filesystem::path &p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// The second row breaks two rules at once, nothing selected and equal paths, and expects the
// selection message, which fixes the order of the checks. The row ending in "/./" names the same
// directory in another spelling, so comparing the two strings is not enough.
TEST(CopyChoice, RefusalsInOrder)
{
    TempDir a, b;
    struct Case {
        std::size_t selected;
        std::string source, destination;
        const char *message;
    } cases[] = {
        {0, a.str() + "/", "", "You must select a class to copy first."},
        {0, a.str() + "/", a.str() + "/", "You must select a class to copy first."},
        {2, a.str() + "/", "", "You must select a destination path."},
        {1, a.str() + "/", a.str() + "/", "Source and destination paths must be different."},
        {1, a.str() + "/", a.str() + "/./", "Source and destination paths must be different."},
        {1, a.str() + "/", b.str() + "/", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.destination);
        const auto r = CheckCopyChoice(c.selected, c.source, c.destination);
        // An accepted choice has a null message, which must not reach the std::string constructor;
        // it is compared with an empty optional instead.
        if (c.message)
            EXPECT_EQ(r, std::optional<std::string>(c.message));
        else
            EXPECT_EQ(r, std::nullopt);
    }
}

// Bytes are rounded down to whole kilobytes of 1024, so 1023 shows 0k and 1024 shows 1k. The
// number gets thousands separators and is padded on the left to six characters; a longer one such
// as 1,234,567 simply takes more room.
TEST(CopyChoice, KilobytesFree)
{
    const std::pair<std::uintmax_t, const char *> cases[] = {
        {0, "     0k"},          {1023, "     0k"},        {1024, "     1k"},
        {999 * 1024, "   999k"}, {1000 * 1024, " 1,000k"}, {1234567ull * 1024, "1,234,567k"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(KilobytesFreeText(bytes), text) << bytes;
}

TEST(CopyClasses, ThreeClassesGiveSixFilesWithTheirModes)
{
    CopyFixture f;
    for (const char *n : {"ALG", "BIO", "CHEM"})
        f.addClass(f.src, n);
    f.addClass(f.src, "DRAMA"); // not chosen
    ::chmod((f.src / "BIO.TXT").c_str(), 0640);
    // Taken before the copy and compared after it, so that a copy that moves or alters its source
    // is noticed.
    const auto before = CopyFixture::contents(f.src);
    test::ScriptedMessages m;
    // The result counts classes, not files: 3 for the six files written.
    EXPECT_EQ(CopyClasses({"ALG", "BIO", "CHEM"}, f.params(), m), 3);
    EXPECT_EQ(f.dst.names(),
              (std::set<std::string>{"ALG.REC", "ALG.TXT", "BIO.REC", "BIO.TXT", "CHEM.REC", "CHEM.TXT"}));
    for (const char *n : {"ALG", "BIO", "CHEM"}) {
        EXPECT_EQ(f.dst.read(std::string(n) + ".REC"), f.src.read(std::string(n) + ".REC"));
        EXPECT_EQ(f.dst.read(std::string(n) + ".TXT"), f.src.read(std::string(n) + ".TXT"));
    }
    // With the usual umask of 022 a newly created file would often end up as 0644, so 0640 shows
    // that the mode came from the source file.
    EXPECT_EQ(ModeOf(f.dst / "BIO.TXT"), 0640u);
    EXPECT_EQ(CopyFixture::contents(f.src), before);
    const std::string to = " to " + f.dst.str() + "/ ...";
    // There is one progress line for a class, not one for each of its two files, in the order the
    // classes were given.
    EXPECT_EQ(m.progress, (std::vector<std::string>{"Copying class ALG" + to, "Copying class BIO" + to,
                                                    "Copying class CHEM" + to}));
    EXPECT_FALSE(m.progressVisible);
    EXPECT_TRUE(m.shown.empty()); // no closing message
}

// The margin is 2000 bytes and the free space must exceed the need, not just equal it. The record
// file alone needs more than 2000 + 18 = 2018, so 2018 is refused. With the text file the need is
// 2033: 2029 would do for the first file but not for both, while 2034 is one byte more than needed
// and passes. BIO has the same lengths as ALG, so it passes at 2034 too.
TEST(CopyClasses, RefusalsStopBeforeTheClassIsWritten)
{
    const std::string invalidDrive = IoErrorText(IoResult::InvalidDriveNumber);
    // "records of ALG new" is 18 bytes: the record file needs more than 2018
    struct Case {
        const char *what;
        std::optional<std::uintmax_t> free;
        bool copied;
        std::string message; // "drive": the disk-space message
    } cases[] = {
        {"1500 bytes free", 1500, false, "drive"},
        {"exactly what the record file needs", 2018, false, "drive"},
        {"room for the record file, not the pair", 2019 + 10, false, "drive"},
        {"room for the pair", 2000 + 18 + 15 + 1, true, ""},
        {"the free space cannot be asked", std::nullopt, false, invalidDrive},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CopyFixture f;
        f.addClass(f.src, "ALG");
        f.addClass(f.src, "BIO");
        CopyParams p = f.params();
        // Reports the same amount each time it is asked; what ALG took up is not subtracted before
        // BIO is tried. The case is held by reference, which is sound because p lives only inside
        // this loop step.
        p.freeSpace = [&c](const std::string &) { return c.free; };
        test::ScriptedMessages m;
        EXPECT_EQ(CopyClasses({"ALG", "BIO"}, p, m), c.copied ? 2 : 0);
        // A refusal must come before the first file is written, so the destination is empty
        // exactly when nothing was copied.
        EXPECT_EQ(f.dst.names().empty(), !c.copied);
        if (c.copied) {
            EXPECT_TRUE(m.shown.empty());
            continue;
        }
        // Asserted rather than expected, because the next lines index the first message.
        ASSERT_EQ(m.shown.size(), 1u);
        EXPECT_EQ(m.shown[0].kind, MessageKind::Error);
        // The disk-space message names the mount point of the destination, not the directory
        // itself.
        EXPECT_EQ(m.shown[0].text, c.message == "drive"
                                       ? "Not enough disk space in drive " + MountPointOf(f.dst.str())
                                       : c.message);
        EXPECT_EQ(m.progress.size(), 1u); // the second class is not tried
    }
}

// Takes away one half of BIO's pair at a time. With BIO.TXT gone the record file could still be
// copied, and the expected directory shows that no such half stays behind.
TEST(CopyClasses, MissingFileReportedAndStops)
{
    struct Case {
        const char *missing;
    } cases[] = {{"BIO.TXT"}, {"BIO.REC"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missing);
        CopyFixture f;
        for (const char *n : {"ALG", "BIO", "CHEM"})
            f.addClass(f.src, n);
        std::filesystem::remove(f.src / c.missing);
        test::ScriptedMessages m;
        EXPECT_EQ(CopyClasses({"ALG", "BIO", "CHEM"}, f.params(), m), 1);
        // the class before is copied, the one that failed has no file there, the rest are not tried
        EXPECT_EQ(f.dst.names(), (std::set<std::string>{"ALG.REC", "ALG.TXT"}));
        EXPECT_EQ(m.texts(), std::vector<std::string>{IoErrorText(IoResult::FileNotFound)});
        // ALG and BIO were announced; the failing class gets its progress line before its files
        // are found missing, and CHEM gets none.
        EXPECT_EQ(m.progress.size(), 2u);
    }
}

TEST(CopyClasses, FailingDestinationLeavesItsClassWhole)
{
    // each step of putting BIO's pair in place fails once in turn
    struct Case {
        // The trailing dot in patterns like "BIO.REC." leaves out the final name BIO.REC, so the
        // fault strikes a longer name used while the copy is being prepared.
        FileStep step;
        const char *file; // the path the step must be on, as a part of it
        int err;
        // What the user is told for err: EACCES and EROFS both read as access denied, ENOSPC and
        // EIO both as a disk write error.
        IoResult shown;
    } cases[] = {
        {FileStep::Create, "BIO.REC.", EACCES, IoResult::FileAccessDenied},
        {FileStep::Write, "BIO.TXT.", ENOSPC, IoResult::DiskWriteError},
        {FileStep::Flush, "BIO.TXT.", EIO, IoResult::DiskWriteError},
        {FileStep::Rename, ".BIO.vxjournal", EROFS, IoResult::FileAccessDenied},
        {FileStep::Create, ".BIO.vxlock", EROFS, IoResult::FileAccessDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.step)));
        CopyFixture f;
        for (const char *n : {"ALG", "BIO", "CHEM"})
            f.addClass(f.src, n);
        // An older pair must already be there, since the point is that a failed replacement leaves
        // it as it was, contents and mode.
        f.addClass(f.dst, "BIO", "old");
        ::chmod((f.dst / "BIO.REC").c_str(), 0600);
        const auto srcBefore = CopyFixture::contents(f.src);
        CopyParams p = f.params();
        // Limits the fault to a single step, so that cleaning up afterwards is not disturbed by
        // it. The check after the call also proves that the step was reached; without it a pattern
        // that matches nothing would go unnoticed.
        bool hit = false;
        // Returning 0 lets the step go ahead, and another value is the errno it fails with.
        p.fault = [&](FileStep s, const std::string &path) {
            if (hit || s != c.step || path.find(c.file) == std::string::npos)
                return 0;
            hit = true;
            return c.err;
        };
        test::ScriptedMessages m;
        m.answers = {true}; // replace BIO
        EXPECT_EQ(CopyClasses({"ALG", "BIO", "CHEM"}, p, m), 1);
        EXPECT_TRUE(hit);
        // The complete list of names also catches a journal, lock or temporary file left behind.
        EXPECT_EQ(f.dst.names(), (std::set<std::string>{"ALG.REC", "ALG.TXT", "BIO.REC", "BIO.TXT"}));
        EXPECT_EQ(f.dst.read("BIO.REC"), "records of BIO old");
        EXPECT_EQ(f.dst.read("BIO.TXT"), "text of BIO old");
        EXPECT_EQ(ModeOf(f.dst / "BIO.REC"), 0600u);
        EXPECT_EQ(CopyFixture::contents(f.src), srcBefore);
        // The first message is the question about replacing BIO, the second the error.
        ASSERT_EQ(m.shown.size(), 2u);
        EXPECT_EQ(m.shown[1].text, IoErrorText(c.shown));
        EXPECT_FALSE(m.progressVisible);
    }
}

// ALG and CHEM count as present although their names differ in case or one file is absent, and BIO
// is not listed. Answering no stops the whole copy, BIO included, although nothing of BIO would be
// replaced.
TEST(CopyClasses, ReplaceQuestionAskedOnceBeforeCopying)
{
    struct Case {
        bool answer;
        int copied;
    } cases[] = {{false, 0}, {true, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        CopyFixture f;
        for (const char *n : {"ALG", "BIO", "CHEM"})
            f.addClass(f.src, n);
        // one class there in other spellings, one only by its text file
        f.dst.write("alg.rec", "records of ALG old");
        f.dst.write("Alg.txt", "text of ALG old");
        f.dst.write("CHEM.TXT", "text of CHEM old");
        test::ScriptedMessages m;
        m.answers = {c.answer};
        EXPECT_EQ(CopyClasses({"ALG", "BIO", "CHEM"}, f.params(), m), c.copied);
        // Guards the indexing below; the next line then checks that both classes were covered by a
        // single question.
        ASSERT_GE(m.shown.size(), 1u);
        EXPECT_EQ(m.shown.size(), 1u);
        EXPECT_EQ(m.shown[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(m.shown[0].defaultButton, DefaultButton::No);
        // The list shows the names as they were chosen, not the spellings found on disk, and "\r"
        // separates the lines of a message.
        EXPECT_EQ(m.shown[0].text,
                  "These classes are already in " + f.dst.str() + "/:\rALG, CHEM\rReplace them ?");
        if (!c.answer) {
            EXPECT_TRUE(m.progress.empty());
            EXPECT_EQ(f.dst.names(), (std::set<std::string>{"Alg.txt", "CHEM.TXT", "alg.rec"}));
            EXPECT_EQ(f.dst.read("alg.rec"), "records of ALG old");
        } else {
            // the other spellings make way for the copies
            EXPECT_EQ(f.dst.names(), (std::set<std::string>{"ALG.REC", "ALG.TXT", "BIO.REC", "BIO.TXT",
                                                            "CHEM.REC", "CHEM.TXT"}));
            EXPECT_EQ(f.dst.read("ALG.TXT"), "text of ALG new");
        }
    }
}

namespace
{

// Counterpart of CopyFixture for erasing. The remover made by params refers back to the fixture,
// so the fixture must outlive the parameters.
struct EraseFixture {
    TempDir dir;
    std::vector<std::string> removed;
    EraseParams params(bool trash)
    {
        EraseParams p;
        p.directory = dir.str();
        // Notes the bare file name, then deletes the file whatever the trash flag says; the flag
        // only changes what is reported back, so no real trash is touched.
        p.remove = [this, trash](const std::string &path) {
            removed.push_back(std::filesystem::path(path).filename().string());
            std::error_code ec;
            // Removing a file that does not exist is no error for std::filesystem::remove, so the
            // file-not-found cases below depend on EraseClassFiles noticing the gap itself.
            std::filesystem::remove(path, ec);
            return RemoveOutcome{ec.value(), trash};
        };
        return p;
    }
};

} // namespace

// Covers the singular and plural wording and both endings, which follow the trash flag that the
// remover reported.
TEST(EraseClasses, CountMessageSaysWhereTheFilesWent)
{
    struct Case {
        std::vector<std::string> names;
        bool trash;
        const char *message;
    } cases[] = {
        {{"ALG"}, true, "1 class erased\rThe files were moved to the trash."},
        {{"ALG", "BIO", "CHEM"}, true, "3 classes erased\rThe files were moved to the trash."},
        {{"ALG", "BIO", "CHEM"}, false, "3 classes erased\rThe files were deleted."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EraseFixture f;
        for (const char *n : {"ALG", "BIO", "CHEM", "DRAMA"}) {
            f.dir.write(std::string(n) + ".REC", "r");
            f.dir.write(std::string(n) + ".TXT", "t");
        }
        test::ScriptedMessages m;
        EXPECT_EQ(EraseClassFiles(c.names, f.params(c.trash), m), static_cast<int>(c.names.size()));
        // Built in the order the files must go: class by class, the record file before the text
        // file.
        std::vector<std::string> want;
        for (const auto &n : c.names) {
            want.push_back(n + ".REC");
            want.push_back(n + ".TXT");
        }
        EXPECT_EQ(f.removed, want);
        EXPECT_TRUE(f.dir.exists("DRAMA.REC"));
        EXPECT_EQ(m.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(m.shown[0].kind, MessageKind::Information);
        EXPECT_EQ(m.progress.size(), c.names.size());
        EXPECT_EQ(m.progress[0], "Erasing class " + c.names[0]);
        EXPECT_FALSE(m.progressVisible);
    }
}

TEST(EraseClasses, FirstFailureStopsWithoutCount)
{
    struct Case {
        const char *what;
        const char *missing;       // a file already gone
        const char *protectedFile; // a file the remover cannot remove
        std::set<std::string> left;
        IoResult shown;
    } cases[] = {
        {"text file already missing", "BIO.TXT", nullptr, {"CHEM.REC", "CHEM.TXT"}, IoResult::FileNotFound},
        {"record file already missing",
         "BIO.REC",
         nullptr,
         {"BIO.TXT", "CHEM.REC", "CHEM.TXT"},
         IoResult::FileNotFound},
        {"protected text file",
         nullptr,
         "BIO.TXT",
         {"BIO.TXT", "CHEM.REC", "CHEM.TXT"},
         IoResult::FileAccessDenied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EraseFixture f;
        for (const char *n : {"ALG", "BIO", "CHEM"}) {
            f.dir.write(std::string(n) + ".REC", "r");
            f.dir.write(std::string(n) + ".TXT", "t");
        }
        if (c.missing)
            std::filesystem::remove(f.dir / c.missing);
        EraseParams p = f.params(false);
        if (c.protectedFile) {
            // A copy is needed because p.remove is replaced next; calling p.remove from inside its
            // own replacement would recurse without end.
            const FileRemover inner = p.remove;
            p.remove = [&, inner](const std::string &path) {
                if (path.ends_with(c.protectedFile))
                    return RemoveOutcome{EACCES, false};
                return inner(path);
            };
        }
        test::ScriptedMessages m;
        EXPECT_EQ(EraseClassFiles({"ALG", "BIO", "CHEM"}, p, m), 1);
        EXPECT_EQ(f.dir.names(), c.left);
        // Just the error is shown; the one class that did go is told by the return value alone.
        EXPECT_EQ(m.texts(), std::vector<std::string>{IoErrorText(c.shown)});
        EXPECT_FALSE(m.progressVisible);
    }
}

TEST(EraseClasses, FilesFoundWhateverTheirCase)
{
    EraseFixture f;
    f.dir.write("alg.rec", "r");
    f.dir.write("Alg.Txt", "t");
    test::ScriptedMessages m;
    EXPECT_EQ(EraseClassFiles({"ALG"}, f.params(true), m), 1);
    EXPECT_TRUE(f.dir.names().empty());
    // without a remover the file writer deletes them
    f.dir.write("BIO.REC", "r");
    f.dir.write("BIO.TXT", "t");
    // Leaves the remove callback unset.
    EraseParams p;
    p.directory = f.dir.str();
    EXPECT_EQ(EraseClassFiles({"BIO"}, p, m), 1);
    EXPECT_TRUE(f.dir.names().empty());
    // The message object still holds the text from the first erase, hence the last entry.
    EXPECT_EQ(m.texts().back(), "1 class erased\rThe files were deleted.");
}
