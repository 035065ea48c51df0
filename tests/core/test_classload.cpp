/*
 * Loads classes from hand-made files and checks the record, the messages and the outcome.
 * ClassText writes the text file for a chosen format version, Record lays out the binary student
 * records byte by byte, and Params holds settings that agree with what ClassText writes. Most
 * loads go into a Sentinel, an open class with unsaved data, which a refused or failed load must
 * leave untouched. Several tests change the text file by line number through ReplaceLine, so they
 * depend on the exact order of lines in ClassText.
 */
#include "core/classfile.h"
#include "core/classstore.h"

#include "classdir.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::test::Lines;
using vx::test::Record;
using vx::test::TempDir;

namespace
{

// Says which optional parts the text file of a version has. It is filled by position, so {"3.0",
// true, false, false} means a password line but neither mark groups nor a statistics basis.
struct Variant {
    std::string version;
    bool passwordLine;
    bool groups;
    bool statsbasis;
};

// A class with 2 categories, 2 marks (the second without description),
// 2 terms and 3 mark groups; only the items the version has are written.
std::string ClassText(const Variant &v, const std::string &studentsLine = "9")
{
    std::vector<std::string> l = {v.version};
    if (v.passwordLine)
        l.push_back(test::StoredNoPassword);
    // The student count defaults to 9, which matches none of the record files written below, so a
    // loader that believed it would be caught. The numbers come in two notations, plain and with a
    // leading blank and a four-digit exponent; the second category's weight reads as 40.
    for (std::string s : {"math10",
                          "Grade 10 Mathematics and more",
                          studentsLine.c_str(),
                          "2",
                          "2",
                          "2",
                          "2",
                          "Tests",
                          "60",
                          "Labs",
                          " 4.00000000000000E+0001",
                          "T1",
                          "0912",
                          "Unit test",
                          " 1.00000000000000E+0002",
                          "1",
                          "71.5",
                          "L1",
                          "0915",
                          "",
                          "20",
                          "2",
                          "15",
                          "70",
                          "80",
                          "100",
                          "72.25",
                          "50",
                          "-1"})
        l.push_back(s);
    // A version that stores no groups has six counts for the term and six for the final mark, in
    // step with the six groups its test puts into the settings.
    const int n = v.groups ? 3 : 6;
    if (v.groups)
        for (std::string s : {"3", "80", "100", "A", "50", "79", "B", "0", "49", "C"})
            l.push_back(s);
    // Term counts run from 1 and final counts from 11, so that a list read from the wrong place
    // gives visibly wrong numbers.
    for (int k = 1; k <= n; ++k)
        l.push_back(std::to_string(k));
    for (std::string s : {"72", "3.5", "71"})
        l.push_back(s);
    for (int k = 1; k <= n; ++k)
        l.push_back(std::to_string(10 + k));
    for (std::string s : {"73", "4.5", "0"})
        l.push_back(s);
    if (v.statsbasis)
        l.push_back("Term");
    std::string out;
    // Lines end in CR and LF; ReplaceLine and the cut-off cases count on these two bytes.
    for (const auto &s : l)
        out += s + "\r\n";
    return out;
}

// Settings with the same three mark groups that ClassText stores, so that a class in the current
// format loads with nothing stale. Tests alter one setting at a time from here.
LoadParams Params(const TempDir &d)
{
    LoadParams p;
    p.directory = d.str();
    p.nummkgroups = 3;
    p.mkgroups = Arr1<mkgroup, MaxGroups>{};
    p.mkgroups[1] = {80, 100, "A"};
    p.mkgroups[2] = {50, 79, "B"};
    p.mkgroups[3] = {0, 49, "C"};
    return p;
}

// Stands for the class the user has open. It is marked unsaved and has a student, so a load that
// fails halfway and has already cleared or overwritten something no longer compares equal.
classrec Sentinel()
{
    classrec c;
    c.classname = "KEEP";
    c.classopen = true;
    c.numofstudents = 1;
    c.students[1].name = "Old Student";
    c.saved = false;
    return c;
}

// The class is named as it was opened, whatever name its text file holds.
void ExpectCommonText(const classrec &c, const std::string &openedAs = "MATH10")
{
    EXPECT_EQ(c.classname, openedAs);
    // The file holds a longer description; what lies beyond 20 characters is dropped without a
    // message.
    EXPECT_EQ(c.classdesc, "Grade 10 Mathematics"); // cut to 20
    EXPECT_EQ(c.numofterms, 2);
    EXPECT_EQ(c.currentterm, 2);
    EXPECT_EQ(c.numofcats, 2);
    EXPECT_EQ(c.numofmarks, 2);
    EXPECT_EQ(c.catname[2], "Labs");
    EXPECT_EQ(c.catweight[1], 60.0);
    EXPECT_EQ(c.catweight[2], 40.0);
    EXPECT_EQ(c.markdesc[1], "Unit test");
    // The description line of the second mark is empty in the file, and NONE is put in its place.
    EXPECT_EQ(c.markdesc[2], "NONE");
    EXPECT_EQ(c.marktotal[1], 100.0);
    EXPECT_EQ(c.markcat[2], 2);
    EXPECT_EQ(c.markavg[1], 71.5);
    EXPECT_EQ(c.catavg[2], 80.0);
    EXPECT_EQ(c.termavg[1], 72.25);
    EXPECT_EQ(c.termweight[2], 50.0);
    EXPECT_EQ(c.termmedian, 72.0);
    EXPECT_EQ(c.finalstddev, 4.5);
    // unused descriptors are the reset values
    EXPECT_EQ(c.catname[3], "");
    EXPECT_EQ(c.catweight[3], -1.0);
    EXPECT_EQ(c.marktotal[3], -1.0);
    EXPECT_EQ(c.markcat[3], -1);
    EXPECT_EQ(c.termweight[3], 100.0);
    EXPECT_EQ(c.termavg[3], -1.0);
}

// Records here are 796 bytes with marks stored as six-byte reals. Mark m starts at 43 + 6 * (m -
// 1), so the first three are at 43, 49 and 55, category marks begin at 643, term marks at 703, and
// the final mark is at 763. The fields behind it are the telephone text and 16-bit integers up to
// the end.
TEST(LoadVersions, Version40)
{
    TempDir d;
    d.write("MATH10.TXT", ClassText({"4.0", true, true, true}));
    Record r1(796), r2(796);
    r1.str(0, "Ann Lee").str(21, "1234567").str(32, "10A");
    r1.bytes(43, test::Real100())
        .bytes(49, test::Real4())
        .bytes(55, test::Real100()); // 3rd is past numofmarks
    r1.bytes(643, test::RealMinus1()).bytes(703, test::Real100()).bytes(763, test::Real4());
    r1.str(769, "555-1234-999").i16(782, 3).i16(784, 2).i16(786, 7).i16(788, -1).i16(794, 321);
    // The second student has only a name; the other bytes stay as a new Record leaves them.
    r2.str(0, "Bo");
    d.write("MATH10.REC", r1.data() + r2.data());

    classrec c = Sentinel();
    test::ScriptedMessages m;
    // Prints the first message when the load fails, since that usually tells why.
    ASSERT_EQ(LoadClass(c, "MATH10", Params(d), m), LoadOutcome::Loaded)
        << (m.shown.empty() ? "" : m.shown[0].text);
    EXPECT_TRUE(m.shown.empty());
    ExpectCommonText(c);
    EXPECT_EQ(c.numofstudents, 2); // counted in the record file, not taken from the text
    EXPECT_EQ(c.nummkgroups, 3);
    EXPECT_EQ(c.mkgroups[2], (mkgroup{50, 79, "B"}));
    // Groups past the stored three are reset, not left over from the settings or the class that
    // was open.
    EXPECT_EQ(c.mkgroups[4], mkgroup{});
    EXPECT_EQ(c.termgroupcount[3], 3);
    EXPECT_EQ(c.termgroupcount[4], 0);
    EXPECT_EQ(c.finalgroupcount[1], 11);
    EXPECT_EQ(c.statsbasis, "Term");
    const studentrec &s = c.students[1];
    EXPECT_EQ(s.name, "Ann Lee");
    EXPECT_EQ(s.studnum, "1234567");
    EXPECT_EQ(s.homeform, "10A");
    EXPECT_EQ(s.marks[1], 100.0);
    EXPECT_EQ(s.marks[2], 4.0);
    // The record holds 100 in this place, but the class has two marks, so slots beyond them are
    // reset instead of read.
    EXPECT_EQ(s.marks[3], -1.0);
    EXPECT_EQ(s.catmarks[1], -1.0);
    EXPECT_EQ(s.termmarks[1], 100.0);
    EXPECT_EQ(s.finalmark, 4.0);
    EXPECT_EQ(s.telephone, "555-1234-999");
    EXPECT_EQ(s.absences, 3);
    EXPECT_EQ(s.lates, 2);
    EXPECT_EQ(s.comments[1], 7);
    EXPECT_EQ(s.comments[2], -1);
    EXPECT_EQ(s.comments[5], 321);
    EXPECT_EQ(c.students[2].name, "Bo");
    // Bo's bytes were never filled in and read as 0, whereas student 3 has no record at all and
    // keeps the reset value -1.
    EXPECT_EQ(c.students[2].marks[1], 0.0);
    EXPECT_EQ(c.students[3].name, "");
    EXPECT_EQ(c.students[3].marks[1], -1.0);
    EXPECT_TRUE(c.classopen && c.saved && c.termmarksok && c.statsok);
    EXPECT_EQ(c.password, "NOPASSWORD");
    EXPECT_EQ(c.fileversion, 4.0);
    ASSERT_EQ(m.progress.size(), 1u);
    EXPECT_EQ(m.progress[0], "Loading class MATH10 . . .");
    EXPECT_FALSE(m.progressVisible);
}

// These versions use 350-byte records in which marks, term marks and the final mark are 16-bit
// integers, while category marks are still reals. Mark m is at 43 + 2 * (m - 1), so 43, 45 and 47
// are the first three. Both versions share this layout; they differ in whether the text file ends
// with a statistics basis.
TEST(LoadVersions, Version35And315IntegerRecords)
{
    for (bool withBasis : {true, false}) {
        TempDir d;
        d.write("C35.TXT", ClassText({withBasis ? "3.5" : "3.15", true, true, withBasis}));
        Record r(350);
        // The 55 at offset 47 is a third mark in a class of two and must not come through.
        r.str(0, "Cy").str(21, "42").str(32, "9B").i16(43, 87).i16(45, -1).i16(47, 55);
        r.bytes(243, test::Real4()).i16(303, 66).i16(305, -1).i16(323, 70);
        r.str(325, "5551234567").i16(336, 4).i16(338, 1).i16(340, 12).i16(348, -1);
        d.write("C35.REC", r.data());
        classrec c = Sentinel();
        test::ScriptedMessages m;
        ASSERT_EQ(LoadClass(c, "C35", Params(d), m), LoadOutcome::Loaded);
        ExpectCommonText(c, "C35");
        EXPECT_EQ(c.nummkgroups, 3);
        // Without the line the basis stays blank rather than being taken from the settings.
        EXPECT_EQ(c.statsbasis, withBasis ? "Term" : "");
        const studentrec &s = c.students[1];
        EXPECT_EQ(s.marks[1], 87.0);
        EXPECT_EQ(s.marks[2], -1.0);
        EXPECT_EQ(s.marks[3], -1.0);
        EXPECT_EQ(s.catmarks[1], 4.0);
        EXPECT_EQ(s.termmarks[1], 66.0);
        EXPECT_EQ(s.termmarks[2], -1.0);
        EXPECT_EQ(s.finalmark, 70.0);
        EXPECT_EQ(s.telephone, "5551234567");
        EXPECT_EQ(s.absences, 4);
        EXPECT_EQ(s.lates, 1);
        EXPECT_EQ(s.comments[1], 12);
        EXPECT_EQ(s.comments[5], -1);
        EXPECT_FALSE(c.termmarksok);     // older than 4.0
        EXPECT_EQ(c.statsok, withBasis); // no basis stored: statistics are stale
    }
}

// The oldest layout tested here has 290-byte records with room for 40 marks, the last one at 43 +
// 2 * 39 = 121, directly before the category marks at 123. The text file has no mark groups, so
// they come from the settings.
TEST(LoadVersions, Version30OldRecordsAndDefaultGroups)
{
    TempDir d;
    d.write("OLD.TXT", ClassText({"3.0", true, false, false}));
    Record r(290);
    r.str(0, "Di").str(21, "7").str(32, "8C").i16(43, 91).i16(45, 12).i16(43 + 2 * 39, 5);
    r.bytes(123, test::Real100()).i16(183, 77).i16(263, 78);
    r.str(265, "5550000").i16(276, 6).i16(278, 2);
    r.i16(280, 5).i16(282, 0).i16(284, -1).i16(286, 0).i16(288, 999);
    std::string recs;
    for (int i = 0; i < 61; ++i) // one more than a class holds
        recs += r.data();
    d.write("OLD.REC", recs);
    classrec c = Sentinel();
    test::ScriptedMessages m;
    LoadParams p = Params(d);
    // Six groups, to go with the six counts that ClassText writes when it stores no groups.
    p.nummkgroups = 6;
    p.mkgroups = DefaultClassMarkGroups();
    ASSERT_EQ(LoadClass(c, "OLD", p, m), LoadOutcome::Loaded);
    ExpectCommonText(c, "OLD");
    // The 61st record is left out without a message and without failing the load.
    EXPECT_EQ(c.numofstudents, 60);
    EXPECT_EQ(c.nummkgroups, 6);
    EXPECT_EQ(c.mkgroups[5], (mkgroup{20, 49, "E"}));
    EXPECT_EQ(c.mkgroups[7], mkgroup{});
    EXPECT_EQ(c.termgroupcount[6], 6);
    EXPECT_EQ(c.finalgroupcount[6], 16);
    // The last student that fits; its values show that reading kept in step over all the records
    // before it.
    const studentrec &s = c.students[60];
    EXPECT_EQ(s.marks[1], 91.0);
    EXPECT_EQ(s.marks[2], 12.0);
    EXPECT_EQ(s.marks[40], -1.0); // past numofmarks
    EXPECT_EQ(s.catmarks[1], 100.0);
    EXPECT_EQ(s.termmarks[1], 77.0);
    EXPECT_EQ(s.finalmark, 78.0);
    EXPECT_EQ(s.telephone, "5550000");
    EXPECT_EQ(s.absences, 6);
    EXPECT_EQ(s.lates, 2);
    // Comment numbers are converted from this version: a stored 0 becomes -1 and a stored -1
    // becomes -2, while positive ones are kept. So 5, 0, -1, 0, 999 come out as 5, -1, -2, -1,
    // 999.
    EXPECT_EQ(s.comments, (Arr1<int16_t, 5>{{5, -1, -2, -1, 999}}));
    EXPECT_EQ(c.statsbasis, "");
    EXPECT_FALSE(c.termmarksok);
    EXPECT_FALSE(c.statsok);
}

// A plain lower limit would not do: 3.05 and 3.09 are refused although 3.0 and 3.15 on either side
// of them load. The refusal counts as cancelled and carries no I/O error, because the files
// themselves could be read.
TEST(LoadVersions, UnreadableVersionsRefused)
{
    for (std::string v : {"2.5", "3.05", "3.09", "2.99", "1"}) {
        TempDir d;
        // Of the versions listed, only those from 3 upwards are written with a password line.
        const bool pw = v != "2.5" && v != "2.99" && v != "1";
        d.write("X.TXT", ClassText({v, pw, false, false}));
        d.write("X.REC", Record(290).data());
        classrec c = Sentinel();
        test::ScriptedMessages m;
        const LoadResult r = LoadClass(c, "X", Params(d), m);
        EXPECT_EQ(r, LoadOutcome::Cancelled) << v;
        EXPECT_EQ(r.error, IoResult::Ok) << v;
        EXPECT_EQ(c, Sentinel()) << v;
        ASSERT_EQ(m.shown.size(), 1u) << v;
        EXPECT_EQ(m.shown[0].kind, MessageKind::Error);
        EXPECT_EQ(m.shown[0].text, "X - Incompatible version.");
        // The version is checked before the loading message appears.
        EXPECT_TRUE(m.progress.empty());
    }
}

// Line numbers count from 1, as in an editor. The line must exist, and the text must end in CR LF
// as ClassText leaves it, because each step looks for the next line end and moves two bytes past
// it.
std::string ReplaceLine(const std::string &text, int lineNo, const std::string &with)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto e = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, e - pos));
        pos = e + 2;
    }
    lines[static_cast<std::size_t>(lineNo - 1)] = with;
    std::string out;
    for (const auto &l : lines)
        out += l + "\r\n";
    return out;
}

