/*
 * Checks the print layer byte by byte: field widths, code page conversion, page breaks, fonts,
 * batches, error handling and the rules applied before a print command runs. Most tests pass write
 * calls to a PrintOutput, which sends them either to LOG.TXT in a directory of the test's own or
 * to a RecordingSink in place of a printer, and then compare the file or the recorded stream.
 * PrintToFile in the working values picks the target and has to be set before the output is
 * opened. Messages land in ScriptedMessages, so error paths are checked by text and number.
 */
#include "print/printfile.h"
#include "print/printoutput.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace vx;

namespace
{

// Records what reaches a printer, and can fail the n-th text write.
struct RecordingSink : PrintSink {
    PageOrientation orientation = PageOrientation::Portrait;
    std::vector<PrintFont> fonts;
    std::string docName;
    std::string stream; // text with '|' for a line end, '#' for a form feed
    // Counts from 1, because writes is raised before the comparison; the default 0 therefore
    // matches no write and the sink accepts everything.
    int failOnWrite = 0;
    int writes = 0;
    bool opened = false, closed = false, aborted = false;

    IoResult open(PageOrientation o, const PrintFont &f, const std::string &name) override
    {
        orientation = o;
        // Replaces the list instead of adding to it, so the first entry is the font given at
        // opening and each later setFont adds one behind it.
        fonts = {f};
        docName = name;
        opened = true;
        return IoResult::Ok;
    }
    void setFont(const PrintFont &f) override { fonts.push_back(f); }
    IoResult writeText(std::string_view t) override
    {
        if (++writes == failOnWrite)
            return IoResult::DiskWriteError;
        // Reached only when the write succeeds: a failed one is counted but leaves nothing in the
        // stream.
        stream += t;
        return IoResult::Ok;
    }
    IoResult endLine() override { return stream += '|', IoResult::Ok; }
    IoResult formFeed() override { return stream += '#', IoResult::Ok; }
    // The mark '<' keeps a bare carriage return apart from a line end, so an unexpected one shows
    // up when the stream is compared.
    IoResult carriageReturn() override { return stream += '<', IoResult::Ok; }
    IoResult close() override { return closed = true, IoResult::Ok; }
    void abort() override { aborted = true; }
};

// Binary mode keeps CR, LF and form feed bytes as written. A file that cannot be opened gives an
// empty string, not an error, so the failure appears in the caller's comparison.
std::string ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrintFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's files.
        dir = fs::temp_directory_path() / ("vxprint-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, since one test counts
        // the entries in this directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The class directory carries its own trailing slash; with the device name below, the
        // print file is expected at dir/LOG.TXT.
        work.classdir = dir.string() + "/";
        work.PrintToFile = true;
        work.devicename = "LOG.TXT";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs one print command into the print file and returns the file.
    std::string printToFile(const std::function<void(PrintOutput &)> &body)
    {
        PrintOutput out(state, work, msgs);
        EXPECT_TRUE(PrintSingleClass(out, msgs, PageOrientation::Portrait, body));
        // Read while out still exists, so the file has to be complete when PrintSingleClass
        // returns, not only once the output is destroyed.
        return ReadFile(dir / "LOG.TXT");
    }

    fs::path dir;
    PrintState state;
    WorkingValues work;
    test::ScriptedMessages msgs;
};

} // namespace

