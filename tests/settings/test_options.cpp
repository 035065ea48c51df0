/*
 * Checks how settings travel between disk and memory: WIN.INI leads to the options directory,
 * vxwin.ini there is read into an AppState, and the loaded options then seed the working values of
 * an empty class. A typical test writes vxwin.ini by hand into a fresh TempDir, loads it through a
 * state from StateIn, and compares st.opt, st.cls and st.work. Saving tests go on to read the file
 * back as text or load it into a second state. Two saves share that file: SaveOptions writes the
 * class, colours, mark groups and system sections, SaveShutdownOptions the misc, school info and
 * import columns sections. Smaller tests cover window placement, colour names, print sizes and
 * mark formatting.
 */
#include "settings/colours.h"
#include "settings/directories.h"
#include "settings/markformat.h"
#include "settings/optionsfile.h"
#include "support/readonlydirectory.h"
#include "support/scriptedmessages.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace vx;
using vx::test::ReadFile;
using vx::test::ReadOnlyDirectory;
using vx::test::ScriptedMessages;
using vx::test::TempDir;
using vx::test::WriteFile;

namespace
{

// A state whose start-up and options directory is dir.
AppState StateIn(const TempDir &t)
{
    // Both directories are the same here, so a test that needs them to differ must set one of them
    // itself afterwards.
    AppState st;
    st.work.startupdir = t.dir();
    st.work.optionsdir = t.dir();
    return st;
}

// Splits text at \r\n and drops empty lines, so "a\r\n\r\nb" gives a and b. A lone \n does not
// split, which means that a file saved with the wrong line ending shows up as one long line in the
// comparisons.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find("\r\n", i);
        // A last line without a line ending still counts: it runs to the end of the text, and the
        // step of 2 below then passes the end and stops the loop.
        if (e == std::string::npos)
            e = text.size();
        if (e > i)
            out.push_back(text.substr(i, e - i));
        i = e + 2;
    }
    return out;
}

// The lines of one section, in file order.
std::vector<std::string> Section(const std::string &text, const std::string &name)
{
    // The header must match exactly, case included, although the options reader itself takes
    // [CLASS] for [class]. Comment lines inside the section are returned too. A section that is
    // absent gives an empty vector, the same as one with no lines.
    std::vector<std::string> out;
    bool in = false;
    for (const auto &l : Lines(text)) {
        if (!l.empty() && l[0] == '[')
            in = l == "[" + name + "]";
        else if (in)
            out.push_back(l);
    }
    return out;
}

} // namespace

TEST(Options, NoFileGivesTheDefaults)
{
    TempDir t;
    AppState st = StateIn(t);
    // The state starts out different from the defaults, so the test can tell a load that resets
    // the options from one that leaves them untouched when no file is found.
    st.opt.rwterm = 9; // must not survive
    std::vector<std::string> progress;
    // False means that no file was read, yet the state is usable afterwards: the options and the
    // values derived from them in st.cls and st.work are filled from the defaults.
    EXPECT_FALSE(LoadOptions(st, [&](const std::string &s) { progress.push_back(s); }));
    EXPECT_EQ(progress, std::vector<std::string>{"Options file not found ..."});
    EXPECT_EQ(st.opt, Options{});
    // Groups are numbered from 1. The six default groups run from A at 80 to 100 down to F at 0 to
    // 19, and an unused group is written as -1, -1 and an empty letter.
    EXPECT_EQ(st.opt.mkgroups[1], (mkgroup{80, 100, "A"}));
    EXPECT_EQ(st.opt.mkgroups[6], (mkgroup{0, 19, "F"}));
    EXPECT_EQ(st.opt.mkgroups[7], (mkgroup{-1, -1, ""}));
    EXPECT_EQ(st.cls.nummkgroups, 6);
    EXPECT_EQ(st.cls.mkgroups, st.opt.mkgroups);
    EXPECT_EQ(st.work.classdir, t.dir());
    EXPECT_FALSE(st.work.showdec);
    EXPECT_FALSE(st.work.PrintToFile);
    EXPECT_EQ(st.opt.fallbackpassword, "MARIGOLD");
}

