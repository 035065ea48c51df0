// Class files among other processes, odd file kinds, permissions, case
// duplicates and media that cannot be written.
#include "core/classfile.h"
#include "core/classstore.h"

#include "classdir.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <random>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vx;
using vx::test::TempDir;

namespace
{

// Version v of a class: its description, student count and names differ,
// so a text file of one version beside the records of another shows.
classrec Version(int v)
{
    classrec c;
    c.ResetForLoading();
    c.ResetStudents();
    c.classname = "K";
    c.classdesc = "Version " + std::to_string(v);
    c.numofterms = 1;
    c.currentterm = 1;
    c.statsbasis = "Term";
    // Version 0 has 2 students, version 1 has 4, version 2 has 6 and version 3 has 8, so the count
    // alone tells the versions apart.
    for (int i = 0; i < 2 + 2 * v; ++i) {
        const int s = c.AddStudent();
        c.students[s].name = "V" + std::to_string(v) + " student " + std::to_string(i);
    }
    c.classopen = true;
    // SaveClass is expected to leave this false when it refuses, which the refusal tests check
    // afterwards.
    c.saved = false;
    return c;
}

// Which version a loaded class is, -1 for a mix of versions.
int WhichVersion(const classrec &c)
{
    const std::string d = c.classdesc.str();
    if (d.rfind("Version ", 0) != 0)
        return -1;
    // The digits start at position 8, after "Version ". For "Version 1" this gives 1, so the class
    // must have 4 students and each name must begin with "V1 "; the blank keeps "V1" from matching
    // "V10".
    const int v = std::stoi(d.substr(8));
    if (c.numofstudents != 2 + 2 * v)
        return -1;
    for (int i = 1; i <= c.numofstudents; ++i)
        if (c.students[i].name.str().rfind("V" + std::to_string(v) + " ", 0) != 0)
            return -1;
    return v;
}

// Parameters for a save into dir. Backups are off unless asked for, so that a plain save leaves
// just K.REC and K.TXT, and the random source is constant to keep runs repeatable.
SaveParams SaveIn(const std::string &dir, bool backup = false)
{
    SaveParams p;
    p.directory = dir;
    p.classbackup = backup;
    p.random = []() { return 7u; };
    // Racing processes queue on the lock; a loaded machine must not turn
    // that wait into a refusal.
    p.lockWaitMs = 120000;
    return p;
}

LoadParams LoadFrom(const std::string &dir)
{
    LoadParams p;
    p.directory = dir;
    p.batch = true;
    p.lockWaitMs = 120000;
    return p;
}

// Saves a fresh version v and drops the messages. The plain bool lets a forked child turn it into
// an exit status, since a failed expectation inside a child would not reach the parent's test
// result.
bool Save(const std::string &dir, int v, const std::string &name = "K", bool backup = false)
{
    classrec c = Version(v);
    test::ScriptedMessages m;
    return SaveClass(c, name, "", SaveIn(dir, backup), m);
}

// The version on disk, -1 for a mix, -2 when it does not load.
int LoadedVersion(const std::string &dir, const std::string &name = "K", std::string *message = nullptr)
{
    classrec c;
    test::ScriptedMessages m;
    // The message is filled in only when the load fails; after a successful load the caller's
    // string is left as it was.
    if (LoadClass(c, name, LoadFrom(dir), m) != LoadOutcome::Loaded) {
        if (message)
            *message = m.shown.empty() ? "" : m.shown.back().text;
        return -2;
    }
    return WhichVersion(c);
}

// The names without those that start with a dot, which is how lock files, journals and temporaries
// are named, for example .K.vxlock.
std::set<std::string> Visible(const TempDir &d)
{
    std::set<std::string> n;
    for (const auto &f : d.names())
        if (f.front() != '.')
            n.insert(f);
    return n;
}

// The mask drops the file type and keeps the permission bits together with setuid, setgid and
// sticky, so the result compares directly with values such as 0600.
mode_t ModeOf(const std::filesystem::path &p)
{
    struct stat st;
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Runs body in a child process; its exit status, or -1 when it had to be
// killed after timeoutMs (a read that hangs).
int InChild(int timeoutMs, const std::function<int()> &body)
{
    const pid_t pid = ::fork();
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffered output it inherited from the test program. An exit status carries only 8 bits, so
    // bodies return small non-negative codes.
    if (pid == 0)
        ::_exit(body());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, which lets the loop look at the
    // deadline about every 2 ms. After SIGKILL a blocking wait collects the child, so that no
    // zombie stays behind.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal has no exit status and gives -1 as well, so -1 means killed for
    // any cause, not only by the timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Several processes started together; each waits for the go on a pipe and
// then a random few hundred microseconds, so that every trial interleaves
// them differently. Returns their exit statuses.
std::vector<int> RunTogether(const std::vector<std::function<int()>> &bodies, unsigned seed)
{
    int go[2];
    if (::pipe(go) != 0)
        return {};
    std::vector<pid_t> pids;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The delay is drawn in the parent from the seed and the index, so a trial number gives
        // the same delays on every run. Seed 2 and index 1 start the generator with 63; the result
        // lies between 0 and 2999 microseconds.
        const unsigned delay = std::mt19937(seed * 31 + static_cast<unsigned>(i))() % 3000;
        const pid_t pid = ::fork();
        // Each child closes its own copy of the write end first. Its read reaches end of file only
        // when no process holds that end any more, so a copy left open would keep the children
        // waiting for ever.
        if (pid == 0) {
            ::close(go[1]);
            char c;
            // End of file returns 0 and ends the loop; only a read interrupted by a signal is
            // repeated.
            while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::usleep(delay);
            ::_exit(bodies[i]());
        }
        pids.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]); // everyone starts
    std::vector<int> codes;
    // Waiting in starting order keeps codes[i] the status of bodies[i], whichever process finishes
    // first. A process that did not exit normally is reported as 255.
    for (pid_t p : pids) {
        int status = 0;
        ::waitpid(p, &status, 0);
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
    }
    return codes;
}

TEST(ConcurrentSaves, ClassIsAlwaysOneWholeVersion)
{
    // two processes save versions 1 and 2 over version 0; in half the
    // trials the directory holds the class under lower-case names and the
    // processes save it as "k" and "K"
    constexpr int Trials = 300;
    int mixed = 0, wrong = 0, leftovers = 0, bothSaved = 0, oneRefused = 0;
    int finalVersion[3] = {0, 0, 0};
    for (int t = 0; t < Trials; ++t) {
        TempDir d;
        // Odd trials start from k.rec and k.txt and save under both spellings, so the two
        // processes must exclude each other although the names they were given differ in case.
        const bool lower = t % 2 == 1;
        ASSERT_TRUE(Save(d.str(), 0));
        if (lower) {
            std::filesystem::rename(d / "K.REC", d / "k.rec");
            std::filesystem::rename(d / "K.TXT", d / "k.txt");
        }
        const std::string dir = d.str();
        const auto codes = RunTogether({[&] { return Save(dir, 1, lower ? "k" : "K") ? 0 : 1; },
                                        [&] { return Save(dir, 2, "K") ? 0 : 1; }},
                                       static_cast<unsigned>(t));
        ASSERT_EQ(codes.size(), 2u);
        // Both children have been collected by now, so this load races with nothing and sees the
        // final state.
        const int v = LoadedVersion(dir);
        mixed += v == -1;
        if (v >= 0)
            ++finalVersion[v];
        // a save that said it failed wrote nothing
        const bool ok1 = codes[0] == 0, ok2 = codes[1] == 0;
        bothSaved += ok1 && ok2;
        oneRefused += ok1 != ok2;
        // The version found must belong to a save that reported success, and version 0 may remain
        // only if both failed. With statuses 0 and 1, version 1 is allowed but 0 and 2 are not; if
        // both succeeded, either may have come last. A mix (-1) or a failed load (-2) fits none of
        // the terms.
        const bool allowed = (v == 1 && ok1) || (v == 2 && ok2) || (v == 0 && !ok1 && !ok2);
        wrong += !allowed;
        EXPECT_TRUE(allowed) << "trial " << t << ": version " << v << ", saves " << codes[0] << " "
                             << codes[1];
        const std::set<std::string> pair{"K.REC", "K.TXT"};
        // Visible leaves out dot names, so the size of the full list is compared too; a forgotten
        // lock file or temporary counts as a leftover.
        if (Visible(d) != pair || d.names().size() != 2)
            ++leftovers;
        EXPECT_EQ(d.names(), pair) << "trial " << t;
    }
    std::cout << "concurrent saves: " << Trials << " trials, final class version 0/1/2: " << finalVersion[0]
              << "/" << finalVersion[1] << "/" << finalVersion[2] << ", mixed " << mixed << ", not allowed "
              << wrong << ", both saves succeeded " << bothSaved << ", one refused " << oneRefused
              << ", leftovers " << leftovers << "\n";
    EXPECT_EQ(mixed, 0);
}

TEST(ConcurrentSaves, ReadersSeeOneWholeVersion)
{
    // one process saves version 1 over version 0 while three others load
    constexpr int Trials = 300;
    int mixedReads = 0, failedReads = 0, reads = 0, oldReads = 0, newReads = 0;
    for (int t = 0; t < Trials; ++t) {
        TempDir d;
        ASSERT_TRUE(Save(d.str(), 0));
        const std::string dir = d.str();
        // Turns the result into an exit status, which cannot be negative: 10 for the old version,
        // 11 for the new one, 20 for a mix and 30 for a class that did not load.
        const auto reader = [&] {
            const int v = LoadedVersion(dir);
            return v >= 0 ? 10 + v : (v == -1 ? 20 : 30);
        };
        const auto codes = RunTogether({[&] { return Save(dir, 1) ? 0 : 1; }, reader, reader, reader},
                                       static_cast<unsigned>(t));
        ASSERT_EQ(codes.size(), 4u);
        EXPECT_EQ(codes[0], 0) << "trial " << t;
        // Index 0 is the saving process, so the readers start at 1.
        for (std::size_t i = 1; i < codes.size(); ++i) {
            ++reads;
            mixedReads += codes[i] == 20;
            // The comparison with 30 also takes in 255, a reader that died instead of returning.
            failedReads += codes[i] >= 30;
            oldReads += codes[i] == 10;
            newReads += codes[i] == 11;
            EXPECT_TRUE(codes[i] == 10 || codes[i] == 11)
                << "trial " << t << " reader " << i << ": " << codes[i];
        }
        EXPECT_EQ(LoadedVersion(dir), 1) << "trial " << t;
    }
    std::cout << "save with three readers: " << Trials << " trials, " << reads << " reads: old " << oldReads
              << ", new " << newReads << ", mixed " << mixedReads << ", failed " << failedReads << "\n";
    EXPECT_EQ(mixedReads, 0);
}

// Another process holding the class's lock, as a save in progress does.
class LockHolder
{
public:
    // Returns only once the child has reported through the ready pipe that it is past the flock
    // call. Without that handshake the test could start its own save before the lock is taken. The
    // lock is held in another process and lasts until that process ends.
    LockHolder(const TempDir &d, const std::string &N)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open((d / ("." + N + ".vxlock")).c_str(), O_RDWR | O_CREAT, 0644);
            ::flock(fd, LOCK_EX);
            (void)!::write(ready[1], "x", 1);
            char c;
            (void)!::read(m_release[0], &c, 1);
            ::_exit(0);
        }
        char c;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // The byte is what ends the child: it holds its own copy of the write end, so closing the pipe
    // here would not wake its read. The lock goes when the child exits, and waiting for the child
    // means the lock is free when the destructor returns, which the code after the test's inner
    // block relies on.
    ~LockHolder()
    {
        (void)!::write(m_release[1], "x", 1);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_release[0]);
        ::close(m_release[1]);
    }