TEST_F(PrintFileTest, FieldsAreRightAlignedAndLongItemsWrittenWhole)
{
    // The last two cases hold this string by reference, so it has to outlive the table.
    const std::string hundred(100, 'x');
    // A width is a minimum: "AB" in 5 gets three leading spaces, while "ABCDEF" in 3 is written
    // whole. WritePadded pads on the right instead and cuts the text at 80 characters: 100 in a
    // width of 90 give 80 plus 10 spaces. 72.25 is exact in binary, so one decimal rounds the tie
    // to the even digit, 72.2.
    struct Case {
        std::function<void(PrintOutput &)> write;
        std::string bytes;
    } cases[] = {
        {[](PrintOutput &o) { o.write("AB", 5); }, "   AB"},
        {[](PrintOutput &o) { o.write("ABCDEF", 3); }, "ABCDEF"},
        {[](PrintOutput &o) { o.write(42L, 4); }, "  42"},
        {[](PrintOutput &o) { o.write(-7L, 2); }, "-7"},
        {[](PrintOutput &o) { o.write(int16_t(60), 3); }, " 60"},
        {[](PrintOutput &o) { o.write(ShortString<20>("MATH10"), 8); }, "  MATH10"},
        {[](PrintOutput &o) { o.write(12345L, 2); }, "12345"},
        {[](PrintOutput &o) { o.write('F', 3); }, "  F"},
        {[](PrintOutput &o) { o.writeReal(72.25, "%3.1f", 5); }, " 72.2"},
        {[](PrintOutput &o) { o.writeReal(7.6, "%3.0f", 5); }, "    8"},
        {[](PrintOutput &o) { o.writeLeft("AB", 5); }, "AB   "},
        {[](PrintOutput &o) { o.WritePadded("AB", 5); }, "AB   "},
        {[](PrintOutput &o) { o.WritePadded("ABCDEF", 3); }, "ABCDEF"},
        {[&](PrintOutput &o) { o.WritePadded(hundred, 10); }, std::string(80, 'x')},
        {[&](PrintOutput &o) { o.WritePadded(hundred, 90); }, std::string(80, 'x') + std::string(10, ' ')},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string file = printToFile([&](PrintOutput &o) {
            // The brackets mark where the field starts and ends, so missing or extra blanks on
            // either side change the comparison.
            o.write("[");
            cases[i].write(o);
            o.write("]");
            o.writeLn();
        });
        EXPECT_EQ(file, "[" + cases[i].bytes + "]\r\n") << "case " << i;
    }
}

TEST(PrintOrientation, OnlyExactlyPortraitIsPortrait)
{
    // Each choice has to survive the trip to text and back, which fails if a name and its parsing
    // drift apart.
    for (PageOrientation o : AllChoices<PageOrientation>())
        EXPECT_EQ(OrientationFromText(ChoiceText(o)), o);
    EXPECT_EQ(ChoiceText(PageOrientation::Portrait), "Portrait");
    EXPECT_EQ(ChoiceText(PageOrientation::Landscape), "Landscape");
    // The match is exact: a different case, a trailing space, an empty text and an unknown word
    // all fall back to Landscape.
    for (const char *other : {"portrait", "", "Portrait ", "Upright"})
        EXPECT_EQ(OrientationFromText(other), PageOrientation::Landscape) << other;
}

TEST_F(PrintFileTest, RuleLineLengthFollowsOrientationTextAndSize)
{
    // The length depends on both values: Large gives 74 in portrait but 98 in landscape. The
    // lower-case "portrait" row expects 98, because that text counts as Landscape.
    struct Case {
        const char *orientation, *size;
        std::size_t length;
    } cases[] = {
        {"Portrait", "Large", 74},   {"Landscape", "Tiny", 163}, {"Portrait", "Medium", 88},
        {"Landscape", "Small", 140}, {"portrait", "Large", 98},  {"", "Tiny", 163},
    };
    for (const auto &c : cases) {
        std::string file = printToFile([&](PrintOutput &o) {
            // The result of ChoiceFromText is dereferenced unchecked, so every size in the table
            // must be spelled exactly as a known choice.
            o.PrintRuleLine(OrientationFromText(c.orientation), *ChoiceFromText<PrintSize>(c.size));
        });
        EXPECT_EQ(file, std::string(c.length, '\xC4') + "\r\n") << c.orientation << " " << c.size;
    }
}