TEST(Options, ReadsHandWrittenValuesByTheirRules)
{
    TempDir t;
    std::filesystem::create_directory(t.file("classes"));
    // One file with a value for each rule: numbers out of range, text where a number belongs,
    // empty values, hexadecimal, names in odd case and keys without effect. In heading3 the letter
    // c is spelled \x63, because a plain c after \xC9 would be taken as a further hex digit of
    // that escape.
    WriteFile(t.file("vxwin.ini"),
              "[CLASS]\r\n"
              "threshold=letters\r\n"
              "rwterm=0x0A\r\n"
              "rwmark=\r\n"
              "hflen=abc\r\n"
              "catprintdef=2\r\n"
              "markdescprintdef=0\r\n"
              "uselongnames=zero\r\n"
              "extradef=99\r\n"
              "teachername=Ms Abigail Featherstonehaugh\r\n"
              "numoftermsdef=0\r\n"
              "[colours]\r\n"
              "backgroundcolor=CLBLUE\r\n"
              "color_marks=clPink\r\n"
              "color_changed=clfuchsia\r\n"
              "colorschemestr=Custom\r\n"
              "[mark groups]\r\n"
              "nummkgroupsdef=4\r\n"
              "start1=-50\r\nstop1=200\r\nletgrade1=ABCD\r\n"
              "start2=0X32\r\nstop2=  79  \r\nletgrade2=B+\r\n"
              "start5=10\r\nstop5=20\r\nletgrade5=Z\r\n"
              "[system]\r\n"
              "defrecext=\r\n"
              "deftxtext=DAT\r\n"
              "classbackupdef=1\r\n"
              "numlock_on=0\r\n"
              "devicename=OUT.TXT\r\n"
              "defdatapath=classes\r\n"
              "fallbackpassword=SECRETWORDTHATISLONGERTHAN20\r\n"
              "[misc]\r\nshowdecdef=-1\r\n"
              "[school info]\r\nheading3=Riverside \xC9\x63ole\r\n"
              "[import columns]\r\nnamecol=-3\r\nstudnocol=0x7FFF\r\nhfcol=99999999999\r\ntelnocol=12\r\n");
    AppState st = StateIn(t);
    std::vector<std::string> progress;
    ASSERT_TRUE(LoadOptions(st, [&](const std::string &s) { progress.push_back(s); }));
    EXPECT_EQ(progress, std::vector<std::string>{"Loading options file ..."});

    const Options &o = st.opt;
    const Options d;
    // Real values and whole numbers treat bad text differently. The threshold "letters" and the
    // empty rwmark become 0.0, while hflen=abc falls back to its default of 3.
    EXPECT_EQ(o.threshold, 0.0);
    EXPECT_EQ(o.rwterm, 10);
    EXPECT_EQ(o.rwmark, 0.0);
    EXPECT_EQ(o.hflen, 3);
    // For a switch, a number other than zero means on, so 2 here and -1 for showdecdef both give
    // true.
    EXPECT_TRUE(o.catprintdef);
    EXPECT_FALSE(o.markdescprintdef);
    EXPECT_TRUE(o.uselongnames) << "not a number keeps the default";
    EXPECT_EQ(o.extradef, 60);
    // Text is cut to the length of its field: 3 characters for "Ms ", 8 for "Abigail " and the
    // first 9 of the surname make 20.
    EXPECT_EQ(o.teachername.str(), "Ms Abigail Featherst");
    EXPECT_EQ(o.teachername.size(), 20u);
    EXPECT_EQ(o.numoftermsdef, 1);
    EXPECT_EQ(o.backgroundcolor, (Colour{0, 0, 255}));
    // clPink is not a known colour name, so the default stays. The names that are known match in
    // any case.
    EXPECT_EQ(o.color_marks, d.color_marks);
    EXPECT_EQ(o.color_changed, (Colour{255, 0, 255}));
    EXPECT_EQ(o.colorschemestr, "Custom");
    EXPECT_EQ(o.nummkgroupsdef, 4);
    // Each part of a group is brought into its own range: -50 becomes -1, 200 becomes 100, and
    // ABCD is cut to three letters. In group 2, 0X32 is hexadecimal for 50, and the blanks around
    // 79 are ignored.
    EXPECT_EQ(o.mkgroups[1], (mkgroup{-1, 100, "ABC"}));
    EXPECT_EQ(o.mkgroups[2], (mkgroup{50, 79, "B+"}));
    // The count of 4 decides what happens to a group. Group 3 lies within it and has no keys in
    // the file, so it keeps its default; group 5 lies beyond it and is cleared although the file
    // gives it values.
    EXPECT_EQ(o.mkgroups[3], d.mkgroups[3]);
    EXPECT_EQ(o.mkgroups[5], (mkgroup{-1, -1, ""})) << "groups past the count are not in use";
    EXPECT_EQ(o.mkgroups[6], (mkgroup{-1, -1, ""}));
    // An empty extension falls back to the default, so the program is not left without one.
    EXPECT_EQ(o.defrecext, "REC");
    EXPECT_EQ(o.deftxtext, "DAT");
    EXPECT_FALSE(o.numlock_on);
    EXPECT_EQ(o.devicename, "OUT.TXT");
    EXPECT_EQ(o.fallbackpassword, "SECRETWORD") << "a password line holds 10 characters";
    EXPECT_TRUE(o.showdecdef);
    EXPECT_EQ(o.heading[3], "Riverside \xC9\x63ole");
    EXPECT_EQ(o.heading[1], "");
    // Whole numbers that can be read are limited to the range: -3 becomes 0, and 0x7FFF, which is
    // 32767, becomes 80. A number too large for 32 bits counts as unreadable and gives the default
    // instead of the upper limit.
    EXPECT_EQ(o.namecol, 0);
    EXPECT_EQ(o.studnocol, 80);
    EXPECT_EQ(o.hfcol, d.hfcol) << "beyond 32 bits is not a number";
    EXPECT_EQ(o.telnocol, 12);

    // Loading also copies options into the class and the working values. Code that changes st.opt
    // later does not get these copies updated by this step.
    EXPECT_EQ(st.cls.nummkgroups, 4);
    EXPECT_EQ(st.cls.mkgroups, o.mkgroups);
    EXPECT_TRUE(st.work.classbackup);
    EXPECT_TRUE(st.work.showdec);
    EXPECT_TRUE(st.work.showdecAtStart);
    // The relative path from the file has become a full path with a closing slash, so a file name
    // can be appended directly.
    EXPECT_EQ(st.work.classdir, t.dir() + "classes/");
}

