/*
 * Prints marks reports to a temporary file and compares them with stored files or with text built
 * in place. Builders fill a classrec with finished results, a test adjusts the fixture's settings,
 * and printClass sends the class through PrintMarksForClass and returns what was printed. Settings
 * must therefore be in place before printClass is called. The choice of columns is also tested
 * without printing, and separate tests cover recalculation, the statistics block and a batch with
 * a refused class.
 */
#include "print/marksreport.h"
#include "print/statistics.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace vx;

namespace
{

// Read as bytes, because the expected text contains \r\n, form feeds and line-drawing characters
// above 127.
std::string ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Expected(const std::string &name)
{
    return ReadFile(fs::path(VELTRIX_TEST_DATA) / name);
}

// Results already current, so the printout shows exactly the fixture's values.
void MarkCurrent(classrec &c)
{
    // These fields mark the results as up to date, so it is called after the data is in.
    // Term1Class then raises calcthreshold to 50 to agree with the threshold its test sets.
    c.classopen = true;
    c.termmarksok = true;
    c.statsok = true;
    c.calcthreshold = 0;
}

// The slot comes from the class itself and counts from 1, which is why the builders go on to fill
// students[1] and students[2].
void AddStudent(classrec &c, const char *name, const char *num, const char *hf)
{
    int i = c.AddStudent();
    c.students[i].name = name;
    c.students[i].studnum = num;
    c.students[i].homeform = hf;
}

// first is a local copy that moves on with each value: starting at 17, four values fill marks 17
// to 20 and the others keep what they had.
void SetMarks(studentrec &s, int first, std::initializer_list<double> v)
{
    for (double x : v)
        s.marks[first++] = x;
}

// Has more columns than a page takes: 20 marks, four weighted categories, two terms and the final
// mark. Labs has no weight but does have marks and an average, so it would be noticed if it were
// printed.
classrec ColumnsFitClass()
{
    classrec c;
    c.classname = "MATH10";
    c.classdesc = "Grade 10 Math";
    c.numofterms = 3;
    c.currentterm = 2;
    c.numofmarks = 20;
    c.numofcats = 5;
    const char *cats[] = {"Tests", "Quizzes", "Labs", "Homework", "Projects"};
    const double weights[] = {40, 30, 0, 20, 10};
    for (int k = 1; k <= 5; ++k) {
        c.catname[k] = cats[k - 1];
        c.catweight[k] = weights[k - 1];
    }
    // Marks 1 to 16 keep these filler names and an average of 1, so one that slipped into the
    // printout would stand out. The last four are overwritten with distinct values below.
    for (int m = 1; m <= 20; ++m) {
        c.markname[m] = "M" + std::to_string(m);
        c.marktotal[m] = 50;
        c.markavg[m] = 1;
    }
    const char *names[] = {"A", "B", "C1", "D"};
    const double totals[] = {10, 20, 50, 100}, avgs[] = {85, 90, 45, 87};
    for (int j = 0; j < 4; ++j) {
        c.markname[17 + j] = names[j];
        c.marktotal[17 + j] = totals[j];
        c.markavg[17 + j] = avgs[j];
    }
    c.termweight[1] = 100;
    c.termweight[2] = 100;
    c.termweight[3] = 50;
    const double catavg[] = {85, 75, 10, 55, 95};
    for (int k = 1; k <= 5; ++k)
        c.catavg[k] = catavg[k - 1];
    // Set by hand, not worked out from the students: 72.4 and 65 would average 68.7, not 68. A
    // recalculation during the print would therefore show up against the stored file.
    c.termavg[1] = 62;
    c.termavg[2] = 68;
    c.finalavg = 65;
    c.termmedian = 66;
    c.termstddev = 4.2;
    c.nummkgroups = 6;
    c.mkgroups = Options::DefaultMarkGroups();
    // Cleared first so that only groups 3 and 4 have a count. Like the averages, these counts are
    // fixed values to be printed as they stand.
    c.termgroupcount.fill(0);
    c.termgroupcount[3] = 1;
    c.termgroupcount[4] = 1;

    AddStudent(c, "Adams, Jane", "123456", "10A");
    AddStudent(c, "Brown, Tom", "7", "9");
    studentrec &a = c.students[1];
    SetMarks(a, 17, {8, -1, 45, 100});
    const double acat[] = {80, 75.25, -1, 60, 90};
    for (int k = 1; k <= 5; ++k)
        a.catmarks[k] = acat[k - 1];
    a.termmarks[1] = 70;
    a.termmarks[2] = 72.4;
    a.finalmark = 71;
    studentrec &b = c.students[2];
    SetMarks(b, 17, {9, 18, -1, 75});
    const double bcat[] = {90, -1, 0, 50, 100};
    for (int k = 1; k <= 5; ++k)
        b.catmarks[k] = bcat[k - 1];
    b.termmarks[1] = 55;
    b.termmarks[2] = 65;
    b.finalmark = 60;
    MarkCurrent(c);
    return c;
}

// One term and one student whose name, number and home form are all long. The page has room for
// every mark, so this class is used to test how values and the legend are printed, not which
// columns are dropped.
classrec Term1Class()
{
    classrec c;
    c.classname = "SCI9";
    c.numofterms = 1;
    c.currentterm = 1;
    c.numofmarks = 5;
    c.numofcats = 1;
    c.catname[1] = "All";
    c.catweight[1] = 100;
    // Each mark differs in what its legend line has to show: both texts, no date, a 20-letter
    // description with a ten-character date, neither text, and a three-digit total. The totals and
    // averages include fractions and -1.
    struct {
        const char *name, *desc, *date;
        double total, avg, mark;
    } marks[] = {{"T1", "Unit test", "Sep 12", 25, 80, 20},
                 {"Q", "Quiz", "", 10, -1, -1},
                 {"Q2", "ABCDEFGHIJKLMNOPQRST", "2026-12-22", 12.5, 100, 12.5},
                 {"L", "", "", -1, 60, 3},
                 {"X", "Extra", "Dec 1", 100, 88.3, 88.3}};
    AddStudent(c, "Abercrombie-Smith", "A1234567", "HF12");
    for (int m = 1; m <= 5; ++m) {
        c.markname[m] = marks[m - 1].name;
        c.markdesc[m] = marks[m - 1].desc;
        c.markdate[m] = marks[m - 1].date;
        c.marktotal[m] = marks[m - 1].total;
        c.markavg[m] = marks[m - 1].avg;
        c.students[1].marks[m] = marks[m - 1].mark;
    }
    c.students[1].termmarks[1] = 76.4;
    c.termweight[1] = 100;
    c.termavg[1] = -1;
    // Three groups in place of the default six, so the distribution follows the class's own list.
    c.nummkgroups = 3;
    c.mkgroups[1] = mkgroup{75, 100, "A"};
    c.mkgroups[2] = mkgroup{50, 74, "B"};
    c.mkgroups[3] = mkgroup{0, 49, "F"};
    c.finalgroupcount.fill(0);
    // Must name the basis the test asks for. If the two differ the results are worked out again,
    // as StaleResultsAreRecalculatedOnTheChosenBasis shows, and the values set here would be lost.
    c.statsbasis = "Final";
    MarkCurrent(c);
    c.calcthreshold = 50;
    return c;
}

// The directory is named after the process and the test, and is removed before and after, so one
// test cannot read the LOG.TXT of another.
class MarksReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vxmarks-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        work.classdir = dir.string() + "/";
        work.PrintToFile = true;
        work.devicename = "LOG.TXT";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Made anew at each call, so it takes up whatever options a test has changed by then.
    MarksReportContext context() { return MarksReportContext{opt, work, print, options, ClockSeededPick()}; }

