/*
 * Tests the individual and full-page student reports, from column and line counts up to complete
 * print files. ReportClass builds a class whose numbers follow from simple formulas, with chosen
 * gaps marked -1, and the fixture supplies options, comments and a print directory. Its individual
 * and fullPage helpers open an output, print the chosen students and return the text of LOG.TXT.
 * Tests that loop over cases call SetUp again themselves, since the test framework runs it only
 * once per test.
 */
#include "print/studentreports.h"
#include "settings/comments.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace vx;

namespace
{

std::string ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at CR LF. A last piece without a line end is kept, and a closing line end adds no empty
// line. A form feed stays at the front of the line after it.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        // Without a final line end this goes past the end of the text, which simply ends the loop.
        at = end + 2;
    }
    return lines;
}

int Count(const std::string &text, char c)
{
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

// A class with results already current: marks named A, B, ... worth 10 each,
// three weighted categories and one of weight 0, and three students.
classrec ReportClass(int marks, int term)
{
    classrec c;
    c.classname = "SCI10";
    c.classdesc = "Science 10";
    c.numofterms = static_cast<int16_t>(std::max(term, 3));
    c.currentterm = static_cast<int16_t>(term);
    c.numofmarks = static_cast<int16_t>(marks);
    c.numofcats = 4;
    const char *cats[] = {"Tests", "Labs", "Oral", "Quizzes"};
    // The third category has weight 0 and the fourth no average, so both special cases occur in
    // every class built here.
    const double weights[] = {50, 30, 0, 20}, catavg[] = {70, 80, 60, -1};
    for (int k = 1; k <= 4; ++k) {
        c.catname[k] = cats[k - 1];
        c.catweight[k] = weights[k - 1];
        c.catavg[k] = catavg[k - 1];
    }
    for (int m = 1; m <= marks; ++m) {
        // Names run from A to Z and then start again with a number: mark 27 gives (27 - 1) % 26 =
        // 0 and 26 / 26 = 1, so "A1". This keeps them distinct beyond 26 marks.
        c.markname[m] = std::string(1, static_cast<char>('A' + (m - 1) % 26)) +
                        (m > 26 ? std::to_string((m - 1) / 26) : std::string());
        c.marktotal[m] = 10;
        // The second mark has no class average; the others get 50 plus their number, so mark 3 has
        // 53 and can be recognised in the output.
        c.markavg[m] = m == 2 ? -1 : 50 + m;
        c.markdesc[m] = "Test " + std::to_string(m);
        // Only odd marks carry a date, so the legend is tested with and without one.
        c.markdate[m] = m % 2 ? "Sep " + std::to_string(m) : std::string();
        c.markcat[m] = 1;
    }
    for (int t = 1; t <= c.numofterms; ++t) {
        c.termweight[t] = 100;
        // Terms after the current one have no average yet; with term 2 the values are 61, 62 and
        // -1.
        c.termavg[t] = t <= term ? 60 + t : -1;
    }
    // In term 1 there is no final average, and further down no final mark either.
    c.finalavg = term == 1 ? -1 : 66.5;
    const char *names[] = {"Adams, Jane", "Brown, Tom", "Chan, Li"};
    for (int j = 0; j < 3; ++j) {
        const int i = c.AddStudent();
        studentrec &s = c.students[i];
        s.name = names[j];
        s.studnum = std::to_string(1000 + j);
        s.homeform = "10" + std::string(1, static_cast<char>('A' + j));
        s.telephone = "555-010" + std::to_string(j);
        s.absences = static_cast<int16_t>(j * 3);
        s.lates = static_cast<int16_t>(j == 2 ? 12 : j);
        // The remainder by 11 keeps marks between 0 and 10, within the total of 10: for the first
        // student mark 10 gives 10 and mark 11 gives 0. The second student's first mark is
        // missing.
        for (int m = 1; m <= marks; ++m)
            s.marks[m] = (j == 1 && m == 1) ? -1 : (m + j) % 11;
        s.catmarks[1] = 70 + j;
        s.catmarks[2] = j == 1 ? -1 : 80;
        s.catmarks[4] = 90;
        // The third student lacks the current term's mark. Otherwise the student and the term can
        // be read from the value: the second student has 72 in term 2 of a later term.
        for (int t = 1; t <= term; ++t)
            s.termmarks[t] = j == 2 && t == term ? -1 : 60 + 10 * j + t;
        s.finalmark = term == 1 ? -1 : 70 + j;
    }
    c.students[1].comments[1] = 2;
    c.students[1].comments[3] = 7; // not in the file
    c.students[1].comments[5] = 1;
    c.students[3].comments[2] = 2;
    c.classopen = true;
    // Marks the results as up to date, so the stored values above are meant to be printed as they
    // are.
    c.termmarksok = true;
    c.statsok = true;
    return c;
}

// The members are public because the case tables call them through a StudentReportsTest reference
// from lambdas in a derived test class, where protected access would not compile.
class StudentReportsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vxstudent-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Options and working values are put back to their defaults because loops call SetUp
        // between cases. The messages are not reset, so they build up over a whole test.
        opt = Options{};
        work = WorkingValues{};
        work.classdir = dir.string() + "/";
        work.PrintToFile = true;
        work.devicename = "LOG.TXT";
        opt.teachername = "Ms Smith";
        opt.uselongnames = true;
        opt.hflen = 3;
        for (int k = 1; k <= 5; ++k)
            opt.heading[k] = "School line " + std::to_string(k);
        print.PrintDate = "Tue 22 Dec 2026";
        LoadCommentsFrom(comments, "1 Works hard.\r\n2 A pleasure to teach.\r\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Built anew for each report, so option changes made just before printing are included.
    StudentReportContext context() const { return StudentReportContext{opt, work, print, comments}; }
    // The flag and the format have to change together: one tells the layout that decimals are
    // shown, the other formats the number.
    void decimals(bool on)
    {
        work.showdec = on;
        work.MarkFormat = on ? "%3.1f" : "%3.0f";
    }
    std::string individual(const classrec &c, const std::vector<int> &who, const IndividualReportOptions &o)
    {
        PrintOutput out(print, work, msgs);
        EXPECT_TRUE(PrintIndividualReports(out, c, who, context(), o, msgs));
        return ReadFile(dir / "LOG.TXT");
    }
    std::string fullPage(const classrec &c, const std::vector<int> &who, const FullPageReportOptions &o)
    {
        PrintOutput out(print, work, msgs);
        EXPECT_TRUE(PrintFullPageReports(out, c, who, context(), o, msgs));
        return ReadFile(dir / "LOG.TXT");
    }

    fs::path dir;
    Options opt;
    WorkingValues work;
    PrintState print;
    Comments comments;
    test::ScriptedMessages msgs;
};

TEST(IndividualColumns, CategoriesGoFirstThenTheEarliestMarks)
{
    // The expected values fit one column per mark and term, one more after term 1, and three for
    // the weighted categories. Categories are dropped as soon as the total reaches the fit: 13 + 2
    // + 1 + 3 = 19. Without them an exact fit is enough: 15 + 3 + 1 = 19 starts at mark 1, while
    // 16 marks need 20 and start at mark 2.
    struct Case {
        const char *what;
        PrintSize size;
        bool decimals;
        int marks, term;
        int fit, first;
        bool categories;
    } cases[] = {
        {"categories dropped, all marks fit", PrintSize::Large, false, 12, 3, 19, 1, false},
        {"earliest marks left out", PrintSize::Large, false, 20, 3, 19, 6, false},
        {"everything fits", PrintSize::Large, false, 10, 3, 19, 1, true},
        {"fit equal to total drops categories", PrintSize::Large, false, 13, 2, 19, 1, false},
        {"fit equal to total without categories", PrintSize::Large, false, 15, 3, 19, 1, false},
        {"one over without categories", PrintSize::Large, false, 16, 3, 19, 2, false},
        {"decimals", PrintSize::Large, true, 8, 1, 11, 1, false},
        {"medium", PrintSize::Medium, false, 12, 3, 23, 1, true},
        {"small, decimals", PrintSize::Small, true, 30, 5, 17, 20, false},
        {"tiny", PrintSize::Tiny, false, 40, 1, 37, 5, false},
    };
    for (const Case &k : cases) {
        const classrec c = ReportClass(k.marks, k.term);
        const IndividualColumns cols = ComputeIndividualColumns(c, k.decimals, k.size);
        EXPECT_EQ(cols.fit, k.fit) << k.what;
        EXPECT_EQ(cols.FirstPrintedMark, k.first) << k.what;
        EXPECT_EQ(cols.showCategories, k.categories) << k.what;
    }
}

TEST(IndividualReportsPerPage, LegendAndCommentsTakeLines)
{
    // The expected values fit 11 lines for a plain report, 5 more for comments, and 1.5 per
    // started row of four legend entries, with halves rounded to even. Ten marks make three rows,
    // 4.5, rounded to 4, so 11 + 4 + 5 = 20. A hundred make 25 rows, 37.5, rounded to 38.
    struct Case {
        const char *what;
        PrintSize size;
        int marks;
        bool descriptions, comments;
        int lines, perPage;
    } cases[] = {
        {"medium, 10 marks: 4.5 rounds to even", PrintSize::Medium, 10, true, true, 20, 3},
        {"large, 100 marks", PrintSize::Large, 100, true, true, 54, 1},
        {"plain large", PrintSize::Large, 5, false, false, 11, 5},
        {"one legend line: 1.5 rounds to 2", PrintSize::Tiny, 3, true, false, 13, 6},
        {"two legend lines: 3", PrintSize::Small, 8, true, false, 14, 5},
        {"comments only", PrintSize::Medium, 40, false, true, 16, 4},
        {"100 marks tiny", PrintSize::Tiny, 100, true, false, 49, 1},
    };
    for (const Case &k : cases) {
        const classrec c = ReportClass(k.marks, 2);
        IndividualReportOptions o;
        o.printSize = k.size;
        o.descriptions = k.descriptions;
        o.comments = k.comments;
        EXPECT_EQ(IndividualReportLines(c, o), k.lines) << k.what;
        EXPECT_EQ(IndividualReportsPerPage(c, o), k.perPage) << k.what;
    }
}

// Each report's whole print file against the one kept beside the tests.
TEST_F(StudentReportsTest, PrintFilesByteForByte)
{
    struct Case {
        const char *file;
        std::function<std::string(StudentReportsTest &)> print;
    } cases[] = {
        {"ind_large_categories_dropped.txt",
         [](StudentReportsTest &t) {
             // Twelve marks in term 3 fit only without the category columns, the first case of the
             // column table above.
             IndividualReportOptions o;
             o.printSize = PrintSize::Large;
             o.descriptions = false;
             return t.individual(ReportClass(12, 3), {1, 2}, o);
         }},
        {"ind_large_first_mark_6.txt",
         [](StudentReportsTest &t) {
             // Twenty marks in term 3 need 24 columns where 19 fit, so the first five are left out
             // and printing starts with mark 6.
             IndividualReportOptions o;
             o.printSize = PrintSize::Large;
             o.descriptions = false;
             o.absences = false;
             return t.individual(ReportClass(20, 3), {2}, o);
         }},
        {"ind_medium_legend_comments.txt",
         [](StudentReportsTest &t) {
             IndividualReportOptions o;
             o.comments = true;
             t.opt.uselongnames = false; // the fourth name is longer than 14 + 1
             // With legend and comments a report takes 20 lines and three fit on a page, so the
             // added fourth student starts a new one. That student has a name and a number but no
             // results set here.
             classrec c = ReportClass(10, 2);
             const int i = c.AddStudent();
             c.students[i].name = "Dunn, Abigail Maria";
             c.students[i].studnum = "1003";
             return t.individual(c, {1, 2, 3, 4}, o);
         }},
        {"ind_term1_decimals.txt",
         [](StudentReportsTest &t) {
             t.decimals(true);
             t.opt.uselongnames = false;
             t.opt.hflen = 6;
             IndividualReportOptions o;
             o.printSize = PrintSize::Medium;
             // The third student in term 1 has neither a term mark nor a final mark, so the
             // decimal layout is tested with those fields empty.
             return t.individual(ReportClass(5, 1), {3}, o);
         }},
        {"fpr_term1.txt",
         [](StudentReportsTest &t) {
             // Each of the three marks has a different gap for this student: the first is missing,
             // the second has no class average and the third gets a total of 0 below.
             classrec c = ReportClass(3, 1);
             c.marktotal[3] = 0; // a mark out of nothing has no percentage
             return t.fullPage(c, {2}, FullPageReportOptions{});
         }},
        {"fpr_term3_no_average_tiny.txt",
         [](StudentReportsTest &t) {
             t.decimals(true);
             FullPageReportOptions o;
             o.ReportTitle = "PROGRESS REPORT";
             o.printSize = PrintSize::Tiny;
             o.classAverage = false;
             o.comments = false;
             o.signature = false;
             return t.fullPage(ReportClass(2, 3), {1, 2, 3}, o);
         }},
    };
    for (const Case &k : cases) {
        // Called by hand to undo the options the previous case changed and to empty the directory,
        // so an old LOG.TXT cannot pass for new output.
        SetUp();
        const std::string got = k.print(*this);
        EXPECT_EQ(got, ReadFile(fs::path(VELTRIX_TEST_DATA) / k.file)) << k.file;
    }
}

TEST_F(StudentReportsTest, IndividualPageBreaksEveryReportsPerPage)
{
    // Four more students make seven, the highest index the cases use.
    classrec c = ReportClass(10, 2);
    for (int j = 0; j < 4; ++j)
        c.students[c.AddStudent()].name = "Extra";
    IndividualReportOptions o; // medium with the legend: 11 + 4 lines, 4 a page
    struct Case {
        std::vector<int> who;
        int breaks;
    } cases[] = {{{1}, 0}, {{1, 2, 3, 4}, 0}, {{1, 2, 3, 4, 5}, 1}, {{1, 2, 3, 4, 5, 6, 7}, 1}};
    for (const Case &k : cases) {
        SetUp();
        // A break comes between full pages, not after the last one: four reports fill a page and
        // give none, five give one, and seven still give one, because the second page holds only
        // three.
        EXPECT_EQ(Count(individual(c, k.who, o), '\f'), k.breaks) << k.who.size();
    }
    EXPECT_EQ(msgs.progress.back(), "Printing individual reports for SCI10...");
    EXPECT_FALSE(msgs.progressVisible);
}

TEST_F(StudentReportsTest, FullPageRulesStay74AtEverySizeAndPagesAreSeparated)
{
    const classrec c = ReportClass(4, 2);
    // The rule must stay at 74 even though PrintRuleLine elsewhere follows the print size.
    for (PrintSize size : AllChoices<PrintSize>()) {
        SetUp();
        FullPageReportOptions o;
        o.printSize = size;
        const std::string text = fullPage(c, {1, 2, 3}, o);
        EXPECT_EQ(Count(text, '\f'), 2);
        int rules = 0;
        for (const std::string &line : Lines(text)) {
            // Removes leading form feeds, since the first line of a new page carries one. A line
            // made of nothing else gives an empty body instead of passing npos to substr.
            const std::string body =
                line.substr(line.find_first_not_of('\f') == std::string::npos ? line.size()
                                                                              : line.find_first_not_of('\f'));
            // Only lines made entirely of 0xC4 and longer than 10 count as rules, so shorter
            // strokes are passed over.
            if (body.size() > 10 && body.find_first_not_of('\xC4') == std::string::npos) {
                EXPECT_EQ(body.size(), 74u) << ChoiceText(size);
                ++rules;
            }
        }
        // Three rules on each of the three pages; the count also keeps the length check from
        // passing because no rule was found.
        EXPECT_EQ(rules, 9) << ChoiceText(size);
    }
    EXPECT_EQ(msgs.progress.back(), "Printing full-page reports for SCI10...");
}

TEST_F(StudentReportsTest, FailingToOpenHidesTheProgressAndPrintsNothing)
{
    // The slash makes this a path and not a plain file name, so opening is refused, and the
    // directory "no" must not be created either.
    work.devicename = "no/such";
    const classrec c = ReportClass(2, 1);
    PrintOutput out(print, work, msgs);
    EXPECT_FALSE(PrintFullPageReports(out, c, {1}, context(), FullPageReportOptions{}, msgs));
    PrintOutput again(print, work, msgs);
    EXPECT_FALSE(PrintIndividualReports(again, c, {1}, context(), IndividualReportOptions{}, msgs));
    // One message for each of the two attempts: the failure is reported once, not again by the
    // report function.
    EXPECT_EQ(msgs.shown.size(), 2u);
    EXPECT_FALSE(msgs.progressVisible);
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(StudentReportsMessages, NoMarksTextsDifferByReport)
{
    classrec c;
    c.classname = "ART9";
    // The two texts differ only in their full stops, so they have to stay separate strings.
    EXPECT_EQ(IndividualNoMarksText(c), "Class ART9 has no marks\rOperation aborted");
    EXPECT_EQ(FullPageNoMarksText(c), "Class ART9 has no marks.\rOperation aborted.");
}

} // namespace
