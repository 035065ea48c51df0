// The File menu's commands on class files, driven offscreen through the
// real dialogs: Import Student Info and Erase Classes.
#include "core/classstore.h"
#include "core/messages.h"
#include "dialogs/dialogbase.h"
#include "shell/vxmain.h"
#include "support/classfixture.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;
using vx::test::ModalScript;

namespace
{

// Core code takes paths as byte strings, so the name is turned into the file system's encoding and
// not simply into UTF-8.
std::string native(const QString &p)
{
    return QFile::encodeName(p).toStdString();
}

// Sends a real press and release to the button, so the click passes through the widget's own event
// handling.
void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Gives null when the dialog has no such field; typeInto() checks for that, while the direct uses
// in the tests rely on the field being there.
QLineEdit *edit(QDialog &d, const char *name)
{
    return d.findChild<QLineEdit *>(name);
}

// Types text into a field as the user does: focus, clear, keys.
void typeInto(QDialog &d, const char *name, const QString &text)
{
    QLineEdit *e = edit(d, name);
    QVERIFY2(e, name);
    e->setFocus();
    e->selectAll();
    // The Backspace does the clearing when text is empty: keyClicks() then sends nothing, and the
    // selected old text would stay.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// An item view gets its mouse events on the viewport, and visualItemRect() is in viewport
// coordinates too. With Control the click toggles a row, with Shift it extends the selection from
// the row clicked before.
void clickRow(QListWidget *l, int row, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(l->viewport(), Qt::LeftButton, mods, l->visualItemRect(l->item(row)).center());
}

// A null list gives an empty result, so a list that was not found shows up as a failed comparison
// where names are expected.
QStringList items(QListWidget *l)
{
    QStringList r;
    for (int i = 0; l && i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Hidden files are included so that a leftover temporary file starting with a dot would fail the
// comparison. Sorting by name makes the order fixed.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The program with its class directory in a scratch directory, and the
// desktop's trash in another one beside it.
struct FilesFixture : test::MarkFixture {
    // The base is built before these directories exist, so the class directory can be set no
    // earlier than in the constructor body. On the way out the directories are removed before the
    // base is torn down.
    QTemporaryDir classes;
    QTemporaryDir data; // the desktop's own files, with its trash
    explicit FilesFixture(int students = 2) : MarkFixture(students)
    {
        // The final slash is part of the value, since the directory is kept as a prefix for file
        // names.
        st.work.classdir = native(classes.path()) + "/";
        // the trash of this test alone, never the user's, in a data
        // directory that does not exist yet, as on a fresh account
        qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(data.path()).filePath("share")));
    }
    QString file(const QString &name) const { return QDir(classes.path()).filePath(name); }
    // Looks where the desktop trash keeps the files themselves, below the data directory set in
    // the constructor. The name is expected unchanged, which holds here because each test starts
    // with a trash of its own.
    QString trashed(const QString &name) const
    {
        return QDir(data.path()).filePath("share/Trash/files/" + name);
    }
    // The dialogs are modal, so this returns after the last of them has closed. Their steps have
    // to be queued in the script before the call.
    void run(const char *item) { main->action(item)->trigger(); }
};

// A list whose fields begin at the default positions 5, 26, 34 and 38.
const std::string ClassList = "Page 1\r\n\r\n"
                              "    WONG JAMES           394939  10C 345-9939\r\n"
                              "    ADAMS ANN            111111  9A  555-0101\r\n"
                              "    9999 TOTALS\r\n"
                              "    CHU CARL             222222  11B 555-0202\r\n";

} // namespace

// Each test builds its own FilesFixture, so no class, option or trashed file passes from one slot
// to the next.
class TstClassFiles : public QObject
{
    Q_OBJECT

private slots:
    void importNeedsAnOpenClassWithRoom();
    void positionFieldsPutBackWhatTheyCannotTake_data();
    void positionFieldsPutBackWhatTheyCannotTake();
    void positionChecksKeepTheDialogOpen();
    void importAddsTheFileStudentsInNameOrder();
    void textFileDialogCancelKeepsNewPositionsUnsaved();
    void changedPositionsAreWrittenAtShutdown();

