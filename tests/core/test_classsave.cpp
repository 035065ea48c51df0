/*
 * Saves sample classes into temporary directories, reads them back and checks both the class and
 * the bytes on disk. MakeClass builds the sample, Save and Load wrap SaveClass and LoadClass with
 * the parameters from SaveIn and LoadFrom, and ScriptedMessages records what would have been
 * shown. A class is stored as a pair, a text file that also holds the encoded password and a
 * record file for the students. The fault tests stop a save at each of its steps in turn and load
 * what is left, so they rely on LoadClass to clear up after an interrupted save.
 */
#include "core/classfile.h"
#include "core/classstore.h"
#include "core/password.h"
#include "core/real48.h"

#include "classdir.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace vx;
using vx::test::TempDir;

namespace
{

// A class as it reads back: unused descriptors hold their reset values and
// every real is exact in the file's 6-byte form.
classrec MakeClass(int students, int marks)
{
    classrec c;
    c.ResetForLoading();
    c.classname = "MATH10";
    c.classdesc = "Grade 10 \xe9tudes"; // a Windows-1252 byte
    c.numofterms = 3;
    c.currentterm = 2;
    c.numofcats = 2;
    c.numofmarks = static_cast<int16_t>(marks);
    c.catname[1] = "Tests";
    c.catweight[1] = 62.5;
    c.catname[2] = "Labs";
    c.catweight[2] = 37.5;
    c.catavg[1] = 71.25;
    c.catavg[2] = -1;
    // Names repeat every ten marks (marks 1 and 11 are both "M1"), while descriptions stay
    // distinct. The category alternates and stays within numofcats: mark 1 goes to category 2,
    // mark 2 to category 1.
    for (int k = 1; k <= marks; ++k) {
        c.markname[k] = "M" + std::to_string(k % 10);
        c.markdate[k] = "0912";
        c.markdesc[k] = "Quiz " + std::to_string(k);
        c.marktotal[k] = 20 + k;
        c.markcat[k] = static_cast<int16_t>(1 + k % 2);
        c.markavg[k] = k * 0.5;
    }
    for (int k = 1; k <= 3; ++k) {
        c.termweight[k] = 25.0 * k;
        c.termavg[k] = k == 3 ? -1 : 60 + k;
    }
    // The same three groups that LoadFrom passes in. Change both together, or the field-for-field
    // comparison may see two different sets.
    c.nummkgroups = 3;
    c.mkgroups[1] = {80, 100, "A+"};
    c.mkgroups[2] = {50, 79, "B"};
    c.mkgroups[3] = {0, 49, "C"};
    c.termgroupcount.fill(0);
    c.finalgroupcount.fill(0);
    c.termgroupcount[1] = 4;
    c.finalgroupcount[3] = 2;
    c.termmedian = 70.5;
    c.termstddev = 12.125;
    c.finalavg = 68;
    c.finalmedian = 69;
    c.finalstddev = -1;
    c.calcthreshold = 0;
    c.statsbasis = "Term";
    c.numofstudents = static_cast<int16_t>(students);
    for (int i = 1; i <= students; ++i) {
        studentrec &s = c.students[i];
        s.name = "Student " + std::to_string(i);
        s.studnum = std::to_string(1000000 + i);
        s.homeform = "10A";
        // Values run from 0.5 to 24.5 in whole steps, so the 6-byte form holds them exactly.
        // Student 1, mark 2 gives (7 + 6) % 25 + 0.5 = 13.5. Mark 1 is then overwritten with -1,
        // the value an unused mark reads back as, so the round trip also covers a -1 among the
        // used marks.
        for (int k = 1; k <= marks; ++k)
            s.marks[k] = (i * 7 + k * 3) % 25 + 0.5;
        if (marks > 0)
            s.marks[1] = -1;
        s.catmarks[1] = 30.25;
        s.catmarks[2] = -1;
        s.termmarks[1] = 77;
        s.termmarks[2] = 65.5;
        s.finalmark = 71.75;
        s.telephone = "555-0100-123";
        s.absences = static_cast<int16_t>(i);
        s.lates = 999;
        s.comments[1] = 12;
        s.comments[2] = -1;
        s.comments[5] = 999;
    }
    c.classopen = true;
    // Starts as false so that a test can tell that SaveClass set it.
    c.saved = false;
    c.termmarksok = true;
    c.statsok = true;
    return c;
}

SaveParams SaveIn(const TempDir &d)
{
    SaveParams p;
    p.directory = d.str();
    // A constant instead of real random numbers keeps chance out of the saves.
    p.random = []() { return 3u; };
    return p;
}

LoadParams LoadFrom(const TempDir &d)
{
    LoadParams p;
    p.directory = d.str();
    p.nummkgroups = 3;
    p.mkgroups = Arr1<mkgroup, MaxGroups>{};
    p.mkgroups[1] = {80, 100, "A+"};
    p.mkgroups[2] = {50, 79, "B"};
    p.mkgroups[3] = {0, 49, "C"};
    p.pwoptionondef = true;
    p.batch = true;
    return p;
}

classrec Load(const TempDir &d, const std::string &name = "MATH10")
{
    classrec c;
    test::ScriptedMessages m;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. After a failed load the caller goes on with whatever is in c, and the first
    // message shown is added to the failure text.
    EXPECT_EQ(LoadClass(c, name, LoadFrom(d), m), LoadOutcome::Loaded)
        << (m.shown.empty() ? "" : m.shown[0].text);
    return c;
}

bool Save(const TempDir &d, classrec &c, SaveParams p = {})
{
    // An empty directory means that the caller passed no parameters. A caller with its own must
    // therefore fill in the directory, normally by starting from SaveIn, or all its other settings
    // are replaced here.
    if (p.directory.empty())
        p = SaveIn(d);
    test::ScriptedMessages m;
    return SaveClass(c, c.classname.str(), PasswordToSave(c), p, m);
}

TEST(SaveRoundTrip, FieldForField)
{
    // No marks at all, only the -1 mark, a middling number, and 100 marks.
    for (int marks : {0, 1, 37, 100}) {
        TempDir d;
        classrec c = MakeClass(60, marks);
        ASSERT_TRUE(Save(d, c));
        EXPECT_TRUE(c.saved);
        classrec back = Load(d);
        // Copied after the save, so whatever SaveClass changed in c, such as the stored password,
        // is expected back as well.
        classrec expected = c;
        expected.saved = true;
        // MakeClass sets this flag even for a class without marks, but such a class comes back
        // with it false.
        expected.termmarksok = marks > 0;
        EXPECT_EQ(back, expected) << marks << " marks";
    }
}

TEST(SaveRoundTrip, UnusedEntriesComeBackReset)
{
    TempDir d;
    classrec c = MakeClass(2, 3);
    c.students[1].marks[4] = 55; // past numofmarks
    c.students[2].marks[100] = 12;
    c.catname[3] = "Stale"; // past numofcats
    c.catweight[3] = 10;
    c.markname[4] = "ZZ"; // past numofmarks
    c.marktotal[4] = 50;
    c.termweight[4] = 5; // past numofterms
    c.termavg[4] = 50;
    c.mkgroups[4] = {1, 2, "Q"}; // past nummkgroups
    c.termgroupcount[4] = 9;
    c.markdesc[2] = "";
    // Only two students are counted, so this name lies past numofstudents and must not reach the
    // file.
    c.students[3].name = "Not in class";
    // One third has no finite binary form, so it loses digits in the 6-byte real. The checks below
    // expect exactly the value ToReal48 gives and make sure that it differs from the double.
    c.students[1].marks[2] = 1.0 / 3.0;
    ASSERT_TRUE(Save(d, c));
    const classrec b = Load(d);
    EXPECT_EQ(b.students[1].marks[4], -1.0);
    EXPECT_EQ(b.students[2].marks[100], -1.0);
    EXPECT_EQ(b.catname[3], "");
    EXPECT_EQ(b.catweight[3], -1.0);
    EXPECT_EQ(b.markname[4], "");
    EXPECT_EQ(b.marktotal[4], -1.0);
    // The reset value differs by field: an unused term weight is 100, while unused weights of
    // categories, averages and totals are -1.
    EXPECT_EQ(b.termweight[4], 100.0);
    EXPECT_EQ(b.termavg[4], -1.0);
    EXPECT_EQ(b.mkgroups[4], mkgroup{});
    EXPECT_EQ(b.termgroupcount[4], 0);
    // An empty description inside the used range does not come back empty but as this word.
    EXPECT_EQ(b.markdesc[2], "NONE");
    EXPECT_EQ(b.students[3].name, "");
    EXPECT_EQ(b.numofstudents, 2);
    EXPECT_EQ(b.students[1].marks[2], ToReal48(1.0 / 3.0));
    EXPECT_NE(b.students[1].marks[2], 1.0 / 3.0);
}

TEST(SaveFormat, LinesRecordsAndPassword)
{
    TempDir d;
    classrec c = MakeClass(3, 2);
    test::ScriptedMessages m;
    // Name and password are passed partly in lower case. The file name, the name line and the
    // password kept in c must all come out in upper case.
    ASSERT_TRUE(SaveClass(c, "math10", "secret1", SaveIn(d), m));
    EXPECT_EQ(c.password, "SECRET1");
    const std::string text = d.read("MATH10.TXT");
    EXPECT_EQ(text.substr(0, 5), "4.0\r\n");
    EXPECT_EQ(text.substr(text.size() - 6), "Term\r\n");
    // no bare LF anywhere
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << "at " << i;
        }
    }
    TextLines in(text);
    std::string_view line;
    in.next(line);
    in.next(line);
    EXPECT_EQ(DecodePassword(line), "SECRET1");
    EXPECT_EQ(line.find("SECRET1"), std::string_view::npos);
    in.next(line);
    EXPECT_EQ(line, "MATH10");
    for (int i = 0; i < 8; ++i)
        in.next(line);
    EXPECT_EQ(line, " 6.25000000000000E+0001"); // catweight[1]
    // Every student takes a fixed 796 bytes and there is no header, so three students make 2388.
    EXPECT_EQ(d.read("MATH10.REC").size(), 3u * 796);

    // an empty password is stored as no password
    ASSERT_TRUE(SaveClass(c, "MATH10", "", SaveIn(d), m));
    EXPECT_EQ(c.password, "NOPASSWORD");
    // Kept in a variable because line is only a view and does not keep the text it points into
    // alive.
    const std::string text2 = d.read("MATH10.TXT");
    TextLines again(text2);
    again.next(line);
    again.next(line);
    EXPECT_EQ(DecodePassword(line), "NOPASSWORD");
    EXPECT_EQ(Load(d).password, "NOPASSWORD");
}

