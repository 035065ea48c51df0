// Export of 200 full classes on disk (60 students, 100 marks, term 3) as the
// whole veltrix-cli process: one workbook with a sheet per class, and a CSV
// file per class, each with the results as well.
#include "core/classstore.h"
#include "core/messages.h"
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

using bench::CliPath;
using bench::Disk;

Disk &TheDisk()
{
    static Disk disk("vxbench-export-");
    return disk;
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
    bench::RunCliPerIteration(state, std::move(args));
}

} // namespace

BENCHMARK_CAPTURE(WholeProcess, CliXlsx, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WholeProcess, CliCsv, false)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