    void eraseCountsTheClassesAndUsesTheTrash_data();
    void eraseCountsTheClassesAndUsesTheTrash();
    void eraseAnsweredNoLeavesEveryFile();
    void erasedOpenClassIsSavedAgain();
    void eraseStopsAtAMissingTextFile();
};

void TstClassFiles::importNeedsAnOpenClassWithRoom()
{
    {
        // The inner block ends this first program before the second one is built with a full
        // class.
        FilesFixture f;
        f.st.cls.ResetToNoClass();
        f.main->updateCommands();
        QVERIFY(!f.main->action("MnImportStudentInfo")->isEnabled());
    }
    FilesFixture f(MaxStudents);
    // A full class leaves the command enabled; the refusal comes as a message once it is chosen.
    QVERIFY(f.main->action("MnImportStudentInfo")->isEnabled());
    ModalScript script;
    script.rejectOthers();
    f.run("MnImportStudentInfo");
    // No dialog name was seen, so the limit is checked before the positions are asked for.
    QCOMPARE(script.seen(), QStringList());
    QCOMPARE(f.msgs.texts(),
             std::vector<std::string>{"The maximum number of students is 60\rNo more students allowed"});
    QCOMPARE(f.msgs.shown[0].kind, MessageKind::Warning);
}

void TstClassFiles::positionFieldsPutBackWhatTheyCannotTake_data()
{
    // "shown" is what the field holds after it is left: the typed text if it was accepted, or the
    // 5 it had before.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("in range") << "12"
                              << "12";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("above 80") << "81"
                              << "5";
    QTest::newRow("empty") << ""
                           << "5";
}

void TstClassFiles::positionFieldsPutBackWhatTheyCannotTake()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    FilesFixture f;
    ModalScript script;
    script.then("Fvxfilimp", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Import Student Information"));
        QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 3180);
        QCOMPARE(QApplication::focusWidget(), edit(d, "Edap"));
        QStringList values;
        for (const char *n : {"Edap", "Edbp", "Edcp", "Eddp"})
            values << edit(d, n)->text();
        QCOMPARE(values, QStringList({"5", "26", "34", "38"}));
        // Two characters at most, so with 80 as the highest position the values left to refuse are
        // 81 to 99 and an empty field.
        QCOMPARE(edit(d, "Edap")->maxLength(), 2);
        typeInto(d, "Edap", typed);
        // Enter moves on, leaving the field
        QTest::keyClick(edit(d, "Edap"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit(d, "Edbp"));
        QCOMPARE(edit(d, "Edap")->text(), shown);
        // letters are not taken at all
        QTest::keyClicks(edit(d, "Edbp"), "x");
        // The field already held 26, so an unchanged text shows that the letter was refused.
        QCOMPARE(edit(d, "Edbp")->text(), QString("26"));
        click(d, "BbCancel");
    });
    f.run("MnImportStudentInfo");
    QCOMPARE(script.remaining(), 0);
    // In the first row the field showed 12 when Cancel was pressed. The option still being 5 shows
    // that typed positions stay in the dialog until OK.
    QCOMPARE(f.st.opt.namecol, 5);
}

void TstClassFiles::positionChecksKeepTheDialogOpen()
{
    FilesFixture f;
    ModalScript script;
    script.then("Fvxfilimp", [&](QDialog &d) {
        // C stands at its default 34, so a D of 30 is too small although it is greater than B at
        // 26.
        typeInto(d, "Eddp", "30");
        click(d, "BbOk");
        // The message is checked inside the step, while the dialog is still up, to show that OK
        // was refused and did not close it.
        QCOMPARE(f.msgs.texts(), std::vector<std::string>{"\rPosition D must be greater than B or C\r"});
        QCOMPARE(f.msgs.shown[0].kind, MessageKind::Warning);
        QVERIFY(d.isVisible());
        click(d, "BbCancel");
    });
    f.run("MnImportStudentInfo");
    QCOMPARE(script.remaining(), 0);
    // cancelled after a refusal: the positions in force before stay
    QCOMPARE(f.st.opt.telnocol, 38);
    QVERIFY(!f.st.work.importchanged);
}

