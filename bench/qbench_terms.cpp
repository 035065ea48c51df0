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
#include "support/markfixture.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace vx;

namespace
{

void fullClass(classrec &c)
{
    test::fillClass(c, MaxStudents);
    c.numofterms = MaxTerms;
    c.currentterm = MaxTerms;
    for (int m = 0; m < MaxMarks; ++m) {
        std::vector<double> s;
        for (int i = 1; i <= MaxStudents; ++i)
            s.push_back((i * 7 + m * 3) % 101);
        test::addMark(c, std::string{char('A' + m / 10), char('0' + m % 10)}, 100, s);
    }
    for (int t = 1; t <= MaxTerms; ++t)
        c.termweight[t] = 10.0 * t;
    for (int i = 1; i <= MaxStudents; ++i)
        for (int t = 1; t < MaxTerms; ++t)
            c.students[i].termmarks[t] = 45.0 + (i * t) % 55 + 0.5;
    c.termmarksok = false;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The program's main window with every command, showing the class.
struct Window {
    AppState st;
    SilentMessages msgs;
    TFvxmain main{st, msgs, nullptr};
    CommandContext ctx{st, msgs, main};
    TFvxmrkctm *dialog = nullptr;
    Window()
    {
        InstallCommands(ctx);
        main.resize(1280, 800);
        main.show();
        fullClass(st.cls);
        ctx.refreshMainWindow();
        settle();
        dialog = main.findChild<TFvxmrkctm *>("Fvxmrkctm");
    }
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
        settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        w.dialog->hide();
        settle();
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
        settle();
        // A changed cell, then OK.
        TermMarkEdit edit(w.st.cls);
        edit.set(w.st.cls.order[1], 1, 50 + typed++ % 40);
        edit.accept();
        w.dialog->hide();
        const qint64 closed = t.nsecsElapsed();
        w.ctx.refreshMainWindow();
        settle();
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
