// Filling the class picker for a large directory: one read of the
// directory and only the head of each text file.
#include "core/classsummary.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

fs::path makeClasses(int count)
{
    fs::path dir = fs::temp_directory_path() / ("vx-bench-summary-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A realistic tail after the head: categories and 40 marks.
    std::string tail;
    for (int k = 1; k <= 240; ++k)
        tail += " 1.00000000000000E+0002\r\n";
    std::string record(796 * 30, '\0');
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "C%05d", i);
        std::ofstream(dir / (std::string(name) + ".REC"), std::ios::binary) << record;
        std::ofstream(dir / (std::string(name) + ".TXT"), std::ios::binary)
            << "4.0\r\nKQJPZXAB\r\n"
            << name << "\r\nDescription " << i << "\r\n30\r\n3\r\n2\r\n4\r\n40\r\n"
            << tail;
    }
    return dir;
}

void BM_ReadClassSummary(benchmark::State &state)
{
    fs::path dir = makeClasses(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto s = vx::ReadClassSummary(dir.string(), "REC", "TXT");
        benchmark::DoNotOptimize(s);
        if (s.names.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("classes missing from the summary");
    }
    fs::remove_all(dir);
}

} // namespace

BENCHMARK(BM_ReadClassSummary)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
