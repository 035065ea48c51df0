// Refreshing the main window with the largest class the record holds,
// offscreen, up to the grid being painted.
#include "core/messages.h"
#include "platform/gridcontrol.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

#include "mainwindowbench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace vx;

namespace
{

using Window = bench::MainWindowBench;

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