TEST(SaveNames, LowerCaseAndFilesFromAnotherSystem)
{
    TempDir d;
    classrec c = MakeClass(2, 1);
    c.classname = "ab-1";
    {
        test::ScriptedMessages m;
        SaveParams p = SaveIn(d);
        // Only the extensions follow these settings. The base name is still written in upper case,
        // which is why the renames below start from AB-1.
        p.recext = "rec";
        p.txtext = "txt";
        ASSERT_TRUE(SaveClass(c, "ab-1", "", p, m)); // writes ab-1 files under an upper-case name
    }
    // as if copied from a FAT stick: lower-case names and class name
    std::filesystem::rename(d / "AB-1.rec", d / "ab-1.rec");
    std::filesystem::rename(d / "AB-1.txt", d / "ab-1.txt");
    std::string t = d.read("ab-1.txt");
    // Replaces four characters and leaves the line end alone, so the text keeps its length and its
    // CR LF pairs.
    t.replace(t.find("AB-1\r\n"), 4, "ab-1");
    d.write("ab-1.txt", t);

    classrec back = Load(d, "ab-1");
    EXPECT_EQ(back.classname, "AB-1");
    // Saved with the default extensions, so the class read from lower-case files must now appear
    // under upper-case names.
    ASSERT_TRUE(Save(d, back));
    EXPECT_TRUE(d.exists("AB-1.REC"));
    EXPECT_TRUE(d.exists("AB-1.TXT"));
    EXPECT_NE(d.read("AB-1.TXT").find("\r\nAB-1\r\n"), std::string::npos);
}

