/*
 * Covers the recovery copy of an unsaved class from the bytes of the file to the thread-like
 * writer that puts it on disk. SerialiseRecovery and ParseRecovery must keep the class and its
 * header, and damaged input must be refused without touching the result. Further tests settle
 * where the file lies and what it is called, that a failed write leaves the previous file in
 * place, that one holder at a time has the lock, and that the writer ends with the newest state.
 */
#include "core/classfile.h"
#include "core/classhistory.h"
#include "core/filewriter.h"
#include "core/recoveryfile.h"

#include "core/classdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

using namespace vx;

namespace
{

// Every kind of field a class holds, with values a save keeps exactly.
std::unique_ptr<classrec> richClass(const std::string &password = "NOPASSWORD")
{
    // Kept on the heap, as the record holds complete tables for students and marks and would take
    // much stack space.
    auto c = std::make_unique<classrec>();
    c->classopen = true;
    c->classname = "BIO12";
    c->classdesc = "Biology 12";
    c->password = password;
    c->numofterms = 3;
    c->currentterm = 2;
    for (int t = 1; t <= 3; ++t)
        c->termweight[t] = 25.0 * t;
    c->numofcats = 2;
    c->catname[1] = "Tests";
    c->catweight[1] = 62.5;
    c->catname[2] = "Labs";
    c->catweight[2] = 37.5;
    c->nummkgroups = 2;
    c->mkgroups[1] = {50, 100, "P"};
    c->mkgroups[2] = {0, 49, "F"};
    for (int m = 1; m <= 4; ++m) {
        c->markname[m] = "Q" + std::to_string(m);
        c->markdate[m] = "0" + std::to_string(m) + "12";
        c->markdesc[m] = "Quiz number " + std::to_string(m);
        c->marktotal[m] = 20.0 + m;
        // Gives categories 2, 1, 2, 1, which stay within the two defined above.
        c->markcat[m] = int16_t(1 + m % 2);
    }
    c->numofmarks = 4;
    const char *names[] = {"ADAMS, ANN", "BROWN, BO", "CHEN, CY"};
    for (int n = 0; n < 3; ++n) {
        studentrec &s = c->students[c->AddStudent()];
        s.name = names[n];
        s.studnum = std::to_string(4000 + n);
        s.homeform = "12B";
        s.telephone = "555-010" + std::to_string(n);
        s.absences = int16_t(n * 2);
        s.lates = int16_t(n);
        s.comments[1] = int16_t(10 + n);
        s.comments[5] = 999;
        s.termmarks[1] = 70.25 + n;
        for (int m = 1; m <= 4; ++m)
            s.marks[m] = (m + n) % 4 == 0 ? NoValue : 10.5 + m + n;
    }
    c->ResetOrder();
    c->saved = false;
    return c;
}

// A valid header: both positions lie below the size of the history, and they differ, so swapping
// them would be noticed.
RecoveryHeader header()
{
    RecoveryHeader h;
    h.directory = "/home/teacher/classes";
    h.name = "BIO12";
    h.position = 4;
    h.size = 7;
    h.savedPosition = 2;
    // Too large and too odd for a double to hold exactly, so a time that passed through floating
    // point would come back changed.
    h.writtenNs = 1766400000123456789;
    return h;
}

// A constant source makes the encoded password, and with it the file, the same on every call.
const RandomSource fixedRandom = [] { return 7u; };

std::string goodFile()
{
    return SerialiseRecovery(header(), *richClass(), fixedRandom);
}

} // namespace

