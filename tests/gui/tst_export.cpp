// File > Export...: the save dialog, what it writes for each file type, and
// the question before a file is replaced.
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Three students (A, B, C pupil; numbers 899, 898, 897) and two marks; the
// class directory is a fresh one.
struct ExportFixture : MarkFixture {
    // Removed from disk along with the fixture, so a test starts from an empty directory and can
    // list its contents afterwards.
    QTemporaryDir dir;
    ExportFixture() : MarkFixture(3, true)
    {
        classrec &c = st.cls;
        // The -1 is a blank mark, not a score: pupil B has no T1, the exported cell stays empty,
        // and B's result comes from T2 alone, 8 of 10 or 80%.
        test::addMark(c, "T1", 20, {15, -1, 10});
        test::addMark(c, "T2", 10, {7.5, 8, 9});
        c.termmarksok = false;
        // Stored as bytes in the file system's encoding, with a closing slash. The export dialog
        // is expected to open here.
        st.work.classdir = QFile::encodeName(dir.path()).toStdString() + "/";
        ctx->refreshMainWindow();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // The dialog opens while trigger() is still running, so the ModalScript step that answers it
    // has to be queued before this call.
    void run() { main->action("MnExport")->trigger(); }
};

// A file that cannot be opened yields a text of its own, so it is not mistaken for an empty one
// and is easy to spot in a failed comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Chooses filter and types name in the export dialog, then presses Save.
void choose(QDialog &d, const QString &filter, const QString &name)
{
    auto &fd = static_cast<QFileDialog &>(d);
    fd.selectNameFilter(filter);
    // Qt's own file dialog gives its name field this object name; a native dialog has no such
    // child. The name is set after the filter, so it overwrites whatever the filter change did to
    // the field.
    fd.findChild<QLineEdit *>("fileNameEdit")->setText(name);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(&fd, "accept");
}

} // namespace

class TstExport : public QObject
{
    Q_OBJECT

private slots:
    void menuItemNeedsOpenClass();
    void dialogOffersBothTypes();
    void writesWhatTheGridShows_data();
    void writesWhatTheGridShows();
    void existingFileIsReplacedOnlyOnYes_data();
    void existingFileIsReplacedOnlyOnYes();
    void cancelWritesNothing();
};

void TstExport::menuItemNeedsOpenClass()
{
    vx::test::TestProgram none;
    QVERIFY(!none.program.mainWindow()->action("MnExport")->isEnabled());
    ExportFixture f;
    QCOMPARE(f.main->action("MnExport")->text(), QString("Ex&port..."));
    QVERIFY(f.main->action("MnExport")->isEnabled());
}

void TstExport::dialogOffersBothTypes()
{
    ExportFixture f;
    ModalScript script;
    script.then("ExportDialog", [&](QDialog &d) {
        auto &fd = static_cast<QFileDialog &>(d);
        QCOMPARE(fd.windowTitle(), QString("Export Class"));
        QCOMPARE(fd.nameFilters(), QStringList({"Excel workbook (*.xlsx)", "CSV, UTF-8 (*.csv)"}));
        // Canonical paths are compared because the temporary directory may be reached through a
        // symbolic link.
        QCOMPARE(QDir(fd.directory()).canonicalPath(), QDir(f.dir.path()).canonicalPath());
        auto *edit = fd.findChild<QLineEdit *>("fileNameEdit");
        QCOMPARE(edit->text(), QString("MATH10.xlsx"));
        // Picking CSV renames the file being typed.
        auto *types = fd.findChild<QComboBox *>("fileTypeCombo");
        // Setting the index from code does not emit activated(), which stands for a choice made by
        // the user, so the signal is sent by hand.
        types->setCurrentIndex(1);
        emit types->activated(1);
        QCOMPARE(edit->text(), QString("MATH10.csv"));
        fd.reject();
    });
    f.run();
    // A step left over would mean that no dialog opened and the checks in the lambda never ran.
    QCOMPARE(script.remaining(), 0);
}