private:
    pid_t m_pid = -1;
    int m_release[2] = {-1, -1};
};

TEST(ClassLock, SaveAndLoadWaitThenRefuse)
{
    TempDir d;
    ASSERT_TRUE(Save(d.str(), 0));
    const std::string rec = d.read("K.REC"), txt = d.read("K.TXT");
    // a temporary of the running save, which nobody may take away
    d.write(".K.REC.999999-1.vxtmp", "being written");
    {
        LockHolder other(d, "K");
        const auto start = std::chrono::steady_clock::now();
        classrec c = Version(1);
        test::ScriptedMessages m;
        SaveParams waitAsUsers = SaveIn(d.str());
        // SaveIn would wait two minutes for the lock; this test wants the ordinary wait, so that
        // the refusal comes soon.
        waitAsUsers.lockWaitMs = ClassLockWaitMs;
        EXPECT_FALSE(SaveClass(c, "K", "", waitAsUsers, m));
        // Only a lower limit is checked: the save must use up its whole wait before it refuses,
        // and a busy machine may take longer.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ClassLockWaitMs));
        EXPECT_EQ(m.texts(), std::vector<std::string>{"Class K is in use by another program."});
        EXPECT_FALSE(c.saved);
        EXPECT_FALSE(m.progressVisible);
        EXPECT_EQ(d.read("K.REC"), rec);
        EXPECT_EQ(d.read("K.TXT"), txt);

        LoadParams load = LoadFrom(d.str());
        load.lockWaitMs = ClassLockWaitMs;
        classrec loaded;
        test::ScriptedMessages lm;
        // Asking for "k" meets the lock held for "K", and the message gives the upper-case name.
        EXPECT_EQ(LoadClass(loaded, "k", load, lm), LoadOutcome::Failed);
        EXPECT_EQ(lm.texts(), std::vector<std::string>{"Class K is in use by another program."});

        // listing the directory leaves the running save alone
        RecoverInterruptedSaves(d.str());
        EXPECT_TRUE(d.exists(".K.REC.999999-1.vxtmp"));
        // Recovery of a single class reports the held lock as EWOULDBLOCK, and the temporary must
        // still be there afterwards.
        EXPECT_EQ(RecoverInterruptedSave(d.str(), "K"), EWOULDBLOCK);
        EXPECT_TRUE(d.exists(".K.REC.999999-1.vxtmp"));
    }
    // once it is gone, its leftovers are
    RecoverInterruptedSaves(d.str());
    EXPECT_EQ(d.names(), (std::set<std::string>{"K.REC", "K.TXT"}));
    EXPECT_TRUE(Save(d.str(), 1));
    EXPECT_EQ(LoadedVersion(d.str()), 1);
    EXPECT_EQ(d.names(), (std::set<std::string>{"K.REC", "K.TXT"}));
}