TEST(Options, NumbersAndRanges)
{
    // Each row is one key in a file of its own. A number that can be read is limited to its range,
    // so -0x2 is -2 and becomes 1, and 11 becomes 10. Text that is not wholly a number, such as
    // "0x" without digits or "7 7", gives the default of 3. hflen lands on 3 or 6 in these rows: 5
    // gives 3 and 60 gives 6.
    struct Case {
        const char *key, *value;
        int expected;
    } cases[] = {
        {"rwterm", "7", 7},
        {"rwterm", "-0x2", 1},
        {"rwterm", "11", 10},
        {"rwterm", "0x", 3},
        {"rwterm", "7 7", 3},
        {"rwterm", "+4", 4},
        {"hflen", "6", 6},
        {"hflen", "5", 3},
        {"hflen", "60", 6},
        {"extradef", "-1", 0},
        {"numoftermsdef", "0xa", 10},
    };
    for (const auto &c : cases) {
        TempDir t;
        // These files end their lines with a bare \n, so the reader has to accept that as well as
        // \r\n.
        WriteFile(t.file("vxwin.ini"), std::string("[class]\n") + c.key + "=" + c.value + "\n");
        AppState st = StateIn(t);
        LoadOptions(st);
        // The key is turned into a std::string because == on two char pointers would compare
        // addresses. The last branch takes whatever key is left, so a row with a new key needs its
        // own branch, or it would be checked against numoftermsdef.
        const int got = std::string(c.key) == "rwterm"     ? st.opt.rwterm
                        : std::string(c.key) == "hflen"    ? st.opt.hflen
                        : std::string(c.key) == "extradef" ? st.opt.extradef
                                                           : st.opt.numoftermsdef;
        EXPECT_EQ(got, c.expected) << c.key << "=" << c.value;
    }

    // The whole text must be a finite number with a point as decimal sign. "12,5", "65abc", "nan"
    // and the overflowing "1e999" all give 0, not the default of 65. Values that do parse are held
    // between 0 and 100, so -3 becomes 0 and 150 becomes 100.
    struct Real {
        const char *value;
        double expected;
    } reals[] = {{"65", 65},   {"  12.5", 12.5}, {"1e1", 10},  {".5", 0.5}, {"-3", 0},
                 {"150", 100}, {"12,5", 0},      {"1e999", 0}, {"nan", 0},  {"65abc", 0}};
    for (const auto &c : reals) {
        TempDir t;
        WriteFile(t.file("vxwin.ini"), std::string("[class]\nrwmark=") + c.value + "\n");
        AppState st = StateIn(t);
        LoadOptions(st);
        EXPECT_DOUBLE_EQ(st.opt.rwmark, c.expected) << c.value;
    }
}

// Compares the complete list of lines in each section, so a key that is added, renamed or moved
// within its section makes this fail. Marks are written with one decimal place, which turns 65
// into 65.0.
TEST(Options, SaveWritesTheSectionsInOrder)
{
    TempDir t;
    AppState st = StateIn(t);
    st.opt.threshold = 65;
    st.opt.nummkgroupsdef = 4;
    st.opt.backgroundcolor = Colour{0, 0, 255};
    st.opt.fallbackpassword = "OTHER";
    ScriptedMessages m;
    ASSERT_TRUE(SaveOptions(st, m));
    EXPECT_EQ(m.progress, std::vector<std::string>{"Saving options ..."});
    // The progress text must be gone again once the save has ended, and a successful save shows no
    // message.
    EXPECT_FALSE(m.progressVisible);
    EXPECT_TRUE(m.shown.empty());

    const std::string text = ReadFile(t.file("vxwin.ini"));
    EXPECT_EQ(Section(text, "class"),
              (std::vector<std::string>{"threshold=65.0", "rwterm=3", "rwmark=65.0", "statsprintdef=Term",
                                        "catprintdef=1", "markdescprintdef=1", "hflen=3", "uselongnames=1",
                                        "extradef=2", "teachername=", "numoftermsdef=4"}));
    EXPECT_EQ(
        Section(text, "colours"),
        (std::vector<std::string>{"colorschemestr=Default", "backgroundcolor=clBlue", "color_studinfo=clNavy",
                                  "color_headings=clNavy", "color_marks=clNavy", "color_catmarks=clGreen",
                                  "color_termmarks=clPurple", "color_finalmarks=clRed",
                                  "color_averages=clNavy", "color_changed=clRed"}));
    // All ten groups are written whatever the count is. Group 4 gives start4=50, stop4=59 and
    // letgrade4=D. Group 5 has a default in memory but lies past the count of 4, so it is written
    // as -1, -1 and an empty letter. The test k <= 4 also keeps the index inside the four-element
    // arrays.
    std::vector<std::string> groups{"nummkgroupsdef=4"};
    const char *letters[] = {"A", "B", "C", "D"};
    const int lo[] = {80, 70, 60, 50}, hi[] = {100, 79, 69, 59};
    for (int k = 1; k <= 10; ++k) {
        const std::string n = std::to_string(k);
        groups.push_back("start" + n + "=" + (k <= 4 ? std::to_string(lo[k - 1]) : "-1"));
        groups.push_back("stop" + n + "=" + (k <= 4 ? std::to_string(hi[k - 1]) : "-1"));
        groups.push_back("letgrade" + n + "=" + (k <= 4 ? letters[k - 1] : ""));
    }
    EXPECT_EQ(Section(text, "mark groups"), groups);
    EXPECT_EQ(
        Section(text, "system"),
        (std::vector<std::string>{"classbackupdef=0", "usesystemdate=1", "numlock_on=1", "pwoptionondef=0",
                                  "capslock_on=1", "defrecext=REC", "deftxtext=TXT", "devicename=LOG.TXT",
                                  "printsizedef=Large", "defdatapath=", "commfilepath="}));
    // The password was changed to OTHER in memory, and saving must still not put that key into the
    // file.
    EXPECT_EQ(text.find("fallbackpassword"), std::string::npos);
    // These sections belong to SaveShutdownOptions, so a plain save does not create them.
    EXPECT_EQ(text.find("[misc]"), std::string::npos);
    EXPECT_EQ(text.find("[school info]"), std::string::npos);
}

