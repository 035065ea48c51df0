/*
 * Checks LoadComments, which reads numbered lines from COMMENTS.VX into a table, and CommentText,
 * which finds a text by its number. LoadText writes a string to that file in a temporary directory
 * and loads it; tests about where the file lies call LoadComments themselves. Accepted lines,
 * duplicates, the limit of 100, a missing file and oversized or binary input are covered.
 */
#include "settings/comments.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace vx;
using vx::test::TempDir;
using vx::test::WriteFile;

namespace
{

// Messages from LoadComments go to progress when it is given and are dropped when it is null.
Comments LoadText(const std::string &text, std::vector<std::string> *progress = nullptr)
{
    TempDir t;
    WriteFile(t.file("COMMENTS.VX"), text);
    Comments c;
    LoadComments(c, t.dir(), "/nowhere/", [&](const std::string &s) {
        if (progress)
            progress->push_back(s);
    });
    return c;
}

} // namespace

TEST(Comments, LinesByTheirNumbers)
{
    const Comments c = LoadText("007 Works hard\r\n"
                                "5\r\n"
                                "1234 too big\r\n"
                                "A letter first\r\n"
                                "\r\n"
                                " 8 leading blank\r\n"
                                "12  one space kept\r\n"
                                "13Xword\r\n"
                                "1-2 bad number\r\n"
                                "999 last number\n"
                                "42 " +
                                std::string(100, 'x') +
                                "\n"
                                "99999999999999999999 huge\n");
    // Seven lines are kept. Lines that start with a letter or a blank, the empty line and the
    // numbers above 999 are not. One blank after the number is taken off, so two leave one, and
    // the text is cut to 75 characters.
    struct Case {
        int number;
        std::optional<std::string> text;
    } cases[] = {
        {7, "Works hard"},
        {5, ""},
        {1234, std::nullopt},
        {8, std::nullopt},
        {12, " one space kept"},
        {13, "ord"},       // the number is read from the first three characters, the fourth is dropped
        {1, "bad number"}, // digits before the first other character
        {0, std::nullopt},
        {999, "last number"},
        {42, std::string(75, 'x')},
        {1000, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto &k : cases)
        EXPECT_EQ(CommentText(c, k.number), k.text) << k.number;
    EXPECT_EQ(c.commcount, 7);
    // The table is filled from entry 1 in file order, and the entry after the last has number -1.
    EXPECT_EQ(c.commtable[1].commnum, 7);
    EXPECT_EQ(c.commtable[8].commnum, -1);
}

TEST(Comments, LaterDuplicateWinsButBothAreStored)
{
    const Comments c = LoadText("3 first\n3 second\n");
    EXPECT_EQ(c.commcount, 2);
    EXPECT_EQ(c.commtable[1].commtext, "first");
    EXPECT_EQ(CommentText(c, 3), "second");
}

TEST(Comments, AtMostAHundred)
{
    // The warning comes when the table is full, not when a line is lost: exactly 100 lines already
    // give it.
    struct Case {
        int lines;
        int count;
        bool warned;
    } cases[] = {{99, 99, false}, {100, 100, true}, {150, 100, true}};
    for (const auto &k : cases) {
        // A line that is no comment takes no entry, so 100 numbered lines still fit after it.
        std::string text = "not a comment\n";
        for (int i = 1; i <= k.lines; ++i)
            text += std::to_string(i) + " text " + std::to_string(i) + "\r\n";
        std::vector<std::string> progress;
        const Comments c = LoadText(text, &progress);
        EXPECT_EQ(c.commcount, k.count) << k.lines;
        EXPECT_EQ(CommentText(c, 100),
                  k.lines >= 100 ? std::optional<std::string>("text 100") : std::nullopt);
        EXPECT_EQ(CommentText(c, 101), std::nullopt);
        std::vector<std::string> expected{"Loading comments file ..."};
        if (k.warned)
            expected.push_back("Maximum number of comments allowed is 100.");
        EXPECT_EQ(progress, expected) << k.lines;
    }
}

TEST(Comments, MissingFileGivesNone)
{
    TempDir t;
    Comments c;
    // Values as an earlier load might leave them. The checks at the end require that a failed load
    // clears them.
    c.commcount = 5;
    c.commindex[4] = 2;
    std::vector<std::string> progress;
    LoadComments(c, t.dir(), t.dir(), [&](const std::string &s) { progress.push_back(s); });
    // A directory with the right name must count as no file and give the same single message.
    std::filesystem::create_directory(t.file("COMMENTS.VX"));
    LoadComments(c, t.dir(), t.dir(), [&](const std::string &s) { progress.push_back(s); });
    EXPECT_EQ(progress, std::vector<std::string>(2, "Comments file not found ..."));
    EXPECT_EQ(c.commcount, 0);
    EXPECT_EQ(CommentText(c, 4), std::nullopt);
}

TEST(Comments, FoundInTheStartupDirectoryAndWhateverTheCase)
{
    TempDir t;
    WriteFile(t.file("comments.vx"), "1 lower case name\n");
    Comments c;
    // The first directory is an empty string, so the file is found through the second.
    LoadComments(c, "", t.dir());
    EXPECT_EQ(CommentText(c, 1), "lower case name");
}

TEST(Comments, HostileFilesAreReadSafely)
{
    std::string many;
    // The last 50 lines are numbered 950 to 999. The 9950 before them start with x and must take
    // no entries.
    for (int i = 0; i < 10000; ++i)
        many += (i < 9950 ? "x" : std::to_string(i % 1000)) + std::string(" line\r\n");
    std::string longLine = "17 " + std::string(100 * 1024, 'y') + "\r\n18 after\r\n";
    std::string binary;
    std::mt19937 rng(3);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    for (int i = 0; i < 50000; ++i)
        binary += static_cast<char>(rng() & 0xFF);
    // The length 5 keeps the zero byte and the b after it, which a plain C string would lose.
    std::string nul = std::string("4 a\0b", 5) + "\n";

    Comments c = LoadText(many);
    EXPECT_EQ(c.commcount, 50);
    EXPECT_EQ(CommentText(c, 999), "line");

    c = LoadText(longLine);
    EXPECT_EQ(CommentText(c, 17), std::string(75, 'y'));
    EXPECT_EQ(CommentText(c, 18), "after") << "the rest of a long line is dropped, not read as lines";

    c = LoadText(binary);
    // Random bytes may happen to form valid lines, so only the limits are checked.
    EXPECT_LE(c.commcount, 100);
    for (int k = 1; k <= c.commcount; ++k) {
        EXPECT_LE(c.commtable[k].commtext.size(), 75u);
        EXPECT_GE(c.commtable[k].commnum, 0);
        EXPECT_LE(c.commtable[k].commnum, 999);
    }

    c = LoadText(nul);
    EXPECT_EQ(CommentText(c, 4), std::string("a\0b", 3));
}