TEST_F(PrintFileTest, PageBreaksLineEndsAndCodePage)
{
    std::string file = printToFile([](PrintOutput &o) {
        o.write("\xC4sa \x80"); // Windows-1252 "Äsa €": a letter, not a line
        o.writeLn();
        // Box text takes the other route: its bytes are already code page 437 and arrive
        // unchanged, whereas write converts from Windows-1252. The same byte 0xC4 is thus a letter
        // above and a line here.
        o.writeBoxText("\xB3 A \xC5\xC4");
        o.writeLn();
        o.NewPrintPage();
        o.write("xy");
        o.writeLn();
        o.writeLn();
    });
    // Ä becomes 0x8E, and the euro sign, which code page 437 lacks, becomes '?'. The page break is
    // a lone form feed with no line end of its own, so "xy" follows it directly.
    EXPECT_EQ(file, "\x8Esa ?\r\n\xB3 A \xC5\xC4\r\n\fxy\r\n\r\n");
}

// Names and texts come from files: no byte of theirs may break a line or a
// page, or reach the printer as a command.
TEST_F(PrintFileTest, ControlBytesInTextsPrintAsSpaces)
{
    // The literal is split after \x1b and \x00 because a hex escape would otherwise swallow the
    // following 'e' or 'f' as a digit. The explicit length 18 is needed since the embedded zero
    // byte would end a plain C string.
    const std::string controls("a\rb\nc\fd\x1b"
                               "e\x00"
                               "f\tg\x7fh\x81i\x1f",
                               18);
    // Each control byte turns into exactly one space, so the length stays 18 and a field of 20
    // adds two blanks, in front for write and behind for writeLeft.
    const std::string spaced = "a b c d e f g h i ";
    std::string file = printToFile([&](PrintOutput &o) {
        o.write(controls, 20);
        o.writeLn();
        o.writeLeft(ShortString<20>(controls), 20);
        o.writeLn();
        o.WritePadded(controls, 0);
        o.writeBoxText("\xB3" + controls);
        o.writeLn();
    });
    EXPECT_EQ(file, "  " + spaced + "\r\n" + spaced + "  \r\n" + spaced + "\xB3" + spaced + "\r\n");

    // On a printer the pieces arrive without them, and no extra line or page.
    RecordingSink printer;
    PrintOutput out(state, work, msgs, &printer);
    // Changed after out was built but before it is opened, so the printer is chosen only if out
    // reads the caller's working values at opening.
    work.PrintToFile = false;
    ASSERT_TRUE(out.OpenPrintOutput());
    out.write(controls);
    out.writeLn();
    out.ClosePrintOutput();
    EXPECT_EQ(printer.stream, spaced + "|");
}