TEST(ClassLock, CrashedSaveFoundThroughItsLockFile)
{
    TempDir d;
    ASSERT_TRUE(Save(d.str(), 0));
    // a save killed while writing its temporaries
    const int code = InChild(10000, [&] {
        classrec c = Version(1);
        test::ScriptedMessages m;
        SaveParams p = SaveIn(d.str());
        int writes = 0;
        // The hook is called for the file steps of the save, and 0 lets a step go ahead. At the
        // third write the process ends at once, with no destructor or clean-up run, which leaves
        // the directory as a killed program would. Status 42 tells this apart from a save that ran
        // to its end and returned 0.
        p.fault = [&](FileStep s, const std::string &) {
            if (s == FileStep::Write && ++writes == 3)
                ::_exit(42);
            return 0;
        };
        SaveClass(c, "K", "", p, m);
        return 0;
    });
    ASSERT_EQ(code, 42);
    // More than the two class files must be present, otherwise the clean-up checked below would
    // have had nothing to do.
    EXPECT_GT(d.names().size(), 2u);
    // a load looks only at the class's own names and still cleans up
    EXPECT_EQ(LoadedVersion(d.str()), 0);
    EXPECT_EQ(d.names(), (std::set<std::string>{"K.REC", "K.TXT"}));
}