void TstClassFiles::importAddsTheFileStudentsInNameOrder()
{
    FilesFixture f;
    // "Page 1", the empty line and the line beginning with 9999 must give no student, which leaves
    // three from this list.
    test::writeFile(f.file("list.txt"), ClassList);
    test::writeFile(f.file("other.txt"), "");
    ModalScript script;
    // The two dialogs come one after the other: OK in the first closes it and the file dialog
    // follows. The first is accepted with its default positions.
    script.then("Fvxfilimp", [&](QDialog &d) { click(d, "BbOk"); }).then("Fvxopntxt", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Open Text File"));
        QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 8050);
        auto *files = d.findChild<QListWidget *>("FileListBox");
        QCOMPARE(items(files), QStringList({"list.txt", "other.txt"}));
        // a file made while the dialog is up shows after Refresh
        test::writeFile(f.file("late.txt"), "");
        click(d, "BnRefresh");
        QCOMPARE(items(files), QStringList({"late.txt", "list.txt", "other.txt"}));
        // OK without a file keeps the dialog up
        click(d, "BbOk");
        QVERIFY(d.isVisible());
        // After the refresh late.txt is in row 0, so list.txt has moved to row 1. The double click
        // takes the place of OK.
        const QRect r = files->visualItemRect(files->item(1));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, r.center());
    });
    f.run("MnImportStudentInfo");
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{" 3 student(s) added."});
    const classrec &c = f.st.cls;
    QStringList names;
    for (int i = 1; i <= c.numofstudents; ++i)
        names << QString::fromStdString(c.students[i].name);
    // A space sorts before a letter, so "A pupil" stays ahead of "ADAMS ANN". The students already
    // in the class are merged into the order, not kept in front.
    QCOMPARE(names, QStringList({"A pupil", "ADAMS ANN", "B pupil", "CHU CARL", "WONG JAMES"}));
    // WONG JAMES is first in the file and last in the class; these two fields show that the whole
    // record was moved along with the name.
    QCOMPARE(QString::fromStdString(c.students[5].studnum), QString("394939"));
    QCOMPARE(QString::fromStdString(c.students[5].telephone), QString("345-9939"));
    QVERIFY(!c.saved);
    // Three students were added but the window was refreshed once, for the import as a whole.
    QCOMPARE(f.refreshes, 1);
    QVERIFY(!f.st.work.importchanged); // the positions did not change
}

void TstClassFiles::textFileDialogCancelKeepsNewPositionsUnsaved()
{
    FilesFixture f;
    ModalScript script;
    script
        .then("Fvxfilimp",
              [&](QDialog &d) {
                  // A 5, B 0, C 20, D 30 passes: B is left out
                  typeInto(d, "Edbp", "0");
                  typeInto(d, "Edcp", "20");
                  typeInto(d, "Eddp", "30");
                  click(d, "BbOk");
              })
        .then("Fvxopntxt", [&](QDialog &d) {
            // OK in the first dialog has already stored the positions and set the flag, before a
            // file is chosen.
            QVERIFY(f.st.work.importchanged);
            click(d, "BbCancel");
        });
    f.run("MnImportStudentInfo");
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{});
    QCOMPARE((std::vector<int>{f.st.opt.namecol, f.st.opt.studnocol, f.st.opt.hfcol, f.st.opt.telnocol}),
             (std::vector<int>{5, 0, 20, 30}));
    // Giving up at the file takes back the flag but not the positions: they hold for this session
    // and are not marked for writing.
    QVERIFY(!f.st.work.importchanged);
    QCOMPARE(f.st.cls.numofstudents, 2);
}

