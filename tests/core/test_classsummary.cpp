/*
 * Tests the class list from the text head up. ParseSummaryHead takes the description and counts
 * from a file's first lines, FormatSummaryLine sets them in fixed columns, and ReadClassSummary
 * does this for the classes of a directory. The directory tests fill a temporary folder with
 * record and text files, then compare names, lines and damaged flags, which belong together by
 * index. A class is listed when its record file has a text file beside it, and a broken text file
 * spoils only its own line.
 */
#include "core/classsummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace vx;

namespace
{

// The head of a 4.0 text file, lines ended by CR LF.
std::string head40(const std::string &name, const std::string &desc, int students, int terms, int term,
                   int cats, int marks)
{
    // The second line is the password and the fourth the description. Files before 3.0 have
    // neither, so this helper fits only the newer layout.
    std::string s = "4.0\r\nKQJPZX\r\n" + name + "\r\n" + desc + "\r\n";
    // The order is fixed: students, terms, current term, categories, marks. Swapping two of them
    // would put the numbers in the wrong fields.
    for (int n : {students, terms, term, cats, marks})
        s += std::to_string(n) + "\r\n";
    return s + "Tests\r\n 1.00000000000000E+0002\r\n";
}

class TempDir
{
public:
    TempDir()
    {
        // The random number makes it unlikely that two test runs at the same time share a
        // directory and delete each other's files.
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("vx-summary-" + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path &path() const { return m_path; }
    void write(const std::string &name, const std::string &content) const
    {
        // Binary mode keeps CR LF as given on every platform. The stream is a temporary, so the
        // file is closed before the test goes on to read it.
        std::ofstream(m_path / name, std::ios::binary) << content;
    }

private:
    fs::path m_path;
};

} // namespace

TEST(ParseSummaryHead, ReadsTheFieldsTheSummaryNeeds)
{
    auto h = ParseSummaryHead(head40("MATH10", "Algebra Grade 9", 28, 3, 2, 4, 12));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->classdesc, "Algebra Grade 9");
    EXPECT_EQ(h->numofstudents, 28);
    EXPECT_EQ(h->numofterms, 3);
    EXPECT_EQ(h->currentterm, 2);
    EXPECT_EQ(h->numofcats, 4);
    EXPECT_EQ(h->numofmarks, 12);
}

TEST(ParseSummaryHead, OldFileHasNoPasswordOrDescriptionLines)
{
    // Before 3.0 the name is followed at once by the counts.
    auto h = ParseSummaryHead("2.5\nOLD\n17\n1\n1\n2\n5\n");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->classdesc, "");
    EXPECT_EQ(h->numofstudents, 17);
    EXPECT_EQ(h->numofmarks, 5);
}

TEST(ParseSummaryHead, LongDescriptionIsCut)
{
    // The description has 24 characters and the first 20 are kept. The lines end in a bare LF
    // here, so the parser has to take both line endings.
    auto h = ParseSummaryHead("4.0\nPW\nX\n123456789012345678901234\n1\n1\n1\n1\n1\n");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->classdesc, "12345678901234567890");
}

TEST(ParseSummaryHead, MalformedHeadsAreRefused)
{
    // Each text breaks one rule: too few lines, a version that is not a number, or a count that is
    // blank, mixed with letters or too large.
    const char *cases[] = {
        "",                                      // empty file
        "4.0\r\nPW\r\nX\r\nDesc\r\n28\r\n3\r\n", // ends before the counts are complete
        "four\r\nPW\r\nX\r\nD\r\n1\r\n1\r\n1\r\n1\r\n1\r\n",
        "4.0\r\nPW\r\nX\r\nD\r\n1\r\n1\r\nx1\r\n1\r\n1\r\n",
        "4.0\r\nPW\r\nX\r\nD\r\n1\r\n1\r\n1\r\n1\r\n\r\n",      // blank count
        "4.0\r\nPW\r\nX\r\nD\r\n99999\r\n1\r\n1\r\n1\r\n1\r\n", // out of range
        "4.0\r\nPW\r\nX\r\nD\r\n12abc\r\n1\r\n1\r\n1\r\n1\r\n",
        "nan\r\nPW\r\nX\r\nD\r\n1\r\n1\r\n1\r\n1\r\n1\r\n",
    };
    for (const char *c : cases)
        EXPECT_FALSE(ParseSummaryHead(c)) << c;
}