TEST_F(PrintFileTest, EachCommandReplacesThePreviousFile)
{
    // The first text is longer on purpose: if the file were overwritten without being cut, its
    // tail would remain behind "SECOND".
    printToFile([](PrintOutput &o) {
        o.write("FIRST REPORT, LONGER");
        o.writeLn();
    });
    EXPECT_EQ(printToFile([](PrintOutput &o) {
                  o.write("SECOND");
                  o.writeLn();
              }),
              "SECOND\r\n");
    // Only the print file is left: no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(PrintFileTest, OpenFailureShowsTheErrorAndWritesNothing)
{
    // Three ways to have no usable path: a directory that does not exist, a device name that leads
    // out of the class directory, and an empty device name.
    struct Case {
        std::string classdir, devicename, message;
    } cases[] = {
        {dir.string() + "/missing/", "LOG.TXT", "Path not found."},
        {dir.string() + "/", "../LOG.TXT", "Path not found."},
        {dir.string() + "/", "", "Path not found."},
    };
    for (const auto &c : cases) {
        work.classdir = c.classdir;
        work.devicename = c.devicename;
        // The message list is shared by all rounds, so it is emptied to let the count of one below
        // apply to this case alone.
        msgs.shown.clear();
        PrintOutput out(state, work, msgs);
        bool ran = false;
        EXPECT_FALSE(
            PrintSingleClass(out, msgs, PageOrientation::Portrait, [&](PrintOutput &) { ran = true; }));
        EXPECT_FALSE(ran);
        ASSERT_EQ(msgs.shown.size(), 1u) << c.devicename;
        EXPECT_EQ(msgs.shown[0].text, c.message);
    }
    // This is where "../LOG.TXT" would have ended up, so the check shows that the name was refused
    // and not followed.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "LOG.TXT"));
}

TEST_F(PrintFileTest, BatchSkipsARefusedClassAndBreaksPagesBetweenClasses)
{
    state.BatchPassword = "APPLE";
    const std::map<std::string, std::string> passwords = {
        {"MATH10", ""}, {"SCI11", "PEAR"}, {"ENG12", "APPLE"}};
    std::string loaded;
    std::vector<std::string> events;
    // Returning false is what makes PrintBatch skip a class; the loader shows the reason itself.
    // SCI11 wants PEAR while the batch password is APPLE, so it is refused, and MATH10 with its
    // empty password passes.
    auto loadBatch = [&](const std::string &name) {
        events.push_back("load " + name);
        const std::string &pw = passwords.at(name);
        if (!pw.empty() && pw != state.BatchPassword.str()) {
            msgs.ShowMessage(MessageKind::Error, "Invalid Password for " + name + " !");
            return false;
        }
        // The body prints whatever was loaded last, so it must run only after a successful load;
        // otherwise a refused class would print the one before it.
        loaded = name;
        return true;
    };
    PrintOutput out(state, work, msgs);
    auto body = [&](PrintOutput &o) {
        o.write(loaded);
        o.writeLn();
    };
    // Records whether the output was still open, so the plain "reload" expected below also proves
    // that the callback comes after closing.
    auto reload = [&] { events.push_back(out.isOpen() ? "reload while open" : "reload"); };
    BatchResult r = PrintBatch(out, msgs, PageOrientation::Landscape, {"MATH10", "SCI11", "ENG12"}, loadBatch,
                               body, reload);

    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.printed, (std::vector<std::string>{"MATH10", "ENG12"}));
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"SCI11"}));
    // Without the extra flag a break follows each class but the last, refused or not: one after
    // MATH10 and one for SCI11, hence two form feeds before ENG12.
    EXPECT_EQ(ReadFile(dir / "LOG.TXT"), "MATH10\r\n\f\fENG12\r\n");
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"Invalid Password for SCI11 !"}));
    EXPECT_EQ(events, (std::vector<std::string>{"load MATH10", "load SCI11", "load ENG12", "reload"}));
}

TEST(PrintBatch, BreakOnlyAfterAPrintedClassAndNothingWhenOpenFails)
{
    PrintState state;
    WorkingValues work;
    test::ScriptedMessages msgs;
    RecordingSink printer;
    PrintOutput out(state, work, msgs, &printer);
    auto load = [](const std::string &n) { return n != "B"; };
    auto body = [](PrintOutput &o) { o.write("x"); };
    // The final true ties the break to a printed class: A prints and breaks, the refused B adds
    // nothing, C prints and breaks, and D ends the batch, giving "x#x#x". The empty braces leave
    // out the reload callback.
    PrintBatch(out, msgs, PageOrientation::Portrait, {"A", "B", "C", "D"}, load, body, {}, true);
    EXPECT_EQ(printer.stream, "x#x#x");

    // No printer: the error is shown and no class is loaded.
    PrintOutput none(state, work, msgs);
    int loads = 0, reloads = 0;
    BatchResult r = PrintBatch(
        none, msgs, PageOrientation::Portrait, {"A"}, [&](const std::string &) { return ++loads, true; },
        body, [&] { ++reloads; });
    EXPECT_FALSE(r.opened);
    // Both counters must stay at zero: after a failed opening neither the loader nor the reload
    // callback is run.
    EXPECT_EQ(loads + reloads, 0);
    EXPECT_EQ(msgs.shown.size(), 1u);
}

