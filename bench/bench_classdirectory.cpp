// Loading classes from a directory that holds few of them and from one that
// holds a thousand: the time of one load should not grow with the number of
// classes beside it.
#include "core/classstore.h"

#include "support/scriptedmessages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

class ClassDirectory
{
public:
    explicit ClassDirectory(int classes)
    {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("vxbench-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_dir);
        vx::SaveParams p;
        p.directory = m_dir.string();
        p.random = [] { return 1u; };
        for (int i = 0; i < classes; ++i) {
            vx::classrec c;
            c.ResetForLoading();
            c.ResetStudents();
            c.numofterms = 1;
            c.currentterm = 1;
            c.statsbasis = "Term";
            for (int s = 0; s < 3; ++s)
                c.students[c.AddStudent()].name = "Student " + std::to_string(s);
            const std::string name = "C" + std::to_string(i);
            vx::test::ScriptedMessages m;
            if (vx::SaveClass(c, name, "", p, m))
                m_names.push_back(name);
        }
    }
    ~ClassDirectory()
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string dir() const { return m_dir.string(); }
    const std::vector<std::string> &names() const { return m_names; }

private:
    fs::path m_dir;
    std::vector<std::string> m_names;
};

// One load per iteration, going round the classes of the directory.
void BM_LoadOneClass(benchmark::State &state)
{
    const ClassDirectory d(static_cast<int>(state.range(0)));
    vx::LoadParams p;
    p.directory = d.dir();
    p.batch = true;
    std::size_t next = 0;
    for (auto _ : state) {
        vx::classrec c;
        vx::test::ScriptedMessages m;
        if (vx::LoadClass(c, d.names()[next], p, m) != vx::LoadOutcome::Loaded)
            state.SkipWithError("a class did not load");
        next = (next + 1) % d.names().size();
        benchmark::DoNotOptimize(c.numofstudents);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadOneClass)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every class of the directory, as a batch print of all of them loads them.
void BM_LoadEveryClass(benchmark::State &state)
{
    const ClassDirectory d(static_cast<int>(state.range(0)));
    vx::LoadParams p;
    p.directory = d.dir();
    p.batch = true;
    for (auto _ : state) {
        for (const auto &n : d.names()) {
            vx::classrec c;
            vx::test::ScriptedMessages m;
            if (vx::LoadClass(c, n, p, m) != vx::LoadOutcome::Loaded)
                state.SkipWithError("a class did not load");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.names().size()));
}
BENCHMARK(BM_LoadEveryClass)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
