/*
 * Tests the import of students from a text list, from the check of the column positions through
 * the parsing of one line to the reading of a whole file into a class. The tables of cases feed
 * CheckImportColumns, ParseImportLine and ImportStudents, and the small helpers build lines,
 * layouts and classes for them. ImportStudents works on a classrec that already holds students, so
 * the file tests look at the merged and sorted list, the saved flag and the messages together.
 * Messages go to a ScriptedMessages object that records them, and input files live in a TempDir
 * made for the test or case.
 */
#include "core/studentimport.h"

#include "classdir.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vx;
using vx::test::TempDir;

namespace
{

// The example layout of the import dialog, shifted right by four spaces so
// that the default positions 5, 26, 34 and 38 fall on its fields.
const std::string Wong = "    WONG JAMES          394939  10C    345-9939";
// The home form starts at column 35 here, one past position C at 34, so the three characters taken
// are " 9A" and the leading space has to be dropped to give "9A".
const std::string Smith = "    SMITH RONALD        239993    9A    786-3992";

// Plain strings let a table row spell out an expected student without building a studentrec.
struct Fields {
    std::string name, studnum, homeform, telephone;
};

Fields FieldsOf(const studentrec &s)
{
    return {s.name.str(), s.studnum.str(), s.homeform.str(), s.telephone.str()};
}

// A line with each text starting at its 1-based column.
std::string At(std::initializer_list<std::pair<int, std::string>> parts)
{
    // Padding to col - 1 puts the text at the 1-based column: after "WONG JAMES" at 5 the line has
    // 14 characters, and a part at 26 first pads it to 25. The parts must come in ascending order
    // without overlap, since resize would cut off text already written beyond the new column.
    // Columns start at 1; a 0 would turn into a huge size.
    std::string line;
    for (const auto &[col, text] : parts) {
        line.resize(static_cast<std::size_t>(col) - 1, ' ');
        line += text;
    }
    return line;
}

// Called without arguments it gives the default positions with a name width of 20 and a home form
// of three characters, so a case names only what it changes.
ImportLayout Layout(ImportColumns c = {}, int namewidth = 20, int hflen = 3)
{
    return ImportLayout{c, namewidth, hflen};
}

classrec ClassWith(int students)
{
    classrec c;
    c.ResetForNewClass();
    c.classopen = true;
    for (int i = 1; i <= students; ++i) {
        // AddStudent returns the 1-based slot of the new record. The names run ZZ101, ZZ102 and so
        // on: they sort behind the names the tests import, and the fixed three digits keep text
        // order equal to number order.
        const int p = c.AddStudent();
        c.students[p].name = "ZZ" + std::to_string(100 + i);
    }
    return c;
}

} // namespace

// A position of 0 means the field is not imported, and comparisons with it are skipped: {5, 0, 0,
// 1} passes because D is held only against B and C, not against A. Equal positions fail, as {5,
// 26, 0, 26} shows.
TEST(ImportColumnsCheck, FirstFailingPositionInOrder)
{
    struct Case {
        ImportColumns cols;
        const char *message; // nullptr: accepted
    } cases[] = {
        {{5, 26, 34, 38}, nullptr},
        {{5, 0, 20, 30}, nullptr}, // B left out
        {{0, 3, 2, 9}, nullptr},   // no name: B and C are free
        {{5, 0, 0, 0}, nullptr},
        {{5, 26, 34, 30}, "Position D must be greater than B or C"},
        {{5, 5, 34, 38}, "Position B must be greater than A"},
        {{5, 4, 3, 2}, "Position B must be greater than A"}, // B is tested first
        {{10, 26, 9, 38}, "Position C must be greater than A"},
        {{5, 26, 0, 26}, "Position D must be greater than B or C"},
        {{5, 0, 34, 34}, "Position D must be greater than B or C"},
        {{5, 0, 0, 1}, nullptr}, // D follows nothing that is imported
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols.namecol << ' ' << c.cols.studnocol << ' ' << c.cols.hfcol
                                        << ' ' << c.cols.telnocol);
        const auto r = CheckImportColumns(c.cols);
        // Wrapping the expected message in a std::string compares the text, not the pointer.
        if (c.message)
            EXPECT_EQ(r, std::optional<std::string>(c.message));
        else
            EXPECT_EQ(r, std::nullopt);
    }
}