    // The class is not const because printing can change it: tests look at its order and
    // statsbasis afterwards. EXPECT_TRUE is used because gtest's ASSERT macros cannot stand in a
    // function that returns a value.
    std::string printClass(classrec &c)
    {
        PrintOutput out(print, work, msgs);
        EXPECT_TRUE(PrintMarksForClass(out, c, context(), msgs));
        // out still exists at this point, so the file has to be complete when PrintMarksForClass
        // returns, not when the output object is destroyed.
        return ReadFile(dir / "LOG.TXT");
    }

    fs::path dir;
    Options opt;
    WorkingValues work;
    PrintState print;
    MarksReportOptions options;
    test::ScriptedMessages msgs;
};

// The columns wanted are marks + weighted categories + terms, plus one for the final mark after
// term 1. In the worked example that is 20 + 4 + 2 + 1 = 27 against room for 11, so 16 marks go
// and printing starts at mark 17. With 14 marks, two terms and the final mark, 17 fit exactly and
// nothing goes; a fifteenth pushes out mark 1.
TEST(MarksColumns, EarliestMarksThenCategoriesAreLeftOut)
{
    // firstMark can lie past the last mark. With 1 mark, 5 weighted categories, 6 terms and the
    // final mark, 13 are wanted and 10 fit, so firstMark is 4 although there is one mark. The rest
    // of the shortfall falls on the categories, and 4 - 1 = 3 is the first one printed.
    struct Case {
        const char *what;
        const char *orientation, *size;
        bool decimals, longNames;
        int hflen, marks, term, weightedCats, zeroCats;
        bool cats;
        int fit, firstMark, firstCat;
    } cases[] = {
        {"worked example", "Portrait", "Large", false, true, 3, 20, 2, 4, 0, true, 11, 17, 1},
        {"everything fits", "Portrait", "Large", false, true, 3, 3, 2, 4, 0, true, 11, 1, 1},
        {"fit equals total", "Portrait", "Medium", false, false, 3, 14, 2, 0, 0, false, 17, 1, 1},
        {"one over", "Portrait", "Medium", false, false, 3, 15, 2, 0, 0, false, 17, 2, 1},
        {"categories dropped, zero weights counted", "Portrait", "Large", false, true, 6, 1, 6, 5, 1, true,
         10, 4, 3},
        {"tiny leaves 3, not 10", "Landscape", "Tiny", true, false, 3, 40, 1, 0, 0, false, 26, 16, 1},
        {"lower-case portrait is landscape", "portrait", "Large", false, true, 3, 30, 1, 0, 0, false, 18, 14,
         1},
        {"categories off count nothing", "Portrait", "Large", false, true, 3, 12, 1, 6, 0, false, 11, 3, 1},
    };
    for (const Case &k : cases) {
        classrec c;
        c.numofmarks = static_cast<int16_t>(k.marks);
        c.currentterm = static_cast<int16_t>(k.term);
        c.numofterms = static_cast<int16_t>(k.term);
        // zero-weight categories come first so they shift the numbering
        c.numofcats = static_cast<int16_t>(k.weightedCats + k.zeroCats);
        for (int i = 1; i <= c.numofcats; ++i)
            c.catweight[i] = i <= k.zeroCats ? 0 : 10;
        Options opt;
        // These two settings affect the room left for columns: on a large portrait page with long
        // names, hflen 3 leaves 11 and hflen 6 leaves 10.
        opt.uselongnames = k.longNames;
        opt.hflen = static_cast<int16_t>(k.hflen);
        MarksReportOptions o;
        o.orientation = OrientationFromText(k.orientation);
        // The result is dereferenced without a test, so the table must use size names that
        // ChoiceFromText knows.
        o.printSize = *ChoiceFromText<PrintSize>(k.size);
        o.PrintCategories = k.cats;
        MarksColumns m = ComputeMarksColumns(c, opt, k.decimals, o);
        EXPECT_EQ(m.fit, k.fit) << k.what;
        EXPECT_EQ(m.FirstPrintedMark, k.firstMark) << k.what;
        EXPECT_EQ(m.FirstPrintedCategory, k.firstCat) << k.what;
    }
}