// Names that differ only in case belong to one class. Whatever spellings exist, a save ends with
// K.REC and K.TXT, and with backups K.bkr and K.bkt. In the fifth case k.BKR and k.bkt are
// replaced by the new backups rather than left beside them; in the last one the old K.BKT goes
// because there is no text file to back up.
TEST(CaseDuplicates, SaveLeavesExactlyOnePair)
{
    const struct {
        std::vector<std::string> existing; // spellings of K.REC / K.TXT made before the save
        std::string saveAs;
        bool backup;
        std::set<std::string> after;
    } cases[] = {
        {{"k.rec", "k.txt"}, "K", false, {"K.REC", "K.TXT"}},
        {{"k.rec", "k.txt"}, "k", false, {"K.REC", "K.TXT"}},
        {{"K.rec", "k.TXT", "K.REC", "K.TXT"}, "K", false, {"K.REC", "K.TXT"}},
        {{"k.rec", "k.txt"}, "K", true, {"K.REC", "K.TXT", "K.bkr", "K.bkt"}},
        {{"k.rec", "k.txt", "k.BKR", "k.bkt"}, "K", true, {"K.REC", "K.TXT", "K.bkr", "K.bkt"}},
        {{"k.rec", "K.BKT"}, "K", true, {"K.REC", "K.TXT", "K.bkr"}}, // no text file: no text backup
    };
    for (const auto &c : cases) {
        TempDir d;
        // every existing spelling holds version 0
        ASSERT_TRUE(Save(d.str(), 0));
        const std::string rec = d.read("K.REC"), txt = d.read("K.TXT");
        std::filesystem::remove(d / "K.REC");
        std::filesystem::remove(d / "K.TXT");
        for (const auto &f : c.existing) {
            // Comparing in upper case gives k.rec, K.REC and k.BKR the record contents, and the
            // text and text backup spellings the text contents.
            const std::string up = UpperCase(f);
            d.write(f, up.ends_with(".REC") || up.ends_with(".BKR") ? rec : txt);
        }
        ASSERT_TRUE(Save(d.str(), 1, c.saveAs, c.backup)) << c.saveAs;
        EXPECT_EQ(d.names(), c.after) << c.existing.size() << " files, saved as " << c.saveAs;
        EXPECT_EQ(LoadedVersion(d.str(), "k"), 1);
        if (c.backup) {
            // The backup must hold version 0, the records from before this save, and not the
            // version 1 just written.
            EXPECT_EQ(d.read("K.bkr"), rec);
        }
    }
}

