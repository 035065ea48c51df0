// Unsaved work kept for after a crash: the recovery file follows every
// change and goes once the work is saved or given up; at start-up the work
// of a Veltrix that did not close is offered back, and a real process
// killed after its changes loses none of them.
#include "core/calculate.h"
#include "core/classfile.h"
#include "core/classhistory.h"
#include "core/classstore.h"
#include "core/recoveryfile.h"
#include "dialogs/vxrecover.h"
#include "platform/gridcontrol.h"
#include "settings/classfileparams.h"
#include "shell/recoverycommands.h"
#include "shell/undocommands.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>

#include <signal.h>
#include <sys/stat.h>

using namespace vx;
using vx::test::ModalScript;

namespace
{

// The class and recovery functions take paths as bytes in a std::string, so a QString path is put
// into the file system's own encoding first.
std::string native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// Copies a class of the fixtures into dir, its files dated an hour ago.
void copyFixture(const QString &dir, const QString &name)
{
    for (const char *ext : {".TXT", ".REC"}) {
        const QString to = dir + "/" + name + ext;
        QVERIFY(QFile::copy(QStringLiteral(VELTRIX_TEST_DATA "/classes/") + name + ext, to));
        QFile f(to);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // An hour in the past puts the class files before a recovery file written now and after
        // one dated two hours ago, which is the difference notOffered depends on. The file has to
        // be open for its time to be set.
        QVERIFY(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        // A copy takes over the permissions of its source, and these classes are saved over later.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Loads with settings of its own, apart from the running program, so the result shows what is in
// the files. Any outcome but Loaded gives null.
std::unique_ptr<classrec> loadFrom(const std::string &dir, const std::string &N, Messages &m, bool pw = false)
{
    auto c = std::make_unique<classrec>();
    AppState st;
    if (LoadClass(*c, N, ClassLoadParams(st.opt, dir, pw), m) != LoadOutcome::Loaded)
        return nullptr;
    return c;
}

QStringList filesIn(const std::string &dir)
{
    // Hidden files are listed too, so nothing left behind in the folder escapes the checks that
    // expect it empty.
    return QDir(QString::fromStdString(dir)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Wall clock time, which unlike a steady clock can be set against the time of a file.
std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A recovery file for cls, as a Veltrix killed a moment ago would have
// left it for class N of classDir.
std::string leaveRecovery(const std::string &stateDir, const std::string &classDir, const classrec &cls,
                          std::int64_t writtenNs = nowNs())
{
    // The folder comes first, because the file is written into it. Every failure returns an empty
    // path, which the callers check for.
    if (MakePrivateDirectory(stateDir) != 0)
        return {};
    RecoveryHeader h;
    // The header and the file name are both made from the class directory and the class name, as
    // start-up has to find its way back from the file to the class. No lock is taken, so the file
    // looks abandoned.
    h.directory = RecoveryClassDirectory(classDir);
    h.name = cls.classname.str();
    h.writtenNs = writtenNs;
    const std::string path = stateDir + "/" + RecoveryFileName(classDir, h.name);
    if (WriteRecoveryFile(path, SerialiseRecovery(h, cls, ClockRandomSource())) != 0)
        return {};
    return path;
}

// Three students with three tests, saved into a class directory of its
// own, its history started as opening a class starts it.
struct RecoveryFixture : test::MarkFixture {
    QTemporaryDir classes;
    RecoveryFixture() : MarkFixture(3, true)
    {
        // The slash at the end belongs to the working directory's form. The header of a recovery
        // file holds the directory without it.
        st.work.classdir = native(classes.path()) + "/";
        test::addMark(st.cls, "T1", 20, {12, 9, 20});
        test::addMark(st.cls, "T2", 20, {8, 14, 19});
        st.cls.termmarksok = false;
        QVERIFY(SaveClass(st.cls, "MATH10", "", ClassSaveParams(st.opt, st.work.classdir, false), msgs));
        ctx->refreshMainWindow();
        // Recorded after the save, so position 0 of the history is the state on disk. The
        // positions checked in the tests count from here.
        undo().record("MnOpenClass");
        main->updateCommands();
    }
    UndoCommands &undo() { return *UndoCommandsOf(*ctx); }
    RecoveryKeeper &keeper() { return *RecoveryKeeperOf(*ctx); }
    void run(const char *item) { main->action(item)->trigger(); }
    void editDescription(const QString &text)
    {
        ModalScript script;
        script.then("Fvxeditci", [text](QDialog &d) {
            auto *e = d.findChild<QLineEdit *>("Edclassdesc");
            e->setText(text);
            // setText does not emit textEdited, which Qt keeps for typing by the user, so the
            // signal is sent by hand.
            emit e->textEdited(text);
            click(d, "BbOk");
        });
        run("MnEditClassInfo");
        QCOMPARE(script.remaining(), 0);
    }
    // What the recovery file holds now, once it is on disk.
    std::unique_ptr<RecoveredClass> onDisk()
    {
        // Writing may still be going on when an edit returns, and reading without this wait could
        // find the file before the last change.
        keeper().waitForWrites();
        auto r = std::make_unique<RecoveredClass>();
        // Null stands for both no file at all and one that cannot be read. Tests that expect
        // contents check the pointer first.
        if (keeper().currentFile().empty() ||
            ReadRecoveryFile(keeper().currentFile(), *r) != RecoveryReadError::None)
            return nullptr;
        return r;
    }
};

// One way for unsaved work to end. The test data carries only the index into the table, and the
// function is looked up there.
struct Ending {
    const char *row;
    std::function<void(RecoveryFixture &)> run;
};

const Ending endings[] = {
    {"save", [](RecoveryFixture &f) { f.run("MnSaveClass"); }},
    {"undo back to the saved state",
     [](RecoveryFixture &f) {
         // Two undos for the two edits that removedWhenTheWorkIsSafe makes before it runs an
         // ending.
         f.run("MnUndo");
         f.run("MnUndo");
     }},
    {"clean exit", [](RecoveryFixture &f) { f.program.shutDown(); }},
    {"opening another class",
     [](RecoveryFixture &f) {
         f.msgs.answers = {true}; // open over the unsaved change
         ModalScript pick;
         pick.then("Fvxfilopn", [](QDialog &d) {
             auto *l = d.findChild<QListWidget *>("FileList");
             l->setCurrentRow(0);
             click(d, "BbOk");
         });
         f.run("MnOpenClass");
         QCOMPARE(pick.remaining(), 0);
     }},
    {"closing the class",
     [](RecoveryFixture &f) {
         ModalScript script;
         // Rows 3 to 5 are all three students. With the last of them deleted the class closes,
         // which the check at the end confirms.
         script.then("Fvxssp", [&](QDialog &d) {
             for (int r = 3; r <= 5; ++r)
                 d.findChild<GridControl *>()->setRowSelected(r, true);
             click(d, "BbOk");
         });
         script.then("Fvxshowls", [](QDialog &d) { click(d, "BbYes"); });
         f.run("MnDeleteStudents");
         QCOMPARE(script.remaining(), 0);
         QVERIFY(!f.st.cls.classopen);
     }},
};

// A start-up over stateDir; offer() lets its question about left work run,
// answering it (when it is asked) with answer.
struct Restart {
    bool offered = false;
    QString offerText;
    std::unique_ptr<test::TestProgram> run;
    // A second program over the same state folder is what the next start of Veltrix comes to.
    // Everything it knows about the lost work is in that folder.
    explicit Restart(const std::string &stateDir, const std::string &options = {})
        : run(std::make_unique<test::TestProgram>(options, stateDir))
    {
    }
    void offer(const std::function<void(QDialog &)> &answer)
    {
        ModalScript script;
        // Other dialogs at start-up are dismissed, so that they do not hold up the check for left
        // work.
        script.rejectOthers();
        script.then("Fvxrecover", [this, answer](QDialog &d) {
            // Stays false when the question never comes. That is a valid result here, so the
            // script is not checked for steps left over.
            offered = true;
            // Read before the answer closes the dialog.
            offerText = static_cast<TFvxrecover &>(d).text();
            answer(d);
        });
        RecoveryKeeper *k = RecoveryKeeperOf(ctx());
        QVERIFY(k);
        // The check runs from the event loop after start-up. The script has to live until it is
        // done, so the wait is inside this function.
        QTRY_VERIFY(k->startUpChecked());
    }
    AppState &st() { return run->program.state(); }
    CommandContext &ctx() { return *run->program.commands(); }
};

const std::function<void(QDialog &)> restore = [](QDialog &d) { click(d, "BbRestore"); };
const std::function<void(QDialog &)> discard = [](QDialog &d) { click(d, "BbDiscard"); };
// Escape goes to the dialog itself.
const std::function<void(QDialog &)> escape = [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); };
const std::function<void(QDialog &)> enter = [](QDialog &d) {
    // Return goes to whatever has the focus, so the row "enter" shows what a user gets who presses
    // it at once.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
};

} // namespace

class TstRecovery : public QObject
{
    Q_OBJECT

private slots:
    void keptAfterEveryChange();
    void removedWhenTheWorkIsSafe_data();
    void removedWhenTheWorkIsSafe();
    void undoAndRedoRewriteIt();
    void scoresKeptAsTheyAreTyped();
    void unwritableFolderReportedOnce();
    void offerRestoresOrSetsAside_data();
    void offerRestoresOrSetsAside();
    void neverSavedClassIsOffered();
    void notOffered_data();
    void notOffered();
    void protectedClassAsksItsPassword();
    void killedProcessLosesNothing();
};

void TstRecovery::keptAfterEveryChange()
{
    RecoveryFixture f;
    // A class just opened and saved has nothing to recover, so no file exists yet.
    QVERIFY(f.keeper().currentFile().empty());
    f.editDescription("Algebra");
    const std::string path = f.keeper().currentFile();
    QVERIFY(!path.empty());
    std::unique_ptr<RecoveredClass> r = f.onDisk();
    QVERIFY(r);
    // Compares the whole class and not only the edited field, since the file has to stand in for
    // all of it.
    QVERIFY(SameClassData(r->cls, f.st.cls));
    QCOMPARE(r->header.directory + "/", f.st.work.classdir);
    // One edit puts the history at 1, while the saved state remains at 0.
    QCOMPARE(r->header.position, 1);
    QCOMPARE(r->header.savedPosition, 0);

    // private to the user, and locked while this program runs
    struct stat st;
    QCOMPARE(::stat(path.c_str(), &st), 0);
    // The mask leaves the permission bits alone and drops the file type, which st_mode also holds.
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(::stat(f.keeper().directory().c_str(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    RecoveryLock other;
    // The lock's name is the recovery file's with its last nine characters replaced by ".lock". A
    // second lock on it is refused even inside the same process, so the test can try it without
    // starting another.
    QCOMPARE(other.tryAcquire(path.substr(0, path.size() - 9) + ".lock"), EWOULDBLOCK);

    f.editDescription("Geometry");
    r = f.onDisk();
    QVERIFY(r);
    QCOMPARE(r->cls.classdesc.str(), std::string("Geometry"));
    // The second edit replaces the contents of the file and moves the position on.
    QCOMPARE(r->header.position, 2);
}

void TstRecovery::removedWhenTheWorkIsSafe_data()
{
    QTest::addColumn<int>("ending");
    // The index is all a row needs, so an ending added to the table is tested without a change
    // here.
    for (int i = 0; i < int(std::size(endings)); ++i)
        QTest::newRow(endings[i].row) << i;
}

void TstRecovery::removedWhenTheWorkIsSafe()
{
    QFETCH(int, ending);
    RecoveryFixture f;
    f.editDescription("Algebra");
    f.editDescription("Geometry");
    const std::string dir = f.keeper().directory();
    QVERIFY(!f.keeper().currentFile().empty());
    // Both files have to be on disk before they are counted. Otherwise an ending could pass
    // because nothing had been written yet.
    f.keeper().waitForWrites();
    QCOMPARE(filesIn(dir).size(), 2); // the file and its lock
    endings[ending].run(f);
    // The removal has to be waited for as well, just like the writing.
    f.keeper().waitForWrites();
    QVERIFY(f.keeper().currentFile().empty());
    // The lock goes too, not only the file with the work.
    QCOMPARE(filesIn(dir), QStringList());
}

// Enter Marks puts each score into the class as it is typed: a crash in
// the middle of a mark loses none of the scores already typed.
void TstRecovery::scoresKeptAsTheyAreTyped()
{
    RecoveryFixture f;
    f.msgs.defaultAnswer = true; // Escape's question: drop the mark
    ModalScript script;
    // Both are read from disk while the score dialog is still open, which is the moment a crash
    // would come.
    std::unique_ptr<RecoveredClass> afterOne, afterTwo;
    script.then("Fvxmrkent", [](QDialog &d) {
        d.findChild<QLineEdit *>("EdMarkName")->setText("q3");
        d.findChild<QLineEdit *>("EdMarkTotal")->setText("10");
        click(d, "BbOk");
    });
    // The focus is asked for again before each key, as it may move when a score is entered.
    script.then("Fvxmrkemc", [&](QDialog &) {
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        afterOne = f.onDisk();
        QTest::keyClicks(QApplication::focusWidget(), "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        afterTwo = f.onDisk();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // After Escape the first dialog comes back, and it has to be closed for the menu action to
    // return.
    script.then("Fvxmrkent", [](QDialog &d) { click(d, "BbClose"); });
    f.run("MnEnterMarks");
    QCOMPARE(script.remaining(), 0);

    QVERIFY(afterOne && afterTwo);
    // The new mark is already counted as the third, after T1 and T2, though its scores are not
    // complete.
    QCOMPARE(int(afterOne->cls.numofmarks), 3);
    QCOMPARE(afterOne->cls.students[1].marks[3], 7.0);
    // The second student has no score yet. The file has to say so and not hold a 0.
    QCOMPARE(afterOne->cls.students[2].marks[3], NoValue);
    QCOMPARE(afterTwo->cls.students[1].marks[3], 7.0);
    QCOMPARE(afterTwo->cls.students[2].marks[3], 4.0);
    // Typed as q3 and kept in capitals.
    QCOMPARE(afterTwo->cls.markname[3].str(), std::string("Q3"));
    // The mark given up, the class is as saved again: nothing to keep.
    QCOMPARE(int(f.st.cls.numofmarks), 2);
    // Giving up the mark brings back the saved state, so the class counts as saved and its
    // recovery file goes.
    QVERIFY(f.st.cls.saved);
    QVERIFY(f.keeper().currentFile().empty());
    QCOMPARE(QDir(QString::fromStdString(f.keeper().directory())).entryList(QDir::Files).size(), 0);
}

void TstRecovery::undoAndRedoRewriteIt()
{
    RecoveryFixture f;
    f.editDescription("Algebra");
    f.editDescription("Geometry");
    f.run("MnUndo");
    std::unique_ptr<RecoveredClass> r = f.onDisk();
    QVERIFY(r);
    QCOMPARE(r->cls.classdesc.str(), std::string("Algebra"));
    // The history holds three states: as saved, Algebra and Geometry. One undo from the last leads
    // to position 1, and the size remains 3 because the undone state can still be redone.
    QCOMPARE(r->header.position, 1);
    QCOMPARE(r->header.size, 3);
    f.run("MnUndo");
    QVERIFY(!f.onDisk()); // the saved state: nothing to recover
    f.run("MnRedo");
    // Two redos lead from the saved state back to Geometry. The file that was removed has to be
    // written anew.
    f.run("MnRedo");
    r = f.onDisk();
    QVERIFY(r);
    QCOMPARE(r->cls.classdesc.str(), std::string("Geometry"));
    QCOMPARE(r->header.position, 2);
}

void TstRecovery::unwritableFolderReportedOnce()
{
    RecoveryFixture f;
    // a file where the state folder would go
    QFile blocker(f.home.path() + "/state");
    // Put in place before the first edit. Opening the file for writing would fail if the folder
    // had already been made.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.editDescription("Algebra");
    f.editDescription("Geometry");
    // The edits themselves have to work even though they cannot be kept.
    QCOMPARE(f.st.cls.classdesc.str(), std::string("Geometry"));
    QVERIFY(f.keeper().currentFile().empty());
    int reports = 0;
    for (const auto &m : f.msgs.shown)
        reports += QString::fromStdString(m.text).contains("cannot be kept for recovery");
    QCOMPARE(reports, 1);
}

void TstRecovery::offerRestoresOrSetsAside_data()
{
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<int>("answer");
    // The number picks from the answers array in the test: 0 restore, 1 discard, 2 Escape, 3
    // Enter. Enter has to do what restore does, and Escape what discard does.
    QTest::newRow("restore") << true << 0;
    QTest::newRow("enter") << true << 3;
    QTest::newRow("discard") << false << 1;
    QTest::newRow("escape") << false << 2;
}

void TstRecovery::offerRestoresOrSetsAside()
{
    QFETCH(bool, restoring);
    QFETCH(int, answer);
    QTemporaryDir classes, state;
    copyFixture(classes.path(), "MATH10");
    // The folder below the temporary one does not exist yet, and leaveRecovery makes it with
    // private permissions.
    const std::string classDir = native(classes.path()), stateDir = native(state.path()) + "/veltrix";
    test::ScriptedMessages quiet;
    std::unique_ptr<classrec> work = loadFrom(classDir, "MATH10", quiet);
    QVERIFY(work);
    // A copy from before the changes, to show later that discarding leaves the class files alone.
    const std::unique_ptr<classrec> onDisk = std::make_unique<classrec>(*work);
    work->classdesc = "Changed";
    work->students[1].name = "CHANGED, C";
    work->students[2].absences = 9;
    work->saved = false;
    // as the main window's refresh leaves it before the file is written
    CalculateMarks(*work, false, work->calcthreshold);
    const std::string path = leaveRecovery(stateDir, classDir, *work);
    QVERIFY(!path.empty());

    const std::function<void(QDialog &)> answers[] = {restore, discard, escape, enter};
    Restart again(stateDir);
    again.offer(answers[answer]);
    QVERIFY(again.offered);
    QVERIFY(again.offerText.contains("MATH10"));
    QVERIFY(again.offerText.contains(classes.path()));
    const AppState &st = again.st();
    TFvxmain &w = *again.run->program.mainWindow();
    if (!restoring) {
        QVERIFY(!st.cls.classopen);
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
        // The work is renamed and not deleted at once.
        QVERIFY(QFile::exists(QString::fromStdString(path + ".discarded")));
        // the class's files are as they were
        std::unique_ptr<classrec> still = loadFrom(classDir, "MATH10", quiet);
        QVERIFY(still && SameClassData(*still, *onDisk));
        // set aside until the next start, which offers nothing
        again.run.reset();
        Restart third(stateDir);
        third.offer(restore);
        QVERIFY(!third.offered);
        // The file set aside lasts only until this start, which clears it away without a question.
        QCOMPARE(filesIn(stateDir), QStringList());
        return;
    }
    QVERIFY(st.cls.classopen);
    // Restoring does not touch the class files, so the work still counts as unsaved.
    QVERIFY(!st.cls.saved);
    QVERIFY(SameClassData(st.cls, *work));
    QCOMPARE(w.findChild<QLabel *>("PanSaved")->text(), QString("Not Saved"));
    QCOMPARE(st.work.classdir, classDir + "/");
    // a new history starts from the restored work
    const ClassHistory &h = UndoCommandsOf(again.ctx())->history();
    QVERIFY(h.active());
    // The steps before the crash are not brought back, so the restored state is the first one and
    // there is nothing to undo.
    QVERIFY(!h.canUndo());
    // still kept, now by this program
    RecoveryKeeper &k = *RecoveryKeeperOf(again.ctx());
    // The program takes over the same file under the same name, so a second crash before the save
    // would lose nothing either.
    QCOMPARE(k.currentFile(), path);
    RecoveryLock other;
    QCOMPARE(other.tryAcquire(path.substr(0, path.size() - 9) + ".lock"), EWOULDBLOCK);
    // Save writes it back over the class's own files
    w.action("MnSaveClass")->trigger();
    QVERIFY(st.cls.saved);
    // Read back from the class files, to show that Save went to the original directory and took
    // every change along.
    std::unique_ptr<classrec> saved = loadFrom(classDir, "MATH10", quiet);
    QVERIFY(saved && SameClassData(*saved, *work));
    k.waitForWrites();
    // With the work saved, the recovery file and its lock are both gone.
    QCOMPARE(filesIn(stateDir), QStringList());
}

void TstRecovery::neverSavedClassIsOffered()
{
    QTemporaryDir classes, state;
    const std::string classDir = native(classes.path()), stateDir = native(state.path()) + "/veltrix";
    classrec fresh;
    test::fillClass(fresh, 2);
    fresh.classname = "NEW1";
    fresh.saved = false;
    // The class directory is empty, so this recovery file is the only copy of the class.
    QVERIFY(!leaveRecovery(stateDir, classDir, fresh).empty());
    Restart again(stateDir);
    again.offer(restore);
    QVERIFY(again.offered);
    QVERIFY(again.offerText.contains("never saved"));
    QVERIFY(SameClassData(again.st().cls, fresh));
    again.run->program.mainWindow()->action("MnSaveClass")->trigger();
    test::ScriptedMessages quiet;
    // The first save after restoring has to create the files, in the directory that the recovery
    // file named.
    std::unique_ptr<classrec> saved = loadFrom(classDir, "NEW1", quiet);
    QVERIFY(saved && SameClassData(*saved, fresh));
}

void TstRecovery::notOffered_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("saved after it was written") << "older";
    QTest::newRow("held by a running Veltrix") << "locked";
    QTest::newRow("damaged") << "damaged";
}

void TstRecovery::notOffered()
{
    QFETCH(QString, why);
    QTemporaryDir classes, state;
    copyFixture(classes.path(), "MATH10");
    const std::string classDir = native(classes.path()), stateDir = native(state.path()) + "/veltrix";
    test::ScriptedMessages quiet;
    std::unique_ptr<classrec> work = loadFrom(classDir, "MATH10", quiet);
    QVERIFY(work);
    work->classdesc = "Changed";
    // before the class files' time, an hour ago
    const std::int64_t twoHoursAgo = nowNs() - std::int64_t(7200) * 1000000000;
    const std::string path = leaveRecovery(stateDir, classDir, *work, why == "older" ? twoHoursAgo : nowNs());
    QVERIFY(!path.empty());
    // Declared outside the condition so that the lock is held until the test ends, and with it all
    // through the start-up below.
    RecoveryLock running;
    if (why == "locked")
        QCOMPARE(running.tryAcquire(path.substr(0, path.size() - 9) + ".lock"), 0);
    if (why == "damaged") {
        QFile f(QString::fromStdString(path));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Half a file cannot be read as a whole one. It is closed at the end of this block, before
        // the program starts.
        f.resize(f.size() / 2);
    }

    Restart again(stateDir);
    // The answer given would restore, so a question that came by mistake would also open the class
    // and fail the check after it.
    again.offer(restore);
    QVERIFY(!again.offered);
    QVERIFY(!again.st().cls.classopen);
    const auto &shown = again.run->msgs.shown;
    // Work older than the class files is out of date, and it is removed without a word.
    if (why == "older") {
        QVERIFY(shown.empty());
        QCOMPARE(filesIn(stateDir), QStringList());
    } else if (why == "locked") {
        QVERIFY(shown.empty());
        // Work that a running program holds is not touched at all.
        QVERIFY(QFile::exists(QString::fromStdString(path)));
    } else {
        QCOMPARE(shown.size(), size_t(1));
        QVERIFY(QString::fromStdString(shown[0].text).contains("could not be read"));
        // A damaged file is set aside under another name and not deleted. Only the part after the
        // last slash is compared, as the listing holds bare names.
        QCOMPARE(filesIn(stateDir),
                 QStringList(QString::fromStdString(path + ".discarded").section('/', -1)));
    }
}

void TstRecovery::protectedClassAsksItsPassword()
{
    QTemporaryDir classes, state;
    copyFixture(classes.path(), "SECRET");
    const std::string classDir = native(classes.path()), stateDir = native(state.path()) + "/veltrix";
    std::unique_ptr<classrec> work;
    {
        auto c = std::make_unique<classrec>();
        TextHeader h;
        std::string text, rec;
        QCOMPARE(ReadRegularFile(classDir + "/SECRET.TXT", 1 << 20, text), 0);
        QCOMPARE(ReadRegularFile(classDir + "/SECRET.REC", 1 << 20, rec), 0);
        // The files are parsed directly with the password, which needs no prompt to be answered.
        QVERIFY(ParseClassFiles(text, rec, "MARIGOLD", *c, h).ok());
        work = std::move(c);
    }
    const std::string password = work->password.str();
    // A class without a password would never be asked for one, and the test would then prove
    // nothing.
    QVERIFY(password != NoPassword);
    // leaveRecovery makes the header and the file name from the class name, so it has to be set
    // before the file is written.
    work->classname = "SECRET";
    work->classopen = true;
    work->classdesc = "Changed";
    work->saved = false;
    CalculateMarks(*work, false, work->calcthreshold);
    const std::string path = leaveRecovery(stateDir, classDir, *work);
    QVERIFY(!path.empty());
    const std::string options = "[system]\r\npwoptionondef=1\r\n";
    {
        // a wrong password, then Cancel: nothing opens, the work waits
        Restart again(stateDir, options);
        // The first answer is wrong and the second, nullopt, is Cancel. Two prompts in all show
        // that a wrong password is asked for again.
        again.run->msgs.passwords = {std::string("WRONG"), std::nullopt};
        again.offer(restore);
        QVERIFY(again.offered);
        QVERIFY(!again.st().cls.classopen);
        QCOMPARE(again.run->msgs.passwordPrompts.size(), size_t(2));
        // Refusing the password is not discarding, so the file keeps its name and can be offered
        // at the next start. The block then ends this program before the next one begins.
        QVERIFY(QFile::exists(QString::fromStdString(path)));
    }
    Restart right(stateDir, options);
    right.run->msgs.passwords = {password};
    right.offer(restore);
    QVERIFY(right.offered);
    QVERIFY(right.st().cls.classopen);
    // The password has to come back with the work, or a later save would write the class without
    // it.
    QCOMPARE(right.st().cls.password.str(), password);
    QVERIFY(SameClassData(right.st().cls, *work));
}

void TstRecovery::killedProcessLosesNothing()
{
    // The child works on classes, keeps its recovery file under state, and leaves in expected a
    // class to compare the recovered work with.
    QTemporaryDir classes, state, expected;
    copyFixture(classes.path(), "MATH10");
    const std::string stateDir = native(state.path()) + "/veltrix";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child needs no display this way.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // Errors of the child show up in the test's own output, while its standard output is kept
    // apart for the line the test waits for.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(VELTRIX_BINARY_DIR "/tests/recoverychild"),
                {classes.path(), QString::fromStdString(stateDir), expected.path()});
    QVERIFY(child.waitForStarted());
    // the child says when its changes are on disk
    QByteArray out;
    // Ends at the first full line, when the child stops, or after 60 seconds without output. The
    // line may arrive in pieces, so they are collected.
    while (!out.contains('\n') && child.state() == QProcess::Running)
        if (child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        else
            break;
    QCOMPARE(out.trimmed(), QByteArray("ready"));
    // SIGKILL cannot be caught, so the child gets no chance to save, write or tidy up. What is on
    // disk at this moment is all there is.
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished());
    // Confirms that the child died by the signal and had not ended by itself before.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    test::ScriptedMessages quiet;
    const std::unique_ptr<classrec> before = loadFrom(native(expected.path()), "MATH10", quiet);
    QVERIFY(before);
    const std::unique_ptr<classrec> stale = loadFrom(native(classes.path()), "MATH10", quiet);
    // The class files must not hold the changes. Otherwise the match at the end could come from
    // them and not from the recovery file.
    QVERIFY(stale && !SameClassData(*stale, *before));

    Restart again(stateDir);
    again.offer(restore);
    QVERIFY(again.offered);
    QVERIFY(again.st().cls.classopen);
    QVERIFY(!again.st().cls.saved);
    // The work offered after the kill has to equal what the child had when it reported ready.
    QVERIFY(SameClassData(again.st().cls, *before));
}

QTEST_MAIN(TstRecovery)
#include "tst_recovery.moc"
