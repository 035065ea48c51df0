// Print-to-file targets that are not ordinary files: the node stays what it
// was, whatever the print does.
#include "print/printfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace vx;
namespace fs = std::filesystem;

namespace
{

// Owns a directory with a random name, so tests do not meet in the same place, and removes it when
// the test ends, including after a failed ASSERT or a skip.
struct Dir {
    fs::path path;
    Dir()
    {
        std::random_device rd;
        path = fs::temp_directory_path() / ("vxprintfile-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Dir()
    {
        // The error code form does not throw on a failed removal, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string read(const fs::path &p) const
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Lists names that begin with a dot. Tests expect the set to be empty after a print, so a
    // working file left beside the target is caught.
    std::set<std::string> hidden() const
    {
        std::set<std::string> n;
        for (const auto &e : fs::directory_iterator(path))
            if (e.path().filename().string().front() == '.')
                n.insert(e.path().filename().string());
        return n;
    }
};

// lstat looks at the node itself. With stat a symbolic link would report the type of its target,
// and the link checks could not work.
mode_t TypeOf(const fs::path &p)
{
    struct stat st;
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & S_IFMT;
}

// open, one line, close: the results of open and close.
std::pair<IoResult, IoResult> PrintLine(const fs::path &target, const std::string &text)
{
    // If open fails, the second result is filled in as Ok without close being called, so callers
    // expecting a refusal look only at first.
    PrintFileSink sink(target.string());
    const IoResult opened = sink.open(PageOrientation::Portrait, PrintFont{}, "doc");
    if (opened != IoResult::Ok)
        return {opened, IoResult::Ok};
    sink.writeText(text);
    sink.endLine();
    return {IoResult::Ok, sink.close()};
}

const std::pair<IoResult, IoResult> Printed{IoResult::Ok, IoResult::Ok};

TEST(PrintFile, RegularTargetReplacedWithItsMode)
{
    Dir d;
    const fs::path out = d.path / "OUT.TXT";
    std::ofstream(out) << "old";
    ::chmod(out.c_str(), 0600);
    EXPECT_EQ(PrintLine(out, "new"), Printed);
    EXPECT_EQ(d.read(out), "new\r\n");
    struct stat st;
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type, so the replaced file must still
    // be exactly 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(d.hidden().empty());
}

TEST(PrintFile, LinksFollowedDirectoriesRefusedAtOpen)
{
    Dir d;
    fs::create_directory(d.path / "spool");
    // The path is relative to the link's own directory and its target does not exist yet; the
    // print has to create it through the link.
    fs::create_symlink("spool/real.txt", d.path / "link.txt");
    EXPECT_EQ(PrintLine(d.path / "link.txt", "via link"), Printed);
    EXPECT_EQ(TypeOf(d.path / "link.txt"), S_IFLNK);
    EXPECT_EQ(d.read(d.path / "spool/real.txt"), "via link\r\n");

    // refused when opened, not only when the print is closed
    EXPECT_EQ(PrintLine(d.path / "spool", "x").first, IoResult::FileAccessDenied);
    EXPECT_EQ(PrintLine(d.path / "link-to-dir", "x").first, IoResult::Ok); // a new file, fine
    fs::create_directory_symlink("spool", d.path / "dirlink");
    EXPECT_EQ(PrintLine(d.path / "dirlink", "x").first, IoResult::FileAccessDenied);
    EXPECT_EQ(TypeOf(d.path / "dirlink"), S_IFLNK);
    EXPECT_TRUE(d.hidden().empty());
}

// Opening a pipe for writing normally waits for a reader. The first print has none and must come
// back with a refusal, or the test would hang here.
TEST(PrintFile, PipeWrittenInPlaceOrRefused)
{
    Dir d;
    const fs::path fifo = d.path / "printer.pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // nobody reads: refused at once, the pipe stays
    EXPECT_EQ(PrintLine(fifo, "lost").first, IoResult::FileAccessDenied);
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);

    std::string got;
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buf[256];
        ssize_t n;
        // read returns 0 once the writer has closed the pipe, and that ends the loop.
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            got.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
    });
    // Starts as a refusal so that the loop runs. The reader thread may not have opened its end
    // yet, so refused prints are repeated, with a pause of one millisecond, up to 2000 times.
    std::pair<IoResult, IoResult> r{IoResult::FileAccessDenied, IoResult::Ok};
    for (int tries = 0; tries < 2000 && r.first != IoResult::Ok; ++tries) {
        r = PrintLine(fifo, "Marks \u00e9");
        if (r.first != IoResult::Ok)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // got is written by the other thread, so it may be read only after the join.
    reader.join();
    EXPECT_EQ(r, Printed);
    EXPECT_EQ(got, "Marks \x82\r\n"); // code page 437
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);
    EXPECT_TRUE(d.hidden().empty());
}

TEST(PrintFile, DeviceNodesStayDevices)
{
    Dir d;
    // making device nodes needs root
    if (::mknod((d.path / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make device nodes here";
    // The null device could be made, so a failure here is an error and no longer a reason to skip.
    ASSERT_EQ(::mknod((d.path / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    EXPECT_EQ(PrintLine(d.path / "null", "discarded"), Printed);
    EXPECT_EQ(TypeOf(d.path / "null"), S_IFCHR);
    // a full device reports the failure and is still the device
    EXPECT_EQ(PrintLine(d.path / "full", "no room"), std::make_pair(IoResult::Ok, IoResult::DiskWriteError));
    EXPECT_EQ(TypeOf(d.path / "full"), S_IFCHR);
    EXPECT_TRUE(d.hidden().empty());
}

// The failure is brought about by the second constructor argument, which is asked at each step and
// returns an error number, or 0 to go on. Only Flush fails here.
TEST(PrintFile, FailedWriteLeavesThePreviousFile)
{
    Dir d;
    const fs::path out = d.path / "OUT.TXT";
    std::ofstream(out) << "previous";
    PrintFileSink sink(out.string(),
                       [](FileStep s, const std::string &) { return s == FileStep::Flush ? EIO : 0; });
    ASSERT_EQ(sink.open(PageOrientation::Portrait, PrintFont{}, "doc"), IoResult::Ok);
    sink.writeText("half");
    // EIO is reported as DiskReadError, while the full device above gives DiskWriteError.
    EXPECT_EQ(sink.close(), IoResult::DiskReadError);
    // The old text survives because the target is not replaced until the new text has been
    // flushed.
    EXPECT_EQ(d.read(out), "previous");
    EXPECT_TRUE(d.hidden().empty());
}

} // namespace
