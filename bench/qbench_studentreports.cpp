// The individual and full-page reports of a full class (60 students, 100
// marks) drawn into a PDF file by the program's printer channel.
#include "reportclass.h"

#include "core/calculate.h"
#include "platform/printchannel.h"
#include "print/studentreports.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace vx;

namespace
{

// Runs one report per iteration through the given callable, whose false result marks the benchmark
// as failed. The copy of the class and its recalculation sit inside the timed loop, so they count
// towards the result along with the drawing.
template <class Print> void ToPdf(benchmark::State &state, const Print &print)
{
    const classrec full = bench::FullReportClass();
    const Comments comments = bench::TwelveComments();
    const std::vector<int> all = bench::EveryStudent(full);
    Options opt;
    WorkingValues work;
    PrintState ps;
    SilentMessages msgs;
    // The process id keeps two benchmark processes running at once from writing to the same file.
    const QString path = QDir::temp().filePath(QStringLiteral("vxbench-student-%1.pdf").arg(getpid()));
    PrintSetup setup;
    classrec c = full;
    for (auto _ : state) {
        // Puts the stale flags and empty results back, so that every iteration starts from the
        // same record and not from one already calculated.
        c = full;
        BringResultsUpToDate(c, opt.statsprintdef.str(), opt.threshold, msgs, true);
        setup.printToPdf(path);
        // Constructed after the PDF path is set and destroyed at the end of each iteration, while
        // ps and work live on across iterations.
        PrintOutput out(ps, work, msgs, &setup.sink());
        const StudentReportContext ctx{opt, work, ps, comments};
        if (!print(out, c, all, ctx, msgs))
            state.SkipWithError("the PDF was not written");
    }
    // Read before the file is removed; it gives the size left by the last iteration, since all of
    // them write to one path.
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
    QFile::remove(path);
}

void IndividualPdf(benchmark::State &state)
{
    IndividualReportOptions o;
    o.comments = true;
    ToPdf(state, [&](PrintOutput &out, const classrec &c, const std::vector<int> &all,
                     const StudentReportContext &ctx,
                     Messages &msgs) { return PrintIndividualReports(out, c, all, ctx, o, msgs); });
}

void FullPagePdf(benchmark::State &state)
{
    ToPdf(state, [](PrintOutput &out, const classrec &c, const std::vector<int> &all,
                    const StudentReportContext &ctx, Messages &msgs) {
        return PrintFullPageReports(out, c, all, ctx, FullPageReportOptions{}, msgs);
    });
}

} // namespace

BENCHMARK(IndividualPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(FullPagePdf)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin on construction. A value
    // already set is kept, so the benchmarks can still be run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