TEST(Options, SavedOptionsReadBackAndHandWritingSurvives)
{
    TempDir t;
    // The file mixes known keys with things the program does not know: comments, the key mynote
    // and the section [mine]. Saving has to change the file in place, since building it anew from
    // st.opt would lose them.
    WriteFile(t.file("vxwin.ini"), "; my school's settings\r\n\r\n[class]\r\n; keep this\r\nrwterm=2\r\n"
                                   "mynote=hello\r\n[system]\r\nfallbackpassword=TULIP\r\n"
                                   "[mine]\r\nx=1\r\n; last words\r\n");
    AppState st = StateIn(t);
    ASSERT_TRUE(LoadOptions(st));
    // The changes are spread over the sections of both saves. The headings, telnocol and showdec
    // reach the file through the shutdown save, the others through SaveOptions, so both calls are
    // needed for the comparison below.
    st.opt.threshold = 42.25;
    st.opt.rwmark = 0;
    st.opt.teachername = "Mr \xC5ngstr\xF6m";
    st.opt.color_marks = Colour{0, 128, 128};
    st.opt.nummkgroupsdef = 2;
    st.opt.mkgroups[2] = mkgroup{0, 79, "NP"};
    st.opt.defdatapath = "/srv/classes/";
    st.opt.heading[5] = "Fifth";
    st.opt.telnocol = 40;
    st.work.showdec = true;
    ScriptedMessages m;
    ASSERT_TRUE(SaveOptions(st, m));
    ASSERT_TRUE(SaveShutdownOptions(st, m));

    // 42.25 is stored exactly in binary and lies halfway between 42.2 and 42.3, so rounding to the
    // even digit gives 42.2. The password line is still there because saving leaves it as it was
    // found.
    const std::string text = ReadFile(t.file("vxwin.ini"));
    for (const char *kept :
         {"; my school's settings", "; keep this", "mynote=hello", "fallbackpassword=TULIP", "[mine]", "x=1",
          "; last words", "threshold=42.2", "rwmark=0.0"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;

    AppState again = StateIn(t);
    ASSERT_TRUE(LoadOptions(again));
    // Starts from what is in memory and is then adjusted where the file holds less: the threshold
    // has one decimal, and the groups past the count of 2 come back cleared.
    Options expected = st.opt;
    expected.threshold = 42.2; // one decimal place on disk
    for (int k = 3; k <= 10; ++k)
        expected.mkgroups[k] = mkgroup{};
    EXPECT_EQ(again.opt, expected);
    EXPECT_EQ(again.opt.fallbackpassword, "TULIP");
}

TEST(Options, ShutdownSavesOnlyItsSections)
{
    TempDir t;
    AppState st = StateIn(t);
    // A fresh state has nothing to save at shutdown. Either a change to the import columns or a
    // showdec that differs from its value at the start is enough to make it true.
    EXPECT_FALSE(ShutdownOptionsChanged(st));
    st.work.importchanged = true;
    EXPECT_TRUE(ShutdownOptionsChanged(st));
    // Cleared again so that the next true can come only from showdec.
    st.work.importchanged = false;
    st.work.showdec = !st.work.showdecAtStart;
    EXPECT_TRUE(ShutdownOptionsChanged(st));

    ScriptedMessages m;
    ASSERT_TRUE(SaveShutdownOptions(st, m));
    const std::string text = ReadFile(t.file("vxwin.ini"));
    // The value comes from the working showdec, which was switched on above, and not from an
    // option set by the test.
    EXPECT_EQ(Section(text, "misc"), std::vector<std::string>{"showdecdef=1"});
    EXPECT_EQ(Section(text, "school info"),
              (std::vector<std::string>{"heading1=", "heading2=", "heading3=", "heading4=", "heading5="}));
    EXPECT_EQ(Section(text, "import columns"),
              (std::vector<std::string>{"namecol=5", "studnocol=26", "hfcol=34", "telnocol=38"}));
    EXPECT_EQ(text.find("[class]"), std::string::npos);
    EXPECT_EQ(m.progress, std::vector<std::string>{"Saving options ..."});
}

TEST(Options, MissingOrBrokenOptionsDirectory)
{
    TempDir t;
    WriteFile(t.file("afile"), "x");
    // Two ways for a directory to be unusable: the path does not exist, or it names an ordinary
    // file. Both saves must answer with the same two messages, the second of them a warning.
    const std::string dirs[] = {t.dir() + "gone/", t.dir() + "afile/"};
    for (const auto &dir : dirs) {
        for (bool shutdown : {false, true}) {
            AppState st = StateIn(t);
            st.work.optionsdir = dir;
            ScriptedMessages m;
            EXPECT_FALSE(shutdown ? SaveShutdownOptions(st, m) : SaveOptions(st, m));
            EXPECT_EQ(m.texts(), (std::vector<std::string>{"\rDirectory path " + dir + " does not exist\r",
                                                           "Options not saved ..."}));
            EXPECT_EQ(m.shown[1].kind, MessageKind::Warning);
            // The directory is checked before the progress text appears, so there is none to take
            // away.
            EXPECT_TRUE(m.progress.empty());
        }
    }
    // A failed save must not create the missing directory.
    EXPECT_FALSE(std::filesystem::exists(t.file("gone")));

    // vxwin.ini that is a directory: defaults on reading, an error on saving.
    std::filesystem::create_directory(t.file("vxwin.ini"));
    // Here the directory is fine but the file cannot be opened as one. Loading treats this like a
    // missing file, while saving reports a single error and takes its progress text away again.
    AppState st = StateIn(t);
    EXPECT_FALSE(LoadOptions(st));
    EXPECT_EQ(st.opt, Options{});
    ScriptedMessages m;
    EXPECT_FALSE(SaveOptions(st, m));
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].kind, MessageKind::Error);
    EXPECT_FALSE(m.progressVisible);
}

