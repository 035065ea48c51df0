// The marks printout of a full class (60 students, 100 marks, 10 categories,
// term 3) into the print file, with and without the calculation before it.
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

classrec FullClass()
{
    classrec c;
    c.classname = "FULL";
    c.classdesc = "Full class";
    c.classopen = true;
    c.numofterms = 4;
    c.currentterm = 3;
    c.numofcats = MaxCats;
    for (int k = 1; k <= MaxCats; ++k) {
        c.catname[k] = "Cat" + std::to_string(k);
        c.catweight[k] = 10;
    }
    for (int t = 1; t <= 4; ++t)
        c.termweight[t] = 100;
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        c.markname[m] = std::to_string(m % 100);
        c.markdesc[m] = "Mark " + std::to_string(m);
        c.markdate[m] = "Jan " + std::to_string(m % 28 + 1);
        c.marktotal[m] = 20;
        c.markcat[m] = static_cast<int16_t>(m % MaxCats + 1);
    }
    c.nummkgroups = 6;
    c.mkgroups = Options::DefaultMarkGroups();
    for (int s = 1; s <= MaxStudents; ++s) {
        int i = c.AddStudent();
        c.students[i].name = "Student " + std::to_string(100 + s);
        c.students[i].studnum = std::to_string(200000 + s);
        c.students[i].homeform = "10A";
        for (int m = 1; m <= MaxMarks; ++m)
            c.students[i].marks[m] = (s * 7 + m * 3) % 21;
        for (int t = 1; t < 3; ++t)
            c.students[i].termmarks[t] = 50 + (s + t) % 50;
    }
    c.termmarksok = false;
    c.statsok = false;
    return c;
}

void MarksReport(benchmark::State &state, bool calculate)
{
    const classrec full = FullClass();
    Options opt;
    WorkingValues work;
    PrintState print;
    MarksReportOptions options;
    SilentMessages msgs;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vxbench-marks-" + std::to_string(getpid()))).string();
    classrec c = full;
    CalculateMarks(c, false, 0);
    for (auto _ : state) {
        if (calculate)
            c = full;
        PrintFileSink file(path);
        PrintOutput out(print, work, msgs, &file);
        const MarksReportContext ctx{opt, work, print, options, ClockSeededPick()};
        benchmark::DoNotOptimize(PrintMarksForClass(out, c, ctx, msgs));
    }
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK_CAPTURE(MarksReport, printOnly, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MarksReport, calculateAndPrint, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
