/*
 * Prints blank mark sheets and attendance sheets into a temporary directory and compares the
 * result byte for byte with stored files. Each table row names a class builder, the settings and
 * the expected file; the loop copies the row into the fixture's opt and print, builds the
 * templates, then prints through a new PrintOutput. The fixture's work settings send the output to
 * LOG.TXT, so it must be read back before the next print. The last test drives both batch
 * functions with a loader that refuses one class and checks where the form feeds fall.
 */
#include "print/blanksheets.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vx;

namespace
{

// Binary mode keeps the \r\n line ends and form feeds as they were written. A path that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pointers are borrowed. Literals live as long as the program, and TwentyFivePupils keeps its
// strings in static vectors so that they are still there when MakeClass reads them.
struct Pupil {
    const char *name, *num, *hf;
};

// term is written both as the number of terms and as the current one, so a class made with 2 has
// two terms and stands in its last.
classrec MakeClass(const char *name, const char *desc, int term, const std::vector<Pupil> &pupils)
{
    classrec c;
    c.classname = name;
    c.classdesc = desc;
    c.numofterms = static_cast<int16_t>(term);
    c.currentterm = static_cast<int16_t>(term);
    for (const Pupil &p : pupils) {
        const int i = c.AddStudent();
        c.students[i].name = p.name;
        c.students[i].studnum = p.num;
        c.students[i].homeform = p.hf;
    }
    c.classopen = true;
    return c;
}

// A 20-character name and a nine-digit number sit above very short ones, so the expected file
// shows full columns as well as padded ones.
classrec TwoPupils()
{
    return MakeClass("MATH10", "Grade 10 Math", 2,
                     {{"Abercrombie-Smithson", "123456789", "10A"}, {"Lee, Al", "7", "9"}});
}

// A student number and a home form wider than their columns push the row on.
classrec WidePupils()
{
    return MakeClass("SCI9", "", 1, {{"Abercrombie-Smithson", "1234567890", "HF12"}, {"Lee, Al", "7", ""}});
}

// Clearing the static vectors first keeps a second call from adding to the pupils of the first;
// without it the pointers taken below would still start at the old entries while the vectors grew.
classrec TwentyFivePupils()
{
    static std::vector<std::string> names, nums, hfs;
    names.clear();
    nums.clear();
    hfs.clear();
    for (int i = 1; i <= 25; ++i) {
        names.push_back("Student " + std::string(i < 10 ? "0" : "") + std::to_string(i));
        nums.push_back(std::to_string(1000 + i));
        // The letter cycles with i % 3: pupil 1 gets 12B, pupil 2 gets 12C, pupil 3 gets 12A.
        hfs.push_back(std::string("12") + "ABC"[i % 3]);
    }
    std::vector<Pupil> pupils;
    // A separate loop, because push_back can move the strings when a vector grows and c_str()
    // pointers taken earlier would then dangle.
    for (int i = 0; i < 25; ++i)
        pupils.push_back({names[i].c_str(), nums[i].c_str(), hfs[i].c_str()});
    return MakeClass("HIST12", "", 3, pupils);
}

// The directory name joins the process id and the test name, so tests running at the same time do
// not share a LOG.TXT. SetUp also removes what an earlier run with the same name may have left.
class BlankSheetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vxsheets-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        work.classdir = dir.string() + "/";
        work.PrintToFile = true;
        work.devicename = "LOG.TXT";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string printed() const { return ReadFile(dir / "LOG.TXT"); }

    fs::path dir;
    Options opt;
    WorkingValues work;
    PrintState print;
    test::ScriptedMessages msgs;
};

// The defaults let attendance rows stop after the teacher. month comes after the mark sheet
// fields, so a row that gave it in place would have to fill those in too; the attendance test sets
// it afterwards.
struct SheetCase {
    const char *file;
    classrec (*make)();
    int hflen;
    bool longNames;
    PrintSize size;
    PageOrientation orientation;
    int extra;
    const char *date, *teacher;
    // mark sheet only
    int start = 1, blankLines = 1, idRows = 3;
    // attendance only
    const char *month = "";
};

} // namespace

TEST_F(BlankSheetsTest, MarkSheetsMatchTheirPrintFiles)
{
    const PageOrientation P = PageOrientation::Portrait, L = PageOrientation::Landscape;
    // In the last row a start of 98 reaches three digits at the third number (98, 99, 100), and
    // three extra rows after 25 pupils are numbered 26 to 28.
    const SheetCase cases[] = {
        // 15 cells numbered 5 to 19 under a rule line of 90
        {"marksheet_medium_portrait.txt", TwoPupils, 3, true, PrintSize::Medium, P, 2, "Tue 22 Dec 2026",
         "Ms Smith", 5, 1, 3},
        // no blank lines, no identification rows, no extra rows; other hflen
        {"marksheet_no_rows.txt", WidePupils, 6, false, PrintSize::Large, L, 0, "", "", 1, 0, 0},
        // extra rows continue the numbering at 26; three-digit mark numbers
        {"marksheet_extra_after_25.txt", TwentyFivePupils, 3, false, PrintSize::Tiny, P, 3, "Mon 5 Jan 1998",
         "Mr Lee", 98, 2, 1},
    };
    for (const SheetCase &k : cases) {
        SCOPED_TRACE(k.file);
        opt.hflen = static_cast<int16_t>(k.hflen);
        opt.uselongnames = k.longNames;
        opt.teachername = k.teacher;
        print.PrintDate = k.date;
        MarkSheetOptions o;
        o.printSize = k.size;
        o.orientation = k.orientation;
        o.StartMarkNumber = k.start;
        o.BlankLinesAtTop = k.blankLines;
        o.MarkIdentificationRows = k.idRows;
        const classrec c = k.make();
        const SheetContext ctx{opt, print, k.extra};
        const MarkSheetTemplates t = BuildMarkSheetTemplates(o, opt.hflen);
        // Cleared for each row, so the progress list compared below holds this print's messages
        // alone.
        msgs = {};
        PrintOutput out(print, work, msgs);
        // A failed print ends the test here, since LOG.TXT could not then be taken as this row's
        // output.
        ASSERT_TRUE(PrintSingleClass(out, msgs, o.orientation,
                                     [&](PrintOutput &p) { PrintMarkSheet(p, c, ctx, o, t, msgs); }));
        EXPECT_EQ(printed(), ReadFile(fs::path(VELTRIX_TEST_DATA) / k.file));
        EXPECT_EQ(msgs.progress,
                  std::vector<std::string>{"Printing marksheet for " + c.classname.str() + "..."});
        EXPECT_FALSE(msgs.progressVisible);
    }
    // Measures the template without printing, so a wrong width can be told apart from a wrong row
    // layout.
    MarkSheetOptions medium;
    medium.printSize = PrintSize::Medium;
    EXPECT_EQ(BuildMarkSheetTemplates(medium, 3).ruleLine.size(), 90u);
}