// Numbers that are well formed but out of range, such as 11 terms or a mark in category 3 of 2,
// are reported just like text that is no number. Files that end too soon give a read error
// instead. In each case exactly one message appears and the open class stays as it was.
TEST(LoadDamaged, StopsWithIoErrorAndKeepsOpenClass)
{
    // The cases damage this text one line at a time. Cutting six bytes off its end removes
    // precisely the last line, "Term" with its CR LF.
    const std::string good = ClassText({"4.0", true, true, true});
    // The cut-short case puts 795 bytes of a second record behind one whole record, a single byte
    // too few.
    const std::string rec = Record(796).str(0, "Ann").data();
    const struct {
        const char *what;
        std::string text, rec;
        IoResult error; // told the caller, and shown in its words
    } cases[] = {
        {"version not a number", ReplaceLine(good, 1, "four"), rec, IoResult::InvalidNumericFormat},
        {"real not a number", ReplaceLine(good, 11, "sixty"), rec, IoResult::InvalidNumericFormat},
        {"integer with junk", ReplaceLine(good, 6, "2x"), rec, IoResult::InvalidNumericFormat},
        {"no categories", ReplaceLine(good, 8, "0"), rec, IoResult::InvalidNumericFormat},
        {"200 marks", ReplaceLine(good, 9, "200"), rec, IoResult::InvalidNumericFormat},
        {"11 terms", ReplaceLine(good, 6, "11"), rec, IoResult::InvalidNumericFormat},
        {"term past the last", ReplaceLine(good, 7, "3"), rec, IoResult::InvalidNumericFormat},
        {"category past the last", ReplaceLine(good, 18, "3"), rec, IoResult::InvalidNumericFormat},
        {"11 mark groups", ReplaceLine(good, 32, "11"), rec, IoResult::InvalidNumericFormat},
        {"text ends early", good.substr(0, good.size() / 2), rec, IoResult::DiskReadError},
        {"text ends before statsbasis", good.substr(0, good.size() - 6), rec, IoResult::DiskReadError},
        {"empty text file", "", rec, IoResult::DiskReadError},
        {"record cut short", good, rec + rec.substr(0, 795), IoResult::DiskReadError},
    };
    for (const auto &c : cases) {
        TempDir d;
        d.write("MATH10.TXT", c.text);
        d.write("MATH10.REC", c.rec);
        classrec open = Sentinel();
        test::ScriptedMessages m;
        const LoadResult r = LoadClass(open, "MATH10", Params(d), m);
        // Damage gives Failed, unlike a refused version or password, which gives Cancelled.
        EXPECT_EQ(r, LoadOutcome::Failed) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_EQ(open, Sentinel()) << c.what;
        ASSERT_EQ(m.shown.size(), 1u) << c.what;
        EXPECT_EQ(m.shown[0].text, IoErrorText(c.error)) << c.what;
        EXPECT_FALSE(m.progressVisible);
    }
}

