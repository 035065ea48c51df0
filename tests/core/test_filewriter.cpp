/*
 * Runs the file replacing and reading code on real files, links, pipes and device nodes in a
 * temporary directory. ReplaceFile returns 0 or an errno value, and the tests then look at the
 * text that can be read back, the kind and mode of the file, and the names left in the directory,
 * where a forgotten temporary file would show. A hook called at each step lets one test make the
 * steps fail in turn.
 */
#include "core/filewriter.h"

#include "classdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vx;
using vx::test::TempDir;

namespace
{

// lstat looks at the name itself, so a symbolic link is seen as a link and not as its target.
mode_t ModeOf(const std::filesystem::path &p)
{
    struct stat st;
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode;
}

// The umask can be read only by setting it, so it is set to 0 and put back at once. It belongs to
// the whole process, so no other thread should make files meanwhile. A umask of 022 gives 0644.
mode_t DefaultMode()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666 & ~m;
}

TEST(FileWriter, ReplaceKeepsModeAndFollowsLinks)
{
    TempDir d;
    d.write("private.ini", "old");
    ::chmod((d / "private.ini").c_str(), 0600);
    ASSERT_EQ(ReplaceFile((d / "private.ini").string(), "new"), 0);
    EXPECT_EQ(d.read("private.ini"), "new");
    EXPECT_EQ(ModeOf(d / "private.ini") & 07777, 0600u);

    ASSERT_EQ(ReplaceFile((d / "fresh.ini").string(), "x"), 0);
    EXPECT_EQ(ModeOf(d / "fresh.ini") & 07777, DefaultMode());

    // a link stays a link; its target takes the text, also a target not made yet
    std::filesystem::create_directory(d / "real");
    d.write("real/target", "old");
    std::filesystem::create_symlink("real/target", d / "link");
    std::filesystem::create_symlink("real/later", d / "dangling");
    ASSERT_EQ(ReplaceFile((d / "link").string(), "via link"), 0);
    ASSERT_EQ(ReplaceFile((d / "dangling").string(), "made"), 0);
    EXPECT_TRUE(S_ISLNK(ModeOf(d / "link")));
    EXPECT_TRUE(S_ISLNK(ModeOf(d / "dangling")));
    EXPECT_EQ(d.read("real/target"), "via link");
    EXPECT_EQ(d.read("real/later"), "made");
    EXPECT_EQ(d.names(), (std::set<std::string>{"private.ini", "fresh.ini", "real", "link", "dangling"}));
}

TEST(FileWriter, EveryFailingStepLeavesTheOldFile)
{
    std::vector<FileStep> steps;
    {
        TempDir d;
        // A first run with a hook that returns 0 records the order of the steps; the runs below
        // use its positions to choose which call fails.
        ASSERT_EQ(ReplaceFile((d / "f").string(), "new",
                              [&](FileStep s, const std::string &) {
                                  steps.push_back(s);
                                  return 0;
                              }),
                  0);
    }
    ASSERT_GE(steps.size(), 6u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        TempDir d;
        d.write("f", "old");
        std::size_t n = 0;
        // Just one call fails: with i = 2 the first two return 0 and the third ENOSPC.
        const int e = ReplaceFile((d / "f").string(), "new",
                                  [&](FileStep, const std::string &) { return n++ == i ? ENOSPC : 0; });
        const bool last = steps[i] == FileStep::SyncDir; // the rename is done then
        EXPECT_EQ(e, ENOSPC) << "step " << i;
        EXPECT_EQ(d.read("f"), last ? "new" : "old") << "step " << i;
        EXPECT_EQ(d.names(), std::set<std::string>{"f"}) << "step " << i;
    }
}