TEST(SaveNames, NothingWrittenOutsideTheDirectory)
{
    TempDir root;
    std::filesystem::create_directory(root / "classes");
    // paths, and anything but 1 to 8 letters, digits and "-"
    const struct {
        // shown is the name as the message prints it. Control characters become question marks
        // (the tab and the escape in one row), while bytes above 127 are left as they are.
        // NINECHARS is one character over the limit.
        std::string name, shown;
    } bad[] = {{"../EVIL", "../EVIL"},
               {"", ""},
               {".HIDDEN", ".HIDDEN"},
               {"A/B", "A/B"},
               {"MY CLASS", "MY CLASS"},
               {"A\tB\x1b", "A?B?"},
               {"MATH*", "MATH*"},
               {"NINECHARS", "NINECHARS"},
               {"TWENTYCHARACTERSLONG", "TWENTYCHARACTERSLONG"},
               {"MATH_10", "MATH_10"},
               {"\xe9T\xe9", "\xe9T\xe9"}};
    for (const auto &b : bad) {
        classrec c = MakeClass(1, 0);
        c.classname = "KEPT";
        SaveParams p;
        p.directory = (root / "classes").string();
        test::ScriptedMessages m;
        EXPECT_FALSE(SaveClass(c, b.name, "", p, m)) << b.name;
        EXPECT_EQ(m.texts(), std::vector<std::string>{"Invalid class name \"" + b.shown +
                                                      "\": 1 to 8 letters, digits or -."});
        EXPECT_FALSE(c.saved);
        // A refused save must leave the class in memory under its old name, not under the rejected
        // one.
        EXPECT_EQ(c.classname, "KEPT");
    }
    classrec c = MakeClass(1, 0);
    SaveParams p;
    p.directory = (root / "classes").string();
    // The name is valid here, but the extension would lead out of the directory, so it has to be
    // checked too.
    p.recext = "../R";
    test::ScriptedMessages m;
    EXPECT_FALSE(SaveClass(c, "OK", "", p, m));
    EXPECT_EQ(root.names(), std::set<std::string>{"classes"});
    EXPECT_TRUE(std::filesystem::is_empty(root / "classes"));
}

