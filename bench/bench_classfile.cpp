// Loading and saving a full class: 60 students, 100 marks.
#include "core/classfile.h"
#include "core/classstore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{

// Sets the averages by hand and runs no calculation, since only storing and reading back are
// measured.
vx::classrec FullClass()
{
    vx::classrec c;
    c.classname = "FULL";
    c.classdesc = "Sixty students";
    c.numofcats = 10;
    c.numofterms = 10;
    c.numofmarks = 100;
    for (int k = 1; k <= 10; ++k) {
        c.catname[k] = "Category " + std::to_string(k);
        c.catweight[k] = 10;
    }
    for (int k = 1; k <= 100; ++k) {
        c.markname[k] = "M" + std::to_string(k % 10);
        c.markdate[k] = "0912";
        c.markdesc[k] = "Mark " + std::to_string(k);
        c.marktotal[k] = 50;
        // Spreads the marks over categories 1 to 10: mark 9 goes to category 10 and mark 10 to
        // category 1.
        c.markcat[k] = static_cast<int16_t>(1 + k % 10);
        c.markavg[k] = 37.5;
    }
    // The count is set directly instead of through AddStudent, so it must match the slots 1 to 60
    // filled by the loop below.
    c.numofstudents = 60;
    for (int i = 1; i <= 60; ++i) {
        c.students[i].name = "Student " + std::to_string(i);
        // Scores are whole numbers from 0 to 49, within the total of 50: student 3 on mark 20 gets
        // 60 % 50 = 10.
        for (int k = 1; k <= 100; ++k)
            c.students[i].marks[k] = (i * k) % 50;
    }
    c.nummkgroups = 6;
    return c;
}

// Ties the scratch directory to a scope. The benchmarks using it get the same path within one
// process, which works because they run one after another and each removes it on leaving.
struct Dir {
    std::filesystem::path path;
    Dir() : path(std::filesystem::temp_directory_path() / ("vxbench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~Dir() { std::filesystem::remove_all(path); }
};

void BM_SaveFullClass(benchmark::State &state)
{
    Dir d;
    vx::classrec c = FullClass();
    vx::SilentMessages m;
    vx::SaveParams p;
    p.directory = d.path.string();
    // A constant source in place of a random one, so every save is given the same number.
    p.random = []() { return 1u; };
    for (auto _ : state) {
        if (!vx::SaveClass(c, "FULL", "", p, m))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveFullClass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadFullClass(benchmark::State &state)
{
    Dir d;
    vx::classrec c = FullClass();
    vx::SilentMessages m;
    vx::SaveParams sp;
    sp.directory = d.path.string();
    // Saved once ahead of the loop, so that only loading is timed.
    vx::SaveClass(c, "FULL", "", sp, m);
    vx::LoadParams lp;
    lp.directory = d.path.string();
    // Kept outside the loop: each load goes into the record left by the previous one, and
    // constructing a classrec is not part of the figure.
    vx::classrec open;
    for (auto _ : state) {
        if (vx::LoadClass(open, "FULL", lp, m) != vx::LoadOutcome::Loaded)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadFullClass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same without the file system: encoding and decoding alone.
void BM_EncodeDecodeFullClass(benchmark::State &state)
{
    const vx::classrec c = FullClass();
    for (auto _ : state) {
        // The class text and the student records are produced separately and parsed together, the
        // same two parts a class has on disk.
        const std::string text = vx::WriteClassText(c, "AB");
        const std::string recs = vx::WriteStudentRecords(c);
        // A new record and header for each iteration, so their construction is part of this
        // figure, unlike in the load benchmark above.
        vx::classrec back;
        vx::TextHeader h;
        benchmark::DoNotOptimize(vx::ParseClassFiles(text, recs, "X", back, h));
    }
}
// Five repetitions, of which only the aggregates such as mean and median are printed.
BENCHMARK(BM_EncodeDecodeFullClass)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
