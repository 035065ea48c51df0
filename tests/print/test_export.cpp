/*
 * Turns one small class held in memory into export sheets and checks their rows, cell kinds,
 * letter grades, CSV text and file names. SmallClass supplies finished results, BuildMarksSheet or
 * BuildResultsSheet makes an ExportSheet from them, and Texts reduces a row to its strings for
 * comparison. The CSV tests start from hand-made cells and plain paths instead, and nothing is
 * written to disk. The tests share no state: each builds its own class and alters only that copy.
 */
#include "print/export.h"

#include <gtest/gtest.h>

using namespace vx;

namespace
{

using Kind = ExportCell::Kind;

// Two students shown in reverse file order, term 2: Tests (60%) and Quizzes
// (40%) hold marks, Labs has no weight and no column. The results are set
// as a calculation would leave them.
classrec SmallClass()
{
    classrec c;
    c.classname = "MATH10";
    c.numofterms = 2;
    c.currentterm = 2;
    c.numofcats = 3;
    const char *cats[] = {"Tests", "Quizzes", "Labs"};
    const double weights[] = {60, 40, 0};
    // The class arrays are filled from 1 while the local lists start at 0, hence k - 1.
    for (int k = 1; k <= 3; ++k) {
        c.catname[k] = cats[k - 1];
        c.catweight[k] = weights[k - 1];
    }
    c.numofmarks = 2;
    c.markname[1] = "T1";
    c.marktotal[1] = 20;
    c.markcat[1] = 1;
    c.markname[2] = "Q1";
    c.marktotal[2] = 10;
    c.markcat[2] = 2;
    c.nummkgroups = 6;
    c.mkgroups = Options::DefaultMarkGroups();
    // This student is finished before AddStudent is called again, so the reference does not depend
    // on the records staying in place.
    studentrec &a = c.students[c.AddStudent()];
    a.name = "\xC9mile, \"Jo\""; // Windows-1252 capital E acute
    a.studnum = "1001";
    a.homeform = "10A";
    // 17.5 out of 20 is 87.5%, and with 80% in Quizzes the term mark is 0.6 * 87.5 + 0.4 * 80 =
    // 84.5. The exact halves are useful later because they show how the export rounds.
    a.marks[1] = 17.5;
    a.marks[2] = 8;
    a.catmarks[1] = 87.5;
    a.catmarks[2] = 80;
    a.termmarks[1] = 70;
    a.termmarks[2] = 84.5;
    a.finalmark = 79.5;
    studentrec &b = c.students[c.AddStudent()];
    b.name = "Bo Chen";
    b.studnum = "1002";
    b.homeform = "10B";
    // With no score in T1 there is no Tests mark either, and the term mark of 60 rests on Quizzes
    // alone.
    b.marks[1] = NoValue;
    b.marks[2] = 6;
    b.catmarks[1] = NoValue;
    b.catmarks[2] = 60;
    b.termmarks[1] = 50;
    b.termmarks[2] = 60;
    b.finalmark = 55;
    // order maps a display position to a student slot: position 1 shows slot 2, Bo Chen.
    c.order[1] = 2;
    c.order[2] = 1;
    // The blank score is not counted, so T1 averages 87.5 from one student, while Q1 averages (80
    // + 60) / 2 = 70. The final average is (79.5 + 55) / 2 = 67.25.
    c.markavg[1] = 87.5;
    c.markavg[2] = 70;
    c.catavg[1] = 87.5;
    c.catavg[2] = 70;
    c.termavg[1] = 60;
    c.termavg[2] = 72.25;
    c.finalavg = 67.25;
    c.termmarksok = true;
    c.statsok = true;
    return c;
}

// Drops the kind and number of each cell; CellKindsAndValues checks those.
std::vector<std::string> Texts(const std::vector<ExportCell> &row)
{
    std::vector<std::string> t;
    for (const ExportCell &c : row)
        t.push_back(c.text);
    return t;
}

using Row = std::vector<std::string>;

// Without decimals an exact half goes to the even number: 17.5 becomes 18 but 84.5 becomes 84. The
// second row holds mark totals, then category weights, then 100 for the terms and the final mark.
// The name's single byte C9 comes out as the UTF-8 pair C3 89.
TEST(ExportMarks, RowsFollowTheGridInDisplayOrder)
{
    const classrec c = SmallClass();
    const ExportSheet whole = BuildMarksSheet(c, Options{}, false);
    EXPECT_EQ(whole.name, "MATH10");
    const std::vector<Row> expected{
        {"STUDENT NAME", "NUMBER", "H-F", "T1", "Q1", "Tests", "Quizzes", "1", "2", "F"},
        {"", "", "", "20", "10", "60", "40", "100", "100", "100"},
        {"Bo Chen", "1002", "10B", "", "6", "", "60", "50", "60", "55"},
        {"\xC3\x89mile, \"Jo\"", "1001", "10A", "18", "8", "88", "80", "70", "84", "80"},
        {"AVERAGES (%)", "", "", "88", "70", "88", "70", "60", "72", "67"},
    };
    // The loop indexes both lists, so their lengths must agree first.
    ASSERT_EQ(whole.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(Texts(whole.rows[r]), expected[r]) << "row " << r;

    // With decimals on, whole marks get one as well: 8 is written 8.0.
    const ExportSheet dec = BuildMarksSheet(c, Options{}, true);
    EXPECT_EQ(Texts(dec.rows[3]), (Row{"\xC3\x89mile, \"Jo\"", "1001", "10A", "17.5", "8.0", "87.5", "80.0",
                                       "70.0", "84.5", "79.5"}));
}

TEST(ExportMarks, CellKindsAndValues)
{
    const ExportSheet s = BuildMarksSheet(SmallClass(), Options{}, true);
    // Rows and columns count from 0: row 0 is the heading, 1 the totals, 2 and 3 the students, 4
    // the averages. The zeros given for cells that are not numbers are not compared.
    struct Case {
        std::size_t row, col;
        Kind kind;
        double number;
        int decimals;
    } cases[] = {
        {0, 5, Kind::Text, 0, 0},    // category name
        {1, 0, Kind::Empty, 0, 0},   // no label over the totals
        {1, 3, Kind::Number, 20, 1}, // mark total
        {2, 3, Kind::Empty, 0, 0},   // a blank score
        {2, 1, Kind::Text, 0, 0},    // a student number stays text
        {3, 3, Kind::Number, 17.5, 1},
        {4, 9, Kind::Number, 67.2, 1}, // the final average as the grid rounds it
    };
    // The number is held to the rounded figure as well as the text: the stored average of 67.25
    // must arrive as 67.2.
    for (const Case &k : cases) {
        const ExportCell &cell = s.rows[k.row][k.col];
        EXPECT_EQ(cell.kind, k.kind) << k.row << "," << k.col;
        if (k.kind == Kind::Number) {
            EXPECT_DOUBLE_EQ(cell.number, k.number) << k.row << "," << k.col;
            EXPECT_EQ(cell.decimals, k.decimals) << k.row << "," << k.col;
        }
    }
}

// In term 1 the headings stop at that term, with neither term 2 nor F. Without marks the totals
// and averages rows go too, and a student's row ends at the home form.
TEST(ExportMarks, FirstTermHasNoFinalColumnAndNoMarksNoFigures)
{
    classrec c = SmallClass();
    c.currentterm = 1;
    EXPECT_EQ(Texts(BuildMarksSheet(c, Options{}, false).rows[0]).back(), "1");

    c.numofmarks = 0;
    const ExportSheet s = BuildMarksSheet(c, Options{}, false);
    ASSERT_EQ(s.rows.size(), 3u); // header and the two students
    EXPECT_EQ(Texts(s.rows[1]), (Row{"Bo Chen", "1002", "10B"}));
}

// The term mark is the one for the current term, so 84.5 shows as 84.
TEST(ExportResults, OneRowPerStudentWithLetterGrade)
{
    const ExportSheet s = BuildResultsSheet(SmallClass(), false);
    EXPECT_EQ(s.name, "MATH10-results");
    const std::vector<Row> expected{
        {"STUDENT NUMBER", "STUDENT NAME", "HOME FORM", "TERM MARK", "FINAL MARK", "LETTER GRADE"},
        {"1002", "Bo Chen", "10B", "60", "55", "D"},
        {"1001", "\xC3\x89mile, \"Jo\"", "10A", "84", "80", "A"},
    };
    ASSERT_EQ(s.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(Texts(s.rows[r]), expected[r]) << "row " << r;

    // Clearing termmarksok empties the term, final and letter cells, but the student's row stays.
    classrec stale = SmallClass();
    stale.termmarksok = false;
    EXPECT_EQ(Texts(BuildResultsSheet(stale, false).rows[1]), (Row{"1002", "Bo Chen", "10B", "", "", ""}));
}

TEST(ExportResults, LetterGradeRoundsLikeTheDistribution)
{
    // An exact half goes to the even neighbour.
    const classrec c = SmallClass();
    // The mark is rounded before its group is looked up: 79.5 becomes 80 and earns an A, while
    // 68.5 becomes 68 and stays a C. NoValue gives an empty letter, not an F.
    const std::pair<double, const char *> cases[] = {
        {100, "A"},  {80, "A"},   {79.5, "A"}, {79.4, "B"}, {70, "B"},
        {69.5, "B"}, {68.5, "C"}, {50, "D"},   {49.5, "D"}, {48.5, "E"},
        {20, "E"},   {19.5, "E"}, {19.4, "F"}, {0, "F"},    {NoValue, ""},
    };
    for (const auto &[mark, letter] : cases)
        EXPECT_EQ(LetterGrade(c, mark), letter) << mark;
}

// A comma, a quote, a line feed or a carriage return brings on the quotes, and a quote inside is
// doubled. Semicolons and UTF-8 bytes do not.
TEST(ExportCsv, QuotesOnlyWhatNeedsIt)
{
    const std::pair<const char *, const char *> cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"\xC3\x89mile", "\xC3\x89mile"},
        {"semi;colon", "semi;colon"},
    };
    for (const auto &[text, field] : cases) {
        ExportSheet s;
        // The empty middle cell shows that a blank leaves nothing between its commas, and the x
        // that the row closes with \r\n.
        s.rows.push_back({ExportCell::Text(text), ExportCell{}, ExportCell::Text("x")});
        EXPECT_EQ(SheetToCsv(s), std::string(field) + ",,x\r\n") << text;
    }
}

// The suffix goes before the extension, whose case is kept. A dot in a directory name does not
// count, so dir.v2/out gets the suffix at its end.
TEST(ExportCsv, ResultsFileBesideTheMarksFile)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/a/b/MATH10.csv", "/a/b/MATH10-results.csv"},
        {"MATH10.CSV", "MATH10-results.CSV"},
        {"dir.v2/out", "dir.v2/out-results"},
    };
    for (const auto &[path, results] : cases)
        EXPECT_EQ(ResultsCsvPath(path), results) << path;
}

} // namespace