TEST_F(BlankSheetsTest, AttendanceSheetsMatchTheirPrintFiles)
{
    const PageOrientation P = PageOrientation::Portrait, L = PageOrientation::Landscape;
    // Not const, because the months are filled in by index below. Reordering the rows means
    // changing those indexes; the third row keeps its empty month.
    SheetCase cases[] = {
        // 12 weeks under a rule line of 149; a description adds an empty line
        {"attendance_small_landscape.txt", TwoPupils, 3, true, PrintSize::Small, L, 0, "Tue 22 Dec 2026",
         "Ms Smith"},
        // extra rows 26 to 28; numbers shown when long names are off
        {"attendance_extra_after_25.txt", TwentyFivePupils, 6, false, PrintSize::Medium, P, 3, "", ""},
        {"attendance_hf6_long.txt", WidePupils, 6, true, PrintSize::Large, P, 1, "d", "t"},
    };
    cases[0].month = "December 2026";
    cases[1].month = "Jan";
    for (const SheetCase &k : cases) {
        SCOPED_TRACE(k.file);
        opt.hflen = static_cast<int16_t>(k.hflen);
        opt.uselongnames = k.longNames;
        opt.teachername = k.teacher;
        print.PrintDate = k.date;
        AttendanceOptions o;
        o.printSize = k.size;
        o.orientation = k.orientation;
        o.AttendanceMonth = k.month;
        const classrec c = k.make();
        const SheetContext ctx{opt, print, k.extra};
        const AttendanceTemplates t = BuildAttendanceTemplates(o);
        msgs = {};
        PrintOutput out(print, work, msgs);
        ASSERT_TRUE(PrintSingleClass(out, msgs, o.orientation,
                                     [&](PrintOutput &p) { PrintAttendanceSheet(p, c, ctx, o, t, msgs); }));
        EXPECT_EQ(printed(), ReadFile(fs::path(VELTRIX_TEST_DATA) / k.file));
        EXPECT_EQ(msgs.progress,
                  std::vector<std::string>{"Printing attendance sheet for " + c.classname.str() + "..."});
    }
    // The same size and orientation as the first row, checked on the template alone. Unlike the
    // mark sheet templates, these are built from the options without hflen.
    AttendanceOptions small;
    small.printSize = PrintSize::Small;
    small.orientation = L;
    EXPECT_EQ(BuildAttendanceTemplates(small).ruleLine.size(), 149u);
}

// A refused class in the middle still gets its page break, and the class
// printed after it is the one loaded, not what the scratch record held before.
TEST_F(BlankSheetsTest, BatchesBreakAfterEveryClassButTheLast)
{
    // Returning false is the refusal. The loader shows its own message first and leaves the record
    // untouched, so whatever was loaded before is still in it.
    BatchLoader load = [&](const std::string &name, classrec &into) {
        if (name == "B") {
            msgs.ShowMessage(MessageKind::Error, "Invalid Password for B !");
            return false;
        }
        into = MakeClass(name.c_str(), "", 1, {{name == "A" ? "Ann" : "Cy", "1", "A"}});
        return true;
    };
    const SheetContext ctx{opt, print, 0};
    for (bool attendance : {false, true}) {
        SCOPED_TRACE(attendance ? "attendance" : "mark sheet");
        msgs = {};
        PrintOutput out(print, work, msgs);
        const std::vector<std::string> names{"A", "B", "C"};
        const BatchResult r = attendance
                                  ? PrintAttendanceBatch(out, names, load, ctx, AttendanceOptions{}, msgs)
                                  : PrintMarkSheetBatch(out, names, load, ctx, MarkSheetOptions{}, msgs);
        EXPECT_EQ(r.printed, (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(r.skipped, std::vector<std::string>{"B"});
        const std::string text = printed();
        const auto feed = text.find('\f');
        // The position is used as an index below, so the test must stop if there is no form feed.
        ASSERT_NE(feed, std::string::npos);
        // The break after A and the break after the refused B stand side by side, with nothing
        // printed between them.
        EXPECT_EQ(text.find('\f', feed + 1), feed + 1);
        // Three names give two breaks: one after each class except the last, whether or not it
        // printed.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
        EXPECT_NE(text.rfind("Ann"), std::string::npos);
        EXPECT_GT(text.find("Cy"), feed);
        EXPECT_NE(text.back(), '\f');
        // The loader's message is the only one; the batch adds none of its own for a skipped
        // class.
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Invalid Password for B !"});
    }
}