TEST(PrintOutputPrinter, OrientationFontAndDocumentName)
{
    struct Case {
        const char *orientation;
        bool plain;
        PageOrientation want;
    } cases[] = {
        {"Portrait", true, PageOrientation::Portrait},
        {"portrait", false, PageOrientation::Landscape},
        {"Landscape", false, PageOrientation::Landscape},
    };
    for (const auto &c : cases) {
        PrintState state;
        state.PlainPrintFont = c.plain;
        WorkingValues work;
        test::ScriptedMessages msgs;
        RecordingSink printer;
        PrintOutput out(state, work, msgs, &printer);
        // Has to come before opening, as the sink is told the orientation only in open.
        out.SetPrintOrientation(OrientationFromText(c.orientation));
        ASSERT_TRUE(out.OpenPrintOutput());
        out.SetPrintSize(PrintSize::Tiny);
        out.SetPrintSize(PrintSize::Medium);
        out.ClosePrintOutput();
        EXPECT_EQ(printer.orientation, c.want) << c.orientation;
        EXPECT_EQ(printer.docName, "Veltrix");
        // Opening supplies the 12 point font, and the two size changes add 7 for Tiny and 10 for
        // Medium. The last member is the reverse of PlainPrintFont in all three.
        std::vector<PrintFont> want = {{"DejaVu Sans Mono", 12, !c.plain},
                                       {"DejaVu Sans Mono", 7, !c.plain},
                                       {"DejaVu Sans Mono", 10, !c.plain}};
        EXPECT_EQ(printer.fonts, want);
        EXPECT_TRUE(printer.closed);
    }
}

TEST(PrintOutputPrinter, WriteErrorStopsTheOutputWithOneMessage)
{
    PrintState state;
    WorkingValues work;
    test::ScriptedMessages msgs;
    RecordingSink printer;
    // The first round gets through whole, leaving "line|#"; the text of the second round fails.
    // The loop goes on calling for three more rounds, and none of those calls may reach the sink
    // or show another message.
    printer.failOnWrite = 2;
    PrintOutput out(state, work, msgs, &printer);
    ASSERT_TRUE(out.OpenPrintOutput());
    for (int i = 0; i < 5; ++i) {
        out.write("line");
        out.writeLn();
        out.NewPrintPage();
    }
    EXPECT_TRUE(out.failed());
    EXPECT_FALSE(out.ClosePrintOutput());
    EXPECT_EQ(printer.stream, "line|#");
    // After an error the sink is aborted and not closed, so a half-written document is not
    // finished as if it were complete.
    EXPECT_TRUE(printer.aborted);
    EXPECT_FALSE(printer.closed);
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{"Disk write error."}));
}

TEST(PrintCommand, DateFontAndUnsavedQuestion)
{
    // The question appears only for an open, unsaved class when the command asks for it; the
    // command is held back only if the answer is then no. The rows switch off one condition at a
    // time.
    struct Case {
        bool classopen, saved, asks, answer;
        bool runs, asked;
    } cases[] = {
        {true, false, true, false, false, true},  {true, false, true, true, true, true},
        {true, false, false, false, true, false}, {true, true, true, false, true, false},
        {false, false, true, false, true, false},
    };
    for (const auto &c : cases) {
        AppState app;
        app.cls.classopen = c.classopen;
        app.cls.saved = c.saved;
        PrintState state;
        // Set beforehand so that the check below sees it being cleared, also in the first row,
        // where the command is declined.
        state.BatchPrinting = true;
        test::ScriptedMessages msgs;
        msgs.answers = {c.answer};
        bool ran = false;
        bool r = RunPrintCommand(
            state, app, msgs, true, c.asks, [&] { ran = true; },
            [] { return std::string("Mon 5 Jan 1998"); });
        EXPECT_EQ(r, c.runs);
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(msgs.shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(msgs.shown[0].text, "Current class has not been saved\rContinue print anyway ?\r");
        }
        // These hold for the declined case too, so the state is prepared whether or not the
        // command goes on to run.
        EXPECT_FALSE(state.BatchPrinting);
        EXPECT_TRUE(state.PlainPrintFont);
        EXPECT_EQ(state.PrintDate, "Mon 5 Jan 1998");
    }
}