void TstClassFiles::changedPositionsAreWrittenAtShutdown()
{
    // Declared outside the block because the settings file is read while the fixture lives and
    // checked after it is gone.
    QByteArray written;
    {
        FilesFixture f;
        // The name begins in column 1, which fits the position typed below; with the default 5 the
        // line would have no name to read.
        test::writeFile(f.file("list.txt"), "WONG\r\n");
        ModalScript script;
        script
            .then("Fvxfilimp",
                  [&](QDialog &d) {
                      typeInto(d, "Edap", "1");
                      click(d, "BbOk");
                  })
            .then("Fvxopntxt", [&](QDialog &d) {
                auto *files = d.findChild<QListWidget *>("FileListBox");
                clickRow(files, 0);
                click(d, "BbOk");
            });
        f.run("MnImportStudentInfo");
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(f.msgs.texts(), std::vector<std::string>{" 1 student(s) added."});
        // This import was completed, so its change of positions is now waiting to be written.
        QVERIFY(f.st.work.importchanged);
        // a later import with the same positions, and one given up at the
        // file, keep that change to be written
        for (const char *last : {"BbOk", "BbCancel"}) {
            script.then("Fvxfilimp", [&](QDialog &d) { click(d, "BbOk"); })
                .then("Fvxopntxt", [&, last](QDialog &d) {
                    clickRow(d.findChild<QListWidget *>("FileListBox"), 0);
                    click(d, last);
                });
            f.run("MnImportStudentInfo");
            QCOMPARE(script.remaining(), 0);
            QVERIFY2(f.st.work.importchanged, last);
        }
        // Two at the start, one from the first import and one from the repeated import; the
        // cancelled one added none. The same name was taken twice.
        QCOMPARE(f.st.cls.numofstudents, 4);
        f.st.cls.saved = true; // nothing to ask at shutdown
        // Shutting down is what writes the settings, so the file is opened after this call.
        f.program.shutDown();
        QFile ini(QDir(f.home.path()).filePath("vxwin.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        written = ini.readAll();
    }
    QVERIFY2(written.contains("namecol=1\r\n"), written.constData());
    // D was not touched, yet it is written too: a change of one position saves the others with it.
    QVERIFY2(written.contains("telnocol=38\r\n"), written.constData());
}

void TstClassFiles::eraseCountsTheClassesAndUsesTheTrash_data()
{
    // The rows are positions in the sorted class list, where ALG is 0 and BIO is 1. One row tests
    // the singular wording, the other the plural.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("erased");
    QTest::addColumn<QString>("message");
    QTest::newRow("one") << QList<int>{1} << QStringList{"BIO"}
                         << "1 class erased\rThe files were moved to the trash.";
    QTest::newRow("three") << QList<int>{0, 1, 2} << QStringList{"ALG", "BIO", "CHEM"}
                           << "3 classes erased\rThe files were moved to the trash.";
}

void TstClassFiles::eraseCountsTheClassesAndUsesTheTrash()
{
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, erased);
    QFETCH(QString, message);
    FilesFixture f;
    // DRAMA is in none of the data rows, so its two files must remain in each case.
    for (const char *n : {"ALG", "BIO", "CHEM", "DRAMA"})
        test::writeClass(f.classes.path(), n, std::string("Class ") + n);
    const classrec before = f.st.cls;
    ModalScript script;
    script
        .then("Fvxfilopn",
              [&](QDialog &d) {
                  QCOMPARE(d.windowTitle(), QString("Erase Classes"));
                  auto *list = d.findChild<QListWidget *>("FileList");
                  for (int r : rows)
                      clickRow(list, r, Qt::ControlModifier);
                  click(d, "BbOk");
              })
        .then("Fvxshowls", [&](QDialog &d) {
            // The question names exactly the classes selected, which also proves that the clicks
            // above hit the intended rows.
            QCOMPARE(items(d.findChild<QListWidget *>("LbxNames")), erased);
            QCOMPARE(d.findChild<QLabel *>("Lbinstr1")->text(), QString());
            QCOMPARE(d.findChild<QLabel *>("Lbinstr2")->text(), QString("Erase these classes..."));
            click(d, "BbYes");
        });
    f.run("MnEraseClasses");
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(f.msgs.shown[0].kind, MessageKind::Information);
    std::vector<std::string> progress;
    for (const QString &n : erased)
        progress.push_back("Erasing class " + n.toStdString());
    // Progress is reported once per class, although each class has two files to move.
    QCOMPARE(f.msgs.progress, progress);
    // The full listing in name order; the loop takes out the erased classes and what is left must
    // match the directory.
    QStringList left{"ALG.REC",  "ALG.TXT",  "BIO.REC",   "BIO.TXT",
                     "CHEM.REC", "CHEM.TXT", "DRAMA.REC", "DRAMA.TXT"};
    for (const QString &n : erased) {
        left.removeAll(n + ".REC");
        left.removeAll(n + ".TXT");
        // each file can be taken back from the trash
        QVERIFY2(QFile::exists(f.trashed(n + ".REC")), qPrintable(n));
        QVERIFY2(QFile::exists(f.trashed(n + ".TXT")), qPrintable(n));
    }
    QCOMPARE(entries(f.classes.path()), left);
    // The class in memory was not among those erased, so the command must leave it as it was.
    QVERIFY(f.st.cls == before);
}

void TstClassFiles::eraseAnsweredNoLeavesEveryFile()
{
    FilesFixture f;
    for (const char *n : {"ALG", "BIO"})
        test::writeClass(f.classes.path(), n, n);
    ModalScript script;
    script
        .then("Fvxfilopn",
              [&](QDialog &d) {
                  auto *list = d.findChild<QListWidget *>("FileList");
                  clickRow(list, 0);
                  // Shift takes the rows from the one clicked before up to this one, here both
                  // classes.
                  clickRow(list, 1, Qt::ShiftModifier);
                  click(d, "BbOk");
              })
        .then("Fvxshowls", [&](QDialog &d) { click(d, "BbNo"); });
    f.run("MnEraseClasses");
    QCOMPARE(script.remaining(), 0);
    // Answering No is reported as a warning, unlike cancelling the class list further down, which
    // adds no message.
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{"\rOperation aborted\r"});
    QCOMPARE(f.msgs.shown[0].kind, MessageKind::Warning);
    QCOMPARE(entries(f.classes.path()), QStringList({"ALG.REC", "ALG.TXT", "BIO.REC", "BIO.TXT"}));

    // cancelling the class list asks nothing more
    script.then("Fvxfilopn", [&](QDialog &d) { click(d, "BbCancel"); });
    f.run("MnEraseClasses");
    QCOMPARE(script.remaining(), 0);
    // Still the one message from the first run, so the cancelled list ended the command silently.
    QCOMPARE(f.msgs.shown.size(), std::size_t(1));
}