TEST(FormatSummaryLine, ColumnsHaveFixedWidths)
{
    SummaryHead h;
    h.classdesc = "Algebra Grade 9";
    h.numofstudents = 28;
    h.numofmarks = 12;
    h.currentterm = 2;
    // The widths add up to 55: 4 for the number and dot, 10 for the name, 20 for the description,
    // 6 blanks, then 5, 6 and 4 for students, marks and current term.
    EXPECT_EQ(FormatSummaryLine(1, "MATH10", h),
              " 1. MATH10    Algebra Grade 9     " + std::string(6, ' ') + "   28    12   2");
    h.numofstudents = 60;
    h.numofmarks = 100;
    h.currentterm = 10;
    // Longer values use up padding and must not shift the columns: the name still ends at 14 and
    // the figures still start at 40.
    EXPECT_EQ(FormatSummaryLine(12, "AB-12345", h).substr(0, 14), "12. AB-12345  ");
    EXPECT_EQ(FormatSummaryLine(12, "AB-12345", h).substr(40), "   60   100  10");
}

TEST(ReadClassSummary, RecordFileWithoutTextFileLeavesABlankLineAtTheEnd)
{
    TempDir d;
    // "AAA" sorts first but has no text file, so it must not take number 1.
    d.write("AAA.REC", "");
    d.write("MATH10.REC", "");
    d.write("MATH10.TXT", head40("MATH10", "Algebra Grade 9", 28, 3, 2, 4, 12));
    d.write("NOTES.TXT", "4.0\r\n");
    auto s = ReadClassSummary(d.path().string(), "REC", "TXT");
    ASSERT_EQ(s.names, std::vector<std::string>{"MATH10"});
    // One line more than there are names: the skipped record file leaves its blank at the end, so
    // the number of lines is not the number of classes.
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].substr(0, 14), " 1. MATH10    ");
    EXPECT_EQ(s.lines[1], "");
}

TEST(ReadClassSummary, MatchesExtensionsWithoutCaseAndSortsByName)
{
    TempDir d;
    d.write("zeta.rec", "");
    d.write("ZETA.txt", head40("ZETA", "Last", 1, 1, 1, 1, 0));
    d.write("ab-1.Rec", "");
    d.write("ab-1.TXT", head40("AB-1", "First", 2, 1, 1, 1, 0));
    d.write("Mid.REC", "");
    d.write("mid.txt", head40("MID", "Middle", 3, 1, 1, 1, 0));
    d.write("other.dat", "");
    // A directory with the right extension must not be taken for a record file.
    fs::create_directory(d.path() / "DIR.REC");
    auto s = ReadClassSummary(d.path().string() + "/", "rec", "txt");
    // Names come back in capitals however the files are spelled, and in name order, so ZETA with
    // the description "Last" is the third line.
    EXPECT_EQ(s.names, (std::vector<std::string>{"AB-1", "MID", "ZETA"}));
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_NE(s.lines[2].find("Last"), std::string::npos);
}

TEST(ReadClassSummary, DamagedTextFileIsListedAndDoesNotStopTheRest)
{
    TempDir d;
    d.write("A.REC", "");
    d.write("A.TXT", head40("A", "Good one", 5, 1, 1, 1, 0));
    d.write("B.REC", "");
    // Ends after the name, so the description and all counts are missing.
    d.write("B.TXT", "4.0\r\nPW\r\nB\r\n");
    d.write("C.REC", "");
    d.write("C.TXT", head40("C", "Good two", 6, 1, 1, 1, 0));
    auto s = ReadClassSummary(d.path().string(), "REC", "TXT");
    ASSERT_EQ(s.names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(s.damaged, (std::vector<bool>{false, true, false}));
    // The damaged class keeps its number 2, so the numbers on screen still match the index in
    // names.
    EXPECT_EQ(s.lines[1], " 2. B         (damaged)");
    EXPECT_NE(s.lines[2].find("Good two"), std::string::npos);
}

TEST(ReadClassSummary, HeadBeyondTheFirstBlockIsStillRead)
{
    TempDir d;
    // A very long password line pushes the counts past the first read.
    std::string text = "4.0\r\n" + std::string(5000, 'Q') + "\r\nL\r\nLong\r\n7\r\n1\r\n1\r\n1\r\n3\r\n";
    d.write("L.REC", "");
    d.write("L.TXT", text);
    auto s = ReadClassSummary(d.path().string(), "REC", "TXT");
    ASSERT_EQ(s.damaged, std::vector<bool>{false});
    EXPECT_EQ(s.lines[0].substr(40), "    7     3   1");
}

TEST(ReadClassSummary, MissingDirectoryGivesAnEmptyListAndAnError)
{
    auto s = ReadClassSummary("/nonexistent/veltrix/dir", "REC", "TXT");
    EXPECT_TRUE(s.lines.empty());
    EXPECT_NE(s.ioerror, 0);
}
