// The individual and full-page reports of a full class (60 students, 100
// marks) into the print file, with the calculation a stale class needs.
#include "reportclass.h"

#include "core/calculate.h"
#include "print/printfile.h"
#include "print/studentreports.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace vx;

namespace
{

// A template over the callable, so that two reports with different option types share the same
// set-up and loop. The callable must return a value, because it is passed to DoNotOptimize.
template <class Print> void StudentReports(benchmark::State &state, const Print &print)
{
    const classrec full = bench::FullReportClass();
    const Comments comments = bench::TwelveComments();
    const std::vector<int> all = bench::EveryStudent(full);
    Options opt;
    WorkingValues work;
    PrintState ps;
    SilentMessages msgs;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vxbench-student-" + std::to_string(getpid()))).string();
    classrec c = full;
    for (auto _ : state) {
        // Without this copy only the first iteration would meet stale results; later ones would
        // find them already up to date.
        c = full;
        // Has to come before printing, because the report callables receive the class as const.
        BringResultsUpToDate(c, opt.statsprintdef.str(), opt.threshold, msgs, true);
        PrintFileSink file(path);
        PrintOutput out(ps, work, msgs, &file);
        const StudentReportContext ctx{opt, work, ps, comments};
        benchmark::DoNotOptimize(print(out, c, all, ctx, msgs));
    }
    // Read after the loop, when the sink has been destroyed and the file is complete. It shows the
    // size of the output beside its time.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void Individual(benchmark::State &state)
{
    IndividualReportOptions o;
    // Switched on so that the twelve comments passed in the context have a part in this report.
    o.comments = true;
    // The lambda refers to o, which is still alive because StudentReports runs the whole benchmark
    // before it returns.
    StudentReports(state, [&](PrintOutput &out, const classrec &c, const std::vector<int> &all,
                              const StudentReportContext &ctx,
                              Messages &msgs) { return PrintIndividualReports(out, c, all, ctx, o, msgs); });
}

void FullPage(benchmark::State &state)
{
    // Captures nothing; the report runs with default options built anew for each call.
    StudentReports(state, [](PrintOutput &out, const classrec &c, const std::vector<int> &all,
                             const StudentReportContext &ctx, Messages &msgs) {
        return PrintFullPageReports(out, c, all, ctx, FullPageReportOptions{}, msgs);
    });
}

} // namespace

BENCHMARK(Individual)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullPage)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