TEST(LoadFiles, MissingFilesAndCaseOfNames)
{
    const std::string text = ClassText({"4.0", true, true, true});
    const std::string rec = Record(796).str(0, "Ann").data();
    const struct {
        // A null name means that file is not written, and a record name ending in a slash is
        // created as a folder. dir is added to the directory given to the loader while the files
        // stay in the temporary directory itself, so "missing/" leads to a path that does not
        // exist.
        const char *txtName, *recName, *dir;
        std::vector<std::string> messages;
        // Stays Ok for the folder case, which fails with a message of its own and has no I/O error
        // to report.
        IoResult error = IoResult::Ok;
    } cases[] = {
        {nullptr, "MATH10.REC", "", {"No such class", "File not found."}, IoResult::FileNotFound},
        {"MATH10.TXT", nullptr, "", {"No such class", "File not found."}, IoResult::FileNotFound},
        {"MATH10.TXT",
         "MATH10.REC",
         "missing/",
         {"No such class", "Path not found."},
         IoResult::PathNotFound},
        {"math10.txt", "Math10.Rec", "", {}}, // copied from a FAT stick
        // a folder: refused with its own message, not an I/O error
        {"MATH10.TXT", "MATH10.REC/", "", {"No such class", "MATH10.REC is not a regular file."}},
    };
    for (const auto &c : cases) {
        TempDir d;
        if (c.txtName)
            d.write(c.txtName, text);
        // This test has to come first, since a name with the slash would otherwise be written as
        // an ordinary file.
        if (c.recName && std::string(c.recName).ends_with('/'))
            std::filesystem::create_directory(d / c.recName);
        else if (c.recName)
            d.write(c.recName, rec);
        LoadParams p = Params(d);
        p.directory = d.str() + "/" + c.dir;
        classrec open = Sentinel();
        test::ScriptedMessages m;
        const LoadResult r = LoadClass(open, "MATH10", p, m);
        // The texts are compared in order: a general line first, then the reason.
        EXPECT_EQ(m.texts(), c.messages);
        EXPECT_EQ(r.error, c.error);
        if (c.messages.empty()) {
            EXPECT_EQ(r, LoadOutcome::Loaded);
            EXPECT_EQ(open.students[1].name, "Ann");
        } else {
            EXPECT_EQ(r, LoadOutcome::Failed);
            EXPECT_EQ(open, Sentinel());
        }
    }
}