TEST(SaveBackups, TwoSavesKeepThePreviousOne)
{
    TempDir d;
    SaveParams p = SaveIn(d);
    p.classbackup = true;
    classrec c = MakeClass(4, 2);
    ASSERT_TRUE(Save(d, c, p));
    // The first save finds no earlier files, so there is nothing to back up.
    EXPECT_FALSE(d.exists("MATH10.bkr"));
    const std::string rec1 = d.read("MATH10.REC"), txt1 = d.read("MATH10.TXT");
    c.classdesc = "Second";
    c.AddStudent();
    ASSERT_TRUE(Save(d, c, p));
    EXPECT_EQ(d.read("MATH10.bkr"), rec1);
    EXPECT_EQ(d.read("MATH10.bkt"), txt1);
    const std::string rec2 = d.read("MATH10.REC"), txt2 = d.read("MATH10.TXT");
    // Makes sure the two versions differ, since otherwise the backup comparisons could not tell
    // one from the other. The added student is what changes the record file.
    EXPECT_NE(rec2, rec1);
    c.classdesc = "Third";
    ASSERT_TRUE(Save(d, c, p));
    EXPECT_EQ(d.read("MATH10.bkr"), rec2);
    EXPECT_EQ(d.read("MATH10.bkt"), txt2);
    // Comparing the full set of names also shows that no temporary or journal stays behind.
    EXPECT_EQ(d.names(), (std::set<std::string>{"MATH10.REC", "MATH10.TXT", "MATH10.bkr", "MATH10.bkt"}));
    // without the switch no backup is touched
    p.classbackup = false;
    c.classdesc = "Fourth";
    ASSERT_TRUE(Save(d, c, p));
    EXPECT_EQ(d.read("MATH10.bkr"), rec2);
}