// A line counts as a student only if an unaccented letter stands at the name position; otherwise
// the parser returns nullopt, which is how headings and blank lines drop out. Each field is then
// cut at its own width and trimmed: the number at 26 covers columns 26 to 32, so the Wong line
// yields "94939" without the two spaces after it.
TEST(ImportLine, FieldsAtTheirPositions)
{
    struct Case {
        const char *what;
        std::string line;
        ImportLayout layout;
        std::optional<Fields> want;
    } cases[] = {
        {"fields at the default positions",
         At({{5, "WONG JAMES"}, {26, "394939"}, {34, "10C"}, {38, "345-9939"}}), Layout(),
         Fields{"WONG JAMES", "394939", "10C", "345-9939"}},
        // the example's fields start a column before B, C and D: positions
        // count from 1, so the first digit of the number stays out
        {"example shifted by four", Wong, Layout(), Fields{"WONG JAMES", "94939", "0C", "345-9939"}},
        {"second example line", Smith, Layout(), Fields{"SMITH RONALD", "39993", "9A", "786-3992"}},
        {"example at its own positions", Wong, Layout({5, 25, 33, 40}),
         Fields{"WONG JAMES", "394939", "10C", "345-9939"}},
        {"digit at the name position", "    1ONG JAMES          394939", Layout(), std::nullopt},
        {"space at the name position", "     WONG", Layout(), std::nullopt},
        {"blank line", "", Layout(), std::nullopt},
        {"line shorter than the name position", "AB", Layout(), std::nullopt},
        {"no name position", Wong, Layout({0, 26, 34, 38}), std::nullopt},
        {"letter and nothing else", "    W", Layout(), Fields{"W", "", "", ""}},
        {"lower-case letter", "    smith", Layout(), Fields{"smith", "", "", ""}},
        {"accented letter is no letter", "    \xc9lise", Layout(), std::nullopt},
        {"long names cut to 20", "    ABCDEFGHIJKLMNOPQRSTUVWXYZ", Layout({5, 0, 0, 0}, 20),
         Fields{"ABCDEFGHIJKLMNOPQRST", "", "", ""}},
        {"short names cut to 14", "    ABCDEFGHIJKLMNOPQRSTUVWXYZ", Layout({5, 0, 0, 0}, 14),
         Fields{"ABCDEFGHIJKLMN", "", "", ""}},
        {"field past the end takes what is there", At({{5, "WONG JAMES"}, {26, "3949"}}), Layout(),
         Fields{"WONG JAMES", "3949", "", ""}},
        {"number is seven characters", At({{5, "A"}, {26, "12345678"}}), Layout(),
         Fields{"A", "1234567", "", ""}},
        {"home form of six", At({{1, "A"}, {30, "123456789"}}), Layout({1, 0, 30, 0}, 20, 6),
         Fields{"A", "", "123456", ""}},
        {"home form of three", At({{1, "A"}, {30, "123456789"}}), Layout({1, 0, 30, 0}, 20, 3),
         Fields{"A", "", "123", ""}},
        {"telephone is twelve characters", At({{1, "A"}, {30, "1234567890123"}}), Layout({1, 0, 0, 30}),
         Fields{"A", "", "", "123456789012"}},
        {"number and home form switched", At({{1, "A"}, {22, "10C"}, {30, "394939"}}), Layout({1, 30, 22, 0}),
         Fields{"A", "394939", "10C", ""}},
        {"inner spaces kept", At({{1, "A"}, {22, " 9 B"}}), Layout({1, 0, 22, 0}, 20, 6),
         Fields{"A", "", "9 B", ""}},
        {"zero leaves the field out", Wong, Layout({5, 0, 33, 0}), Fields{"WONG JAMES", "", "10C", ""}},
        {"position beyond the kept width", std::string(260, 'A'), Layout({5, 0, 0, 0}),
         Fields{std::string(20, 'A'), "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = ParseImportLine(c.line, c.layout);
        // This has to stop the test on a mismatch, because the lines below dereference both
        // optionals.
        ASSERT_EQ(s.has_value(), c.want.has_value());
        // Both sides agree that the line is no student, so there are no fields to compare.
        if (!s)
            continue;
        const Fields f = FieldsOf(*s);
        EXPECT_EQ(f.name, c.want->name);
        EXPECT_EQ(f.studnum, c.want->studnum);
        EXPECT_EQ(f.homeform, c.want->homeform);
        EXPECT_EQ(f.telephone, c.want->telephone);
    }
}

TEST(ImportLine, CharactersPastTheKeptWidthAreIgnored)
{
    // the telephone starts at 250; only six of its characters are kept
    std::string line = "A" + std::string(248, ' ') + "123456789012";
    const auto s = ParseImportLine(line, Layout({1, 0, 0, 250}));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->telephone.str(), "123456");
}

TEST(ImportFile, StudentsAppendedSortedAndCounted)
{
    TempDir dir;
    // The heading is skipped because column 5 of "Page 1 of 1" is a space, and the form feed line
    // is too short to reach the name position. The Adams line ends in a bare newline, so both
    // kinds of line end occur in one file.
    dir.write("list.txt",
              "Page 1 of 1\r\n\r\n" + At({{5, "WONG JAMES"}, {26, "394939"}, {34, "10C"}, {38, "345-9939"}}) +
                  "\r\n" + Smith + "\r\n" + At({{5, "ADAMS ANN"}, {26, "111111"}}) + "\n" + "\f\r\n");
    classrec c = ClassWith(1);
    // This name belongs between the imported ones, so the existing student must move from slot 1
    // to slot 2, and the mark set next shows whether the whole record moves along.
    c.students[1].name = "MILLER MAY";
    c.students[1].marks[1] = 7;
    // Set beforehand so that the import can be seen to clear it.
    c.saved = true;
    test::ScriptedMessages m;
    const ImportResult r = ImportStudents(c, (dir / "list.txt").string(), Layout(), m);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.added, 3);
    // The loop below reads slots 1 to 4, so a wrong count ends the test here.
    ASSERT_EQ(c.numofstudents, 4);
    const char *order[] = {"ADAMS ANN", "MILLER MAY", "SMITH RONALD", "WONG JAMES"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(c.students[i].name.str(), order[i - 1]);
    // the existing student keeps what it had; the new ones start blank
    EXPECT_EQ(c.students[2].marks[1], 7);
    EXPECT_EQ(c.students[4].studnum.str(), "394939");
    EXPECT_EQ(c.students[4].marks[1], NoValue);
    EXPECT_EQ(c.students[4].finalmark, NoValue);
    EXPECT_EQ(c.students[4].comments[1], -1);
    EXPECT_EQ(c.students[4].absences, 0);
    EXPECT_FALSE(c.saved);
    // The count is padded to two characters, hence the space before the 3.
    EXPECT_EQ(m.texts(), std::vector<std::string>{" 3 student(s) added."});
    EXPECT_EQ(m.shown[0].kind, MessageKind::Information);
}

// A class holds 60 students. From 55 only five of ten lines fit; from 50 all ten fit, yet the
// limit message still appears because the class is now full.
TEST(ImportFile, CountAndLimitMessages)
{
    struct Case {
        int before;
        int lines;
        int added;
        const char *message;
        bool sorted; // saved cleared and sorted only when something came in
    } cases[] = {
        {55, 10, 5, " 5 student(s) added.\rNo more students allowed.", true},
        {0, 12, 12, "12 student(s) added.", true},
        {50, 10, 10, "10 student(s) added.\rNo more students allowed.", true},
        {3, 0, 0, " 0 student(s) added.", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.message);
        TempDir dir;
        std::string text;
        // The letters rise with the line number, so file order and sorted order agree and "STUDENT
        // A" is both the first line and the first name.
        for (int i = 0; i < k.lines; ++i)
            text += "    STUDENT " + std::string(1, static_cast<char>('A' + i)) + "\r\n";
        dir.write("list.txt", text);
        classrec c = ClassWith(k.before);
        c.saved = true;
        test::ScriptedMessages m;
        const ImportResult r = ImportStudents(c, (dir / "list.txt").string(), Layout(), m);
        EXPECT_EQ(r.added, k.added);
        EXPECT_EQ(c.numofstudents, k.before + k.added);
        EXPECT_EQ(m.texts(), std::vector<std::string>{k.message});
        // With nothing added the flag must stay true: an import that brings in no one leaves the
        // class unmodified.
        EXPECT_EQ(c.saved, !k.sorted);
        // the first lines of the file are the ones taken
        if (k.added > 0) {
            EXPECT_EQ(c.students[1].name.str(), "STUDENT A");
        }
    }
}

TEST(ImportFile, UnreadableInputChangesNothing)
{
    TempDir dir;
    // The directory and the pipe both exist, so a test for mere existence would let them through.
    // The pipe has no writer, and an ordinary blocking open for reading would wait forever instead
    // of failing.
    std::filesystem::create_directory(dir / "sub");
    ::mkfifo((dir / "fifo").c_str(), 0600);
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"missing.txt", "File " + (dir / "missing.txt").string() + " not found"},
        {"sub", "File " + (dir / "sub").string() + " is not a regular file"},
        {"fifo", "File " + (dir / "fifo").string() + " is not a regular file"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        classrec c = ClassWith(2);
        // The copy allows a comparison of the whole record after the failed import, not just of
        // the student count.
        const classrec before = c;
        test::ScriptedMessages m;
        const ImportResult r = ImportStudents(c, (dir / k.file).string(), Layout(), m);
        EXPECT_FALSE(r.read);
        EXPECT_TRUE(c == before);
        ASSERT_EQ(m.shown.size(), 1u);
        EXPECT_EQ(m.shown[0].kind, MessageKind::Warning);
        EXPECT_EQ(m.shown[0].text, k.message);
    }
}

