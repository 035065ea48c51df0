// A long report written into the print file: the conversions and buffering
// of the channel for every character of a batch.
#include "print/printoutput.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

static void BM_PrintFileReport(benchmark::State &st)
{
    auto dir = std::filesystem::temp_directory_path() / ("vxbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    vx::PrintState state;
    vx::WorkingValues work;
    // No sink is handed to PrintOutput here, so the directory and the PrintToFile flag have to be
    // set in work before the output is opened.
    work.classdir = dir.string() + "/";
    work.PrintToFile = true;
    vx::SilentMessages msgs;
    const long lines = st.range(0);
    for (auto _ : st) {
        vx::PrintOutput out(state, work, msgs);
        out.OpenPrintOutput();
        for (long i = 1; i <= lines; ++i) {
            out.write(i, 2);
            out.write(". ");
            // The bytes above 127 bring non-ASCII characters into every line, not just plain ones.
            out.writeLeft("L\xF6wenstr\xF6m, \xC5sa", 21);
            // Thirty numbers from 72.5 to 101.5 in fields of five; 100.5 fills its field exactly.
            for (int m = 0; m < 30; ++m)
                out.writeReal(72.5 + m, "%3.1f", 5);
            out.writeLn();
            // One rule after every 60 lines, so 600 lines give ten.
            if (i % 60 == 0)
                out.PrintRuleLine(vx::PageOrientation::Landscape, vx::PrintSize::Tiny);
        }
        out.ClosePrintOutput();
    }
    // Counts lines, so the reported rate is lines per second.
    st.SetItemsProcessed(st.iterations() * lines);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrintFileReport)->Arg(600)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