void TstExport::writesWhatTheGridShows_data()
{
    QTest::addColumn<QString>("sortItem");
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<QByteArray>("results");
    const QByteArray head = "STUDENT NAME,NUMBER,H-F,T1,T2,Tests,1\r\n";
    const QByteArray resultsHead =
        "STUDENT NUMBER,STUDENT NAME,HOME FORM,TERM MARK,FINAL MARK,LETTER GRADE\r\n";
    // Pupil C has 10 + 9 out of 20 + 10, which is 63.3% and shows as 63. Halves go to the even
    // number: 7.5 shows as 8, but the T1 average of 75 and 50, 62.5, shows as 62.
    QTest::newRow("by name, whole marks") << "MnSortName" << false
                                          << head + ",,,20,10,100,100\r\n"
                                                    "A pupil,899,9B,15,8,75,75\r\n"
                                                    "B pupil,898,9C,,8,80,80\r\n"
                                                    "C pupil,897,9A,10,9,63,63\r\n"
                                                    "AVERAGES (%),,,62,82,73,73\r\n"
                                          << resultsHead + "899,A pupil,9B,75,75,B\r\n"
                                                           "898,B pupil,9C,80,80,A\r\n"
                                                           "897,C pupil,9A,63,63,C\r\n";
    // Ordering by number puts 897 first and so turns the rows round. The T2 average is (75 + 80 +
    // 90) / 3, shown as 81.7.
    QTest::newRow("by number, decimal marks") << "MnSortStudentNumber" << true
                                              << head + ",,,20.0,10.0,100.0,100.0\r\n"
                                                        "C pupil,897,9A,10.0,9.0,63.3,63.3\r\n"
                                                        "B pupil,898,9C,,8.0,80.0,80.0\r\n"
                                                        "A pupil,899,9B,15.0,7.5,75.0,75.0\r\n"
                                                        "AVERAGES (%),,,62.5,81.7,72.8,72.8\r\n"
                                              << resultsHead + "897,C pupil,9A,63.3,63.3,C\r\n"
                                                               "898,B pupil,9C,80.0,80.0,A\r\n"
                                                               "899,A pupil,9B,75.0,75.0,B\r\n";
}

void TstExport::writesWhatTheGridShows()
{
    QFETCH(QString, sortItem);
    QFETCH(bool, decimals);
    QFETCH(QByteArray, marks);
    QFETCH(QByteArray, results);
    ExportFixture f;
    f.main->action(sortItem)->trigger();
    if (decimals)
        f.main->action("MnDecimalMarks")->trigger();
    // The menu item switches the setting, so this also proves that decimals were off to begin
    // with.
    QCOMPARE(f.st.work.showdec, decimals);
    ModalScript script;
    // A name without an extension takes the chosen type's.
    script.then("ExportDialog", [&](QDialog &d) { choose(d, "CSV, UTF-8 (*.csv)", f.path("marks")); });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(readAll(f.path("marks.csv")), marks);
    QCOMPARE(readAll(f.path("marks-results.csv")), results);
    QVERIFY(f.msgs.shown.empty());

    // The workbook: a zip archive, written whole.
    script.then("ExportDialog",
                [&](QDialog &d) { choose(d, "Excel workbook (*.xlsx)", f.path("book.xlsx")); });
    f.run();
    QCOMPARE(script.remaining(), 0);
    // These four bytes are the signature that opens a zip archive's first entry.
    QVERIFY(readAll(f.path("book.xlsx")).startsWith("PK\x03\x04"));
    // Hidden files are listed as well, so a temporary file left behind would fail the test.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"book.xlsx", "marks-results.csv", "marks.csv"}));
}

void TstExport::existingFileIsReplacedOnlyOnYes_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("yes");
    QTest::newRow("marks file, no") << "out.csv" << false;
    QTest::newRow("results file, no") << "out-results.csv" << false;
    QTest::newRow("marks file, yes") << "out.csv" << true;
}

void TstExport::existingFileIsReplacedOnlyOnYes()
{
    QFETCH(QString, existing);
    QFETCH(bool, yes);
    ExportFixture f;
    {
        // The inner block closes the file, and so writes "old" to disk, before the export looks
        // for it.
        QFile old(f.path(existing));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    f.msgs.answers = {yes};
    ModalScript script;
    script.then("ExportDialog", [&](QDialog &d) { choose(d, "CSV, UTF-8 (*.csv)", f.path("out.csv")); });
    f.run();
    QCOMPARE(script.remaining(), 0);
    // One question is asked, although a CSV export writes two files.
    QCOMPARE(f.msgs.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.msgs.shown[0].text), existing + " already exists.\rReplace it?");
    QCOMPARE(readAll(f.path(existing)) == "old", !yes);
    // After a No, just the file created above may exist, so this also shows that its partner was
    // not written.
    QCOMPARE(QFile::exists(f.path("out.csv")) && QFile::exists(f.path("out-results.csv")), yes);
}

void TstExport::cancelWritesNothing()
{
    ExportFixture f;
    ModalScript script;
    script.then("ExportDialog", [&](QDialog &d) { d.reject(); });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(QDir(f.dir.path()).isEmpty());
    QVERIFY(f.msgs.shown.empty());
}

QTEST_MAIN(TstExport)
#include "tst_export.moc"