TEST(SaveSpace, RequiredBytesAndDriveMessages)
{
    const TempDir top;
    const std::string drive = MountPointOf(top.str());
    // rfind with position 0 can only match at the start, so this checks that the mount point is a
    // prefix of the path.
    EXPECT_EQ(top.str().rfind(drive, 0), 0u) << drive;
    const struct {
        // No value stands for free space that could not be determined. The first two rows test the
        // limit from both sides: exactly 49760 free bytes are refused, and one byte more is
        // enough.
        std::optional<std::uintmax_t> free;
        bool ok;
        std::string message;
        IoResult error = IoResult::Ok; // the lack of room is no I/O error
    } cases[] = {
        {49760, false, "Not enough disk space in drive " + drive}, // 60 x 796 + 2000
        {49761, true, ""},
        {std::nullopt, false, "Invalid drive number.", IoResult::InvalidDriveNumber},
    };
    for (const auto &c : cases) {
        TempDir d;
        classrec cls = MakeClass(60, 3);
        SaveParams p = SaveIn(d);
        p.freeSpace = [&](const std::string &) { return c.free; };
        test::ScriptedMessages m;
        const SaveResult r = SaveClass(cls, "MATH10", "", p, m);
        EXPECT_EQ(r.saved, c.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(cls.saved, c.ok);
        if (c.ok) {
            EXPECT_TRUE(m.shown.empty());
            EXPECT_EQ(m.progress, std::vector<std::string>{"Saving MATH10 to drive " + drive + " . . ."});
            EXPECT_FALSE(m.progressVisible);
        } else {
            EXPECT_EQ(m.texts(), std::vector<std::string>{c.message});
            EXPECT_TRUE(m.progress.empty());
            // The space check comes before any file is created, so a refused save leaves no record
            // file.
            EXPECT_FALSE(d.exists("MATH10.REC"));
        }
    }
    classrec cls = MakeClass(1, 0);
    SaveParams p;
    p.directory = top.str() + "/no/such/dir";
    test::ScriptedMessages m;
    EXPECT_FALSE(SaveClass(cls, "MATH10", "", p, m));
    EXPECT_EQ(m.texts(), std::vector<std::string>{"Invalid drive number."});
}

TEST(SaveResults, BroughtUpToDateBeforeWriting)
{
    TempDir d;
    classrec c = MakeClass(2, 2);
    // The basis differs from statsprintdef on purpose. SaveClass has to switch it and clear
    // statsok before it calls the hook, as the hook itself checks.
    c.statsbasis = "Final";
    c.termmarksok = false;
    SaveParams p = SaveIn(d);
    p.statsprintdef = "Term";
    int calls = 0;
    p.bringResultsUpToDate = [&](classrec &cls, Messages &) {
        ++calls;
        EXPECT_EQ(cls.statsbasis, "Term");
        EXPECT_FALSE(cls.statsok);
        cls.termmedian = 55.5;
        cls.termmarksok = cls.statsok = true;
    };
    ASSERT_TRUE(Save(d, c, p));
    EXPECT_EQ(calls, 1);
    // The value set inside the hook is found on disk, which proves that the hook ran before the
    // text was written.
    EXPECT_EQ(Load(d).termmedian, 55.5);
}

struct StepLog {
    std::vector<std::pair<FileStep, std::string>> steps;
};

// Lists the steps of a save that replaces an existing class with backups on. The first save runs
// without the hook so that the second has files to replace and back up. The hook returns 0, which
// lets each step go ahead; any other value is taken as the errno of a failed step.
std::vector<std::pair<FileStep, std::string>> StepsOfASave()
{
    TempDir d;
    SaveParams p = SaveIn(d);
    p.classbackup = true;
    classrec c = MakeClass(3, 2);
    EXPECT_TRUE(Save(d, c, p));
    std::vector<std::pair<FileStep, std::string>> steps;
    p.fault = [&](FileStep s, const std::string &path) {
        steps.emplace_back(s, path);
        return 0;
    };
    EXPECT_TRUE(Save(d, c, p));
    return steps;
}

// Thrown from the fault hook to leave SaveClass in the middle of its work. Unlike a real crash,
// the stack still unwinds and destructors run.
struct Crash {
};

TEST(SaveFaults, EveryStepLeavesOldOrNewClass)
{
    const auto steps = StepsOfASave();
    ASSERT_GT(steps.size(), 20u);
    // Each kind of step must occur at least once, or the loop below would pass without having
    // tested it.
    for (FileStep s : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close, FileStep::Rename,
                       FileStep::SyncDir, FileStep::Remove}) {
        bool seen = false;
        for (const auto &st : steps)
            seen = seen || st.first == s;
        EXPECT_TRUE(seen) << "step kind " << static_cast<int>(s) << " never happens";
    }
    // The step numbers were recorded with a class of 3 students and 2 marks, but the class saved
    // below has 4 and 3. The test therefore relies on the number of steps not depending on the
    // size of the class.
    classrec oldClass = MakeClass(3, 2);
    classrec newClass = MakeClass(4, 3);
    newClass.classdesc = "New version";
    for (int mode = 0; mode < 3; ++mode) { // EACCES, ENOSPC, crash
        int olds = 0, news = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            TempDir d;
            SaveParams p = SaveIn(d);
            p.classbackup = true;
            classrec c = oldClass;
            ASSERT_TRUE(Save(d, c, p));
            const std::string oldRec = d.read("MATH10.REC"), oldTxt = d.read("MATH10.TXT");
            const classrec oldLoaded = Load(d);

            std::size_t n = 0;
            p.fault = [&](FileStep, const std::string &) -> int {
                // Hits exactly one call, counted from 0. All later calls succeed, so clean-up
                // after an error is not disturbed by a second fault.
                if (n++ != i)
                    return 0;
                if (mode == 2)
                    throw Crash{};
                return mode == 0 ? EACCES : ENOSPC;
            };
            c = newClass;
            test::ScriptedMessages m;
            // Declared outside the try block because a crash leaves it unassigned. The reported
            // result is checked only in the two modes that return an error.
            SaveResult r;
            try {
                r = SaveClass(c, "MATH10", "", p, m);
            } catch (const Crash &) {
            }
            const bool ok = r.saved;
            const bool last = i + 1 == steps.size(); // the journal is gone only after the class is in place
            if (mode < 2) {
                // Failure at any step but the last is reported as a failed save, even if the new
                // class can already be recovered from disk. A failure at the last step still
                // counts as saved.
                EXPECT_EQ(ok, last) << "step " << i;
                EXPECT_EQ(c.saved, ok) << "step " << i;
                const std::string error = mode == 0 ? "File access denied." : "Disk write error.";
                if (!ok) {
                    EXPECT_EQ(m.texts(), std::vector<std::string>{error}) << "step " << i;
                    EXPECT_EQ(r.error, mode == 0 ? IoResult::FileAccessDenied : IoResult::DiskWriteError)
                        << "step " << i;
                } else {
                    EXPECT_EQ(r.error, IoResult::Ok) << "step " << i;
                }
            }

            // Nothing has tidied the directory since the fault, so this load has to finish or
            // discard the interrupted save by itself. The check for names with a leading dot
            // further down depends on that.
            const classrec loaded = Load(d);
            classrec expectNew = newClass;
            expectNew.saved = true;
            const bool isOld = loaded == oldLoaded, isNew = loaded == expectNew;
            EXPECT_TRUE(isOld || isNew) << "mode " << mode << " step " << i << " " << loaded.classdesc.str();
            olds += isOld;
            news += isNew;
            // once an outcome is new, every later step must also give the new class
            if (isOld) {
                // Outcomes may change only once as the fault moves later: a run of old classes,
                // then new ones to the end.
                EXPECT_EQ(news, 0) << "old class after a step that gave the new one, step " << i;
            }
            if (mode < 2 && !ok && isOld) {
                EXPECT_EQ(d.read("MATH10.REC"), oldRec) << i;
                EXPECT_EQ(d.read("MATH10.TXT"), oldTxt) << i;
            }
            for (const auto &f : d.names())
                EXPECT_NE(f.front(), '.') << "left behind: " << f << " at step " << i;
        }
        // Both outcomes have to occur in each mode. If they didn't, the fault would never have
        // fallen on one side of the point where the new class takes over.
        EXPECT_GT(olds, 0) << "mode " << mode;
        EXPECT_GT(news, 0) << "mode " << mode;
    }
}