TEST(RecoveryFile, RoundTripKeepsEveryField)
{
    const struct {
        const char *password;
        bool termmarksok, statsok;
    } cases[] = {{"NOPASSWORD", true, true}, {"SECRET", true, false}, {"NOPASSWORD", false, false}};
    // The flag pairs cover fresh, mixed and stale results, with and without a password.
    for (const auto &k : cases) {
        const std::string password = k.password;
        SCOPED_TRACE(password + (k.termmarksok ? " fresh" : " stale"));
        const auto before = richClass(password);
        before->termmarksok = k.termmarksok;
        before->statsok = k.statsok;
        const std::string bytes = SerialiseRecovery(header(), *before, fixedRandom);
        // a protected class keeps its password only as a save encodes it
        if (password != "NOPASSWORD") {
            // The file may hold the encoded line but not the password in readable form. NOPASSWORD
            // is left out of this check, as it means that there is none to hide.
            EXPECT_EQ(bytes.find(password), std::string::npos);
        }

        RecoveredClass r;
        ASSERT_EQ(ParseRecovery(bytes, r), RecoveryReadError::None);
        EXPECT_EQ(r.header.directory, header().directory);
        EXPECT_EQ(r.header.name, "BIO12");
        EXPECT_EQ(r.header.position, 4);
        EXPECT_EQ(r.header.size, 7);
        EXPECT_EQ(r.header.savedPosition, 2);
        EXPECT_EQ(r.header.writtenNs, header().writtenNs);
        EXPECT_TRUE(r.cls.classopen);
        // The recovered class counts as unsaved, so that its changes are not taken for something
        // already in the class files.
        EXPECT_FALSE(r.cls.saved);
        EXPECT_TRUE(SameClassData(*before, r.cls));
        EXPECT_EQ(r.cls.password.str(), password);
        // a term mark typed by hand stays; stale results are worked out anew
        EXPECT_EQ(r.cls.termmarksok, k.termmarksok);
        EXPECT_EQ(r.cls.statsok, k.statsok);
        // and field by field as a save and a load of the class keep it
        auto saved = std::make_unique<classrec>();
        TextHeader th;
        // The second route to the same class: write the ordinary text and records, then parse
        // them. Recovery must keep exactly what a save and a load would, including any rounding of
        // numbers.
        ASSERT_TRUE(ParseClassFiles(WriteClassText(*before, EncodePassword(password, fixedRandom)),
                                    WriteStudentRecords(*before), DefaultFallbackPassword, *saved, th)
                        .ok());
        // These fields are set by hand because they describe the open class, not the contents of
        // its files; the full comparison below would otherwise fail on them.
        saved->classopen = true;
        saved->saved = false;
        saved->ResetOrder();
        saved->termmarksok = k.termmarksok;
        saved->statsok = k.statsok;
        EXPECT_TRUE(r.cls == *saved);
    }
}

TEST(RecoveryFile, RefusesDamagedFiles)
{
    const std::string good = goodFile();
    // The changed header is serialised in the normal way, so the file as a whole is well formed
    // and must be refused for the value itself.
    auto withHeader = [](auto change) {
        RecoveryHeader h = header();
        change(h);
        return SerialiseRecovery(h, *richClass(), fixedRandom);
    };
    // Changes a single bit and keeps the length, so that nothing but the content gives the damage
    // away.
    auto flipped = [&good](std::size_t at) {
        std::string s = good;
        s[at] = char(s[at] ^ 0x20);
        return s;
    };
    // The marker takes six characters, and four more move into what follows; the cases add 5 or 40
    // to this to land in the class text.
    const std::size_t textAt = good.find("\ntext ") + 10;
    // Truncated means that the data ends before what it announces, as when a directory of 900
    // bytes is followed by a few. Corrupt means that it is complete but contradicts itself or
    // holds a value out of range. Hand-written bodies go through SealRecovery so that they are
    // judged on their contents and not on their seal.
    const struct {
        const char *what;
        std::string data;
        RecoveryReadError expected;
    } cases[] = {
        {"empty", "", RecoveryReadError::Truncated},
        {"first bytes only", good.substr(0, 7), RecoveryReadError::Truncated},
        {"a class text file", "4.0\r\nXXXX\r\nBIO12\r\n", RecoveryReadError::NotRecoveryFile},
        {"cut in the header", good.substr(0, good.find("position")), RecoveryReadError::Truncated},
        {"cut in the class text", good.substr(0, textAt + 40), RecoveryReadError::Truncated},
        {"cut before the check", good.substr(0, good.rfind("check")), RecoveryReadError::Truncated},
        {"cut in the check", good.substr(0, good.size() - 3), RecoveryReadError::Truncated},
        {"a byte of the class changed", flipped(textAt + 5), RecoveryReadError::Corrupt},
        {"a byte of the header changed", flipped(good.find("position") + 1), RecoveryReadError::Corrupt},
        {"bytes after the end", good + "x", RecoveryReadError::Corrupt},
        {"a length beyond the file", SealRecovery("VELTRIX RECOVERY FILE\nversion 1\ndirectory 900\n/x\n"),
         RecoveryReadError::Truncated},
        {"a huge length", SealRecovery("VELTRIX RECOVERY FILE\nversion 1\ndirectory 99999999999999999999\n"),
         RecoveryReadError::Corrupt},
        {"a later format", SealRecovery("VELTRIX RECOVERY FILE\nversion 2\n"),
         RecoveryReadError::NotRecoveryFile},
        {"position past the history", withHeader([](RecoveryHeader &h) { h.position = h.size; }),
         RecoveryReadError::Corrupt},
        {"saved position past the history", withHeader([](RecoveryHeader &h) { h.savedPosition = h.size; }),
         RecoveryReadError::Corrupt},
        {"relative directory", withHeader([](RecoveryHeader &h) { h.directory = "classes"; }),
         RecoveryReadError::Corrupt},
        {"name that is no class name", withHeader([](RecoveryHeader &h) { h.name = "../../x"; }),
         RecoveryReadError::Corrupt},
        {"class text that is not one",
         SealRecovery(
             "VELTRIX RECOVERY FILE\nversion 1\ndirectory 2\n/x\nname 2\nAB\nposition 0\nsize 1\nsaved "
             "-1\nwritten 5\ntermmarksok 1\nstatsok 1\ntext 9\n4.0\r\nJUNK\nrecords 0\n\n"),
         RecoveryReadError::BadClass},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecoveredClass r;
        // A mark in the result shows that a refused file has not been partly copied into it.
        r.header.name = "UNTOUCHED";
        EXPECT_EQ(ParseRecovery(c.data, r), c.expected);
        EXPECT_EQ(r.header.name, "UNTOUCHED");
    }
    // whatever the point a file is cut at, it is refused
    for (std::size_t n = 0; n < good.size(); n += 97) {
        RecoveredClass r;
        // The kind of error depends on where the cut falls, so any refusal will do; steps of 97
        // sample the file without trying every length.
        EXPECT_NE(ParseRecovery(good.substr(0, n), r), RecoveryReadError::None) << n;
    }
}

