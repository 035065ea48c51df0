// Rebuilding the main grid of the largest class the record holds.
#include "settings/maingridlayout.h"

#include <benchmark/benchmark.h>

using namespace vx;

namespace
{

// Averages, term marks and final marks are written in directly, so no calculation is needed before
// the layout is built.
classrec FullClass()
{
    classrec c;
    c.classopen = true;
    c.numofterms = MaxTerms;
    c.currentterm = MaxTerms;
    c.numofcats = MaxCats;
    for (int k = 1; k <= MaxCats; ++k) {
        // Category 1 becomes CATEGORYA, category 2 CATEGORYB and so on.
        c.catname[k] = std::string("CATEGORY") + static_cast<char>('A' + k - 1);
        c.catweight[k] = 10.0;
        c.catavg[k] = 60.0 + k;
    }
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        c.markname[m] = "T" + std::to_string(m % 10);
        c.marktotal[m] = 20.0 + m;
        c.markcat[m] = static_cast<int16_t>(1 + m % MaxCats);
        c.markavg[m] = 55.5 + m % 40;
    }
    for (int t = 1; t <= MaxTerms; ++t)
        c.termavg[t] = 65.25 + t;
    c.finalavg = 71.4;
    for (int n = 1; n <= MaxStudents; ++n) {
        const int i = c.AddStudent();
        studentrec &s = c.students[i];
        s.name = "STUDENT NUMBER " + std::to_string(i);
        s.studnum = std::to_string(100000 + i);
        // Five home forms, 10A to 10E, in rotation: student 7 gets 10C.
        s.homeform = "10" + std::string(1, static_cast<char>('A' + i % 5));
        // Every student has some blanks among the scores: student 1 has none on mark 1, where 7 +
        // 3 = 10, but one on mark 6, where 7 + 18 = 25. Other scores lie between 0.5 and 99.5, so
        // student 1 has 20.5 on mark 1.
        for (int m = 1; m <= MaxMarks; ++m)
            s.marks[m] = (i * 7 + m * 3) % 25 == 0 ? NoValue : (i * 13 + m * 7) % 100 + 0.5;
        for (int k = 1; k <= MaxCats; ++k)
            s.catmarks[k] = 50.0 + (i + k) % 50 + 0.25;
        for (int t = 1; t <= MaxTerms; ++t)
            s.termmarks[t] = 45.0 + (i * t) % 55 + 0.75;
        s.finalmark = 60.0 + i % 40;
    }
    c.ResetOrder();
    return c;
}

void BM_BuildMainGridLayout(benchmark::State &state)
{
    const classrec c = FullClass();
    const Options o;
    DisplayState d;
    // The benchmark argument, 0 or 1, switches showdec, giving one figure for each setting.
    d.showdec = state.range(0) != 0;
    for (auto _ : state) {
        MainGridLayout g = BuildMainGridLayout(c, o, d);
        // Handing out the cell pointer keeps the compiler from dropping the build. The layout is
        // also freed within the iteration, so that cost counts too.
        benchmark::DoNotOptimize(g.cells.data());
    }
}
BENCHMARK(BM_BuildMainGridLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
