// Change Mark Categories on a full class (60 students, 100 marks, 10
// categories): the dialog opened and painted, and the whole round of a kept
// change, the main window's refresh included. Times come from QElapsedTimer
// around the work only.
#include "core/messages.h"
#include "dialogs/vxmrkcat.h"
#include "shell/commands.h"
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
    c.numofcats = MaxCats;
    for (int k = 1; k <= MaxCats; ++k) {
        c.catname[k] = std::string{'C', char('A' + k - 1), 'T'};
        c.catweight[k] = 10.0;
    }
    for (int m = 0; m < MaxMarks; ++m) {
        std::vector<double> s;
        for (int i = 1; i <= MaxStudents; ++i)
            s.push_back((i * 7 + m * 3) % 101);
        test::addMark(c, std::string{char('A' + m / 10), char('0' + m % 10)}, 100, s);
        c.markcat[m + 1] = static_cast<int16_t>(1 + m % MaxCats);
    }
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct Window {
    AppState st;
    SilentMessages msgs;
    TFvxmain main{st, msgs, nullptr};
    CommandContext ctx{st, msgs, main};
    TFvxmrkcat *dialog = nullptr;
    Window()
    {
        InstallCommands(ctx);
        main.resize(1280, 800);
        main.show();
        fullClass(st.cls);
        ctx.refreshMainWindow();
        settle();
        dialog = main.findChild<TFvxmrkcat *>("Fvxmrkcat");
    }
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
        settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        w.dialog->hide();
        settle();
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
        settle();
        w.dialog->hide();
        if (weightChanged)
            w.st.cls.termmarksok = false;
        w.ctx.refreshMainWindow();
        settle();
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
