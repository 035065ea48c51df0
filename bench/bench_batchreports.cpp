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

#include "classesondisk.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace vx;
namespace fs = std::filesystem;

namespace
{

using bench::Classes;
using bench::CliPath;
using bench::Disk;

// The static is built on the first call, so the 200 classes are written once, before any timed
// loop starts, and then shared by every benchmark of the run. Its destructor removes the directory
// at normal exit.
Disk &TheDisk()
{
    static Disk disk("vxbench-batch-");
    return disk;
}

// The returned loader copies dir but holds opt and msgs by reference, so both must outlive it. The
// callers below pass it straight into the print call, where their locals are still alive.
BatchLoader Loader(const Options &opt, const std::string &dir, Messages &msgs)
{
    return [&opt, dir, &msgs](const std::string &name, classrec &into) {
        // Any outcome other than Loaded reaches the batch printer as false.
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
        // Declared before the PrintOutput that points to it, so it is destroyed after it. Both end
        // with the iteration, which puts opening and closing the file inside the measured time.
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

// The whole command, from exec to exit.
void WholeProcess(benchmark::State &state, const char *report, bool pdf)
{
    Disk &disk = TheDisk();
    const std::string cli = CliPath();
    // Tested before the loop so that a missing tool is reported by name instead of as a failed
    // start.
    if (!fs::exists(cli)) {
        state.SkipWithError("veltrix-cli is not built");
        return;
    }
    // RunCliPerIteration needs the tool's own path as the first entry. The fixed date keeps the
    // argument the same from run to run.
    std::vector<std::string> args{cli,
                                  "print",
                                  report,
                                  "--date",
                                  "Tue 22 Dec 2026",
                                  "--out",
                                  (disk.dir / (pdf ? "out.pdf" : "out.txt")).string()};
    if (pdf)
        args.emplace_back("--pdf");
    // The conversion to std::string makes this compare characters; comparing the two char pointers
    // would compare addresses.
    if (std::string(report) == "studentinfo")
        args.emplace_back("--comments");
    // The class paths come last, after the options, so one process handles all 200 classes.
    args.insert(args.end(), disk.paths.begin(), disk.paths.end());
    bench::RunCliPerIteration(state, std::move(args));
}

} // namespace

BENCHMARK_CAPTURE(InProcess, RwPrintFile, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(InProcess, StudentInfoPrintFile, false)->Unit(benchmark::kMillisecond);
// The work happens in a child process, whose CPU time is not charged to this one. Wall-clock time
// is therefore what has to steer the iteration count and be reported.
BENCHMARK_CAPTURE(WholeProcess, CliRwPrintFile, "rw", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliRwPdf, "rw", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliStudentInfoPrintFile, "studentinfo", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliStudentInfoPdf, "studentinfo", true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