TEST(RecoveryFile, NameComesFromTheClassAndItsDirectory)
{
    const std::string cwd = std::filesystem::current_path().string();
    // Different spellings of one directory, and names that differ only in case, must lead to the
    // same file. In the last pair both sides join to /srv/aB, so directory and name have to be
    // kept apart when the file name is worked out.
    const struct {
        const char *dirA, *nameA, *dirB, *nameB;
        bool same;
    } cases[] = {
        {"/srv/a", "MATH10", "/srv/b", "MATH10", false},
        {"/srv/a", "MATH10", "/srv/a", "MATH11", false},
        {"/srv/a", "MATH10", "/srv/a", "math10", true},
        {"/srv/a", "MATH10", "/srv/a/", "MATH10", true},
        {"/srv/a", "MATH10", "/srv/./x/../a", "MATH10", true},
        {"/srv/a", "B", "/srv/aB", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dirA) + c.nameA + " " + c.dirB + c.nameB);
        EXPECT_EQ(RecoveryFileName(c.dirA, c.nameA) == RecoveryFileName(c.dirB, c.nameB), c.same);
    }
    // A relative directory is taken from the current one, so both spellings mean the same class.
    EXPECT_EQ(RecoveryFileName("sub", "X"), RecoveryFileName(cwd + "/sub", "X"));
    // nothing of an outside name reaches the path
    const std::string n = RecoveryFileName("/srv/../../etc", "../../passwd");
    // The name is 16 hexadecimal digits and the extension, whatever comes in. The first character
    // that is not such a digit is therefore at position 16.
    EXPECT_EQ(n.size(), 16 + std::string(RecoveryExtension).size());
    EXPECT_EQ(n.find('/'), std::string::npos);
    EXPECT_EQ(n.find_first_not_of("0123456789abcdef"), 16u);
}

TEST(RecoveryFile, DirectoryFollowsTheStateHome)
{
    // An absolute XDG_STATE_HOME comes first; a relative, empty or unset one falls back to
    // .local/state under the home directory. Without an absolute home there is no place to use,
    // and the result is empty.
    const struct {
        const char *xdg, *home, *expected;
    } cases[] = {
        {"/var/state", "/home/t", "/var/state/veltrix"},
        {"/var/state/", "/home/t", "/var/state/veltrix"},
        {"relative/state", "/home/t", "/home/t/.local/state/veltrix"},
        {"", "/home/t", "/home/t/.local/state/veltrix"},
        {nullptr, "/home/t", "/home/t/.local/state/veltrix"},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(RecoveryDirectoryFrom(c.xdg, c.home), c.expected);
    }
}