TEST(SaveRecovery, LeftoversOfAnInterruptedSave)
{
    TempDir d;
    classrec c = MakeClass(2, 1);
    ASSERT_TRUE(Save(d, c));
    const std::string rec = d.read("MATH10.REC");
    // temporaries without a journal are dropped
    d.write(".MATH10.REC.vxtmp", "garbage");
    d.write(".MATH10.TXT.vxtmp", "garbage");
    // a journal naming something outside the directory is ignored
    d.write(".OTHER.vxjournal", "VELTRIX SAVE\r\n../escape\r\nEND\r\n");
    d.write(".OTHER.vxtmp", "x");
    // Works through the whole directory. The journal with the outside path is dropped together
    // with its temporary, and nothing it names is carried out.
    RecoverInterruptedSaves(d.str());
    EXPECT_EQ(d.names(), (std::set<std::string>{"MATH10.REC", "MATH10.TXT"}));
    EXPECT_EQ(d.read("MATH10.REC"), rec);

    // a complete journal is carried out
    classrec c2 = MakeClass(5, 1);
    const std::string newRec = WriteStudentRecords(c2);
    // Only the record file has a temporary, although the journal names both files. This is the
    // state after one of the two was already moved into place, and recovery must accept it. The
    // records then hold five students and the text two, so the bytes are compared and the class is
    // not loaded.
    d.write(".MATH10.REC.vxtmp", newRec);
    d.write(".MATH10.vxjournal", "VELTRIX SAVE\r\nMATH10.REC\r\nMATH10.TXT\r\nEND\r\n");
    EXPECT_EQ(RecoverInterruptedSave(d.str(), "math10"), 0);
    EXPECT_EQ(d.read("MATH10.REC"), newRec);
    EXPECT_EQ(d.names(), (std::set<std::string>{"MATH10.REC", "MATH10.TXT"}));
}

} // namespace