TEST(Permissions, KeptAndReadOnlyClassesRefused)
{
    TempDir d;
    // The mask can only be read by setting it, so the second call puts the old value back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(Save(d.str(), 0));
    // A new class file gets 0666 less the mask; with a mask of 022 that is 0644.
    EXPECT_EQ(ModeOf(d / "K.REC"), 0666 & ~mask);
    ::chmod((d / "K.REC").c_str(), 0600);
    ::chmod((d / "K.TXT").c_str(), 0640);
    // The two files were given different modes, so a save that fell back to the default or mixed
    // up the files would show below.
    ASSERT_TRUE(Save(d.str(), 1, "K", true));
    EXPECT_EQ(ModeOf(d / "K.REC"), 0600u);
    EXPECT_EQ(ModeOf(d / "K.TXT"), 0640u);
    // backups take the mode of the files they copy
    EXPECT_EQ(ModeOf(d / "K.bkr"), 0600u);
    EXPECT_EQ(ModeOf(d / "K.bkt"), 0640u);

    // Each file is made read-only in turn while its partner stays writable. One of them is enough
    // to refuse the whole save, and neither the pair nor the existing backup may have changed by
    // then.
    for (const char *file : {"K.REC", "K.TXT"}) {
        const std::string rec = d.read("K.REC"), txt = d.read("K.TXT"), bkr = d.read("K.bkr");
        ::chmod((d / file).c_str(), 0444);
        classrec c = Version(2);
        test::ScriptedMessages m;
        EXPECT_FALSE(SaveClass(c, "K", "", SaveIn(d.str(), true), m)) << file;
        EXPECT_EQ(m.texts(), std::vector<std::string>{"File access denied."}) << file;
        EXPECT_FALSE(c.saved);
        EXPECT_EQ(d.read("K.REC"), rec);
        EXPECT_EQ(d.read("K.TXT"), txt);
        EXPECT_EQ(d.read("K.bkr"), bkr);
        EXPECT_EQ(ModeOf(d / file), 0444u);
        EXPECT_EQ(d.names(), (std::set<std::string>{"K.REC", "K.TXT", "K.bkr", "K.bkt"}));
        ::chmod((d / file).c_str(), 0644);
    }
}