TEST(PrintDate, PatternAndSystemDateSwitch)
{
    // The year counts from 1900 and the month from 0, so 98 and 0 mean January 1998, and 126 and
    // 11 mean December 2026. The weekday is taken as given and has to be set by hand.
    std::tm t{};
    t.tm_year = 98;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_wday = 1;
    EXPECT_EQ(DefaultPrintDate(true, t), "Mon 5 Jan 1998");
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 22;
    t.tm_wday = 2;
    EXPECT_EQ(DefaultPrintDate(true, t), "Tue 22 Dec 2026");
    EXPECT_EQ(DefaultPrintDate(false, t), "");
    // With no time passed in, the text depends on the day of the run, so only its length can be
    // checked.
    EXPECT_LE(DefaultPrintDate(true).size(), 20u);
}

TEST(PrintDialogRules, PasswordFieldAndBatchPassword)
{
    PrintState state;
    WorkingValues work;
    for (bool batch : {false, true})
        for (bool option : {false, true}) {
            state.BatchPrinting = batch;
            work.pwoption = option;
            EXPECT_EQ(PasswordFieldVisible(state, work), batch && option);
        }
    AcceptBatchPassword(state, "apple7");
    // The password is stored in upper case, so a batch password typed in small letters can match
    // one kept in capitals.
    EXPECT_EQ(state.BatchPassword, "APPLE7");
}

// The table against glibc's own code page 437.
TEST(CodePage437, TableMatchesIconv)
{
    iconv_t cd = iconv_open("UTF-8", "CP437");
    ASSERT_NE(cd, (iconv_t)-1);
    // An int counter is needed: an unsigned char would wrap from 0xFF to 0 and the loop would not
    // end.
    for (int b = 0x80; b <= 0xFF; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        // iconv moves these pointers and lowers the counts, so they are set up afresh for each
        // byte; afterwards op - out is the length of the UTF-8 text.
        char *ip = &in, *op = out;
        size_t il = 1, ol = sizeof out;
        ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), (size_t)-1) << b;
        std::string want(out, static_cast<std::size_t>(op - out));
        EXPECT_EQ(Cp437ToUtf8(std::string(1, in)), want) << "byte " << b;
        EXPECT_EQ(Utf8ToCp437(want), std::string(1, in)) << "byte " << b;
    }
    iconv_close(cd);
    // A character missing from code page 437 gives one '?' for its whole three-byte sequence, é
    // maps to 0x82, and the stray byte 0xFF, invalid in UTF-8, also gives one '?'.
    EXPECT_EQ(Utf8ToCp437("\xE2\x82\xAC \xC3\xA9 \xFF"), "? \x82 ?");
}

TEST(BatchMessages, EachMessageNamesItsClassOnce)
{
    // The name is put in front only if the text does not already hold it as a separate word,
    // ignoring case. The "D" in "Disk" does not count, nor does "AB" within "AB-1", so both get
    // the prefix, while "math10" is found in "MATH10".
    struct Case {
        const char *name, *text, *shown;
    } cases[] = {
        {"MATH10", "Disk read error.", "MATH10: Disk read error."},
        {"MATH10", "Invalid Password for MATH10 !", "Invalid Password for MATH10 !"},
        {"math10", "Class MATH10 is password-protected.\rTurn on",
         "Class MATH10 is password-protected.\rTurn on"},
        {"D", "Disk read error.", "D: Disk read error."},
        {"D", "D - Incompatible version.", "D - Incompatible version."},
        {"AB", "AB-1 - Incompatible version.", "AB: AB-1 - Incompatible version."},
    };
    for (const auto &c : cases) {
        test::ScriptedMessages msgs;
        ClassNamingMessages named(msgs, c.name);
        named.ShowMessage(MessageKind::Error, c.text);
        EXPECT_EQ(msgs.texts(), std::vector<std::string>{c.shown}) << c.name << " " << c.text;
    }
    test::ScriptedMessages msgs;
    // The third argument replaces the class name as the prefix, so a file error can show the path
    // that was tried.
    ClassNamingMessages named(msgs, "MATH10", "data/MATH10");
    ShowIoError(named, IoResult::FileNotFound);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"data/MATH10: File not found."});
}
