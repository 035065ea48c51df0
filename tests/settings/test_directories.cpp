/*
 * Checks NormaliseDirectory, which closes a path with '/', and ValidateDirectory, which also
 * resolves ~ and relative paths and warns when the directory does not exist. Both rewrite the
 * string they are given, so the tests compare it after the call. ScriptedMessages records the
 * warnings.
 */
#include "settings/directories.h"
#include "support/scriptedmessages.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vx;
using vx::test::ScriptedMessages;
using vx::test::TempDir;

TEST(Directories, Normalise)
{
    // The width limits the length of the path: "/abc" already has 4 characters, so no slash is
    // added.
    struct Case {
        std::string in;
        std::size_t width;
        std::string out;
    } cases[] = {
        {"", 255, ""},
        {"/", 255, "/"},
        {"/data", 255, "/data/"},
        {"/data/", 255, "/data/"},
        {"/Mixed/Case", 255, "/Mixed/Case/"},
        {"ab", 255, "ab/"},
        {"/abc", 4, "/abc"},
    };
    for (auto c : cases) {
        NormaliseDirectory(c.in, c.width);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(Directories, Validate)
{
    TempDir t;
    std::filesystem::create_directories(t.file("home/Work"));
    std::filesystem::create_directories(t.file("start/Sub"));
    vx::test::WriteFile(t.file("start/plain"), "x");
    // HOME belongs to the whole process, so its value is kept for the last line to set again.
    // getenv returns null for an unset variable, from which no std::string may be built.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", t.file("home").c_str(), 1);
    const std::string start = t.file("start/");
    const std::string cwd = std::filesystem::current_path().string();

    struct Case {
        std::string in;
        bool ok;
        std::string out;
    } cases[] = {
        {t.file("home/Work"), true, t.file("home/Work/")},
        {t.file("home/Work/"), true, t.file("home/Work/")},
        {"~", true, t.file("home/")},
        {"~/Work", true, t.file("home/Work/")},
        {"Sub", true, start + "Sub/"},
        {"sub", false, start + "sub"},     // case matters
        {"plain", false, start + "plain"}, // a file is no directory
        {"~nobody/x", false, start + "~nobody/x"},
        {t.file("gone"), false, t.file("gone")},
        {"", false, ""},
    };
    for (auto c : cases) {
        ScriptedMessages m;
        // The call overwrites c.in, so the typed text is kept for the failure messages.
        const std::string typed = c.in;
        EXPECT_EQ(ValidateDirectory(c.in, 255, start, m), c.ok) << typed;
        EXPECT_EQ(c.in, c.out) << typed;
        if (c.ok) {
            EXPECT_TRUE(m.shown.empty());
        } else {
            // The warning names the resolved path, not the typed one.
            ASSERT_EQ(m.shown.size(), 1u);
            EXPECT_EQ(m.shown[0].kind, MessageKind::Warning);
            EXPECT_EQ(m.shown[0].text, "\rDirectory path " + c.out + " does not exist\r");
        }
    }
    EXPECT_EQ(std::filesystem::current_path().string(), cwd) << "validation never changes directory";

    {
        // The path is UTF-8 on disk; the message, like every message, is Windows-1252.
        ScriptedMessages accented;
        // Two UTF-8 bytes make each accented letter here; the warning must hold the single bytes
        // \xc9 and \xe8 instead.
        std::string missing = "\xc3\x89l\xc3\xa8ves";
        EXPECT_FALSE(ValidateDirectory(missing, 255, start, accented));
        ASSERT_EQ(accented.shown.size(), 1u);
        EXPECT_EQ(accented.shown[0].text, "\rDirectory path " + start + "\xc9l\xe8ves does not exist\r");
    }

    ScriptedMessages m;
    // The directory exists, but the width equals the length of its path, so it is refused.
    std::string deep = t.file("home/Work");
    EXPECT_FALSE(ValidateDirectory(deep, deep.size(), start, m)) << "no room for the closing '/'";
    ::setenv("HOME", oldHome.c_str(), 1);
}