TEST(OnlyRegularFiles, FifosAndDevicesNeverHang)
{
    struct Case {
        const char *what;
        std::function<void(const TempDir &)> make;
        std::string message; // last message of the load
    };
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, which nobody
    // does here. The returned function replaces the file of a class that has already been saved.
    const auto fifo = [](const char *f) {
        return [f](const TempDir &d) {
            std::filesystem::remove(d / f);
            ASSERT_EQ(::mkfifo((d / f).c_str(), 0644), 0);
        };
    };
    // Reading /dev/zero has no end. It is reached through a symbolic link, so the kind of file has
    // to be judged by the link's target.
    const auto zero = [](const char *f) {
        return [f](const TempDir &d) {
            std::filesystem::remove(d / f);
            std::filesystem::create_symlink("/dev/zero", d / f);
        };
    };
    const Case cases[] = {
        {"text file a FIFO", fifo("K.TXT"), "K.TXT is not a regular file."},
        {"record file a FIFO", fifo("K.REC"), "K.REC is not a regular file."},
        {"text file /dev/zero", zero("K.TXT"), "K.TXT is not a regular file."},
        {"record file /dev/zero", zero("K.REC"), "K.REC is not a regular file."},
        {"text file over 1 MB",
         [](const TempDir &d) { d.write("K.TXT", d.read("K.TXT") + std::string(1 << 20, 'x')); },
         "K.TXT is too large for a class file."},
    };
    for (const auto &c : cases) {
        TempDir d;
        ASSERT_TRUE(Save(d.str(), 0));
        c.make(d);
        const std::string dir = d.str();
        // The load runs in a child because a hang can only be ended from outside. The message is
        // compared in there too, as only the exit status comes back: 0 is the expected refusal, 1
        // another outcome and a negative value a child that was killed.
        const int loaded = InChild(5000, [&] {
            std::string message;
            const int v = LoadedVersion(dir, "K", &message);
            return v == -2 && message == c.message ? 0 : 1;
        });
        EXPECT_EQ(loaded, 0) << c.what << (loaded < 0 ? ": hung" : ": wrong outcome");
        // a save with backups would read the old files
        const int saved = InChild(5000, [&] {
            classrec cls = Version(1);
            test::ScriptedMessages m;
            const bool ok = SaveClass(cls, "K", "", SaveIn(dir, true), m);
            return !ok && m.texts() == std::vector<std::string>{"File access denied."} ? 0 : 1;
        });
        // The oversized text file is the only case with "over" in its description; for that one
        // the outcome of the save is left unchecked.
        if (std::string(c.what).find("over") == std::string::npos) {
            EXPECT_EQ(saved, 0) << c.what << (saved < 0 ? ": save hung" : ": save not refused");
        }
    }
}