namespace
{

// The class text with its password line (line 2) replaced.
std::string WithPasswordLine(const classrec &c, const std::string &line)
{
    const std::string text = WriteClassText(c, "AB");
    // Skips the first line and its CR LF: after "4.0" that is position 5. The old password line
    // ends at the next CR LF pair, so a lone CR would not cut it short.
    const std::size_t start = text.find("\r\n") + 2;
    return text.substr(0, start) + line + text.substr(text.find("\r\n", start));
}

LoadResult LoadWith(const TempDir &d, const std::string &name, const std::string &fallback,
                    const std::string &batchPassword, classrec &into)
{
    // Returns the outcome instead of checking it, because callers expect Cancelled as often as
    // Loaded.
    LoadParams p = LoadFrom(d);
    p.fallbackpassword = fallback;
    p.batchpassword = batchPassword;
    test::ScriptedMessages m;
    return LoadClass(into, name, p, m);
}

} // namespace

// Whatever opened a class opens it once saved, and a protected class stays
// protected: no password of its own is lost or changed on the way.
TEST(SavePassword, ThePasswordThatOpenedTheClassOpensTheSavedOne)
{
    // line goes into the file as it stands, and opens is the password that must be accepted. If
    // the line decodes to nothing, the fallback setting applies, and if that is empty too, a
    // built-in one. A long fallback counts only with its first ten characters, in upper case.
    struct Case {
        const char *what;
        std::string line, fallback, opens;
    } cases[] = {
        {"a plain password", EncodePassword("SECRET1", [] { return 5u; }), "MARIGOLD", "SECRET1"},
        {"a CR inside", "X\rXJ", "MARIGOLD", "\rC"},
        {"a CR at the end", "XJX\r", "MARIGOLD", "C\r"},
        {"other bytes", "X XJX\x01X\xE9", "MARIGOLD", " C\x01\xE9"},
        {"a long fallback", "", "longfallback12", "LONGFALLBA"},
        {"an empty fallback", "", "", "MARIGOLD"},
        {"a line that decodes to nothing", "Q", "TULIP", "TULIP"},
        {"an empty fallback and such a line", "Q", "", "MARIGOLD"},
    };
    for (const auto &c : cases) {
        TempDir d, out;
        classrec fixture = MakeClass(3, 2);
        // The text inside still names the class MATH10. Loading goes by the file name that is
        // asked for.
        d.write("P.TXT", WithPasswordLine(fixture, c.line));
        d.write("P.REC", WriteStudentRecords(fixture));
        classrec loaded;
        // Loading without a password must be refused first. Otherwise a class that opens for
        // everyone would pass the checks that follow.
        EXPECT_EQ(LoadWith(d, "P", c.fallback, "", loaded), LoadOutcome::Cancelled)
            << c.what << ": no password";
        ASSERT_EQ(LoadWith(d, "P", c.fallback, c.opens, loaded), LoadOutcome::Loaded) << c.what;

        test::ScriptedMessages m;
        // Saved to a second directory under another name, so the loads below can't pick up the
        // original files by mistake.
        ASSERT_TRUE(SaveClass(loaded, "Q1", PasswordToSave(loaded), SaveIn(out), m)) << c.what;
        classrec again;
        EXPECT_EQ(LoadWith(out, "Q1", c.fallback, "", again), LoadOutcome::Cancelled) << c.what << ": saved";
        EXPECT_EQ(LoadWith(out, "Q1", c.fallback, c.opens, again), LoadOutcome::Loaded)
            << c.what << ": saved";
        EXPECT_EQ(again.password, loaded.password) << c.what;
        // the next save does not depend on the fallback setting of the day
        EXPECT_EQ(LoadWith(out, "Q1", "OTHER", c.opens, again), LoadOutcome::Loaded)
            << c.what << ": other fallback";
    }
}