TEST(Options, GarbageNeverCrashesAndKeepsWhatItCanRead)
{
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        TempDir t;
        // The good line comes first and must be read whatever follows. It also survives the
        // halving: round 1 has 19 + 2500 bytes, and half of that is 1259, far past the 19 bytes of
        // the two opening lines.
        std::string bytes = "[class]\r\nrwterm=5\r\n";
        const int n = 2000 + round * 500;
        for (int i = 0; i < n; ++i)
            bytes += static_cast<char>(rng() & 0xFF);
        if (round % 2)
            bytes.resize(bytes.size() / 2); // truncated
        WriteFile(t.file("vxwin.ini"), bytes);
        AppState st = StateIn(t);
        LoadOptions(st);
        EXPECT_EQ(st.opt.rwterm, 5);
        // Random bytes must not push the count outside 0 to 10, as it says how many of the ten
        // groups are in use.
        EXPECT_GE(st.opt.nummkgroupsdef, 0);
        EXPECT_LE(st.opt.nummkgroupsdef, 10);
        ScriptedMessages m;
        // A file full of garbage must still be one that can be saved to, and the value that was
        // read must come through the save.
        EXPECT_TRUE(SaveOptions(st, m));
        AppState again = StateIn(t);
        LoadOptions(again);
        EXPECT_EQ(again.opt.rwterm, 5);
    }
}

TEST(OptionsLocation, FindsWinIniAndTheOptionsDirectory)
{
    TempDir t;
    std::filesystem::create_directories(t.file("win"));
    std::filesystem::create_directories(t.file("xdg/veltrix"));
    std::filesystem::create_directories(t.file("home/.config/veltrix"));
    // Each row puts WIN.INI in one of three places and says which options directory should result.
    // A leading ~ stands for env.home, a relative path is joined to env.cwd, and a closing slash
    // is added unless there is one. An empty value and a missing key both give an empty directory,
    // which LoadOptions later replaces with the start-up directory.
    struct Case {
        const char *name;
        std::string winini; // directory that holds WIN.INI
        std::string value;  // inifilepath, or null for no key
        bool hasKey;
        std::string expected;
    } cases[] = {
        {"absolute", t.file("win"), "/srv/veltrix", true, "/srv/veltrix/"},
        {"closing slash kept", t.file("win"), "/srv/veltrix/", true, "/srv/veltrix/"},
        {"empty", t.file("win"), "", true, ""},
        {"no key", t.file("win"), "", false, ""},
        {"home", t.file("win"), "~/opts", true, t.file("home") + "/opts/"},
        {"relative", t.file("win"), "opts", true, "/work/start/opts/"},
        {"xdg", t.file("xdg/veltrix"), "/x", true, "/x/"},
        {"default home", t.file("home/.config/veltrix"), "/y", true, "/y/"},
    };
    for (const auto &c : cases) {
        // Removes what earlier rows left, so that only the place named by the current row holds a
        // WIN.INI.
        for (const char *f : {"win/WIN.INI", "xdg/veltrix/WIN.INI", "home/.config/veltrix/WIN.INI"})
            std::filesystem::remove(t.file(f));
        WriteFile(c.winini + "/WIN.INI",
                  c.hasKey ? "[windows]\r\nload=\r\n[VELTRIX]\r\nINIFILEPATH=" + c.value + "\r\n"
                           : "[windows]\r\n");
        StartupEnv env;
        env.cwd = "/work/start";
        env.home = t.file("home");
        // Leaving windir unset makes the search go to the configuration directories: veltrix under
        // xdgConfigHome, or .config/veltrix under home when that is unset as well.
        if (std::string(c.name) != "xdg" && std::string(c.name) != "default home")
            env.windir = t.file("win");
        if (std::string(c.name) == "xdg")
            env.xdgConfigHome = t.file("xdg");
        WorkingValues w;
        LoadOptionsLocation(w, env);
        EXPECT_EQ(w.startupdir, "/work/start/") << c.name;
        EXPECT_EQ(w.optionsdir, c.expected) << c.name;
    }

    // The options file is found in a directory whatever case its name has.
    WorkingValues w;
    w.optionsdir = t.dir();
    WriteFile(t.file("VXWIN.INI"), "[class]\r\nrwterm=8\r\n");
    EXPECT_EQ(OptionsFilePath(w), t.file("VXWIN.INI"));
    // With both spellings present the lower-case name wins. This step needs a file system that
    // tells case apart, since otherwise the two names would be one file.
    WriteFile(t.file("vxwin.ini"), "");
    EXPECT_EQ(OptionsFilePath(w), t.file("vxwin.ini"));
}