void TstClassFiles::erasedOpenClassIsSavedAgain()
{
    FilesFixture f(3);
    test::addMark(f.st.cls, "T1", 10, {4, 5, 6});
    f.st.cls.classname = "MATH10";
    SaveParams sp;
    sp.directory = f.st.work.classdir;
    // Puts the open class on disk under the name it bears in memory, so that the erase below hits
    // the files of the class being worked on.
    QVERIFY(SaveClass(f.st.cls, "MATH10", "", sp, f.msgs));
    // Copied after the save, so the later comparison is not disturbed by what saving may change in
    // the class.
    const classrec before = f.st.cls;
    ModalScript script;
    script
        .then("Fvxfilopn",
              [&](QDialog &d) {
                  clickRow(d.findChild<QListWidget *>("FileList"), 0);
                  click(d, "BbOk");
              })
        .then("Fvxshowls", [&](QDialog &d) { click(d, "BbYes"); });
    f.run("MnEraseClasses");
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(entries(f.classes.path()), QStringList());
    // Erasing removes the files and leaves the class in memory open and complete, which is what
    // lets it be saved again.
    QVERIFY(f.st.cls == before);
    QVERIFY(f.st.cls.classopen);
    // The messages of the erase are dropped before the next command runs.
    f.msgs.shown.clear();
    f.run("MnSaveClass");
    QCOMPARE(entries(f.classes.path()), QStringList({"MATH10.REC", "MATH10.TXT"}));
    classrec back;
    LoadParams lp;
    lp.directory = f.st.work.classdir;
    QVERIFY(LoadClass(back, "MATH10", lp, f.msgs) == LoadOutcome::Loaded);
    QCOMPARE(back.numofstudents, 3);
    // Student 2 had the second mark of 4, 5 and 6. Reading it back shows that the new files hold
    // the marks as well as the students.
    QCOMPARE(back.students[2].marks[1], 5.0);
}

// Three classes are chosen and the first one fails, so the test shows both how far that class got
// and that the others were not begun.
void TstClassFiles::eraseStopsAtAMissingTextFile()
{
    FilesFixture f;
    for (const char *n : {"ALG", "BIO", "CHEM"})
        test::writeClass(f.classes.path(), n, n);
    ModalScript script;
    script
        .then("Fvxfilopn",
              [&](QDialog &d) {
                  auto *list = d.findChild<QListWidget *>("FileList");
                  clickRow(list, 0);
                  clickRow(list, 2, Qt::ShiftModifier);
                  click(d, "BbOk");
              })
        .then("Fvxshowls", [&](QDialog &d) {
            // the picker lists only classes with both files: this one
            // loses its text file while the question is up
            QFile::remove(f.file("ALG.TXT"));
            click(d, "BbYes");
        });
    f.run("MnEraseClasses");
    QCOMPARE(script.remaining(), 0);
    // The error is the single message: no count of erased classes follows a failure.
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{IoErrorText(IoResult::FileNotFound)});
    QCOMPARE(entries(f.classes.path()), QStringList({"BIO.REC", "BIO.TXT", "CHEM.REC", "CHEM.TXT"}));
    // The record file goes before the text file, so it was already in the trash when the text file
    // was found missing. The class is left half erased but its records can be taken back.
    QVERIFY(QFile::exists(f.trashed("ALG.REC")));
}

// Supplies main() with a QApplication, which the dialogs need.
QTEST_MAIN(TstClassFiles)
#include "tst_classfiles.moc"