// Uses the counts of the worked example above: marks 17 to 20, the four weighted categories, two
// terms and the final mark make up the 11 columns.
TEST_F(MarksReportTest, OnlyTheLastMarksFitBesideCategoriesAndTerms)
{
    classrec c = ColumnsFitClass();
    opt.teachername = "Ms Smith";
    print.PrintDate = "Mon 5 Jan 1998";
    options.PrintDescriptions = false;
    EXPECT_EQ(printClass(c), Expected("marks_columns_fit.txt"));
    // A single progress line also shows that nothing was recalculated, since that would put a line
    // about calculating in front.
    EXPECT_EQ(msgs.progress, std::vector<std::string>{"Printing marks for MATH10..."});
    EXPECT_TRUE(msgs.shown.empty());
    EXPECT_FALSE(msgs.progressVisible);
}

TEST_F(MarksReportTest, FirstTermWithDecimalsBlanksAndLegend)
{
    classrec c = Term1Class();
    opt.uselongnames = false;
    opt.hflen = 6;
    // Equal to the calcthreshold in Term1Class, so the results made there still count as current.
    opt.threshold = 50;
    // Set together: showdec turns decimals on and MarkFormat gives the marks one digit after the
    // point.
    work.showdec = true;
    work.MarkFormat = "%3.1f";
    options.PrintCategories = false;
    options.statistics = StatsBasis::Final;
    EXPECT_EQ(printClass(c), Expected("marks_term1_decimals.txt"));
}

