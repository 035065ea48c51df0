// Change Mark Information and Drop Lowest Mark on the largest class the
// record holds (60 students, 100 marks, term 10), each with the main-window
// refresh that follows a change, offscreen up to the paint. Times come from
// QElapsedTimer around that work only.
#include "core/droplowest.h"
#include "core/messages.h"
#include "dialogs/vxmrkcmi.h"
#include "platform/gridcontrol.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

#include "mainwindowbench.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vx;

namespace
{

struct Window : bench::MainWindowBench {
    // The class as it opened, put back between runs.
    std::unique_ptr<classrec> full = std::make_unique<classrec>(st.cls);
    // What follows a change: the marks recalculated, the grid rebuilt and painted.
    void refreshAfterChange()
    {
        st.cls.termmarksok = false;
        ctx.refreshMainWindow();
        main.updateCommands();
        bench::Settle();
    }
};

// The dialog filled, shown and painted on the first mark; with the argument
// 1 also the refresh a changed mark brings.
void BM_ChangeMarkInfoOpen(benchmark::State &state)
{
    const bool refresh = state.range(0) != 0;
    Window w;
    auto *d = w.main.findChild<TFvxmrkcmi *>("Fvxmrkcmi");
    if (!d) {
        state.SkipWithError("no Change Mark Information dialog");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        d->prepare(1, 1);
        d->show();
        d->repaint();
        bench::Settle();
        if (refresh) {
            d->hide();
            w.refreshAfterChange();
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!refresh) {
            d->hide();
            bench::Settle();
        }
    }
}
BENCHMARK(BM_ChangeMarkInfoOpen)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every student's lowest score of one category blanked, then the refresh.
void BM_DropLowestMark(benchmark::State &state)
{
    Window w;
    const int cat = 3;
    if (!DropLowestRefusal(w.st.cls, cat).empty()) {
        state.SkipWithError("the category is refused");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.st.cls = *w.full;
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        BlankLowestScores(w.st.cls, cat);
        w.refreshAfterChange();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_DropLowestMark)->UseManualTime()->Unit(benchmark::kMillisecond);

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
