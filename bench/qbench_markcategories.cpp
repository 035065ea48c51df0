// Change Mark Categories on a full class (60 students, 100 marks, 10
// categories): the dialog opened and painted, and the whole round of a kept
// change, the main window's refresh included. Times come from QElapsedTimer
// around the work only.
#include "core/messages.h"
#include "dialogs/vxmrkcat.h"
#include "shell/commands.h"
#include "shell/vxmain.h"

#include "mainwindowbench.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace vx;

namespace
{

struct Window : bench::MainWindowBench {
    TFvxmrkcat *dialog = main.findChild<TFvxmrkcat *>("Fvxmrkcat");
};

// Filling, showing and painting the dialog.
void BM_CategoryDialogOpen(benchmark::State &state)
{
    Window w;
    if (!w.dialog) {
        state.SkipWithError("no category dialog");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.dialog->prepare(1, 1);
        w.dialog->show();
        w.dialog->repaint();
        bench::Settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        w.dialog->hide();
        bench::Settle();
    }
}
BENCHMARK(BM_CategoryDialogOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening, closing after a change, and the refresh that follows: the main
// grid rebuilt and painted, after a weight change (argument 1) with the marks
// recalculated first, after a name change (0) without.
void BM_CategoryChangeAndRefresh(benchmark::State &state)
{
    const bool weightChanged = state.range(0) != 0;
    Window w;
    if (!w.dialog) {
        state.SkipWithError("no category dialog");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.dialog->prepare(1, 2);
        w.dialog->show();
        w.dialog->repaint();
        bench::Settle();
        w.dialog->hide();
        if (weightChanged)
            w.st.cls.termmarksok = false;
        w.ctx.refreshMainWindow();
        bench::Settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CategoryChangeAndRefresh)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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