TEST(LoadFiles, ClassNameFromFileUsedOnlyWhenValid)
{
    // A class is named as it was opened; the name in its text file serves
    // only where the file's own name is no class name.
    const struct {
        // "good" is opened as GOOD, in capitals, whatever the text file says. "A B" contains a
        // blank and NINECHARS is too long, so these take the name in the file, again in capitals:
        // ab-1 gives AB-1. If that name is no use either, as with "../../etc/x", the file's own
        // name stays although it is not a proper class name.
        const char *file, *inFile, *expected;
    } cases[] = {
        {"GOOD", "ab-1", "GOOD"},        {"good", "OTHER", "GOOD"},     {"MATH10B", "MATH10", "MATH10B"},
        {"A B", "ab-1", "AB-1"},         {"NINECHARS", "X", "X"},       {"A B", "../../etc/x", "A B"},
        {"GOOD", "../../etc/x", "GOOD"}, {"GOOD", "NINECHARS", "GOOD"}, {"GOOD", "", "GOOD"}};
    for (const auto &c : cases) {
        TempDir d;
        d.write(std::string(c.file) + ".TXT", ReplaceLine(ClassText({"4.0", true, true, true}), 3, c.inFile));
        // An empty record file is a valid class with no students.
        d.write(std::string(c.file) + ".REC", "");
        classrec open;
        test::ScriptedMessages m;
        ASSERT_EQ(LoadClass(open, c.file, Params(d), m), LoadOutcome::Loaded) << c.inFile;
        EXPECT_EQ(open.classname, c.expected) << c.file << " holding " << c.inFile;
        EXPECT_EQ(open.numofstudents, 0);
    }
    // a name that is a path is never looked up
    TempDir d;
    classrec open = Sentinel();
    test::ScriptedMessages m;
    EXPECT_EQ(LoadClass(open, "../GOOD", Params(d), m), LoadOutcome::Failed);
    EXPECT_EQ(open, Sentinel());
}

