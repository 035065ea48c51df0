// The settings readers take only regular files of a sane size: a pipe, a
// device or a huge file named vxwin.ini, WIN.INI or COMMENTS.VX must neither
// stop start-up nor fill memory, and is never replaced by a save.
#include "settings/comments.h"
#include "settings/optionsfile.h"
#include "support/scriptedmessages.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace vx;
using vx::test::TempDir;

namespace
{

namespace fs = std::filesystem;

enum class Kind { Fifo, DevZero, Huge };

struct FileCase {
    const char *what;
    Kind kind;
    std::string message; // what the title window says of it
};

// Makes path a pipe, a link to /dev/zero, or a regular file just over the
// bound that starts as a good file would.
void MakeFile(const std::string &path, Kind kind, const std::string &goodStart)
{
    switch (kind) {
    case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
    case Kind::DevZero: fs::create_symlink("/dev/zero", path); break;
    case Kind::Huge:
        vx::test::WriteFile(path, goodStart);
        fs::resize_file(path, MaxSettingsFileBytes + 1);
        break;
    }
}

bool SameKind(const std::string &path, Kind kind)
{
    std::error_code ec;
    switch (kind) {
    case Kind::Fifo: return fs::is_fifo(path, ec);
    case Kind::DevZero: return fs::is_symlink(path, ec);
    case Kind::Huge: return fs::file_size(path, ec) == MaxSettingsFileBytes + 1;
    }
    return false;
}

// A reader that blocks on a pipe fails the test instead of hanging it.
class Watchdog
{
public:
    Watchdog() { ::alarm(30); }
    ~Watchdog() { ::alarm(0); }
};

} // namespace

TEST(SettingsFiles, OptionsFileThatIsNoRegularFileGivesTheDefaultsAndIsKept)
{
    const FileCase cases[] = {
        {"a pipe", Kind::Fifo, "Options file is not a regular file ..."},
        {"/dev/zero", Kind::DevZero, "Options file is not a regular file ..."},
        {"over 1 MB", Kind::Huge, "Options file is too large ..."},
    };
    for (const auto &c : cases) {
        Watchdog dog;
        TempDir t;
        const std::string path = t.file("vxwin.ini");
        MakeFile(path, c.kind, "[class]\r\nrwterm=5\r\n");
        AppState st;
        st.work.startupdir = st.work.optionsdir = t.dir();
        std::vector<std::string> progress;
        EXPECT_FALSE(LoadOptions(st, [&](const std::string &s) { progress.push_back(s); })) << c.what;
        EXPECT_EQ(progress, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(st.opt, Options{}) << c.what;

        // what could not be read is not replaced
        test::ScriptedMessages m;
        EXPECT_FALSE(SaveOptions(st, m)) << c.what;
        EXPECT_TRUE(SameKind(path, c.kind)) << c.what;
    }
}

TEST(SettingsFiles, WinIniThatIsNoRegularFileNamesNoOptionsDirectory)
{
    for (Kind kind : {Kind::Fifo, Kind::DevZero, Kind::Huge}) {
        Watchdog dog;
        TempDir win, start;
        MakeFile(win.file("WIN.INI"), kind, "[Veltrix]\r\ninifilepath=/elsewhere\r\n");
        StartupEnv env;
        env.cwd = start.dir();
        env.windir = win.dir();
        WorkingValues work;
        LoadOptionsLocation(work, env);
        EXPECT_EQ(work.optionsdir, "") << static_cast<int>(kind);
    }
}

TEST(SettingsFiles, CommentsFileThatIsNoRegularFileGivesNoComments)
{
    const FileCase cases[] = {
        {"a pipe", Kind::Fifo, "Comments file is not a regular file ..."},
        {"/dev/zero", Kind::DevZero, "Comments file is not a regular file ..."},
        {"over 1 MB", Kind::Huge, "Comments file is too large ..."},
    };
    for (const auto &c : cases) {
        Watchdog dog;
        TempDir t;
        MakeFile(t.file("COMMENTS.VX"), c.kind, "1 Works hard\r\n");
        Comments comments;
        std::vector<std::string> progress;
        LoadComments(comments, t.dir(), t.dir(), [&](const std::string &s) { progress.push_back(s); });
        EXPECT_EQ(progress, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(comments.commcount, 0) << c.what;
    }
}

TEST(SettingsFiles, ReadingStopsAtTheBound)
{
    TempDir t;
    std::string text;
    SettingsReadFailure failure = SettingsReadFailure::None;
    vx::test::WriteFile(t.file("ok.ini"), std::string(MaxSettingsFileBytes, 'x'));
    EXPECT_EQ(ReadSettingsFile(t.file("ok.ini"), text, failure), IoResult::Ok);
    EXPECT_EQ(text.size(), MaxSettingsFileBytes);
    EXPECT_EQ(failure, SettingsReadFailure::None);
    EXPECT_EQ(ReadSettingsFile(t.file("none.ini"), text, failure), IoResult::FileNotFound);
    EXPECT_EQ(failure, SettingsReadFailure::CannotOpen);
    fs::create_directory(t.file("dir.ini"));
    EXPECT_EQ(ReadSettingsFile(t.file("dir.ini"), text, failure), IoResult::FileAccessDenied);
    EXPECT_EQ(failure, SettingsReadFailure::CannotOpen);
}