// A small file system of its own, which can be made read-only once the
// files are in place; needs root.
class SmallMount
{
public:
    // Mounts a tmpfs on a new directory inside d. When the mount is refused, for example without
    // root rights, ok() is false and the tests skip themselves.
    explicit SmallMount(const TempDir &d, const char *options = "size=1m") : m_dir((d / "media").string())
    {
        std::filesystem::create_directory(m_dir);
        m_ok = ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, options) == 0;
    }
    // The tests declare the mount after its TempDir, so it is destroyed first and the directory is
    // unmounted before the TempDir goes.
    ~SmallMount()
    {
        if (m_ok)
            ::umount(m_dir.c_str());
    }
    bool ok() const { return m_ok; }
    bool makeReadOnly()
    {
        // A remount changes the flags of the mounted file system in place, so the files already
        // written to it stay.
        return ::mount("tmpfs", m_dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    const std::string &dir() const { return m_dir; }

private:
    std::string m_dir;
    bool m_ok = false;
};

namespace
{

// A save of version 1 into dir that dies (exit status 42) at its first
// rename after the journal is in place; returns the child's status.
int CrashAfterJournal(const std::string &dir)
{
    return InChild(10000, [&] {
        classrec c = Version(1);
        test::ScriptedMessages m;
        SaveParams p = SaveIn(dir);
        bool committed = false;
        // The rename that concerns the journal only sets the flag; the next rename after it ends
        // the process. The journal is then in place while the moves it lists are still to be done,
        // the state that recovery has to complete.
        p.fault = [&](FileStep s, const std::string &path) {
            if (s == FileStep::Rename && path.ends_with(".vxjournal"))
                committed = true;
            else if (s == FileStep::Rename && committed)
                ::_exit(42);
            return 0;
        };
        SaveClass(c, "K", "", p, m);
        return 0;
    });
}

} // namespace

TEST(Recovery, PendingJournalOnReadOnlyMediaReadsAsTheNewSave)
{
    TempDir d;
    SmallMount media(d);
    if (!media.ok())
        GTEST_SKIP() << "cannot mount a file system here";
    // a save of version 1 that stopped right after its journal was in place
    ASSERT_TRUE(Save(media.dir(), 0));
    ASSERT_EQ(CrashAfterJournal(media.dir()), 42);
    std::set<std::string> before;
    for (const auto &e : std::filesystem::directory_iterator(media.dir()))
        before.insert(e.path().filename().string());
    // Without the pending journal the checks below would say nothing about recovery.
    ASSERT_TRUE(before.count(".K.vxjournal"));
    ASSERT_TRUE(media.makeReadOnly());

    std::string message;
    // The files cannot be moved on this medium, so the load has to follow the journal without
    // carrying it out. Version 0 would mean that the journal had been ignored.
    EXPECT_EQ(LoadedVersion(media.dir(), "K", &message), 1) << message;
    RecoverInterruptedSaves(media.dir());
    EXPECT_EQ(LoadedVersion(media.dir(), "k", &message), 1) << message;
    std::set<std::string> after;
    for (const auto &e : std::filesystem::directory_iterator(media.dir()))
        after.insert(e.path().filename().string());
    EXPECT_EQ(after, before); // nothing written
}

TEST(FullDisk, SaveFailsWholeAndLoadsStillWork)
{
    TempDir d;
    // Both the space and the number of files are kept tiny so that the test can use up each of
    // them.
    SmallMount media(d, "size=64k,nr_inodes=16");
    if (!media.ok())
        GTEST_SKIP() << "cannot mount a file system here";
    ASSERT_TRUE(Save(media.dir(), 0));
    {
        std::ofstream filler(media.dir() + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The stream turns false at the first block that no longer fits. Leaving the scope closes
        // the file but does not delete it, so the space stays taken.
        while (filler.write(block.data(), block.size()))
            ;
    }
    // the space check passes, so the writes themselves fail
    classrec c = Version(3);
    test::ScriptedMessages m;
    SaveParams p = SaveIn(media.dir());
    // Reports 1 GiB (1 << 30 bytes) free whatever the disk really has.
    p.freeSpace = [](const std::string &) { return std::optional<std::uintmax_t>(1u << 30); };
    EXPECT_FALSE(SaveClass(c, "K", "", p, m));
    EXPECT_EQ(m.texts(), std::vector<std::string>{"Disk write error."});
    EXPECT_FALSE(c.saved);
    std::string message;
    EXPECT_EQ(LoadedVersion(media.dir(), "K", &message), 0) << message;
    // and with no inode left for a lock file either
    for (int i = 0; i < 32; ++i)
        std::ofstream(media.dir() + "/f" + std::to_string(i));
    // The 32 files asked for exceed the 16 inodes, so the later ones could not be created. The
    // load must manage without a lock file of its own.
    EXPECT_EQ(LoadedVersion(media.dir(), "K", &message), 0) << message;
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(media.dir()))
        if (e.path().filename().string().front() == '.')
            names.insert(e.path().filename().string());
    // The text after << is evaluated only when the check fails, and then the set has a first
    // element to show.
    EXPECT_TRUE(names.empty()) << *names.begin();
}

TEST(Recovery, JournalNeverReachesBeyondItsClass)
{
    // Each journal has one thing that must stop it: a drop in another class, a move onto another
    // class's file, a move or a drop that leaves the directory through "..", and a list without
    // its END line.
    const char *journals[] = {
        "VELTRIX SAVE 2\r\nDROP OTHER.TXT\r\nEND\r\n",
        "VELTRIX SAVE 2\r\nMOVE .OTHER.TXT.1-1.vxtmp OTHER.TXT\r\nEND\r\n",
        "VELTRIX SAVE 2\r\nMOVE .K.TXT.1-1.vxtmp ../OTHER.TXT\r\nEND\r\n",
        "VELTRIX SAVE 2\r\nDROP ../K.TXT\r\nEND\r\n",
        "VELTRIX SAVE 2\r\nDROP K.TXT\r\n", // never finished
    };
    for (const char *j : journals) {
        TempDir d;
        ASSERT_TRUE(Save(d.str(), 0));
        d.write("OTHER.TXT", "other");
        // These temporaries exist so that a move carried out by mistake would succeed and show as
        // "replacement" in the target.
        d.write(".OTHER.TXT.1-1.vxtmp", "replacement");
        d.write(".K.TXT.1-1.vxtmp", "replacement");
        d.write(".K.vxjournal", j);
        // An unacceptable journal is not reported as an error: recovery returns 0, removes the
        // journal and leaves the class at version 0. In the unfinished case that means K.TXT is
        // still there.
        EXPECT_EQ(RecoverInterruptedSave(d.str(), "K"), 0) << j;
        EXPECT_EQ(d.read("OTHER.TXT"), "other") << j;
        EXPECT_EQ(LoadedVersion(d.str()), 0) << j;
        EXPECT_FALSE(d.exists(".K.vxjournal")) << j;
    }
}

TEST(Recovery, ListingADirectoryCompletesItsSaves)
{
    TempDir d;
    ASSERT_TRUE(Save(d.str(), 0));
    ASSERT_EQ(CrashAfterJournal(d.str()), 42);
    RecoverInterruptedSaves(d.str());
    // The names are compared before the load below, since a load completes saves too and would
    // hide a listing that had done nothing.
    EXPECT_EQ(d.names(), (std::set<std::string>{"K.REC", "K.TXT"}));
    EXPECT_EQ(LoadedVersion(d.str()), 1);
}

} // namespace