// A different threshold or basis makes the statistics stale but not the term marks; different mark
// groups do the opposite. The row with the same settings is the control: it shows that the files
// alone make nothing stale.
TEST(LoadFlags, SettingsThatMakeResultsStale)
{
    const std::string text = ClassText({"4.0", true, true, true});
    struct Case {
        const char *what;
        double threshold;
        std::string statsprintdef;
        int groups; // settings' group count
        bool termmarksok, statsok;
    };
    const Case cases[] = {
        {"same settings", 0.0, "Term", 3, true, true},
        {"other threshold", 50.0, "Term", 3, true, false},
        {"other basis", 0.0, "Final", 3, true, false},
        {"other mark groups", 0.0, "Term", 2, false, true},
    };
    for (const auto &c : cases) {
        TempDir d;
        d.write("M.TXT", text);
        d.write("M.REC", "");
        LoadParams p = Params(d);
        p.threshold = c.threshold;
        p.statsprintdef = c.statsprintdef;
        p.nummkgroups = static_cast<int16_t>(c.groups);
        classrec open;
        test::ScriptedMessages m;
        ASSERT_EQ(LoadClass(open, "M", p, m), LoadOutcome::Loaded);
        EXPECT_EQ(open.termmarksok, c.termmarksok) << c.what;
        EXPECT_EQ(open.statsok, c.statsok) << c.what;
        // Threshold and group count are taken over from the settings even where they differ from
        // the file, while the stored basis is kept.
        EXPECT_EQ(open.calcthreshold, c.threshold) << c.what;
        EXPECT_EQ(open.nummkgroups, c.groups) << c.what;
        EXPECT_EQ(open.statsbasis, "Term") << c.what; // the loader only marks it stale
    }
    // without marks nothing is stale and the class keeps its groups
    TempDir d;
    // With the number of marks set to 0, the lines describing the two marks must go as well, or
    // the loader would read them as the averages that follow.
    d.write("M.TXT", ReplaceLine(ReplaceLine(ClassText({"4.0", true, true, true}), 9, "0"), 11, "60"));
    std::string t = d.read("M.TXT");
    // drop the 12 lines of the two marks (lines 14..25)
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < t.size();) {
        auto e = t.find("\r\n", pos);
        lines.push_back(t.substr(pos, e - pos));
        pos = e + 2;
    }
    lines.erase(lines.begin() + 13, lines.begin() + 25);
    std::string out;
    for (const auto &l : lines)
        out += l + "\r\n";
    d.write("M.TXT", out);
    d.write("M.REC", "");
    LoadParams p = Params(d);
    // Both settings differ from the file, as in the stale cases above, but here the class keeps
    // its stored 3 groups and its threshold stays at 0.
    p.threshold = 50;
    p.nummkgroups = 2;
    classrec open;
    test::ScriptedMessages m;
    ASSERT_EQ(LoadClass(open, "M", p, m), LoadOutcome::Loaded) << (m.shown.empty() ? "" : m.shown[0].text);
    EXPECT_FALSE(open.termmarksok);
    EXPECT_TRUE(open.statsok);
    EXPECT_EQ(open.nummkgroups, 3);
    EXPECT_EQ(open.calcthreshold, 0.0);
}

