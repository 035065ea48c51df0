/*
 * Runs profile reading and writing against real files in a scratch directory. The tests put exact
 * bytes on disk with WriteFile, change them through WriteProfileString, then check the value read
 * back and often the raw bytes, mode or file type left behind. A ProfileFile is queried only after
 * its Load has succeeded, while the free functions take a path on each call. Every test makes its
 * own TempDir, so none depends on files of another.
 */
#include "settings/profilefile.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace vx;
using vx::test::ReadFile;
using vx::test::TempDir;
using vx::test::WriteFile;

TEST(ProfileFile, ReadsLikeAWindowsProfile)
{
    TempDir t;
    const std::string path = t.file("p.ini");
    // The first section ends its lines with CR LF, the others with a bare LF. Threshold has blanks
    // around '=' and after 12.5, so both key and value must be trimmed. The quotes shield the
    // blanks inside them from that trimming.
    WriteFile(path, "[Class]\r\nThreshold = 12.5 \r\nrwterm=3\r\nrwterm=9\r\n"
                    "[colours]\ncolor_marks=clRed\nquoted=\"  padded \"\nnoequals\n"
                    "[empty]\nkey=\n");
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"class", "threshold", "12.5"},      // names match without regard to case, blanks trimmed
        {"CLASS", "RWTERM", "3"},            // the first of two equal keys counts
        {"colours", "color_marks", "clRed"}, // LF-only lines
        {"colours", "quoted", "  padded "},
        {"colours", "noequals", "dflt"}, // a line without '=' is no key
        {"empty", "key", ""},            // present but empty is not missing
        {"nosuch", "key", "dflt"},
        {"class", "nosuch", "dflt"},
    };
    ProfileFile p(path);
    ASSERT_TRUE(p.Load());
    for (const auto &c : cases)
        EXPECT_EQ(p.ReadString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;

    // The free function hides a missing file behind the default; Load below tells the caller why
    // nothing was read.
    EXPECT_EQ(ReadProfileString(t.file("missing.ini"), "a", "b", "dflt"), "dflt");
    ProfileFile missing(t.file("missing.ini"));
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(missing.loadError(), IoResult::FileNotFound);
}

