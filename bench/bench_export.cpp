// Export of 200 full classes on disk (60 students, 100 marks, term 3) as the
// whole veltrix-cli process: one workbook with a sheet per class, and a CSV
// file per class, each with the results as well.
#include "core/classstore.h"
#include "core/messages.h"
#include "settings/classfileparams.h"

#include <benchmark/benchmark.h>

#include "classesondisk.h"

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

using bench::Classes;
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
