// Refreshing the main window with the largest class the record holds,
// offscreen, up to the grid being painted.
#include "core/messages.h"
#include "platform/gridcontrol.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace vx;

namespace
{

void FillFullClass(classrec &c)
{
    c.classname = "FULL";
    c.classopen = true;
    c.numofterms = MaxTerms;
    c.currentterm = MaxTerms;
    c.numofcats = MaxCats;
    for (int k = 1; k <= MaxCats; ++k) {
        c.catname[k] = std::string("CATEGORY") + static_cast<char>('A' + k - 1);
        c.catweight[k] = 10.0;
    }
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        c.markname[m] = "T" + std::to_string(m % 10);
        c.marktotal[m] = 100.0;
        c.markcat[m] = static_cast<int16_t>(1 + m % MaxCats);
    }
    for (int t = 1; t <= MaxTerms; ++t)
        c.termweight[t] = 10.0;
    for (int n = 1; n <= MaxStudents; ++n) {
        const int i = c.AddStudent();
        studentrec &s = c.students[i];
        s.name = "STUDENT NUMBER " + std::to_string(i);
        s.studnum = std::to_string(100000 + i);
        s.homeform = "10" + std::string(1, static_cast<char>('A' + i % 5));
        for (int m = 1; m <= MaxMarks; ++m)
            s.marks[m] = (i * 7 + m * 3) % 25 == 0 ? NoValue : (i * 13 + m * 7) % 100 + 0.5;
        for (int t = 1; t < MaxTerms; ++t)
            s.termmarks[t] = 45.0 + (i * t) % 55 + 0.75;
    }
    c.termmarksok = false;
    c.statsok = false;
}

struct Window {
    AppState st;
    SilentMessages msgs;
    TFvxmain main{st, msgs, nullptr};
    CommandContext ctx{st, msgs, main};
    Window()
    {
        InstallCommands(ctx);
        main.resize(1280, 800);
        main.show();
        FillFullClass(st.cls);
        ctx.refreshMainWindow();
        QApplication::processEvents();
    }
};

// Sorting, rebuilding and painting (the events that follow a refresh), with
// the results already up to date.
// The rebuild alone, without painting.
void BM_RebuildMainGrid(benchmark::State &state)
{
    Window w;
    for (auto _ : state)
        w.ctx.refreshMainWindow();
    QApplication::processEvents();
}
BENCHMARK(BM_RebuildMainGrid)->Unit(benchmark::kMillisecond);

void BM_RefreshMainGrid(benchmark::State &state)
{
    Window w;
    w.st.work.showdec = state.range(0) != 0;
    for (auto _ : state) {
        w.ctx.refreshMainWindow();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshMainGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same after a change: the full mark calculation comes first.
void BM_RefreshAfterChange(benchmark::State &state)
{
    Window w;
    for (auto _ : state) {
        w.st.cls.termmarksok = false;
        w.ctx.refreshMainWindow();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshAfterChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
