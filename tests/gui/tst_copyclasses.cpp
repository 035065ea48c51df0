// Copy Classes (Backup) from the File menu, driven offscreen through the
// real dialog and its directory browser.
#include "core/classstore.h"
#include "core/messages.h"
#include "dialogs/vxfilcop.h"
#include "platform/directorylist.h"
#include "shell/vxmain.h"
#include "support/classfixture.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;
using vx::test::ModalScript;

namespace
{

// The copy code and its messages use byte strings, so expected texts are built from the encoded
// path as well.
std::string native(const QString &p)
{
    return QFile::encodeName(p).toStdString();
}

// The path labels show a directory with a final slash, which QTemporaryDir leaves off.
QString slashed(const QTemporaryDir &d)
{
    return d.path() + "/";
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// A missing label gives a text of its own, so it cannot be taken for a label that is rightly
// empty.
QString text(QDialog &d, const char *label)
{
    auto *l = d.findChild<QLabel *>(label);
    return l ? l->text() : QString("(no %1)").arg(label);
}

// Gives the rows in the order shown, so a comparison checks the sorting too.
QStringList items(QDialog &d, const char *list)
{
    QStringList r;
    auto *l = d.findChild<QListWidget *>(list);
    for (int i = 0; l && i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Selects rows first..last of the source list as the user does, with Shift.
void selectRows(QDialog &d, int first, int last)
{
    auto *l = d.findChild<QListWidget *>("sFileListBox");
    // The plain click drops an earlier selection and marks the start of the range. With first
    // equal to last the second click lands on the same row, which stays selected.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(first)).center());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      l->visualItemRect(l->item(last)).center());
}

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened gives a marker text, which tells it from an empty file.
QByteArray content(const QTemporaryDir &dir, const QString &file)
{
    QFile f(QDir(dir.path()).filePath(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The class directory serves as the source, with three classes of two files each; the destination
// starts empty and is not yet known to the dialog.
struct CopyFixture : test::MarkFixture {
    QTemporaryDir source, dest;
    CopyFixture() : MarkFixture(2)
    {
        st.work.classdir = native(source.path()) + "/";
        for (const char *n : {"ALG", "BIO", "CHEM"})
            test::writeClass(source.path(), n, std::string("Class ") + n);
    }
    void run() { main->action("MnCopyClasses")->trigger(); }
};

// The step that picks dir in the directory browser and presses OK.
ModalScript::Step browseTo(const QTemporaryDir &dir)
{
    // The directory is captured by reference, so it must outlive the step; the fixtures that own
    // these directories are declared before the scripts that use them.
    return [&dir](QDialog &b) {
        QVERIFY(b.findChild<DirectoryList *>("DirectoryList")->setDirectory(dir.path()));
        click(b, "BbOk");
    };
}

} // namespace

// The free-space query of the dialog can be replaced, which lets these tests fix the figure shown
// and the space found without filling a disk.
class TstCopyClasses : public QObject
{
    Q_OBJECT

private slots:
    void dialogShowsBothDirectoriesAndTheFreeSpace();
    void threeClassesGiveSixFiles();
    void refusalsKeepTheDialogOpen_data();
    void refusalsKeepTheDialogOpen();
    void tooLittleSpaceCopiesNothing();
    void missingTextFileStopsTheCopy();
    void replaceQuestionComesFirst_data();
    void replaceQuestionComesFirst();
};

void TstCopyClasses::dialogShowsBothDirectoriesAndTheFreeSpace()
{
    CopyFixture f;
    // This class has a record file and no text file, and still it is listed, in capitals.
    // notes.txt is not, so the list goes by the record files.
    test::writeFile(QDir(f.source.path()).filePath("drama.rec"), "r"); // a name in lower case
    test::writeFile(QDir(f.source.path()).filePath("notes.txt"), "n");
    test::writeClass(f.dest.path(), "OLD", "Old class");
    // Set within the step and checked after it, because a failed check inside the step would end
    // the step early without stopping the test function.
    bool cancelledBrowseKeptNothing = false;
    ModalScript script;
    script
        .then("Fvxfilcop",
              [&](QDialog &d) {
                  QCOMPARE(d.windowTitle(), QString("Copy Classes (Backup)"));
                  QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 3160);
                  QCOMPARE(QApplication::focusWidget(), d.findChild<QPushButton *>("BbOk"));
                  QCOMPARE(text(d, "Label4"), QString("Use Control and Shift when selecting"));
                  QCOMPARE(text(d, "Lbsourcepath"), slashed(f.source));
                  QCOMPARE(items(d, "sFileListBox"), QStringList({"ALG", "BIO", "CHEM", "DRAMA"}));
                  // no destination yet
                  QCOMPARE(text(d, "Lbdestpath"), QString());
                  QCOMPARE(text(d, "LbBytesFree"), QString());
                  QCOMPARE(items(d, "dFileListBox"), QStringList());
                  // From here on the dialog is told of 5000000 free bytes, whatever the disk
                  // holds.
                  static_cast<TFvxfilcop &>(d).setFreeSpaceQuery(
                      [](const std::string &) { return std::optional<std::uintmax_t>(5000000); });
                  // The first browse is cancelled and the second picks the destination, in the
                  // order of the two Fvxbrwse steps queued below.
                  click(d, "BnDbrowse");
                  QCOMPARE(text(d, "Lbdestpath"), QString());
                  QCOMPARE(items(d, "dFileListBox"), QStringList());
                  cancelledBrowseKeptNothing = true;
                  click(d, "BnDbrowse");
                  QCOMPARE(text(d, "Lbdestpath"), slashed(f.dest));
                  QCOMPARE(items(d, "dFileListBox"), QStringList({"OLD"}));
                  // 5000000 / 1024 is 4882.8, cut to whole units and padded to six places before
                  // the k.
                  QCOMPARE(text(d, "LbBytesFree"), QString(" 4,882k"));
                  // Refresh reads the destination again
                  test::writeClass(f.dest.path(), "NEW", "New class");
                  // A different amount is set before the refresh, so the label shows whether the
                  // space is asked for again along with the list: 2048 / 1024 = 2.
                  static_cast<TFvxfilcop &>(d).setFreeSpaceQuery(
                      [](const std::string &) { return std::optional<std::uintmax_t>(2048); });
                  click(d, "BnDrefresh");
                  QCOMPARE(items(d, "dFileListBox"), QStringList({"NEW", "OLD"}));
                  QCOMPARE(text(d, "LbBytesFree"), QString("     2k"));
                  // a drive that cannot be read keeps the figure it had
                  static_cast<TFvxfilcop &>(d).setFreeSpaceQuery(
                      [](const std::string &) { return std::nullopt; });
                  click(d, "BnDrefresh");
                  // The query now gives no value; the label keeps 2k and is neither emptied nor
                  // set to 0.
                  QCOMPARE(text(d, "LbBytesFree"), QString("     2k"));
                  click(d, "BbCancel");
              })
        .then("Fvxbrwse", [](QDialog &b) { click(b, "BbCancel"); })
        .then("Fvxbrwse", browseTo(f.dest));
    f.run();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(cancelledBrowseKeptNothing);
    // NEW and OLD were put there by the test itself. The dialog was cancelled, so nothing was
    // copied.
    QCOMPARE(entries(f.dest), QStringList({"NEW.REC", "NEW.TXT", "OLD.REC", "OLD.TXT"}));

    // the destination is kept for the next use, the source starts again
    // at the class directory
    script.then("Fvxfilcop", [&](QDialog &d) {
        // The destination survives although the dialog was closed with Cancel.
        QCOMPARE(text(d, "Lbdestpath"), slashed(f.dest));
        QCOMPARE(text(d, "Lbsourcepath"), slashed(f.source));
        click(d, "BbCancel");
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{});
}

void TstCopyClasses::threeClassesGiveSixFiles()
{
    CopyFixture f;
    ModalScript script;
    script
        .then("Fvxfilcop",
              [&](QDialog &d) {
                  click(d, "BnDbrowse");
                  // Rows 0 to 2 are ALG, BIO and CHEM, the whole source list.
                  selectRows(d, 0, 2);
                  click(d, "BbOk");
              })
        .then("Fvxbrwse", browseTo(f.dest));
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(entries(f.dest),
             QStringList({"ALG.REC", "ALG.TXT", "BIO.REC", "BIO.TXT", "CHEM.REC", "CHEM.TXT"}));
    for (const QString &file : entries(f.dest))
        QCOMPARE(content(f.dest, file), content(f.source, file));
    const std::string to = " to " + native(f.dest.path()) + "/ ...";
    // One progress text per class, in list order, with the destination written with its slash.
    QCOMPARE(f.msgs.progress, (std::vector<std::string>{"Copying class ALG" + to, "Copying class BIO" + to,
                                                        "Copying class CHEM" + to}));
    // The progress display has to be taken down when the copy ends; success brings no message of
    // its own.
    QVERIFY(!f.msgs.progressVisible);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{});
}

void TstCopyClasses::refusalsKeepTheDialogOpen_data()
{
    // With nothing selected and no destination both checks would fail; that row shows that the
    // selection is checked first.
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("destination"); // "dest", "source" or "" for none
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing selected") << false << "dest"
                                      << "You must select a class to copy first.";
    QTest::newRow("nothing selected, no destination") << false << ""
                                                      << "You must select a class to copy first.";
    QTest::newRow("no destination") << true << ""
                                    << "You must select a destination path.";
    QTest::newRow("destination is the source") << true << "source"
                                               << "Source and destination paths must be different.";
}

void TstCopyClasses::refusalsKeepTheDialogOpen()
{
    QFETCH(bool, select);
    QFETCH(QString, destination);
    QFETCH(QString, message);
    CopyFixture f;
    ModalScript script;
    script.then("Fvxfilcop", [&](QDialog &d) {
        // An empty destination means that the browser is not opened at all, so the label stays
        // blank.
        if (!destination.isEmpty())
            click(d, "BnDbrowse");
        if (select)
            selectRows(d, 0, 0);
        click(d, "BbOk");
        QCOMPARE(f.msgs.texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(f.msgs.shown[0].kind, MessageKind::Error);
        // The dialog stays up after the refusal, so the choice can be mended without starting
        // again; the step closes it with Cancel.
        QVERIFY(d.isVisible());
        click(d, "BbCancel");
    });
    // The browser step is queued on the same condition as the click above. Queued without it, the
    // step would be left over and remaining() would not be 0.
    if (!destination.isEmpty())
        script.then("Fvxbrwse", browseTo(destination == "dest" ? f.dest : f.source));
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(entries(f.dest), QStringList());
    // Three classes with two files each: a refused copy onto the source leaves them in place.
    QCOMPARE(entries(f.source).size(), 6);
    QVERIFY(f.msgs.progress.empty());
}

void TstCopyClasses::tooLittleSpaceCopiesNothing()
{
    CopyFixture f;
    ModalScript script;
    script
        .then("Fvxfilcop",
              [&](QDialog &d) {
                  // Set before browsing, so the label and the copy both go by the 1500 bytes.
                  static_cast<TFvxfilcop &>(d).setFreeSpaceQuery(
                      [](const std::string &) { return std::optional<std::uintmax_t>(1500); });
                  click(d, "BnDbrowse");
                  selectRows(d, 0, 2);
                  click(d, "BbOk");
              })
        .then("Fvxbrwse", browseTo(f.dest));
    f.run();
    QCOMPARE(script.remaining(), 0);
    // The message names the mount point of the destination, not the directory that was picked.
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{"Not enough disk space in drive " +
                                                      MountPointOf(native(f.dest.path()))});
    QCOMPARE(f.msgs.shown[0].kind, MessageKind::Error);
    QCOMPARE(entries(f.dest), QStringList());
    // The text for the first class was already up when the lack of space was found, hence one
    // entry and not none. The classes after it were not begun.
    QCOMPARE(f.msgs.progress.size(), std::size_t(1));
}

void TstCopyClasses::missingTextFileStopsTheCopy()
{
    CopyFixture f;
    // BIO keeps its record file and so stays in the source list as row 1; the gap shows when its
    // turn comes to be copied.
    QFile::remove(QDir(f.source.path()).filePath("BIO.TXT"));
    ModalScript script;
    script
        .then("Fvxfilcop",
              [&](QDialog &d) {
                  click(d, "BnDbrowse");
                  selectRows(d, 0, 2);
                  click(d, "BbOk");
              })
        .then("Fvxbrwse", browseTo(f.dest));
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{IoErrorText(IoResult::FileNotFound)});
    // the class before is there, the one that failed is not there by half
    QCOMPARE(entries(f.dest), QStringList({"ALG.REC", "ALG.TXT"}));
    // ALG and BIO were announced, CHEM was not: the copy stops at the first error instead of going
    // on to the next class.
    QCOMPARE(f.msgs.progress.size(), std::size_t(2));
}

void TstCopyClasses::replaceQuestionComesFirst_data()
{
    // Both answers run through the same steps; just the files and the progress afterwards differ.
    QTest::addColumn<bool>("answer");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void TstCopyClasses::replaceQuestionComesFirst()
{
    QFETCH(bool, answer);
    CopyFixture f;
    // The old contents differ from what the source holds, so the test can tell a kept file from a
    // replaced one.
    test::writeFile(QDir(f.dest.path()).filePath("BIO.REC"), "old records");
    test::writeFile(QDir(f.dest.path()).filePath("BIO.TXT"), "old text");
    // The answer is laid ready before the command runs, since the question comes up while OK is
    // being handled.
    f.msgs.answers = {answer};
    ModalScript script;
    script
        .then("Fvxfilcop",
              [&](QDialog &d) {
                  click(d, "BnDbrowse");
                  selectRows(d, 0, 2);
                  click(d, "BbOk");
              })
        .then("Fvxbrwse", browseTo(f.dest));
    f.run();
    QCOMPARE(script.remaining(), 0);
    // Just BIO is named, because ALG and CHEM are not yet in the destination.
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{"This class is already in " + native(f.dest.path()) +
                                                      "/:\rBIO\rReplace it ?"});
    // No is the default button, so a stray Enter does not replace a backup.
    QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
    if (!answer) {
        // No gives up the whole copy: ALG and CHEM, which were not in the way, are not copied
        // either.
        QVERIFY(f.msgs.progress.empty());
        QCOMPARE(entries(f.dest), QStringList({"BIO.REC", "BIO.TXT"}));
        QCOMPARE(content(f.dest, "BIO.TXT"), QByteArray("old text"));
    } else {
        // Yes replaces the two BIO files and adds the four of ALG and CHEM.
        QCOMPARE(entries(f.dest).size(), 6);
        QCOMPARE(content(f.dest, "BIO.TXT"), content(f.source, "BIO.TXT"));
    }
}

// Supplies main() for this test program and runs the slots of the class above.
QTEST_MAIN(TstCopyClasses)
#include "tst_copyclasses.moc"
