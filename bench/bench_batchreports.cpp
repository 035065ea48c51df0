// The Recommended/Write report and the student information printout over
// 200 full classes on disk (60 students, 100 marks, term 3, every field and
// comment filled): in this process into the print file, and as the whole
// veltrix-cli process into the print file and into PDF.
#include "core/classstore.h"
#include "core/messages.h"
#include "print/printfile.h"
#include "print/rwreport.h"
#include "print/studentinforeport.h"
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
        dir = fs::temp_directory_path() / ("vxbench-batch-" + std::to_string(getpid()));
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

BatchLoader Loader(const Options &opt, const std::string &dir, Messages &msgs)
{
    return [&opt, dir, &msgs](const std::string &name, classrec &into) {
        return LoadClass(into, name, BatchLoadParams(opt, dir, false, ""), msgs) == LoadOutcome::Loaded;
    };
}

void InProcess(benchmark::State &state, bool rw)
{
    Disk &disk = TheDisk();
    const Options opt;
    WorkingValues work;
    PrintState print;
    Comments comments;
    SilentMessages msgs;
    const std::string out = (disk.dir / "LOG.TXT").string();
    const std::string dir = disk.dir.string() + "/";
    for (auto _ : state) {
        PrintFileSink file(out);
        PrintOutput o(print, work, msgs, &file);
        if (rw) {
            const RwReportContext ctx{opt, work, print, {65, 65}};
            benchmark::DoNotOptimize(PrintRwBatch(o, disk.names, Loader(opt, dir, msgs), ctx, msgs));
        } else {
            const StudentInfoContext ctx{opt, work, print, comments, StudentInfoColumns{}};
            benchmark::DoNotOptimize(PrintStudentInfoBatch(o, disk.names, Loader(opt, dir, msgs), ctx, msgs));
        }
    }
    state.counters["classes"] = Classes;
}

std::string CliPath()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "src" / "cli" / "veltrix-cli").string();
}

// The whole command, from exec to exit.
void WholeProcess(benchmark::State &state, const char *report, bool pdf)
{
    Disk &disk = TheDisk();
    const std::string cli = CliPath();
    if (!fs::exists(cli)) {
        state.SkipWithError("veltrix-cli is not built");
        return;
    }
    std::vector<std::string> args{cli,
                                  "print",
                                  report,
                                  "--date",
                                  "Tue 22 Dec 2026",
                                  "--out",
                                  (disk.dir / (pdf ? "out.pdf" : "out.txt")).string()};
    if (pdf)
        args.emplace_back("--pdf");
    if (std::string(report) == "studentinfo")
        args.emplace_back("--comments");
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

BENCHMARK_CAPTURE(InProcess, RwPrintFile, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InProcess, StudentInfoPrintFile, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeProcess, CliRwPrintFile, "rw", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliRwPdf, "rw", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliStudentInfoPrintFile, "studentinfo", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliStudentInfoPdf, "studentinfo", true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