// With the password option off, a protected class is refused at once, even in a batch run that
// supplies a password. With it on, an interactive load asks again after a wrong answer until one
// fits or the prompt is cancelled, and accepts lower case. A batch run has a single try and its
// message lacks the invitation to try again.
TEST(LoadPassword, GateAndPrompts)
{
    auto textWith = [](const std::string &line) {
        return ReplaceLine(ClassText({"4.0", true, true, true}), 2, line);
    };
    struct Case {
        const char *what;
        std::string line;
        bool pwoption, batch;
        std::string batchpw;
        // Replies to the prompts in order; nullopt stands for cancelling.
        std::vector<std::optional<std::string>> answers;
        LoadOutcome outcome;
        std::vector<std::string> messages;
        // Has a default, so just the row about the settings needs to give another value.
        std::string fallback = "MARIGOLD";
    };
    const std::string protectedMsg =
        "Class P is password-protected.\rTurn on Password Prompt in Display/Options/System.\r";
    const Case cases[] = {
        {"option off", test::StoredSecret1, false, false, "", {}, LoadOutcome::Cancelled, {protectedMsg}},
        {"option off, batch",
         test::StoredSecret1,
         false,
         true,
         "SECRET1",
         {},
         LoadOutcome::Cancelled,
         {protectedMsg}},
        {"lower case typed", test::StoredSecret1, true, false, "", {"secret1"}, LoadOutcome::Loaded, {}},
        {"retry then cancel",
         test::StoredSecret1,
         true,
         false,
         "",
         {"nope", std::nullopt},
         LoadOutcome::Cancelled,
         {"Invalid Password for P !\rTry again."}},
        {"batch right", test::StoredSecret1, true, true, "SECRET1", {}, LoadOutcome::Loaded, {}},
        {"batch wrong",
         test::StoredSecret1,
         true,
         true,
         "SECRET",
         {},
         LoadOutcome::Cancelled,
         {"Invalid Password for P !"}},
        {"empty line is the fallback", "", true, false, "", {"marigold"}, LoadOutcome::Loaded, {}},
        {"fallback from the settings", "", true, true, "LOTUS", {}, LoadOutcome::Loaded, {}, "LOTUS"},
        {"empty line protects", "", false, false, "", {}, LoadOutcome::Cancelled, {protectedMsg}},
    };
    for (const auto &c : cases) {
        TempDir d;
        d.write("P.TXT", textWith(c.line));
        d.write("P.REC", "");
        LoadParams p = Params(d);
        p.pwoptionondef = c.pwoption;
        p.batch = c.batch;
        p.batchpassword = c.batchpw;
        p.fallbackpassword = c.fallback;
        classrec open = Sentinel();
        test::ScriptedMessages m;
        m.passwords.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(LoadClass(open, "P", p, m), c.outcome) << c.what;
        EXPECT_EQ(m.texts(), c.messages) << c.what;
        // Nobody is there to answer in a batch run, so it must not prompt, whatever the outcome.
        if (c.batch) {
            EXPECT_TRUE(m.passwordPrompts.empty()) << c.what;
        }
        if (c.outcome == LoadOutcome::Loaded) {
            EXPECT_EQ(open.password, c.line.empty() ? c.fallback : "SECRET1") << c.what;
            // A batch run loads without a progress message; an interactive one shows it.
            EXPECT_EQ(m.progress.empty(), c.batch) << c.what;
        } else {
            EXPECT_EQ(open, Sentinel()) << c.what;
        }
    }
}

} // namespace
