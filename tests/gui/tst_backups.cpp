// Dated backups made before Save, Drop Lowest Mark and New Term, and
// File > Restore Backup opening one of them as the unsaved class.
#include "core/classstore.h"
#include "core/datedbackup.h"
#include "dialogs/vxrestbk.h"
#include "settings/classfileparams.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"
#include "support/readonlydirectory.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace vx;
using vx::test::ModalScript;
using vx::test::ReadOnlyDirectory;

namespace
{

// Turns a Qt path into the bytes the file system uses, for the functions that take std::string
// paths.
std::string native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// A file that cannot be opened gives a marker text, so it does not compare equal to an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// QVERIFY2 returns from this helper alone: the test is marked as failed, but its caller goes on.
void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// An open class with three tests of equal totals and a second term to
// start, saved once into a class directory of its own, backups on.
struct BackupFixture : test::MarkFixture {
    QTemporaryDir classes;
    // The setup saves through SaveClass and not through the menu command, so a test starts with
    // class files on disk and no backup yet.
    BackupFixture() : MarkFixture(3)
    {
        st.work.classdir = native(classes.path()) + "/";
        st.work.classbackup = true;
        classrec &c = st.cls;
        c.numofterms = 2;
        c.termweight[2] = 100;
        // By student the scores are 12, 8, 15, then 9, 14, 9, then 20, 19, 18. The lowest is in a
        // different test from one student to the next, and the second student has a tie.
        test::addMark(c, "T1", 20, {12, 9, 20});
        test::addMark(c, "T2", 20, {8, 14, 19});
        test::addMark(c, "T3", 20, {15, 9, 18});
        save();
        main->updateCommands();
    }
    void save()
    {
        QVERIFY(SaveClass(st.cls, "MATH10", "", ClassSaveParams(st.opt, st.work.classdir, false), msgs));
    }
    QString backups() const { return QDir(classes.path()).filePath("backups"); }
    // Counts the raw files, hidden ones included, so a leftover that listed() would not show as a
    // backup still makes a test fail.
    QStringList backupFiles() const
    {
        return QDir(backups()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // One entry stands for a pair of files, the REC and the TXT of the same moment.
    std::vector<DatedBackup> listed() const
    {
        return ListDatedBackups(native(backups()), "MATH10", "REC", "TXT");
    }
    // Both files of the class on disk, to compare a backup with.
    QByteArray onDisk() const
    {
        return readAll(classes.filePath("MATH10.TXT")) + readAll(classes.filePath("MATH10.REC"));
    }
    // Joins the two files in the same order as onDisk(), TXT before REC, so the results can be
    // compared directly.
    QByteArray backup(const DatedBackup &b) const
    {
        const QDir d(backups());
        return readAll(d.filePath(QString::fromStdString(b.txtFile))) +
               readAll(d.filePath(QString::fromStdString(b.recFile)));
    }
    // Reads into a fresh record, so the open class is untouched. qFatal ends the run, since the
    // QVERIFY macros cannot be used in a function that returns a value.
    classrec loadFromDisk()
    {
        classrec c;
        const LoadResult r = LoadClass(c, "MATH10", ClassLoadParams(st.opt, st.work.classdir, false), msgs);
        if (r != LoadOutcome::Loaded)
            qFatal("the class did not load");
        return c;
    }
    void run(const char *item) { main->action(item)->trigger(); }
    // Changes the first student's score in the first test in memory alone, and clears the saved
    // flag as an edit would.
    void changeAScore(double v)
    {
        st.cls.students[1].marks[1] = v;
        st.cls.saved = false;
    }
};

// Queues the two dialogs in the order they come: the choice of marks, then the list to confirm
// with Yes or No. The pointer in answer is kept until the dialog opens, so it has to outlive the
// script; callers pass literals.
void dropLowestOfTests(ModalScript &script, const char *answer)
{
    script.then("Fvxmrkdlm", [](QDialog &d) { click(d, "BbOk"); }).then("Fvxshowls", [answer](QDialog &d) {
        click(d, answer);
    });
}

} // namespace

class TstBackups : public QObject
{
    Q_OBJECT

private slots:
    void backupBeforeEachCommand_data();
    void backupBeforeEachCommand();
    void noBackupWhenTurnedOff_data();
    void noBackupWhenTurnedOff();
    void savesKeepTheNewestTwenty();
    void failedBackupReportedOnceAndSaveDone_data();
    void failedBackupReportedOnceAndSaveDone();
    void restoreOpensTheBackupUnsaved();
    void restoreListsEveryClassStartingAtTheOpenOne();
    void restoreWithoutBackupsSaysSo();
};

// The two refused commands change nothing and so must leave no backup.
void TstBackups::backupBeforeEachCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("made");
    QTest::newRow("Save") << "save" << 1;
    QTest::newRow("Drop Lowest Mark") << "drop" << 1;
    QTest::newRow("Drop Lowest Mark answered No") << "drop-no" << 0;
    QTest::newRow("New Term") << "term" << 1;
    QTest::newRow("New Term cancelled") << "term-cancel" << 0;
}

void TstBackups::backupBeforeEachCommand()
{
    QFETCH(QString, command);
    QFETCH(int, made);
    BackupFixture f;
    const QByteArray before = f.onDisk();
    // Backup times are in whole seconds. A command run at 10:00:00.7 is stamped 10:00:00, before
    // the moment it began, so the lower limit is moved back by one second.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    // This change is in memory and not on disk. The backup must equal the files as they were, so
    // the new score must not turn up in it.
    f.changeAScore(1);
    ModalScript script;
    if (command == "save") {
        f.run("MnSaveClass");
        QVERIFY(f.st.cls.saved);
        QVERIFY(f.onDisk() != before);
    } else if (command.startsWith("drop")) {
        dropLowestOfTests(script, command == "drop" ? "BbYes" : "BbNo");
        f.run("MnDropLowestMark");
    } else {
        // The lambda refers to local variables; that works because the dialog opens and closes
        // inside the run() that follows.
        script.then("Fvxnewtrm", [&](QDialog &d) { click(d, command == "term" ? "BbOk" : "BbCancel"); });
        f.run("MnNewTerm");
        QCOMPARE(int(f.st.cls.currentterm), command == "term" ? 2 : 1);
    }
    QCOMPARE(script.remaining(), 0);
    const std::vector<DatedBackup> list = f.listed();
    QCOMPARE(int(list.size()), made);
    // Two files for each backup, and an empty or absent folder when none was made.
    QCOMPARE(f.backupFiles().size(), 2 * made);
    if (made) {
        // the files as they were before the command, named by the time it ran
        QCOMPARE(f.backup(list[0]), before);
        const DatedBackup &b = list[0];
        const QDateTime at(QDate(b.time.year, b.time.month, b.time.day),
                           QTime(b.time.hour, b.time.minute, b.time.second));
        QVERIFY2(at >= started && at <= QDateTime::currentDateTime().addSecs(2),
                 qPrintable(QString::fromStdString(FormatBackupTime(b.time))));
        // The full list of names is compared, so an extra file in the folder fails as well.
        QCOMPARE(f.backupFiles(),
                 QStringList({QString::fromStdString(DatedBackupStem("MATH10", b.time) + ".REC"),
                              QString::fromStdString(DatedBackupStem("MATH10", b.time) + ".TXT")}));
    }
}

// Backups can be off in two ways: by the class backup flag, or by a keepbackups of 0 while that
// flag is on.
void TstBackups::noBackupWhenTurnedOff_data()
{
    QTest::addColumn<bool>("classbackup");
    QTest::addColumn<QString>("options");
    QTest::newRow("class backups off") << false << "";
    QTest::newRow("keepbackups 0") << true << "[system]\r\nkeepbackups=0\r\n";
}

void TstBackups::noBackupWhenTurnedOff()
{
    QFETCH(bool, classbackup);
    QFETCH(QString, options);
    // the setting as the program reads it at start-up
    test::TestProgram p(options.toStdString());
    QTemporaryDir classes;
    AppState &st = p.program.state();
    test::fillClass(st.cls, 2);
    st.work.classdir = native(classes.path()) + "/";
    st.work.classbackup = classbackup;
    // Puts the class on disk first, so the Save command below would have files to back up if
    // backups were on.
    QVERIFY(SaveClass(st.cls, "MATH10", "", ClassSaveParams(st.opt, st.work.classdir, false), p.msgs));
    st.cls.saved = false;
    p.program.mainWindow()->updateCommands();
    p.program.mainWindow()->action("MnSaveClass")->trigger();
    QVERIFY(st.cls.saved);
    // Not even the empty folder may be created.
    QVERIFY(!QFileInfo::exists(QDir(classes.path()).filePath("backups")));
}

void TstBackups::savesKeepTheNewestTwenty()
{
    BackupFixture f;
    std::vector<QByteArray> states;
    for (int i = 0; i < 23; ++i) {
        // Taken before the save, so states[i] is what the backup made by save i must hold.
        states.push_back(f.onDisk());
        f.changeAScore(i);
        f.run("MnSaveClass");
        QVERIFY(f.st.cls.saved);
    }
    const std::vector<DatedBackup> list = f.listed();
    // Of 23 backups the three oldest are gone: list[0] matches states[22] and list[19] matches
    // states[3]. Those twenty states hold scores 2 to 21, so no two are alike and a wrong order
    // shows.
    QCOMPARE(int(list.size()), 20);
    QCOMPARE(f.backupFiles().size(), 40);
    // newest first: the state before the last save, back to the 20th last
    for (int i = 0; i < 20; ++i)
        QVERIFY2(f.backup(list[std::size_t(i)]) == states[std::size_t(22 - i)],
                 qPrintable(QString::number(i)));
}

void TstBackups::failedBackupReportedOnceAndSaveDone_data()
{
    QTest::addColumn<bool>("readOnlyFolder"); // else a file stands where the folder goes
    QTest::newRow("read-only folder") << true;
    QTest::newRow("a file named backups") << false;
}

void TstBackups::failedBackupReportedOnceAndSaveDone()
{
    QFETCH(bool, readOnlyFolder);
    BackupFixture f;
    // Declared after the fixture and so destroyed before it, while the temporary directory still
    // exists.
    std::optional<ReadOnlyDirectory> ro;
    if (readOnlyFolder) {
        // The folder is made beforehand and it alone becomes read-only; the class directory must
        // stay writable for the saves.
        QVERIFY(QDir(f.classes.path()).mkdir("backups"));
        ro.emplace(f.backups().toStdString());
        QVERIFY2(ro->ok(), ro->how().c_str());
        if (ro->userChanged())
            QSKIP("the class files would be out of reach of the user the test runs as");
    } else {
        // With an ordinary file under that name, no directory can be created there.
        QFile file(f.backups());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    f.msgs.shown.clear();
    for (int i = 0; i < 3; ++i) {
        f.changeAScore(i);
        f.run("MnSaveClass");
        QVERIFY(f.st.cls.saved);
        // Read back from disk, which shows that the save was carried out although its backup
        // failed.
        QCOMPARE(f.loadFromDisk().students[1].marks[1], double(i));
    }
    // Drop Lowest goes ahead too, without another word
    ModalScript script;
    dropLowestOfTests(script, "BbYes");
    f.run("MnDropLowestMark");
    QCOMPARE(script.remaining(), 0);
    // The last save left a score of 2, so the first student has 2, 8 and 15. The check asks that
    // one of the first two scores has been dropped.
    QVERIFY(f.st.cls.students[1].marks[1] == NoValue || f.st.cls.students[1].marks[2] == NoValue);

    std::vector<std::string> warnings;
    for (const auto &m : f.msgs.shown)
        if (m.kind == MessageKind::Warning)
            warnings.push_back(m.text);
    // Three saves and one Drop Lowest Mark give a single warning between them.
    QCOMPARE(int(warnings.size()), 1);
    const std::string expected = "No dated backup of MATH10 could be made in " + native(f.backups());
    // Just the beginning is compared; the text after the folder is left open.
    QCOMPARE(QString::fromStdString(warnings[0].substr(0, expected.size())),
             QString::fromStdString(expected));
}

void TstBackups::restoreOpensTheBackupUnsaved()
{
    BackupFixture f;
    // Loaded before the changes: it is the state the next save has to put into the backup.
    classrec expected = f.loadFromDisk();
    f.changeAScore(3);
    f.st.cls.students[2].name = "Changed";
    f.run("MnSaveClass");
    // a later change, not saved: opening asks first
    f.changeAScore(7);
    f.msgs.shown.clear();
    // The answer to the question whether to go on although there are unsaved changes.
    f.msgs.answers = {true};
    ModalScript script;
    script.then("Fvxrestbk", [&](QDialog &d) {
        auto &r = static_cast<TFvxrestbk &>(d);
        QCOMPARE(r.classNames(), std::vector<std::string>{"MATH10"});
        auto *list = d.findChild<QListWidget *>("LbBackups");
        QCOMPARE(list->count(), 1);
        const DatedBackup &b = r.shownBackups().at(0);
        // A row shows the time and the summary line, built here with the same functions from the
        // backup's own data.
        QCOMPARE(list->item(0)->text(), QString::fromStdString(FormatBackupTime(b.time) + "  " +
                                                               BackupSummaryLine(1, native(f.backups()), b)));
        QVERIFY(list->item(0)->text().contains("MATH10"));
        click(d, "BbOk");
    });
    f.run("MnRestoreBackup");
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(QString::fromStdString(f.msgs.shown.at(0).text),
             QString("Changes to class have not been saved.\rContinue open anyway ?"));
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(f.st.cls.classname.str(), std::string("MATH10"));
    // The restored class counts as unsaved, so the flag is set to match before the whole records
    // are compared.
    expected.saved = false;
    QVERIFY(f.st.cls == expected);
    QVERIFY(f.refreshes > 0);

    // Save writes it back as the class itself
    f.run("MnSaveClass");
    QVERIFY(f.st.cls.saved);
    classrec back = f.loadFromDisk();
    QCOMPARE(back.students[2].name.str(), expected.students[2].name.str());
    // The first score went from 12 to 3 on disk and to 7 in memory; after restoring and saving it
    // is 12 again.
    QCOMPARE(back.students[1].marks[1], expected.students[1].marks[1]);
}

void TstBackups::restoreListsEveryClassStartingAtTheOpenOne()
{
    BackupFixture f;
    f.changeAScore(2);
    f.run("MnSaveClass");
    f.changeAScore(4);
    f.run("MnSaveClass");
    // another class of the directory with a backup of its own
    QVERIFY(SaveClass(f.st.cls, "GR9", "", ClassSaveParams(f.st.opt, f.st.work.classdir, false), f.msgs));
    {
        BackupParams p;
        p.classDirectory = f.st.work.classdir;
        // Makes the backup directly, since no menu command has been run for GR9.
        QVERIFY(MakeDatedBackup("GR9", p).made);
    }
    // The record has just been saved under another name; the dialog is to start at the open class,
    // so the name is set again.
    f.st.cls.classname = "MATH10";
    ModalScript script;
    script.then("Fvxrestbk", [&](QDialog &d) {
        auto &r = static_cast<TFvxrestbk &>(d);
        auto *cb = d.findChild<QComboBox *>("CbClass");
        QCOMPARE(r.classNames(), (std::vector<std::string>{"GR9", "MATH10"}));
        // MATH10 is second in the list, so the dialog follows the open class and does not just
        // show the first entry.
        QCOMPARE(cb->currentText(), QString("MATH10"));
        QCOMPARE(int(r.shownBackups().size()), 2);
        QVERIFY(r.shownBackups()[0].time > r.shownBackups()[1].time);
        // The change signal runs at once, so the list can be checked on the next line.
        cb->setCurrentIndex(0);
        QCOMPARE(int(r.shownBackups().size()), 1);
        QCOMPARE(d.findChild<QListWidget *>("LbBackups")->count(), 1);
        click(d, "BbCancel");
    });
    // A copy of the whole record, to show that Cancel changes nothing in the open class.
    const classrec before = f.st.cls;
    f.run("MnRestoreBackup");
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.st.cls == before);
}

void TstBackups::restoreWithoutBackupsSaysSo()
{
    BackupFixture f;
    const classrec before = f.st.cls;
    ModalScript script;
    f.run("MnRestoreBackup");
    // No dialog may open; the message takes its place.
    QCOMPARE(script.seen(), QStringList());
    QCOMPARE(f.msgs.shown.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(f.msgs.shown[0].text),
             QString::fromStdString("There are no backups in " + native(f.backups())));
    QVERIFY(f.st.cls == before);
}

QTEST_MAIN(TstBackups)
#include "tst_backups.moc"