TEST(FileWriter, DevicesAndPipesWrittenInPlaceDirectoriesRefused)
{
    TempDir d;
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
    // no reader: refused at once rather than waiting
    FileReplacer noReader((d / "pipe").string());
    EXPECT_EQ(noReader.open(), EACCES);
    EXPECT_TRUE(S_ISFIFO(ModeOf(d / "pipe")));

    // with a reader the text goes through the pipe
    std::string got;
    // Opening for reading waits until a writer opens the pipe, and read returns 0 once the writer
    // has closed it, which ends the loop.
    std::thread reader([&] {
        const int fd = ::open((d / "pipe").c_str(), O_RDONLY);
        char buf[64];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            got.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
    });
    // The reader thread may not have opened the pipe yet, and without a reader the write is
    // refused, so it is tried up to 2000 times with a pause of a millisecond.
    int e = EAGAIN;
    for (int tries = 0; tries < 2000 && e != 0; ++tries) {
        e = ReplaceFile((d / "pipe").string(), "through the pipe");
        if (e != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread appends to got, so got may be read only after the join.
    reader.join();
    EXPECT_EQ(e, 0);
    EXPECT_EQ(got, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(ModeOf(d / "pipe")));

    std::filesystem::create_directory(d / "folder");
    FileReplacer dir((d / "folder").string());
    EXPECT_EQ(dir.open(), EISDIR);
    EXPECT_TRUE(std::filesystem::is_empty(d / "folder"));

    // device nodes need root to be made
    if (::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        ASSERT_EQ(::mknod((d / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        EXPECT_EQ(ReplaceFile((d / "null").string(), "gone"), 0);
        // The full device fails each write with ENOSPC, which shows that an error while writing in
        // place reaches the caller.
        EXPECT_EQ(ReplaceFile((d / "full").string(), "no room"), ENOSPC);
        EXPECT_TRUE(S_ISCHR(ModeOf(d / "null")));
        EXPECT_TRUE(S_ISCHR(ModeOf(d / "full")));
        ASSERT_EQ(::mknod((d / "disk").c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
        EXPECT_EQ(ReplaceFile((d / "disk").string(), "x"), EACCES);
        EXPECT_TRUE(S_ISBLK(ModeOf(d / "disk")));
    }
    EXPECT_EQ(d.names().count(".pipe"), 0u);
    // A name with a leading dot would be a temporary file left behind.
    for (const auto &n : d.names())
        EXPECT_NE(n.front(), '.') << n;
}

TEST(FileReader, OnlyRegularFilesOfBoundedSize)
{
    TempDir d;
    d.write("small", "12345");
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(d / "folder");
    std::filesystem::create_symlink("small", d / "link");
    std::string out;
    EXPECT_EQ(ReadRegularFile((d / "small").string(), 5, out), 0);
    EXPECT_EQ(out, "12345");
    EXPECT_EQ(ReadRegularFile((d / "link").string(), 5, out), 0);
    // The limit itself is allowed: 5 bytes pass with 5 and fail with 4. The failure also empties
    // out, which still held the text read through the link. With the last argument true, the first
    // 4 bytes are returned instead.
    EXPECT_EQ(ReadRegularFile((d / "small").string(), 4, out), EFBIG);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ReadRegularFile((d / "small").string(), 4, out, true), 0);
    EXPECT_EQ(out, "1234");
    // a pipe without a writer would block an ordinary open
    EXPECT_EQ(ReadRegularFile((d / "pipe").string(), 5, out), NotRegularFile);
    EXPECT_EQ(ReadRegularFile((d / "folder").string(), 5, out), NotRegularFile);
    EXPECT_EQ(ReadRegularFile("/dev/zero", 5, out), NotRegularFile);
    EXPECT_EQ(ReadRegularFile((d / "missing").string(), 5, out), ENOENT);
}

} // namespace

TEST(FileWriter, TemporaryNamesTellTheirProcess)
{
    const std::string made = UniqueTempName("MATH10.recovery", ".tmp");
    EXPECT_EQ(UniqueTempNameProcess(made, ".tmp"), std::optional<long>(long(::getpid())));
    // These are refused for having no process part, no number, process 0, a letter as the process,
    // another suffix, and nothing but the suffix.
    for (const char *other : {"MATH10.recovery", ".MATH10.recovery.tmp", ".MATH10.recovery.0-1.tmp",
                              ".MATH10.recovery.x-1.tmp", ".MATH10.recovery.12-1.new", ".tmp"})
        EXPECT_EQ(UniqueTempNameProcess(other, ".tmp"), std::nullopt) << other;
}
