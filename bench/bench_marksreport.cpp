// The marks printout of a full class (60 students, 100 marks, 10 categories,
// term 3) into the print file, with and without the calculation before it.
#include "reportclass.h"

#include "core/calculate.h"
#include "print/marksreport.h"
#include "print/printfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace vx;

namespace
{

void MarksReport(benchmark::State &state, bool calculate)
{
    // Stays untouched as the uncalculated original that the loop can copy from.
    const classrec full = bench::FullReportClass();
    Options opt;
    WorkingValues work;
    PrintState print;
    MarksReportOptions options;
    SilentMessages msgs;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vxbench-marks-" + std::to_string(getpid()))).string();
    classrec c = full;
    // Gives the print-only run finished results before timing starts.
    CalculateMarks(c, false, 0);
    for (auto _ : state) {
        // Copying the original back discards the results of the previous iteration, so
        // PrintMarksForClass starts from an uncalculated class each time. The copy itself is
        // inside the measured time.
        if (calculate)
            c = full;
        PrintFileSink file(path);
        PrintOutput out(print, work, msgs, &file);
        const MarksReportContext ctx{opt, work, print, options, ClockSeededPick()};
        benchmark::DoNotOptimize(PrintMarksForClass(out, c, ctx, msgs));
    }
    // By now the last iteration's sink has been destroyed, so nothing here still holds the file.
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK_CAPTURE(MarksReport, printOnly, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MarksReport, calculateAndPrint, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