TEST(Options, EmptyOptionsDirectoryMeansTheStartupDirectory)
{
    TempDir t;
    WriteFile(t.file("vxwin.ini"), "[class]\r\nrwterm=8\r\n");
    // StateIn is not used because it would fill in optionsdir, and the empty value is the point
    // here. Loading also stores the directory it chose, so later saves go to the same place.
    AppState st;
    st.work.startupdir = t.dir();
    ASSERT_TRUE(LoadOptions(st));
    EXPECT_EQ(st.work.optionsdir, t.dir());
    EXPECT_EQ(st.opt.rwterm, 8);
}

TEST(ResetToEmptyClass, SeedsWorkingValuesAndLocks)
{
    // The options are set away from their defaults, and the working and class values to something
    // stale, so each check below shows either a value taken from st.opt or one that was cleared.
    AppState st;
    st.work.startupdir = "/start/";
    st.opt.uselongnames = false;
    st.opt.capslock_on = false;
    st.opt.numlock_on = true;
    st.opt.pwoptionondef = true;
    st.opt.catprintdef = false;
    st.opt.printsizedef = "Tiny";
    st.opt.extradef = 7;
    st.opt.statsprintdef = "Final";
    st.work.showdec = true;
    st.work.devicename = "OTHER.TXT";
    st.work.headingschanged = st.work.importchanged = true;
    st.cls.classopen = true;
    st.cls.numofstudents = 3;
    st.cls.students[1].name = "Kept?";

    RecordedKeyboardLocks locks;
    // The locks start opposite to what the options ask for, so the reset has to switch both.
    locks.capsLock = true;
    locks.numLock = false;
    ResetToEmptyClass(st, locks);

    // showdec chooses the format, with one decimal while it is on. An empty classdir takes the
    // start-up directory, and the name width of 14 follows from uselongnames being off.
    EXPECT_EQ(st.work.MarkFormat, "%3.1f");
    EXPECT_EQ(st.work.classdir, "/start/");
    EXPECT_EQ(st.work.namewidth, 14);
    EXPECT_FALSE(locks.capsLock);
    EXPECT_TRUE(locks.numLock);
    EXPECT_TRUE(st.work.pwoption);
    EXPECT_FALSE(st.work.catprint);
    EXPECT_EQ(st.work.printsize, PrintSize::Tiny);
    EXPECT_EQ(st.work.extrarows, 7);
    EXPECT_EQ(st.cls.statsbasis, "Final");
    EXPECT_EQ(st.work.statsbasis, "Final");
    EXPECT_EQ(st.work.devicename, "LOG.TXT");
    EXPECT_FALSE(st.work.headingschanged);
    EXPECT_FALSE(st.work.importchanged);
    EXPECT_FALSE(st.cls.classopen);
    EXPECT_EQ(st.cls.numofstudents, 0);
    EXPECT_EQ(st.cls.students[1].name, "");

    // A later reset switches the locks again but keeps the state of the start.
    st.work.showdec = false;
    // A class directory that is already set must survive the reset; only an empty one is filled
    // in.
    st.work.classdir = "/elsewhere/";
    st.opt.capslock_on = true;
    ResetToEmptyClass(st, locks);
    // The state of the keyboard is recorded at the first reset only. Recording it again here would
    // store Caps Lock off and Num Lock on, the program's own settings, and RestoreState would then
    // give the user those instead of Caps Lock on and Num Lock off.
    EXPECT_EQ(locks.recordCount, 1);
    EXPECT_TRUE(locks.capsLock);
    EXPECT_EQ(st.work.MarkFormat, "%3.0f");
    EXPECT_EQ(st.work.classdir, "/elsewhere/");
    locks.RestoreState();
    EXPECT_TRUE(locks.capsLock);
    EXPECT_FALSE(locks.numLock);
}

// Reading checks no choice: a basis or size the file misspells is kept and
// written back as it is, the class basis takes it unchanged, and the print
// size it does not name is large.
TEST(Options, ChoicesTheFileDoesNotNameAreKeptAsWritten)
{
    TempDir t;
    // The basis is wrong only in its case and the size is no known name, so both kinds of mismatch
    // are covered.
    WriteFile(t.file("vxwin.ini"), "[class]\nstatsprintdef=final\n[system]\nprintsizedef=Huge\n");
    AppState st = StateIn(t);
    LoadOptions(st);
    EXPECT_EQ(st.opt.statsprintdef, "final");
    EXPECT_EQ(st.opt.printsizedef, "Huge");
    RecordedKeyboardLocks locks;
    ResetToEmptyClass(st, locks);
    EXPECT_EQ(st.cls.statsbasis, "final");
    EXPECT_EQ(st.work.statsbasis, "final");
    EXPECT_EQ(st.work.printsize, PrintSize::Large);
    ScriptedMessages m;
    ASSERT_TRUE(SaveOptions(st, m));
    const std::string text = ReadFile(t.file("vxwin.ini"));
    // The line ends around the key make this a match of the whole line. They also show that a file
    // written with bare \n comes out of a save with \r\n.
    EXPECT_NE(text.find("\r\nstatsprintdef=final\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nprintsizedef=Huge\r\n"), std::string::npos);
}

TEST(PrintSize, TheDialogTextsInOrder)
{
    // The order is part of the check, as the dialog lists the sizes in the order of AllChoices.
    // Unlike colour names, a choice text must match in case, so "small" names nothing.
    std::vector<std::string_view> texts;
    for (PrintSize size : AllChoices<PrintSize>())
        texts.push_back(ChoiceText(size));
    EXPECT_EQ(texts, (std::vector<std::string_view>{"Large", "Medium", "Small", "Tiny"}));
    EXPECT_EQ(ChoiceFromText<PrintSize>("Small"), PrintSize::Small);
    EXPECT_EQ(ChoiceFromText<PrintSize>("small"), std::nullopt);
}

