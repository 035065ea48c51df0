/*
 * Tests the import of a student list from a CSV file, one stage at a time and then as a whole. The
 * bytes are read, their encoding and separator guessed, the text parsed into rows, the columns
 * guessed, and the rows mapped to students that are appended to the class. Each stage takes the
 * result of the one before, so ImportAppendsSortsAndCounts runs them in that order. Mapping does
 * not drop rows: a row that is not imported stays in the list with the reason in skipped. The
 * tables hold one case per line, and the failure text names the case.
 */
#include "core/csvimport.h"

#include "classdir.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vx;
using vx::test::TempDir;

namespace
{

using Rows = std::vector<CsvRow>;

// The four imported fields as plain strings, so that a whole student is compared in one
// expectation.
struct Fields {
    std::string name, studnum, homeform, telephone;
    bool operator==(const Fields &) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints readable fields when a
// comparison fails; without it the failure would show raw bytes.
std::ostream &operator<<(std::ostream &os, const Fields &f)
{
    return os << '[' << f.name << '|' << f.studnum << '|' << f.homeform << '|' << f.telephone << ']';
}

Fields FieldsOf(const studentrec &s)
{
    return {s.name.str(), s.studnum.str(), s.homeform.str(), s.telephone.str()};
}

// Makes an open class marked as saved, with students ZZ101, ZZ102 and so on. The prefix sorts them
// after the imported names and lets a test tell old students from new ones.
classrec ClassWith(int students)
{
    classrec c;
    c.ResetForNewClass();
    c.classopen = true;
    for (int i = 1; i <= students; ++i)
        c.students[c.AddStudent()].name = "ZZ" + std::to_string(100 + i);
    // Set last, so that a later false can only come from the import under test.
    c.saved = true;
    return c;
}

// Columns count from 1 and 0 means not present. The order is name, surname, given name, number,
// home form, telephone, then whether the first row is a header. Here the name is column 1,
// followed by number, form and telephone.
const CsvColumns AllFour{1, 0, 0, 2, 3, 4, false};

} // namespace

TEST(CsvGuess, EncodingFromTheBytes)
{
    // Bytes that form valid UTF-8 throughout count as UTF-8, which includes plain ASCII; one bad
    // sequence makes the whole file Windows-1252. A lone E9 before a newline is such a sequence,
    // and so are overlong forms, surrogates and a character cut off at the end.
    struct Case {
        const char *what;
        std::string bytes;
        CsvEncoding expected;
    } cases[] = {
        {"plain ASCII", "WONG,James\n", CsvEncoding::Utf8},
        {"UTF-8 accents", "C\xC3\xB4t\xC3\xA9,Ren\xC3\xA9\n", CsvEncoding::Utf8},
        {"byte-order mark", "\xEF\xBB\xBFName\n", CsvEncoding::Utf8},
        {"Windows-1252 accents", "C\xF4t\xE9,Ren\xE9\n", CsvEncoding::Windows1252},
        {"sequence cut at the end", "Ren\xC3", CsvEncoding::Windows1252},
        {"overlong slash", "a\xC0\xAF", CsvEncoding::Windows1252},
        {"surrogate", "a\xED\xA0\x80", CsvEncoding::Windows1252},
        {"four-byte character", "x\xF0\x9F\x98\x80", CsvEncoding::Utf8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GuessCsvEncoding(c.bytes), c.expected) << c.what;
}

TEST(CsvGuess, SeparatorFromTheFirstLine)
{
    // The first line that has a separator outside quotes decides, and the one found most often on
    // it wins. In "a,b;c" both occur once, so the comma is taken.
    struct Case {
        std::string bytes;
        char expected;
    } cases[] = {
        {"Name,Number,Form\n", ','},
        {"Name;Number;Form\n", ';'},
        {"Name\tNumber\tForm\n", '\t'},
        {"\"Wong, James\";123;10C\n", ';'},   // commas in quotes do not count
        {"\"a;b;c\",1\n", ','},               // nor semicolons
        {"\n\nName;Number\n", ';'},           // blank first lines are passed over
        {"\xEF\xBB\xBFName\tNumber\n", '\t'}, // after the byte-order mark
        {"Name\nA;B;C\n", ';'},               // a line with none is passed over
        {"Name\nOther\n", ','},               // none at all: comma
        {"a,b;c\n", ','},                     // a tie goes to the comma
        {"\"Line\nbreak\";x\n", ';'},         // a quoted line break is not the line's end
    };
    for (const Case &c : cases)
        EXPECT_EQ(GuessCsvSeparator(c.bytes), c.expected) << c.bytes;
}

TEST(CsvParse, QuotingSeparatorsAndEncodings)
{
    // Expected fields are in Windows-1252 whatever the input encoding, so the UTF-8 bytes C3 B4
    // become the single byte F4.
    struct Case {
        const char *what;
        std::string bytes;
        char sep;
        CsvEncoding enc;
        Rows expected;
    } cases[] = {
        {"plain", "a,b\nc,d\n", ',', CsvEncoding::Utf8, {{"a", "b"}, {"c", "d"}}},
        {"CR LF and no final newline", "a,b\r\nc,d", ',', CsvEncoding::Utf8, {{"a", "b"}, {"c", "d"}}},
        {"quoted separator", "\"Wong, James\",1\n", ',', CsvEncoding::Utf8, {{"Wong, James", "1"}}},
        {"quoted line break", "\"two\nlines\",1\n", ',', CsvEncoding::Utf8, {{"two\nlines", "1"}}},
        {"doubled quote", "\"O\"\"Neil\",2\n", ',', CsvEncoding::Utf8, {{"O\"Neil", "2"}}},
        {"semicolons", "a;\"b;c\";d\n", ';', CsvEncoding::Utf8, {{"a", "b;c", "d"}}},
        {"tabs keep empty fields", "a\t\tc\n", '\t', CsvEncoding::Utf8, {{"a", "", "c"}}},
        {"blank lines give no record", "a\n\n\nb\n", ',', CsvEncoding::Utf8, {{"a"}, {"b"}}},
        {"BOM dropped, UTF-8 to 1252",
         "\xEF\xBB\xBF"
         "C\xC3\xB4t\xC3\xA9\n",
         ',',
         CsvEncoding::Utf8,
         {{"C\xF4t\xE9"}}},
        {"1252 kept", "C\xF4t\xE9\n", ',', CsvEncoding::Windows1252, {{"C\xF4t\xE9"}}},
        {"unclosed quote ends the file", "\"open,1\n", ',', CsvEncoding::Utf8, {{"open,1\n"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseCsv(c.bytes, c.sep, c.enc), c.expected) << c.what;
}

TEST(CsvParse, HostileSizesAreBounded)
{
    // 10000 commas would make 10001 fields; the row is cut at MaxCsvColumns instead of growing
    // with the input.
    const Rows wide = ParseCsv(std::string(10000, ','), ',', CsvEncoding::Utf8);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].size(), static_cast<std::size_t>(MaxCsvColumns));
    // One field of 100000 bytes is cut to MaxCsvFieldBytes and the row is still returned.
    const Rows longField = ParseCsv(std::string(100000, 'x'), ',', CsvEncoding::Windows1252);
    ASSERT_EQ(longField.size(), 1u);
    EXPECT_EQ(longField[0][0].size(), MaxCsvFieldBytes);
    std::string lines;
    // Rows past MaxCsvRows are dropped, so the parser's result stays bounded for any length of
    // file.
    for (int i = 0; i < 100000; ++i)
        lines += "a\n";
    EXPECT_EQ(ParseCsv(lines, ',', CsvEncoding::Utf8).size(), MaxCsvRows);
}

TEST(CsvColumnsGuess, FromTitlesOrByPosition)
{
    // A title row is recognised by its words and sets header; otherwise the columns are taken by
    // position as name, number, form, telephone, as far as the row reaches. For "Surname, Given
    // Name, Form, ID" the number is column 4 and the form column 3. With two titles for the
    // number, the first one is used.
    struct Case {
        Rows rows;
        CsvColumns expected;
    } cases[] = {
        {{{"Name", "Student Number", "Home Form", "Telephone"}}, {1, 0, 0, 2, 3, 4, true}},
        {{{"Surname", "Given Name", "Form", "ID"}}, {0, 1, 2, 4, 3, 0, true}},
        {{{"Last name", "First name", "Phone"}}, {0, 1, 2, 0, 0, 3, true}},
        {{{"Number", "Name"}}, {2, 0, 0, 1, 0, 0, true}},
        {{{"Student No", "Pupil", "Student ID"}}, {2, 0, 0, 1, 0, 0, true}},
        {{{"Number", "Form", "Phone"}}, {1, 0, 0, 1, 2, 3, true}}, // every column taken: the first
        {{{"Surname", "Form"}}, {1, 0, 0, 0, 2, 0, true}},         // half a pair: the first column
        {{{"WONG JAMES", "394939", "10C", "345-9939"}}, {1, 0, 0, 2, 3, 4, false}},
        {{{"WONG JAMES", "394939"}}, {1, 0, 0, 2, 0, 0, false}},
        {{}, {1, 0, 0, 0, 0, 0, false}},
    };
    for (const Case &c : cases) {
        const CsvColumns g = GuessCsvColumns(c.rows);
        // An empty table has no first cell to print, and indexing it would be undefined.
        EXPECT_EQ(g, c.expected) << (c.rows.empty() || c.rows[0].empty() ? "" : c.rows[0][0]);
    }
}

TEST(CsvColumnsGuess, NameMustBeChosen)
{
    // The result tests as true when the choice is refused and as false when it will do. One name
    // column is enough, or surname and given name together; a surname column alone is refused.
    EXPECT_FALSE(CheckCsvColumns({1, 0, 0, 0, 0, 0, false}));
    EXPECT_FALSE(CheckCsvColumns({0, 2, 1, 0, 0, 0, false}));
    EXPECT_TRUE(CheckCsvColumns({0, 2, 0, 0, 0, 0, false}));
    EXPECT_TRUE(CheckCsvColumns({0, 0, 0, 1, 2, 3, true}));
}

TEST(CsvMap, WhatEachRowBecomes)
{
    // cut lists the fields that were shortened, and skipped is the reason a row is not imported,
    // empty when it is. A skipped row still has its fields filled in. Default widths allow 20
    // characters for the name and 3 for the home form; {14, 3} cuts "ABERCROMBIE Jon" to
    // "ABERCROMBIE Jo". The surname goes into capitals only when a given name is joined to it, so
    // "Smith" alone stays as typed.
    struct Case {
        const char *what;
        CsvRow row;
        CsvColumns cols;
        CsvWidths widths;
        Fields expected;
        std::vector<CsvStudent::Field> cut;
        std::string skipped;
    } cases[] = {
        {"four fields",
         {"WONG JAMES", "394939", "10C", "345-9939"},
         AllFour,
         {},
         {"WONG JAMES", "394939", "10C", "345-9939"},
         {},
         ""},
        {"surname and given joined",
         {"Smith", "Ronald", "9A"},
         {0, 1, 2, 0, 3, 0, false},
         {},
         {"SMITH, Ronald", "", "9A", ""},
         {},
         ""},
        {"accented surname in capitals",
         {"C\xF4t\xE9", "Ren\xE9"},
         {0, 1, 2, 0, 0, 0, false},
         {},
         {"C\xD4T\xC9, Ren\xE9", "", "", ""},
         {},
         ""},
        {"surname only", {"Smith", ""}, {0, 1, 2, 0, 0, 0, false}, {}, {"Smith", "", "", ""}, {}, ""},
        {"spaces trimmed", {"  Wong  ", " 12 "}, AllFour, {}, {"Wong", "12", "", ""}, {}, ""},
        {"line breaks and tabs of quoted fields",
         {"Ren\xE9\r\nMarie\t Wong", "1\n"},
         AllFour,
         {},
         {"Ren\xE9 Marie Wong", "1", "", ""},
         {},
         ""},
        {"name too long",
         {"ABERCROMBIE-FITZWILLIAM Jonathan"},
         AllFour,
         {},
         {"ABERCROMBIE-FITZWILL", "", "", ""},
         {CsvStudent::Name},
         ""},
        {"short names",
         {"ABERCROMBIE Jon"},
         AllFour,
         {14, 3},
         {"ABERCROMBIE Jo", "", "", ""},
         {CsvStudent::Name},
         ""},
        {"every field too long",
         {"A", "12345678", "10CD", "1234567890123"},
         AllFour,
         {},
         {"A", "1234567", "10C", "123456789012"},
         {CsvStudent::Number, CsvStudent::HomeForm, CsvStudent::Telephone},
         ""},
        {"wider home form", {"A", "", "10CDEF"}, AllFour, {20, 6}, {"A", "", "10CDEF", ""}, {}, ""},
        {"column past the row's end", {"A"}, {1, 0, 0, 5, 6, 7, false}, {}, {"A", "", "", ""}, {}, ""},
        {"empty row", {"", " ", ""}, AllFour, {}, {"", "", "", ""}, {}, "empty row"},
        {"no name", {"", "123", "10C"}, AllFour, {}, {"", "123", "10C", ""}, {}, "no name"},
        {"digits are no name", {"1234", "1"}, AllFour, {}, {"1234", "1", "", ""}, {}, "no name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // MaxStudents as the room keeps the "class full" reason out of these cases, which map a
        // single row each.
        const std::vector<CsvStudent> out = MapCsvRows({c.row}, c.cols, c.widths, MaxStudents);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(FieldsOf(out[0].student), c.expected);
        // Every field is checked, not just the listed ones, so a cut flag set by mistake fails as
        // well.
        for (int f = 0; f < CsvStudent::FieldCount; ++f) {
            const bool cut = std::find(c.cut.begin(), c.cut.end(), f) != c.cut.end();
            EXPECT_EQ(out[0].cut[f], cut) << "field " << f;
        }
        EXPECT_EQ(out[0].skipped, c.skipped);
        EXPECT_EQ(out[0].added(), c.skipped.empty());
    }
}

// A header row and an empty row take no room. With room for 2, A and B use it up across the empty
// row between them and C is refused as "class full". With room 0 the empty row still reports
// "empty row", so that reason comes before the full class.
TEST(CsvMap, HeaderRowAndRoom)
{
    const Rows rows = {{"Name"}, {"A"}, {""}, {"B"}, {"C"}};
    struct Case {
        bool header;
        int room;
        std::vector<std::string> skipped; // per row; "H" for the header
    } cases[] = {
        {true, 60, {"H", "", "empty row", "", ""}},
        {false, 60, {"", "", "empty row", "", ""}},
        {true, 2, {"H", "", "empty row", "", "class full"}},
        {false, 0, {"class full", "class full", "empty row", "class full", "class full"}},
    };
    for (const Case &c : cases) {
        CsvColumns cols;
        cols.header = c.header;
        const std::vector<CsvStudent> out = MapCsvRows(rows, cols, {}, c.room);
        // One result per input row, header included, so that index i means the same row in both
        // lists.
        ASSERT_EQ(out.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(out[i].header, c.skipped[i] == "H") << i;
            // The header row carries no skip reason; it is told apart by its own flag.
            EXPECT_EQ(out[i].skipped, c.skipped[i] == "H" ? "" : c.skipped[i]) << c.header << c.room << i;
        }
    }
}

TEST(CsvFile, ImportAppendsSortsAndCounts)
{
    // 100 rows into a class of 55: five are added, the limit is told
    std::string hundred = "Surname;Given;Number\r\n";
    // The names run down from Name999 to Name900. The first five rows fill the class, and sorting
    // then turns them round to NAME995 up to NAME999, so the expected list proves both the limit
    // and the sort.
    for (int i = 1; i <= 100; ++i)
        hundred += "Name" + std::to_string(1000 - i) + ";Pat;" + std::to_string(i) + "\r\n";
    struct Case {
        const char *what;
        std::string bytes;
        int students;
        std::vector<std::string> names; // the new students, in the class's order
        std::string message;
    } cases[] = {
        {"header, semicolons, 100 rows into 55",
         hundred,
         55,
         {"NAME995, Pat", "NAME996, Pat", "NAME997, Pat", "NAME998, Pat", "NAME999, Pat"},
         " 5 student(s) added.\rNo more students allowed."},
        {"no header, BOM, empty rows",
         "\xEF\xBB\xBFWONG JAMES,1\n,,\n\nC\xC3\x94T\xC3\x89 Ren\xC3\xA9,2\n",
         0,
         {"C\xD4T\xC9 Ren\xE9", "WONG JAMES"},
         " 2 student(s) added."},
        {"Windows-1252 in tabs", "Name\tForm\nZo\xEB\t9A\n", 3, {"Zo\xEB"}, " 1 student(s) added."},
        {"nothing to add", "Name\n\n,\n", 5, {}, " 0 student(s) added."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TempDir dir;
        dir.write("list.csv", k.bytes);
        test::ScriptedMessages m;
        std::string bytes;
        ASSERT_TRUE(ReadCsvFile((dir / "list.csv").string(), bytes, m));
        // Encoding and separator are guessed from the raw bytes, before parsing, because ParseCsv
        // needs both.
        const CsvEncoding enc = GuessCsvEncoding(bytes);
        const Rows rows = ParseCsv(bytes, GuessCsvSeparator(bytes), enc);
        classrec c = ClassWith(k.students);
        // The room comes from the class before anything is appended; 55 students leave room for 5.
        const std::vector<CsvStudent> mapped = MapCsvRows(rows, GuessCsvColumns(rows), {}, CsvRoom(c));
        const ImportResult r = AppendCsvStudents(c, mapped, m);
        EXPECT_TRUE(r.read);
        EXPECT_EQ(r.added, static_cast<int>(k.names.size()));
        EXPECT_EQ(c.numofstudents, k.students + r.added);
        // There is one message per import. The count is padded to two characters, and the line
        // about the limit is joined on with a carriage return.
        EXPECT_EQ(m.texts(), std::vector<std::string>{k.message});
        // The class is marked as changed only if a student was added; an import of nothing leaves
        // it saved.
        EXPECT_EQ(c.saved, r.added == 0);
        // sorted by name: the new ones (no "ZZ") come first
        std::vector<std::string> added;
        // Students are numbered from 1, so the loop includes numofstudents itself.
        for (int i = 1; i <= c.numofstudents; ++i)
            if (!c.students[i].name.str().starts_with("ZZ"))
                added.push_back(c.students[i].name.str());
        EXPECT_EQ(added, k.names);
    }
}

TEST(CsvFile, UnreadableFilesAreRefused)
{
    TempDir dir;
    // One byte over the limit, the smallest file that has to be refused.
    dir.write("big.csv", std::string(MaxCsvBytes + 1, 'a'));
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a reader that
    // opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {(dir / "none.csv").string(), "File " + (dir / "none.csv").string() + " not found"},
        {(dir / "fifo.csv").string(), "File " + (dir / "fifo.csv").string() + " is not a regular file"},
        {dir.str(), "File " + dir.str() + " is not a regular file"},
        {(dir / "big.csv").string(), "File " + (dir / "big.csv").string() + " is too large to import"},
    };
    for (const Case &k : cases) {
        test::ScriptedMessages m;
        std::string bytes;
        EXPECT_FALSE(ReadCsvFile(k.path, bytes, m));
        EXPECT_EQ(m.texts(), std::vector<std::string>{k.message});
    }
}
