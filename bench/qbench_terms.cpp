// Change Term Mark on the largest class the record holds (60 students, 100
// marks, term 10): opening the grid, and the whole command once a term mark
// was changed, through to the main window's refresh and its paint. Times
// come from QElapsedTimer around the work only.
#include "core/messages.h"
#include "core/termedit.h"
#include "dialogs/vxmrkctm.h"
#include "platform/gridcontrol.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

#include "mainwindowbench.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace vx;

namespace
{

struct Window : bench::MainWindowBench {
    TFvxmrkctm *dialog = main.findChild<TFvxmrkctm *>("Fvxmrkctm");
};

// Sorting, filling, showing and painting the grid.
void BM_TermMarkGridOpen(benchmark::State &state)
{
    Window w;
    if (!w.dialog) {
        state.SkipWithError("no Change Term Mark dialog");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.dialog->prepare(1, MaxTerms, SortKey::StudentNumber, w.ctx.pick);
        w.dialog->show();
        w.dialog->repaint();
        bench::Settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        w.dialog->hide();
        bench::Settle();
    }
}
BENCHMARK(BM_TermMarkGridOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same, then one earlier term's mark changed and OK: the statistics are
// recalculated and the main grid rebuilt and painted.
void BM_TermMarkChangeAndRefresh(benchmark::State &state)
{
    Window w;
    if (!w.dialog) {
        state.SkipWithError("no Change Term Mark dialog");
        return;
    }
    int typed = 0;
    double refreshNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.dialog->prepare(1, 1, SortKey::StudentName, w.ctx.pick);
        w.dialog->show();
        w.dialog->repaint();
        bench::Settle();
        // A changed cell, then OK.
        TermMarkEdit edit(w.st.cls);
        edit.set(w.st.cls.order[1], 1, 50 + typed++ % 40);
        edit.accept();
        w.dialog->hide();
        const qint64 closed = t.nsecsElapsed();
        w.ctx.refreshMainWindow();
        bench::Settle();
        refreshNs += double(t.nsecsElapsed() - closed);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    // The main window's part of each iteration.
    state.counters["refresh_ms"] = benchmark::Counter(refreshNs / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TermMarkChangeAndRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);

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