TEST_F(MarksReportTest, BlankNamesInStudentNumberOrder)
{
    classrec c;
    c.classname = "ENG";
    c.numofmarks = 1;
    c.markname[1] = "E1";
    c.marktotal[1] = 10;
    c.markavg[1] = 65;
    c.catweight[1] = 100;
    c.termavg[1] = 65;
    AddStudent(c, "Brown", "222", "9B");
    AddStudent(c, "Adams", "111", "9A");
    // Marks belong to the slot, not to the printed position: Brown stays in slot 1 although 222
    // sorts after 111.
    c.students[1].marks[1] = 8;
    c.students[1].termmarks[1] = 80;
    c.students[2].marks[1] = 5;
    c.students[2].termmarks[1] = 50;
    MarkCurrent(c);
    options.blankNames = true;
    options.sortOrder = SortKey::StudentNumber;
    options.PrintCategories = false;
    options.PrintDescriptions = false;
    options.statistics = StatsBasis::None;
    EXPECT_EQ(printClass(c), Expected("marks_blank_names.txt"));
    // Sorting rearranges order and leaves the student records where they are, so the first line
    // printed comes from slot 2.
    EXPECT_EQ(c.order[1], 2);
}

// With no marks the report becomes a plain class list. The result flags are not set here, and
// still no calculation is announced.
TEST_F(MarksReportTest, ClassWithoutMarksPrintsTheListInStoredOrder)
{
    classrec c;
    c.classname = "HIST";
    c.classdesc = "History 12";
    c.currentterm = 3;
    c.numofterms = 3;
    // Added in the reverse of alphabetical order, so sorting by name would swap the two lines and
    // fail the comparison.
    AddStudent(c, "Zed, A", "42", "12B");
    AddStudent(c, "Abcdefghijklmnopqrst", "1001", "");
    c.classopen = true;
    opt.uselongnames = false; // the list still prints the 20-letter name whole
    opt.teachername = "Mr Lee";
    print.PrintDate = "Tue 22 Dec 2026";
    options.blankNames = true; // neither names mode nor order applies
    options.sortOrder = SortKey::StudentName;
    EXPECT_EQ(printClass(c), Expected("marks_class_list.txt"));
    EXPECT_EQ(msgs.progress, std::vector<std::string>{"Printing HIST..."});
}

// The class is marked current, but for the basis Term while the options ask for Final. That
// difference alone brings on the recalculation.
TEST_F(MarksReportTest, StaleResultsAreRecalculatedOnTheChosenBasis)
{
    classrec c = ColumnsFitClass();
    c.statsbasis = "Term";
    options.statistics = StatsBasis::Final;
    options.PrintDescriptions = false;
    c.students[1].marks.fill(-1);
    c.students[2].marks.fill(-1);
    // ColumnsFitClass leaves the categories of its marks unset, so the calculation is given one
    // for every mark.
    c.markcat.fill(1);
    // The returned text is not compared, because the recalculated figures replace the fixture's.
    printClass(c);
    // The two messages are the calculation and then the print. The count is asserted before the
    // first is read by index.
    ASSERT_EQ(msgs.progress.size(), 2u);
    EXPECT_EQ(msgs.progress[0], "Calculating marks . . .");
    EXPECT_EQ(c.statsbasis, "Final");
    EXPECT_TRUE(c.statsok);
}

// Wanted are 1 mark, 4 weighted categories, 10 terms and the final mark, 16 in all. The 6 too many
// take the mark and all five categories, yet the terms and the final mark are all printed.
TEST_F(MarksReportTest, CategoryGroupKeepsItsGapWhenNoCategoryFits)
{
    classrec c = ColumnsFitClass();
    c.numofmarks = 1;
    c.currentterm = 10;
    c.numofterms = 10;
    opt.hflen = 6; // F = 10 of N = 16: marks and categories 1..5 are all left out
    options.PrintDescriptions = false;
    options.statistics = StatsBasis::None;
    // Only the heading line is searched for, since the test is about its gaps. Each term number
    // takes three characters, so 10 follows 9 with a single space.
    std::string text = printClass(c);
    // heading: the block, two spaces for the empty category group, then the terms
    std::string heading = "    MATH10" + std::string(9, ' ') + "TERM10" + std::string(14, ' ') + "  " + "  " +
                          "  1  2  3  4  5  6  7  8  9 10  F\r\n";
    EXPECT_NE(text.find(heading), std::string::npos) << text;
}