// The added counts show how lines are split. If the rest of the long X line were read as further
// lines, each piece would have a letter at column 5 and fill the class, instead of giving two
// students. The last case also needs a final line without an end to be read.
TEST(ImportFile, LongLinesAndLongFilesAreReadInBounds)
{
    struct Case {
        const char *what;
        std::string text;
        int added;
        std::string firstName;
    } cases[] = {
        // a 1 MB line: its first 255 characters count, the rest is skipped
        // up to its end, and the next line is read as usual
        {"one megabyte line", "    LONG" + std::string(1 << 20, 'X') + "\r\n" + Smith + "\r\n", 2,
         "LONG" + std::string(16, 'X')},
        {"one megabyte line without an end", "    LONG" + std::string(1 << 20, ' ') + "TAIL", 1, "LONG"},
        // ten thousand lines: the first 60 students fill the class
        {"ten thousand lines",
         [] {
             std::string t;
             // Even lines have a digit at the name position and are rejected, so the first student
             // comes from i = 1, "PUPIL 10001". The 60 places are filled by i = 119, long before
             // the file ends.
             for (int i = 0; i < 10000; ++i)
                 t += (i % 2 ? "    PUPIL " : "    9999 ") + std::to_string(10000 + i) + "\n";
             return t;
         }(),
         60, "PUPIL 10001"},
        {"lone carriage returns end lines", "    AMY\r    BEN\r\n    CAL", 3, "AMY"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TempDir dir;
        dir.write("big.txt", k.text);
        // Starting empty means that slot 1 can only hold a student from the file.
        classrec c = ClassWith(0);
        test::ScriptedMessages m;
        const ImportResult r = ImportStudents(c, (dir / "big.txt").string(), Layout(), m);
        EXPECT_TRUE(r.read);
        EXPECT_EQ(r.added, k.added);
        EXPECT_EQ(c.students[1].name.str(), k.firstName);
    }
}
