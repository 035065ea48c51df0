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

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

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
        c.markname[m] = std::string{char('A' + (m - 1) / 10), char('0' + (m - 1) % 10)};
        c.markdate[m] = "0915";
        c.markdesc[m] = "Mark " + std::to_string(m);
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
    std::unique_ptr<classrec> full = std::make_unique<classrec>();
    Window()
    {
        InstallCommands(ctx);
        main.resize(1280, 800);
        main.show();
        FillFullClass(*full);
        st.cls = *full;
        ctx.refreshMainWindow();
        settle();
    }
    // What follows a change: the marks recalculated, the grid rebuilt and painted.
    void refreshAfterChange()
    {
        st.cls.termmarksok = false;
        ctx.refreshMainWindow();
        main.updateCommands();
        settle();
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
        settle();
        if (refresh) {
            d->hide();
            w.refreshAfterChange();
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!refresh) {
            d->hide();
            settle();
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