// One group from 0 to 100 holding 12 students gives a distribution of one column. With no terms
// there are no weights to list, and the median, average and deviation, which are not set, print as
// underscores.
TEST(PrintStatisticsBlock, RuleLinesFollowTheRememberedSizeAndOrientation)
{
    classrec c;
    c.numofterms = 0;
    c.nummkgroups = 1;
    c.mkgroups[1] = mkgroup{0, 100, "P"};
    c.termgroupcount[1] = 12;
    PrintState state;
    WorkingValues work;
    test::ScriptedMessages msgs;
    auto dir = fs::temp_directory_path() / ("vxstats-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // No slash at the end here, unlike in the fixture, and the file is still expected inside dir.
    work.classdir = dir.string();
    work.PrintToFile = true;
    work.devicename = "S.TXT";
    PrintOutput out(state, work, msgs);
    ASSERT_TRUE(PrintSingleClass(out, msgs, PageOrientation::Landscape, [&](PrintOutput &o) {
        PrintStatistics(o, c, StatisticsLayout{0, "%3.0f", PageOrientation::Landscape, PrintSize::Tiny},
                        StatisticsFor(c, StatsBasis::Term));
    }));
    // 163 characters is the width for tiny print in landscape. C4 is the horizontal line of code
    // page 437.
    const std::string rule = std::string(163, '\xC4') + "\r\n";
    const std::string expected = "MARK STATISTICS - Term 1\r\n" + rule + "TERM WEIGHTS:\r\n" + rule +
                                 "MEDIAN:  __          AVERAGE:  __          STANDARD DEVIATION:    __\r\n" +
                                 rule + "MARK DISTRIBUTION  0-100\r\n" + rule + std::string(15, ' ') +
                                 "    12\r\n" + rule;
    EXPECT_EQ(ReadFile(dir / "S.TXT"), expected);
    fs::remove_all(dir);
}

// Three classes, the second refused by its loader: the first and third print,
// both page breaks are written, the loader's one message is all that shows,
// and the class in memory is not replaced.
TEST_F(MarksReportTest, BatchSkipsARefusedClassButKeepsItsPageBreaks)
{
    // No marks are set, so each class prints as a short list and the expected text can be built in
    // place.
    auto listClass = [](const std::string &name, const char *student) {
        classrec c;
        c.classname = name;
        c.numofterms = 1;
        int i = c.AddStudent();
        c.students[i].name = student;
        c.students[i].studnum = "1";
        c.students[i].homeform = "A";
        return c;
    };
    // Records every name the batch asks for. It shows that C is still requested after B is
    // refused, and that no class is loaded twice.
    std::vector<std::string> loaded;
    BatchLoader load = [&](const std::string &name, classrec &into) {
        loaded.push_back(name);
        // Nothing is written to the record on refusal; the batch has to go by the return value.
        if (name == "B") {
            msgs.ShowMessage(MessageKind::Error, "Invalid Password for B !");
            return false;
        }
        into = listClass(name, name == "A" ? "Ann" : "Cy");
        return true;
    };
    opt.uselongnames = false;
    PrintOutput out(print, work, msgs);
    BatchResult r = PrintMarksBatch(out, {"A", "B", "C"}, load, context(), msgs);
    EXPECT_EQ(r.printed, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(r.skipped, std::vector<std::string>{"B"});
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(msgs.texts(), std::vector<std::string>{"Invalid Password for B !"});
    // Rebuilds the printed list. Names are padded to 15 characters, so class A is followed by 14
    // spaces and Ann by 12.
    auto list = [](const std::string &name, const std::string &student) {
        return name + std::string(15 - name.size(), ' ') + "TERM 1" + std::string(50, ' ') + "\r\n\r\n" +
               " 1. " + student + std::string(15 - student.size(), ' ') + "      1   A\r\n";
    };
    // The first form feed ends A's page and the second stands for the refused B. None follows C,
    // the last class.
    EXPECT_EQ(ReadFile(dir / "LOG.TXT"), list("A", "Ann") + "\f\f" + list("C", "Cy"));
}

} // namespace
