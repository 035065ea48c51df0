// One step of Undo (or Redo) on the largest class the record holds: the
// record put back from its copy, then the main grid refreshed and painted.
#include "core/messages.h"
#include "shell/commands.h"
#include "shell/undocommands.h"
#include "shell/vxmain.h"

#include <QAction>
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
        for (int m = 1; m <= MaxMarks; ++m)
            s.marks[m] = (i * 13 + m * 7) % 100 + 0.5;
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
        // One change of every score of a student: a step to undo and redo.
        for (int m = 1; m <= MaxMarks; ++m)
            st.cls.students[7].marks[m] = 1.0;
        st.cls.termmarksok = false;
        st.cls.saved = false;
        ctx.refreshMainWindow();
        QApplication::processEvents();
    }
};

// Alternates Undo and Redo, as the menu items run them, painting included.
void BM_UndoStep(benchmark::State &state)
{
    Window w;
    QAction *undo = w.main.action("MnUndo"), *redo = w.main.action("MnRedo");
    if (!undo->isEnabled()) {
        state.SkipWithError("nothing to undo");
        return;
    }
    bool back = true;
    for (auto _ : state) {
        (back ? undo : redo)->trigger();
        QApplication::processEvents();
        back = !back;
    }
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond);

// Recording a step alone: the comparison and the copy after a change.
void BM_RecordStep(benchmark::State &state)
{
    Window w;
    UndoCommands &u = *UndoCommandsOf(w.ctx);
    double score = 0;
    for (auto _ : state) {
        w.st.cls.students[3].marks[5] = score;
        score = score > 90 ? 0 : score + 1;
        u.record();
    }
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond);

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