TEST(ProfileFile, WritingKeepsEverythingElse)
{
    TempDir t;
    const std::string path = t.file("p.ini");
    WriteFile(path, "; written by hand\r\n\r\n[class]\r\n; why 3\r\nrwterm=3\r\nmykey=mine\r\nrwterm=4\r\n"
                    "[other]\r\nz=1\r\na=2\r\n; at the very end\r\n");
    // The upper-case names must find the existing entry, whose own spelling stays: the file then
    // holds rwterm=7 under [class]. Only the first rwterm changes, since that is the one a reader
    // sees.
    ASSERT_EQ(WriteProfileString(path, "CLASS", "RWTERM", "7"), IoResult::Ok);
    ASSERT_EQ(WriteProfileString(path, "class", "newkey", "n"), IoResult::Ok);
    ASSERT_EQ(WriteProfileString(path, "added", "k", "v"), IoResult::Ok);
    const std::string once = ReadFile(path);

    // Every hand-written line survives, in its order.
    std::size_t at = 0;
    // Each search starts where the last piece was found, so a piece that moved ahead of its
    // predecessor fails. The list also fixes where additions go: newkey at the end of its section,
    // [added] before the closing comment.
    for (const char *piece : {"; written by hand", "[class]", "; why 3", "rwterm=7", "mykey=mine", "newkey=n",
                              "[other]", "z=1", "a=2", "[added]", "k=v", "; at the very end"}) {
        const std::size_t f = once.find(piece, at);
        ASSERT_NE(f, std::string::npos) << piece << "\n" << once;
        at = f;
    }
    // A second entry of a key is kept (next to the first) and keeps its value.
    EXPECT_NE(once.find("rwterm=4"), std::string::npos);
    // Each LF needs a CR before it; testing i > 0 first keeps the look-back inside the string.
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (once[i] == '\n') {
            ASSERT_TRUE(i > 0 && once[i - 1] == '\r') << "bare LF at " << i;
        }
    }

    // Writing the same value again changes nothing: the layout is stable.
    ASSERT_EQ(WriteProfileString(path, "class", "rwterm", "7"), IoResult::Ok);
    // Comparing whole files catches blank lines or entries that would pile up with each save.
    EXPECT_EQ(ReadFile(path), once);

    // No temporary file is left behind.
    int files = 0;
    for (auto &e : std::filesystem::directory_iterator(t.dir()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(ProfileFile, WritesIntoFilesWithoutEntries)
{
    // A null before means the file is not created at all, while "" makes one of zero length.
    struct Case {
        const char *name, *before;
    } cases[] = {{"none", nullptr}, {"empty", ""}, {"only comments", "; one\n\n; two\n"}};
    for (const auto &c : cases) {
        TempDir t;
        const std::string path = t.file("p.ini");
        if (c.before)
            WriteFile(path, c.before);
        ASSERT_EQ(WriteProfileString(path, "s", "k", "v"), IoResult::Ok) << c.name;
        EXPECT_EQ(ReadProfileString(path, "S", "K", "-"), "v") << c.name;
        // The null test must come before the dereference. Only the case with comments gets past
        // both.
        if (c.before && *c.before) {
            const std::string after = ReadFile(path);
            EXPECT_NE(after.find("; one"), std::string::npos) << after;
            EXPECT_NE(after.find("; two"), std::string::npos) << after;
        }
    }
}

TEST(ProfileFile, ValuesAreBytesAndStayOnOneLine)
{
    TempDir t;
    const std::string path = t.file("p.ini");
    const std::string name = "M\xFCller \xE9t\xE9"; // Windows-1252 letters
    ASSERT_EQ(WriteProfileString(path, "class", "teachername", name), IoResult::Ok);
    // Line breaks are dropped from the value. Kept, they would start a second [class] section with
    // its own teachername; instead the text joins into one line.
    ASSERT_EQ(WriteProfileString(path, "class", "evil", "a\r\n[class]\r\nteachername=x"), IoResult::Ok);
    EXPECT_EQ(ReadProfileString(path, "class", "teachername", ""), name);
    EXPECT_EQ(ReadProfileString(path, "class", "evil", ""), "a[class]teachername=x");
    // A reader trims outer blanks and strips a pair of quotes, so these values come back whole
    // only if the writer protects them.
    for (const std::string v : {" lead", "trail\t", "\"quoted\"", "\"", "\"half", "in\"side"}) {
        ASSERT_EQ(WriteProfileString(path, "q", "v", v), IoResult::Ok);
        EXPECT_EQ(ReadProfileString(path, "q", "v", ""), v);
    }
}

TEST(ProfileFile, KeepsModeAndWritesThroughLinks)
{
    TempDir t;
    const std::string real = t.file("real.ini"), link = t.file("link.ini");
    WriteFile(real, "[a]\nb=1\n");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);
    // Replacing the link itself would leave real.ini at b=1 and turn link.ini into a regular file.
    ASSERT_EQ(WriteProfileString(link, "a", "b", "2"), IoResult::Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadProfileString(real, "a", "b", ""), "2");
    struct stat st {
    };
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ProfileFile, RefusesToReplaceWhatItCannotRead)
{
    TempDir t;
    std::filesystem::create_directory(t.file("dir.ini"));
    EXPECT_NE(WriteProfileString(t.file("dir.ini"), "a", "b", "c"), IoResult::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(t.file("dir.ini")));
    // A missing parent directory is reported, not created, and differs from the FileNotFound of a
    // missing file.
    EXPECT_EQ(WriteProfileString(t.file("nodir/p.ini"), "a", "b", "c"), IoResult::PathNotFound);
}

TEST(ProfileFile, BytesAfterANulAreKeptUnread)
{
    TempDir t;
    const std::string path = t.file("p.ini");
    // The length is explicit because the string starts with a NUL, which would otherwise end it at
    // once: 1 + 8 + 2 + 3 + 2 + 1 = 17 bytes.
    const std::string tail("\0[hidden]\r\nk=1\r\n\xFF", 17);
    WriteFile(path, "[a]\r\nb=1\r\n" + tail);
    EXPECT_EQ(ReadProfileString(path, "hidden", "k", "none"), "none");
    ASSERT_EQ(WriteProfileString(path, "a", "b", "2"), IoResult::Ok);
    const std::string after = ReadFile(path);
    EXPECT_EQ(ReadProfileString(path, "a", "b", ""), "2");
    // Without this check a shorter file would make the unsigned subtraction below wrap round.
    ASSERT_GE(after.size(), tail.size());
    EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
}

TEST(ProfileFile, ALoneCarriageReturnEndsALineForReaderAndWriterAlike)
{
    // A section name broken by a lone CR must not turn into a real section
    // once the file is written back with its CR LF line ends.
    TempDir t;
    const std::string path = t.file("p.ini");
    // The first CR splits the header into "[clas" and "s]", neither of them a section, so rwterm
    // belongs to none. The CR after [system] ends that header and leaves defrecext a line of its
    // own.
    WriteFile(path, "[clas\rs]\nrwterm=0x0A\r\n[system]\rdefrecext=ABC\r\n");
    ProfileFile before(path);
    ASSERT_TRUE(before.Load());
    EXPECT_EQ(before.ReadString("class", "rwterm", "dflt"), "dflt");
    EXPECT_EQ(before.ReadString("system", "defrecext", "dflt"), "ABC");

    // Writing to an unrelated section rewrites the file, so the checks above can be repeated on
    // the writer's output.
    ASSERT_EQ(WriteProfileString(path, "misc", "showdecdef", "1"), IoResult::Ok);
    ProfileFile after(path);
    ASSERT_TRUE(after.Load());
    EXPECT_EQ(after.ReadString("class", "rwterm", "dflt"), "dflt");
    EXPECT_EQ(after.ReadString("system", "defrecext", "dflt"), "ABC");
    EXPECT_EQ(after.ReadString("misc", "showdecdef", "dflt"), "1");
}

TEST(ProfileFile, SavedThroughTheFileWriter)
{
    TempDir t;
    // a private options file stays private
    WriteFile(t.file("vxwin.ini"), "[class]\r\nrwterm=1\r\n");
    ::chmod(t.file("vxwin.ini").c_str(), 0600);
    ASSERT_EQ(WriteProfileString(t.file("vxwin.ini"), "class", "rwterm", "2"), IoResult::Ok);
    struct stat st;
    ASSERT_EQ(::stat(t.file("vxwin.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // a link to an options file not made yet stays a link and the file is made where it points
    std::filesystem::create_directory(t.file("shared"));
    // The target is relative, so it resolves from the link's own directory, not the working
    // directory.
    std::filesystem::create_symlink("shared/vx.ini", t.file("linked.ini"));
    ASSERT_EQ(WriteProfileString(t.file("linked.ini"), "class", "rwterm", "3"), IoResult::Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(t.file("linked.ini")));
    EXPECT_EQ(ReadFile(t.file("shared/vx.ini")), "[class]\r\nrwterm=3\r\n");

    // a directory in its place is refused, and nothing is left beside it
    std::filesystem::create_directory(t.file("dir.ini"));
    EXPECT_EQ(WriteProfileString(t.file("dir.ini"), "class", "rwterm", "4"), IoResult::FileAccessDenied);
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(t.dir()))
        names.insert(e.path().filename().string());
    // The listing does not descend, so vx.ini stays out of it; a leftover temporary file would add
    // a name.
    EXPECT_EQ(names, (std::set<std::string>{"vxwin.ini", "shared", "linked.ini", "dir.ini"}));
}
