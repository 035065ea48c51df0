// A Veltrix to be killed: opens class MATH10 of CLASSDIR, changes it
// through the real commands, saves a copy of what the class then is into
// EXPECTEDDIR (the open class stays unsaved), prints "ready" once its
// recovery file in STATEDIR is on disk, and runs until it is killed.
//   recoverychild CLASSDIR STATEDIR EXPECTEDDIR
#include "core/classstore.h"
#include "platform/gridcontrol.h"
#include "settings/classfileparams.h"
#include "shell/recoverycommands.h"
#include "shell/undocommands.h"
#include "shell/vxmain.h"
#include "support/modalscript.h"
#include "support/testprogram.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <iostream>

using namespace vx;

namespace
{

// Exits with status 3 and writes to stderr, so stdout carries nothing but the "ready" line.
// Because it never returns, callers can use a pointer right after testing it.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "recoverychild: %s\n", what);
    std::exit(3);
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    if (!b)
        fail(name);
    b->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        fail("usage: recoverychild CLASSDIR STATEDIR EXPECTEDDIR");
    const std::string classDir = std::string(argv[1]) + "/", stateDir = argv[2], expectedDir = argv[3];

    // The first argument is the text of the options, empty here; the second is the directory the
    // recovery file is expected in.
    test::TestProgram run({}, stateDir);
    AppState &st = run.program.state();
    CommandContext &ctx = *run.program.commands();
    TFvxmain &w = *run.program.mainWindow();
    st.work.classdir = classDir;
    if (LoadClass(st.cls, "MATH10", ClassLoadParams(st.opt, classDir, false), run.msgs) !=
        LoadOutcome::Loaded)
        fail("MATH10 did not load");
    // Recorded before any change, because the check for position 2 further down counts the two
    // edits made after it.
    UndoCommandsOf(ctx)->record("MnOpenClass");
    ctx.refreshMainWindow();
    w.updateCommands();

    test::ModalScript script;
    // Queued before the trigger: a modal dialog keeps trigger() from returning until it is closed.
    script.then("Fvxeditci", [](QDialog &d) {
        auto *e = d.findChild<QLineEdit *>("Edclassdesc");
        e->setText("Killed");
        // QLineEdit::setText() does not emit textEdited, so the signal is sent by hand for
        // whatever listens to typing.
        emit e->textEdited("Killed");
        click(d, "BbOk");
    });
    w.action("MnEditClassInfo")->trigger();
    script.then("Fvxmrkent", [](QDialog &d) {
        d.findChild<QLineEdit *>("EdMarkName")->setText("LAST");
        d.findChild<QLineEdit *>("EdMarkTotal")->setText("10");
        click(d, "BbOk");
    });
    script.then("Fvxmrkemc", [](QDialog &d) {
        QWidget *cell = QApplication::focusWidget();
        if (!cell)
            fail("no score cell");
        QTest::keyClicks(cell, "7");
        QTest::keyClick(cell, Qt::Key_Return);
        click(d, "BbOk");
    });
    // The mark window comes up again once the scores are accepted; closing it lets trigger()
    // return.
    script.then("Fvxmrkent", [](QDialog &d) { click(d, "BbClose"); });
    w.action("MnEnterMarks")->trigger();
    if (script.remaining() != 0)
        fail("a dialog did not come");
    if (UndoCommandsOf(ctx)->history().position() != 2)
        fail("the changes were not two steps");

    // Saving works on a copy, so the open class stays as the edits left it.
    classrec copy = st.cls;
    if (!SaveClass(copy, "MATH10", "", ClassSaveParams(st.opt, expectedDir, false), run.msgs))
        fail("the copy was not saved");
    RecoveryKeeper *k = RecoveryKeeperOf(ctx);
    // Whoever reads "ready" may kill the process at once, so the writes have to be finished first.
    k->waitForWrites();
    if (k->currentFile().empty() || !QFile::exists(QString::fromStdString(k->currentFile())))
        fail("no recovery file");
    // std::endl flushes; without it the word could stay in the buffer of a pipe.
    std::cout << "ready" << std::endl;
    return app.exec();
}
