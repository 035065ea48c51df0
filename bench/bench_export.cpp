// Export of 200 full classes on disk (60 students, 100 marks, term 3) as the
// whole veltrix-cli process: one workbook with a sheet per class, and a CSV
// file per class, each with the results as well.
#include "core/classstore.h"
#include "core/messages.h"
#include "settings/classfileparams.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

using namespace vx;
namespace fs = std::filesystem;

namespace
{

constexpr int Classes = 200;

classrec FullClass(int n)
{
    classrec c;
    char name[16];
    std::snprintf(name, sizeof name, "C%03d", n);
    c.classname = name;
    c.classdesc = "Full class";
    c.numofterms = 4;
    c.currentterm = 3;
    c.numofcats = 1;
    c.catname[1] = "All";
    c.catweight[1] = 100;
    for (int t = 1; t <= 4; ++t)
        c.termweight[t] = 100;
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        c.markname[m] = std::to_string(m % 100);
        c.marktotal[m] = 20;
        c.markcat[m] = 1;
    }
    c.nummkgroups = 6;
    c.mkgroups = Options::DefaultMarkGroups();
    for (int s = 1; s <= MaxStudents; ++s) {
        studentrec &r = c.students[c.AddStudent()];
        r.name = "Student Number " + std::to_string(100 + s);
        r.studnum = std::to_string(2000000 + s);
        r.homeform = "10A";
        r.telephone = "(613)555" + std::to_string(1000 + s);
        r.absences = static_cast<int16_t>(s % 20);
        r.lates = static_cast<int16_t>(s % 7);
        for (int k = 1; k <= MaxComments; ++k)
            r.comments[k] = static_cast<int16_t>(k);
        for (int m = 1; m <= MaxMarks; ++m)
            r.marks[m] = (s * 7 + m * 3) % 21;
        for (int t = 1; t <= 3; ++t)
            r.termmarks[t] = 40 + (s * 3 + t) % 60;
        r.finalmark = 45 + s % 55;
    }
    c.termmarksok = true;
    c.statsok = true;
    return c;
}

// 200 saved classes, made once for every benchmark of the run.
struct Disk {
    fs::path dir;
    std::vector<std::string> names, paths;
    Disk()
    {
        dir = fs::temp_directory_path() / ("vxbench-export-" + std::to_string(getpid()));
        fs::create_directories(dir);
        const Options opt;
        SilentMessages msgs;
        for (int n = 1; n <= Classes; ++n) {
            classrec c = FullClass(n);
            SaveClass(c, c.classname.str(), "", ClassSaveParams(opt, dir.string() + "/", false), msgs);
            names.push_back(c.classname.str());
            paths.push_back((dir / c.classname.str()).string());
        }
    }
    ~Disk() { fs::remove_all(dir); }
};

Disk &TheDisk()
{
    static Disk disk;
    return disk;
}

std::string CliPath()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "src" / "cli" / "veltrix-cli").string();
}

void WholeProcess(benchmark::State &state, bool xlsx)
{
    Disk &disk = TheDisk();
    const std::string cli = CliPath();
    if (!fs::exists(cli)) {
        state.SkipWithError("veltrix-cli is not built");
        return;
    }
    const fs::path csvDir = disk.dir / "csv";
    fs::create_directories(csvDir);
    std::vector<std::string> args{
        cli,         "export", xlsx ? "xlsx" : "csv",
        "--results", "--out",  xlsx ? (disk.dir / "all.xlsx").string() : csvDir.string()};
    args.insert(args.end(), disk.paths.begin(), disk.paths.end());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, cli.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start veltrix-cli");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("veltrix-cli failed");
            return;
        }
    }
    state.counters["classes"] = Classes;
}

} // namespace

BENCHMARK_CAPTURE(WholeProcess, CliXlsx, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliCsv, false)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
