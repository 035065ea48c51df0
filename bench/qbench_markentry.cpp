// How long the mark grids take to open for a full class, and what one typed
// score (a digit, then Enter) costs. Times come from QElapsedTimer around the
// work only, including the paint that shows it.
#include "core/recoveryfile.h"
#include "dialogs/vxmrkcsm.h"
#include "dialogs/vxmrkemc.h"
#include "platform/gridcontrol.h"
#include "shell/recoverycommands.h"
#include "shell/undocommands.h"
#include "support/markfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vx;

namespace
{

void fullClass(AppState &st, int marks)
{
    test::fillClass(st.cls, MaxStudents);
    for (int m = 0; m < marks; ++m) {
        std::vector<double> s;
        for (int i = 1; i <= MaxStudents; ++i)
            s.push_back((i * 7 + m * 3) % 101);
        test::addMark(st.cls, std::string{char('A' + m / 10), char('0' + m % 10)}, 100, s);
    }
}

// The open cell editor (closed ones are hidden).
QLineEdit *cellEditor(GridControl &g)
{
    for (QLineEdit *e : g.findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// A key as the window system delivers it: press, then release.
void key(QWidget *w, int k, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Opening the entry grid for mark 1 of 60 students: fill, show, first paint.
void BM_EntryGridOpen(benchmark::State &state)
{
    AppState st;
    fullClass(st, 1);
    test::ScriptedMessages msgs;
    TFvxmrkemc d(st, msgs);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        d.prepare(1);
        d.show();
        d.repaint();
        settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        d.hide();
        settle();
    }
}
BENCHMARK(BM_EntryGridOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// One score typed: a digit and Enter, through to the next cell's editor and
// every event they post, the repaint included.
void BM_TypeScoreAndEnter(benchmark::State &state)
{
    AppState st;
    fullClass(st, 1);
    test::ScriptedMessages msgs;
    TFvxmrkemc d(st, msgs);
    d.prepare(1);
    d.show();
    settle();
    GridControl &g = *d.grid();
    int typed = 0;
    for (auto _ : state) {
        if (g.activeRow() >= MaxStudents + 2) {
            state.PauseTiming();
            g.setActiveCell(3, 4);
            settle();
            state.ResumeTiming();
        }
        QLineEdit *e = cellEditor(g);
        if (!e) {
            state.SkipWithError("no cell editor");
            break;
        }
        QElapsedTimer t;
        t.start();
        const int digit = typed++ % 10;
        key(e, Qt::Key_0 + digit, QString::number(digit));
        key(e, Qt::Key_Return);
        settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_TypeScoreAndEnter)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Change Student Mark on a full class: 60 students by 100 marks.
void BM_ChangeMarkGridOpen(benchmark::State &state)
{
    AppState st;
    fullClass(st, MaxMarks);
    test::ScriptedMessages msgs;
    TFvxmrkcsm d(st, msgs);
    const RandomPick pick = [](int) { return 1; };
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        d.prepare(1, 1, SortKey::StudentNumber, pick);
        d.show();
        d.repaint();
        settle();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        d.hide();
        settle();
    }
}
BENCHMARK(BM_ChangeMarkGridOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// One score changed on a full class (60 students, 100 marks) and recorded
// as an undo step, as Enter Marks records each mark: the cost on the
// interface thread, without (0) and with (1) the recovery file kept, whose
// write and sync go to the writer thread.
void BM_ChangeRecorded(benchmark::State &state)
{
    const bool recovery = state.range(0) != 0;
    test::TestProgram run;
    AppState &st = run.program.state();
    CommandContext &ctx = *run.program.commands();
    fullClass(st, MaxMarks);
    QTemporaryDir classes;
    st.work.classdir = QFile::encodeName(classes.path()).toStdString() + "/";
    UndoCommandsOf(ctx)->record("MnOpenClass");
    RecoveryKeeper &keeper = *RecoveryKeeperOf(ctx);
    if (!recovery)
        QObject::disconnect(UndoCommandsOf(ctx), nullptr, &keeper, nullptr);
    int n = 0;
    for (auto _ : state) {
        st.cls.students[1 + n % MaxStudents].marks[1] = n % 101;
        st.cls.saved = false;
        ++n;
        QElapsedTimer t;
        t.start();
        ctx.recordChange("Enter Marks (A0)");
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    keeper.waitForWrites();
    if (recovery && keeper.currentFile().empty())
        state.SkipWithError("no recovery file was kept");
}
BENCHMARK(BM_ChangeRecorded)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One score typed into Enter Marks on a full class: the recovery file is
// serialised on the interface thread and written on the writer thread.
void BM_ScoreKept(benchmark::State &state)
{
    test::TestProgram run;
    AppState &st = run.program.state();
    CommandContext &ctx = *run.program.commands();
    fullClass(st, MaxMarks);
    QTemporaryDir classes;
    st.work.classdir = QFile::encodeName(classes.path()).toStdString() + "/";
    UndoCommandsOf(ctx)->record("MnOpenClass");
    RecoveryKeeper &keeper = *RecoveryKeeperOf(ctx);
    int n = 0;
    for (auto _ : state) {
        st.cls.students[1 + n % MaxStudents].marks[MaxMarks] = n % 101;
        ++n;
        QElapsedTimer t;
        t.start();
        keeper.keepWork();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    keeper.waitForWrites();
    if (keeper.currentFile().empty())
        state.SkipWithError("no recovery file was kept");
}
BENCHMARK(BM_ScoreKept)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the writer thread spares the interface: the recovery file of a full
// class serialised, written and synced to disk in one go.
void BM_RecoveryWriteSynchronous(benchmark::State &state)
{
    AppState st;
    fullClass(st, MaxMarks);
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/full.recovery";
    RecoveryHeader h;
    h.directory = "/home/teacher/classes";
    h.name = "MATH10";
    const RandomSource random = ClockRandomSource();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (WriteRecoveryFile(path, SerialiseRecovery(h, st.cls, random)) != 0) {
            state.SkipWithError("the recovery file was not written");
            break;
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_RecoveryWriteSynchronous)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