TEST(RecoveryFile, WrittenPrivatelyAndAtomically)
{
    test::TempDir tmp;
    // The parent is created separately with ordinary rights, and privacy is checked on the last
    // directory of the path.
    const std::string dir = (tmp / "state/veltrix").string();
    ::mkdir((tmp / "state").c_str(), 0755);
    ASSERT_EQ(MakePrivateDirectory(dir), 0);
    struct stat st;
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The mask drops the file type, which st_mode holds along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // one that was there is made private too
    ::chmod(dir.c_str(), 0755);
    ASSERT_EQ(MakePrivateDirectory(dir), 0);
    ::stat(dir.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string path = dir + "/x.recovery";
    ASSERT_EQ(WriteRecoveryFile(path, "first"), 0);
    ::stat(path.c_str(), &st);
    // Readable and writable by the owner alone, as the file holds the data of students.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // a failed replacement leaves the last good file and no temporary
    for (FileStep failing : {FileStep::Write, FileStep::Flush, FileStep::Rename}) {
        // The hook returns an error number for the step that is to fail and 0 to let the others go
        // ahead, so each pass breaks the write at a different stage.
        const FileFault fault = [failing](FileStep s, const std::string &) { return s == failing ? EIO : 0; };
        EXPECT_EQ(WriteRecoveryFile(path, "second", fault), EIO);
        std::string back;
        ASSERT_EQ(ReadRegularFile(path, 100, back), 0);
        EXPECT_EQ(back, "first");
        // The recovery file must be the one entry in the directory; a second would be a temporary
        // that the failed write left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    }
}

TEST(RecoveryFile, ReadFromDisk)
{
    test::TempDir tmp;
    tmp.write("good.recovery", goodFile());
    // Cut to 200 bytes, so that reading from disk reports the same error as parsing the bytes
    // directly.
    tmp.write("cut.recovery", goodFile().substr(0, 200));
    RecoveredClass r;
    EXPECT_EQ(ReadRecoveryFile((tmp / "good.recovery").string(), r), RecoveryReadError::None);
    EXPECT_EQ(r.header.name, "BIO12");
    EXPECT_EQ(ReadRecoveryFile((tmp / "cut.recovery").string(), r), RecoveryReadError::Truncated);
    // A file that cannot be opened gives the same result as one with foreign contents; the system
    // error tells the two apart.
    int e = 0;
    EXPECT_EQ(ReadRecoveryFile((tmp / "none.recovery").string(), r, &e), RecoveryReadError::NotRecoveryFile);
    EXPECT_EQ(e, ENOENT);
    // a directory in its place is no file to read
    std::filesystem::create_directory(tmp / "dir.recovery");
    EXPECT_EQ(ReadRecoveryFile((tmp / "dir.recovery").string(), r, &e), RecoveryReadError::NotRecoveryFile);
    // Any error number is accepted here, as the test settles only that a directory is reported as
    // a failure.
    EXPECT_NE(e, 0);
}

TEST(RecoveryLock, OneHolderAtATime)
{
    test::TempDir tmp;
    const std::string path = (tmp / "a.lock").string();
    RecoveryLock first, second;
    ASSERT_EQ(first.tryAcquire(path), 0);
    // The attempt returns at once with an error and does not wait for the holder, even within the
    // same process.
    EXPECT_EQ(second.tryAcquire(path), EWOULDBLOCK);
    EXPECT_FALSE(second.held());
    // handed on, the lock stays taken
    RecoveryLock moved = std::move(first);
    // The moved-from object holds nothing, so its destructor has no lock to give up and cannot
    // release the one handed on.
    EXPECT_FALSE(first.held());
    EXPECT_EQ(second.tryAcquire(path), EWOULDBLOCK);
    moved.removeAndRelease();
    EXPECT_FALSE(tmp.exists("a.lock"));
    // The lock can be taken again after its file was removed; the attempt creates the file anew.
    EXPECT_EQ(second.tryAcquire(path), 0);
    EXPECT_TRUE(tmp.exists("a.lock"));
}

TEST(RecoveryWriter, WritesTheNewestAndReportsFailures)
{
    test::TempDir tmp;
    const std::string path = (tmp / "w.recovery").string();
    {
        RecoveryWriter w;
        // States submitted faster than they can be written may be skipped, as only the newest
        // matters. Hence the count below may be anything from 1 to 50, while the contents must be
        // the last state.
        for (int i = 0; i < 50; ++i)
            w.submit(path, "state " + std::to_string(i));
        // Submitting does not promise that the file is there yet, so the test waits before it
        // reads the file, the error or the count.
        w.wait();
        EXPECT_EQ(tmp.read("w.recovery"), "state 49");
        EXPECT_EQ(w.lastError(), 0);
        EXPECT_GE(w.written(), 1);
        EXPECT_LE(w.written(), 50);
    }
    {
        // Flush fails as if the disk were full. The path is shared with the block above, so its
        // "state 49" must still be there afterwards.
        RecoveryWriter w([](FileStep s, const std::string &) { return s == FileStep::Flush ? ENOSPC : 0; });
        w.submit(path, "lost");
        w.wait();
        EXPECT_EQ(w.lastError(), ENOSPC);
        EXPECT_EQ(tmp.read("w.recovery"), "state 49");
    }
    {
        // what was submitted is written before the writer goes
        RecoveryWriter w;
        // No wait follows on purpose: the end of the block destroys the writer, and the file is
        // read after that.
        w.submit(path, "last");
    }
    EXPECT_EQ(tmp.read("w.recovery"), "last");
}