TEST(Colours, NamesBothWays)
{
    // Names match in any case but only as a whole: one letter too few or too many gives no colour.
    // In the other direction, a colour without a name gives an empty string.
    struct Case {
        const char *name;
        std::optional<Colour> rgb;
    } cases[] = {{"clBlue", Colour{0, 0, 255}},
                 {"CLBLUE", Colour{0, 0, 255}},
                 {"clsilver", Colour{192, 192, 192}},
                 {"clFuchsia", Colour{255, 0, 255}},
                 {"clPink", std::nullopt},
                 {"", std::nullopt},
                 {"clBlu", std::nullopt},
                 {"clBluee", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(ColourFromName(c.name), c.rgb) << c.name;
    EXPECT_EQ(ColourName(Colour{0, 0, 255}), "clBlue");
    EXPECT_EQ(ColourName(Colour{128, 128, 128}), "clGray");
    EXPECT_EQ(ColourName(Colour{1, 2, 3}), "");
}

TEST(MarkFormat, FormatsLikePrintfInEveryLocale)
{
    // Halves that binary can hold exactly go to the even digit: 7.25 gives 7.2, 0.5 gives 0 and
    // 1.5 gives 2. 7.35 gives 7.3 because the stored double lies slightly below it. The width pads
    // but does not cut, so 1234.5 under %3.0f is 1234. Formats other than a single number, such as
    // %s or one with %n, are not passed on; the result is that of %3.0f. A null expected value
    // means that only the length is checked.
    struct Case {
        double x;
        const char *fmt, *expected;
    } cases[] = {
        {65, "%3.1f", "65.0"}, {7.25, "%3.1f", "7.2"},    {7.35, "%3.1f", "7.3"},      {100, "%3.0f", "100"},
        {5, "%3.0f", "  5"},   {-1, "%3.0f", " -1"},      {0.5, "%3.0f", "  0"},       {1.5, "%3.0f", "  2"},
        {65, "%.1f", "65.0"},  {0, "%.1f", "0.0"},        {12.345, "%6.2f", " 12.35"}, {3, "%s", "  3"},
        {3, "%3.1f%n", "  3"}, {1234.5, "%3.0f", "1234"}, {-1e308, "%3.99f", nullptr},
    };
    for (const auto &c : cases) {
        if (c.expected)
            EXPECT_EQ(FormatMark(c.x, c.fmt), c.expected) << c.x << " " << c.fmt;
        else
            EXPECT_EQ(FormatMark(c.x, c.fmt).size(), 410u) << "the widest number is not cut";
    }
    EXPECT_EQ(MarkFormatFor(true), "%3.1f");
    EXPECT_EQ(MarkFormatFor(false), "%3.0f");
}

// Runs the start-up steps in the order they depend on each other. WIN.INI gives the options
// directory, the options file there gives the path of the comments file, and the reset comes last
// because it takes the locks and the name width from the loaded options.
TEST(Startup, TheWholeOrderFromWinIniToTheEmptyClass)
{
    TempDir t;
    std::filesystem::create_directories(t.file("win"));
    std::filesystem::create_directories(t.file("opts"));
    std::filesystem::create_directories(t.file("comm"));
    std::filesystem::create_directories(t.file("start"));
    WriteFile(t.file("win/WIN.INI"), "[Veltrix]\r\ninifilepath=" + t.file("opts") + "\r\n");
    WriteFile(t.file("opts/vxwin.ini"), "[system]\r\ncommfilepath=" + t.file("comm/") +
                                            "\r\ncapslock_on=0\r\n[class]\r\nuselongnames=0\r\n");
    WriteFile(t.file("comm/COMMENTS.VX"), "21 Needs to hand in homework\r\n");

    StartupEnv env;
    env.cwd = t.file("start");
    env.windir = t.file("win");
    AppState st;
    std::vector<std::string> progress;
    const auto report = [&](const std::string &s) { progress.push_back(s); };
    // Must come before LoadOptions, which reads from the directory found here. The path in WIN.INI
    // has no closing slash, and the check on optionsdir below shows that one is added.
    LoadOptionsLocation(st.work, env);
    EXPECT_TRUE(LoadOptions(st, report));
    LoadComments(st, report);
    RecordedKeyboardLocks locks;
    locks.capsLock = true;
    ResetToEmptyClass(st, locks);

    EXPECT_EQ(progress, (std::vector<std::string>{"Loading options file ...", "Loading comments file ..."}));
    EXPECT_EQ(st.work.optionsdir, t.file("opts/"));
    EXPECT_EQ(st.work.classdir, t.file("start/"));
    EXPECT_EQ(CommentText(st.comments, 21), "Needs to hand in homework");
    EXPECT_FALSE(locks.capsLock);
    EXPECT_EQ(st.work.namewidth, 14);
}

TEST(Options, UnwritableOptionsDirectory)
{
    TempDir t;
    WriteFile(t.file("vxwin.ini"), "[class]\r\nrwterm=4\r\n");
    // Declared outside the block so that the messages can be checked after the directory is
    // writable again.
    ScriptedMessages m;
    {
        // The directory is read-only just for this block. Loading still works in it, and only the
        // save is refused.
        ReadOnlyDirectory ro(t.dir());
        ASSERT_TRUE(ro.ok()) << ro.how();
        AppState st = StateIn(t);
        ASSERT_TRUE(LoadOptions(st));
        EXPECT_FALSE(SaveOptions(st, m)) << ro.how();
    }
    EXPECT_EQ(m.texts(), std::vector<std::string>{"File access denied."});
    // A refused save must leave the old file as it was, byte for byte, with nothing cut off or
    // half written.
    EXPECT_EQ(ReadFile(t.file("vxwin.ini")), "[class]\r\nrwterm=4\r\n");
}

TEST(Options, KeepBackupsIsReadWithinItsRange)
{
    // The range is 0 to 1000 and the default 20. Numbers outside it go to the nearer end, while a
    // missing key or text that is no number gives the default.
    const struct {
        const char *line; // empty: no such key
        int expected;
    } cases[] = {{"", 20},
                 {"keepbackups=5", 5},
                 {"keepbackups=0", 0},
                 {"keepbackups=-3", 0},
                 {"keepbackups=99999", 1000},
                 {"keepbackups=many", 20}};
    for (const auto &c : cases) {
        TempDir t;
        WriteFile(t.file("vxwin.ini"), std::string("[system]\r\n") + c.line + "\r\n");
        AppState st = StateIn(t);
        ASSERT_TRUE(LoadOptions(st, {}));
        EXPECT_EQ(st.opt.keepbackups, c.expected) << c.line;
    }
}

TEST(Options, KeepBackupsIsNeverWritten)
{
    TempDir t;
    WriteFile(t.file("vxwin.ini"), "[system]\r\nkeepbackups=7\r\n");
    AppState st = StateIn(t);
    ASSERT_TRUE(LoadOptions(st, {}));
    // Memory and file now disagree. If saving wrote the key, the second load would give 3; the 7
    // shows that the hand-written line was left alone.
    st.opt.keepbackups = 3;
    SilentMessages m;
    ASSERT_TRUE(SaveOptions(st, m));
    AppState again = StateIn(t);
    ASSERT_TRUE(LoadOptions(again, {}));
    EXPECT_EQ(again.opt.keepbackups, 7);
}

TEST(WindowPlacement, ReadFromItsOwnSection)
{
    // An empty pair of braces is the default placement, which is maximised. A width or height of
    // zero or less throws away the whole section, even a good left and top, while an unreadable
    // left only falls back to 0. Large numbers are held to 1 << 20, which is 1048576, in both
    // directions.
    struct Case {
        const char *text;
        WindowPlacement expected;
    } cases[] = {
        {"", {}},
        {"[window]\nleft=40\ntop=-20\nwidth=800\nheight=600\nmaximised=0\n", {40, -20, 800, 600, false}},
        {"[WINDOW]\nLeft=1\nTop=2\nWidth=3\nHeight=4\n", {1, 2, 3, 4, true}},
        // A size that cannot be a window leaves the program to choose one.
        {"[window]\nleft=40\ntop=20\nwidth=0\nheight=600\nmaximised=0\n", {}},
        {"[window]\nleft=40\ntop=20\nwidth=800\nheight=-5\n", {}},
        {"[window]\nleft=x\ntop=20\nwidth=800\nheight=600\n", {0, 20, 800, 600, true}},
        {"[window]\nleft=99999999\ntop=-99999999\nwidth=99999999\nheight=9\n",
         {1 << 20, -(1 << 20), 1 << 20, 9, true}},
        // The same keys elsewhere are not the window's.
        {"[misc]\nleft=40\ntop=20\nwidth=800\nheight=600\nmaximised=0\n", {}},
    };
    for (const auto &c : cases) {
        TempDir t;
        WriteFile(t.file("vxwin.ini"), c.text);
        AppState st = StateIn(t);
        LoadOptions(st);
        EXPECT_EQ(st.opt.window, c.expected) << c.text;
    }
}

TEST(WindowPlacement, WrittenBesideTheOtherSections)
{
    TempDir t;
    WriteFile(t.file("vxwin.ini"), "; mine\r\n[misc]\r\nshowdecdef=1\r\n");
    AppState st = StateIn(t);
    const WindowPlacement wp{-8, 30, 1024, 700, false};
    // Sets the placement in the state as well as in the file, and touches no section but its own.
    // It takes no message object, so the return value is how a caller learns of a failure.
    ASSERT_TRUE(SaveWindowPlacement(st, wp));
    EXPECT_EQ(st.opt.window, wp);
    const std::string text = ReadFile(t.file("vxwin.ini"));
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the comment is still the first line.
    EXPECT_EQ(text.rfind("; mine\r\n", 0), 0u) << text;
    EXPECT_EQ(Section(text, "misc"), std::vector<std::string>{"showdecdef=1"});
    EXPECT_EQ(Section(text, "window"),
              (std::vector<std::string>{"left=-8", "top=30", "width=1024", "height=700", "maximised=0"}));
    AppState again = StateIn(t);
    LoadOptions(again);
    EXPECT_EQ(again.opt.window, wp);
    EXPECT_TRUE(again.opt.showdecdef);

    // No options directory, or an options file that cannot be read: nothing
    // written and nothing said.
    AppState gone = StateIn(t);
    gone.work.optionsdir = t.dir() + "gone/";
    EXPECT_FALSE(SaveWindowPlacement(gone, wp));
    EXPECT_FALSE(std::filesystem::exists(t.file("gone")));
    TempDir d;
    std::filesystem::create_directory(d.file("vxwin.ini"));
    AppState broken = StateIn(d);
    EXPECT_FALSE(SaveWindowPlacement(broken, wp));
    // The directory that stands in the file's place must not be removed or replaced by the failed
    // save.
    EXPECT_TRUE(std::filesystem::is_directory(d.file("vxwin.ini")));
}
