/*
 * Checks workbook export through its public functions: how wanted sheet names become legal and
 * unique, what a write leaves on disk, which error a failed write returns, and how a path's
 * extension picks the format. The tests that write files share a fixture that builds output and
 * scratch directories and points TMPDIR at the scratch one, so leftovers show up there. Both
 * directories go again after each test.
 */
#include "xlsx/xlsxexport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vx;
namespace fs = std::filesystem;

namespace
{

TEST(XlsxSheetNames, FitExcelsRules)
{
    struct Case {
        const char *wanted;
        const char *name;
    } cases[] = {
        {"MATH10", "MATH10"},
        {"math10", "math10 (2)"}, // Excel compares names without case
        {"MATH10", "MATH10 (3)"},
        {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        {"", "Sheet"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0 (2)"},
        {"\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89\xC3\x89",
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"
         "\xC3\x89"}, // 31 characters, not 31 bytes
    };
    // Carried through the whole table, so row order matters: a repeated name gets its number from
    // the rows before it. The second long alphabet row keeps 27 characters, leaving 4 for " (2)"
    // within the limit of 31.
    std::vector<std::string> used;
    for (const Case &c : cases)
        EXPECT_EQ(UniqueSheetName(c.wanted, used), c.name) << c.wanted;
}

std::string ReadAll(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDirs : ::testing::Test {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    fs::path root = fs::temp_directory_path() / ("vxtest-xlsx-" + std::to_string(::getpid()));
    fs::path out = root / "out", tmp = root / "tmp";
    std::string oldTmp;
    void SetUp() override
    {
        fs::create_directories(out);
        fs::create_directories(tmp);
        // Copied before setenv, which may invalidate the pointer getenv returned. Left empty when
        // TMPDIR was unset, which tells TearDown to unset it again.
        if (const char *t = std::getenv("TMPDIR"))
            oldTmp = t;
        ::setenv("TMPDIR", tmp.c_str(), 1);
    }
    void TearDown() override
    {
        if (oldTmp.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmp.c_str(), 1);
        fs::remove_all(root);
    }
};

ExportSheet OneSheet()
{
    ExportSheet s;
    s.name = "MATH10";
    s.rows.push_back({ExportCell::Text("STUDENT NAME"), ExportCell::Text("T1")});
    s.rows.push_back({ExportCell::Text("Ann Lee"), ExportCell::Figure(17.5, true)});
    return s;
}

TEST_F(TempDirs, WorkbookReplacesTheTargetAndLeavesNothingBehind)
{
    const fs::path target = out / "book.xlsx";
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the export starts.
    std::ofstream(target) << "old";
    std::string error;
    ASSERT_EQ(WriteXlsx(target.string(), {OneSheet()}, error), 0) << error;
    // An xlsx file is a zip archive and begins with this signature.
    EXPECT_EQ(ReadAll(target).substr(0, 4), std::string("PK\x03\x04"));
    EXPECT_TRUE(fs::is_empty(tmp));
    // A partial file left beside the target would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

TEST_F(TempDirs, UnwritableTargetGivesTheWritersError)
{
    std::string error, failed;
    // SetUp never creates "gone", so opening the target fails with ENOENT.
    EXPECT_EQ(WriteXlsx((out / "gone" / "book.xlsx").string(), {OneSheet()}, error), ENOENT);
    EXPECT_EQ(WriteExport(ExportFormat::Csv, (out / "gone" / "m.csv").string(), {OneSheet()}, failed, error),
              ENOENT);
    EXPECT_EQ(failed, (out / "gone" / "m.csv").string());
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST(XlsxFormats, ByExtension)
{
    EXPECT_EQ(ExportFormatOf("a/b.xlsx"), ExportFormat::Xlsx);
    EXPECT_EQ(ExportFormatOf("B.XLSX"), ExportFormat::Xlsx);
    EXPECT_EQ(ExportFormatOf("b.Csv"), ExportFormat::Csv);
    EXPECT_EQ(ExportFormatOf("b.xls"), std::nullopt);
    // Without a dot the whole name is no extension.
    EXPECT_EQ(ExportFormatOf("csv"), std::nullopt);
}

} // namespace
