/*
 * Times CalculateMarks on a class filled to the limits of the record, once with its second
 * argument false and once with it true. Both benchmarks take their class from fullClass, which has
 * already calculated it once, so the loops start from filled results. Each iteration recalculates
 * the same object in place, so no copying is measured.
 */
#include "core/calculate.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace vx;

namespace
{

// The largest class the record holds, with varied marks and a few blanks.
classrec fullClass()
{
    // The fixed seed gives the same marks on every run with the same standard library, so timings
    // can be compared.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> score(0, 100);
    classrec c;
    c.classopen = true;
    c.numofcats = MaxCats;
    for (int k = 1; k <= MaxCats; ++k)
        c.catweight[k] = 10;
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        // Totals run from 10 to 70: mark 6 is out of 70 and mark 7 out of 10 again.
        c.marktotal[m] = 10 + m % 7 * 10;
        c.markcat[m] = static_cast<int16_t>(1 + m % MaxCats);
    }
    c.numofterms = MaxTerms;
    c.currentterm = MaxTerms;
    c.nummkgroups = MaxGroups;
    // Adjoining ranges of ten: group 1 covers 0 to 9, group 2 covers 10 to 19.
    for (int g = 1; g <= MaxGroups; ++g)
        c.mkgroups[g] = {static_cast<int16_t>((g - 1) * 10), static_cast<int16_t>(g * 10 - 1), "L"};
    for (int i = 1; i <= MaxStudents; ++i) {
        c.AddStudent();
        studentrec &s = c.students[i];
        // The first draw leaves a blank on 0, 17, 34, 51, 68 or 85, about 6 in 100. Otherwise a
        // second draw is taken as a percentage of the total, so 50 on a mark out of 70 stores 35.
        for (int m = 1; m <= MaxMarks; ++m)
            s.marks[m] = score(rng) % 17 == 0 ? NoValue : score(rng) * c.marktotal[m] / 100.0;
        for (int t = 1; t < MaxTerms; ++t)
            s.termmarks[t] = score(rng);
    }
    CalculateMarks(c, false, 0.0);
    return c;
}

void BM_CalculateMarksFull(benchmark::State &state)
{
    classrec c = fullClass();
    for (auto _ : state) {
        CalculateMarks(c, false, 0.0);
        // Together with the clobber below, this makes the compiler treat the results as used and
        // carry out the writes.
        benchmark::DoNotOptimize(c.finalavg);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalculateMarksFull);

void BM_CalculateMarksStatisticsOnly(benchmark::State &state)
{
    classrec c = fullClass();
    for (auto _ : state) {
        CalculateMarks(c, true, 0.0);
        benchmark::DoNotOptimize(c.finalavg);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CalculateMarksStatisticsOnly);

} // namespace

BENCHMARK_MAIN();
