// Print > Individual Reports and Print > Full-Page Individual Reports in the
// whole program: the no-marks message, the dialogs' reset rules, the student
// choice and confirmation, the print file, and the school headings.
#include "dialogs/vxprnfpr.h"
#include "dialogs/vxprnind.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "shell/studentreportcommands.h"
#include "support/celltyping.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// The data rows carry this value through QFETCH, and the helpers below turn it into the command,
// the dialog name or the size box, so one test body serves both reports.
enum class Report { Individual, FullPage };

// Three students with two marks; results stale so printing calculates.
struct ReportFixture : MarkFixture {
    // The base class makes three students, and each list gives their marks in stored order, T1 out
    // of 20 and T2 out of 10. The -1 is the value a student without a mark carries.
    ReportFixture() : MarkFixture(3)
    {
        test::addMark(st.cls, "T1", 20, {10, 15, 20});
        test::addMark(st.cls, "T2", 10, {5, -1, 8});
        // Must be set after the marks are in. The dialog tests rely on it: the command has to
        // calculate once and leave this flag true.
        st.cls.termmarksok = false;
        // The print file's name is built from classdir and devicename, so the closing slash is
        // needed here. printFile() joins the same two parts through QDir and must go on naming the
        // same file.
        st.work.classdir = QFile::encodeName(home.path()).toStdString() + "/";
        st.work.PrintToFile = true;
        st.work.devicename = "LOG.TXT";
        st.opt.usesystemdate = false;
        // The marks went straight into the class record, past the program's commands, so the menu
        // items have to be brought up to date before a test reads their enabled state.
        main->updateCommands();
    }
    QString printFile() const { return QDir(home.path()).filePath("LOG.TXT"); }
    // A file that cannot be opened gives the same empty bytes as an empty file. Tests that expect
    // no printing therefore ask QFile::exists instead.
    QByteArray printed() const
    {
        QFile f(printFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Calls the command function directly, so the menu item's enabled state plays no part. The
    // dialog is the main window's own child and outlives one run, which is what lets a second run
    // show what is reset and what is kept. The result is true when the report was printed and
    // false when the command ended earlier.
    bool run(Report r)
    {
        if (r == Report::Individual)
            return PrintIndividualReportsCommand(*ctx, *main->findChild<TFvxprnind *>());
        return PrintFullPageReportsCommand(*ctx, *main->findChild<TFvxprnfpr *>());
    }
};

const char *DialogName(Report r)
{
    return r == Report::Individual ? "Fvxprnind" : "Fvxprnfpr";
}

// A failed QVERIFY2 returns from this helper alone: the failure is recorded and the calling step
// goes on. click() does nothing on a disabled button.
void Click(QWidget &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// A missing box reads as unchecked, without a failure of its own; SetChecked does fail on one.
bool Checked(QWidget &d, const char *name)
{
    auto *b = d.findChild<QCheckBox *>(name);
    return b && b->isChecked();
}

void SetChecked(QWidget &d, const char *name, bool on)
{
    auto *b = d.findChild<QCheckBox *>(name);
    QVERIFY2(b, name);
    b->setChecked(on);
}

// The entries run from large to small: index 0 is Large and index 3 is Tiny, while a new program
// shows Medium.
QComboBox &Sizes(QWidget &d, Report r)
{
    return *d.findChild<QComboBox *>(r == Report::Individual ? "Coprintsizeind" : "Coprintsizefpr");
}

// Chooses the given grid rows (students are rows 3 on) and presses OK.
void ChooseRows(QDialog &d, std::initializer_list<int> rows)
{
    auto *g = d.findChild<GridControl *>("ss");
    QVERIFY(g);
    // Each call adds to the selection, so {5, 3} leaves both rows chosen. Row number less 2 is the
    // student's number: rows 5 and 3 are students 3 and 1.
    for (int r : rows)
        g->setRowSelected(r, true);
    Click(d, "BbOk");
}

} // namespace

// addColumn and QFETCH pass values through Qt's meta-type system, which needs this declaration. It
// has to stand outside any namespace and after the enum.
Q_DECLARE_METATYPE(Report)

class TstStudentReports : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test: it
    // fills the rows for the slot of the same name, which then runs once for each row.
    void menuItemsNeedMarks();
    void classWithoutMarksIsRefusedBeforeTheDialog_data();
    void classWithoutMarksIsRefusedBeforeTheDialog();
    void individualDialogResetsItsOptionsButKeepsTheSize();
    void fullPageDialogResetsItsOptionsButKeepsTheSize();
    void chosenStudentsAreConfirmedThenPrinted_data();
    void chosenStudentsAreConfirmedThenPrinted();
    void anEndBeforePrintingWritesNothing_data();
    void anEndBeforePrintingWritesNothing();
    void editedHeadingIsColouredAndWrittenAtShutdown_data();
    void editedHeadingIsColouredAndWrittenAtShutdown();
};

void TstStudentReports::menuItemsNeedMarks()
{
    // This class has its three students but no marks, so marks are what separates it from the
    // fixture below.
    MarkFixture empty(3);
    for (const char *item : {"MnIndividualReports", "MnFullPageReports"})
        QVERIFY2(!empty.main->action(item)->isEnabled(), item);
    ReportFixture f;
    for (const char *item : {"MnIndividualReports", "MnFullPageReports"})
        QVERIFY2(f.main->action(item)->isEnabled(), item);
}

void TstStudentReports::classWithoutMarksIsRefusedBeforeTheDialog_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("message");
    // The two commands word the refusal differently, the full-page one with full stops, so each
    // row carries its own text. The \r parts the two lines of the message.
    QTest::newRow("individual") << Report::Individual << "Class MATH10 has no marks\rOperation aborted";
    QTest::newRow("full page") << Report::FullPage << "Class MATH10 has no marks.\rOperation aborted.";
}

void TstStudentReports::classWithoutMarksIsRefusedBeforeTheDialog()
{
    QFETCH(Report, report);
    QFETCH(QString, message);
    ReportFixture f;
    // Taking the count to zero is enough to make the class one without marks, although the two
    // marks were entered. The empty seen() below then shows that the refusal came before a dialog
    // opened.
    f.st.cls.numofmarks = 0;
    ModalScript script;
    script.rejectOthers();
    QVERIFY(!f.run(report));
    QCOMPARE(script.seen(), QStringList());
    QCOMPARE(f.msgs.shown.size(), size_t(1));
    QCOMPARE(f.msgs.shown[0].kind, MessageKind::Information);
    QCOMPARE(QString::fromStdString(f.msgs.shown[0].text), message);
    QVERIFY(!QFile::exists(f.printFile()));
}

// One script serves two runs. The first changes every option, presses OK and cancels the student
// choice; the second opens the same dialog again to see which changes survived.
void TstStudentReports::individualDialogResetsItsOptionsButKeepsTheSize()
{
    ReportFixture f;
    // An old value is planted so that the check inside the dialog can tell clearing from never
    // having been set.
    f.ctx->print.BatchPassword = "OLD";
    ModalScript script;
    script
        .then("Fvxprnind",
              [&](QDialog &d) {
                  QCOMPARE(d.windowTitle(), QString("Print Individual Reports"));
                  QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 3550);
                  QCOMPARE(f.ctx->print.BatchPassword.str(), std::string());
                  QVERIFY(Checked(d, "Cbmarkdescindprint"));
                  QVERIFY(Checked(d, "Cbabslatesprint"));
                  QVERIFY(!Checked(d, "Cbcommentsprint"));
                  QCOMPARE(Sizes(d, Report::Individual).currentText(), QString("Medium"));
                  QCOMPARE(d.findChild<QLineEdit *>("Edcurrdate")->maxLength(), 15);
                  // Each box is turned to the opposite of its opening state. Without that, the
                  // second opening could not tell a reset box from a kept one.
                  SetChecked(d, "Cbmarkdescindprint", false);
                  SetChecked(d, "Cbabslatesprint", false);
                  SetChecked(d, "Cbcommentsprint", true);
                  Sizes(d, Report::Individual).setCurrentIndex(3);
                  Click(d, "BbOk");
              })
        .then("Fvxssp", [&](QDialog &d) { Click(d, "BbCancel"); })
        .then("Fvxprnind", [&](QDialog &d) {
            QVERIFY(Checked(d, "Cbmarkdescindprint"));
            QVERIFY(Checked(d, "Cbabslatesprint"));
            QVERIFY(!Checked(d, "Cbcommentsprint"));
            QCOMPARE(Sizes(d, Report::Individual).currentText(), QString("Tiny"));
            // Object names are matched with their case, and the cancel buttons differ: Bbcancel
            // here, BitBtn2 in the full-page dialog, BbCancel in the student choice.
            Click(d, "Bbcancel");
        });
    QVERIFY(!f.run(Report::Individual));
    // Stale results are recalculated after the dialog, before the choice.
    QVERIFY(f.st.cls.termmarksok);
    // Exactly one entry: the results were calculated once, and nothing was announced as printing.
    QCOMPARE(f.msgs.progress, std::vector<std::string>{"Calculating marks . . ."});
    // This run ends at the options dialog, so no second student choice is scripted. Zero remaining
    // steps shows that both runs took the expected path.
    QVERIFY(!f.run(Report::Individual));
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.shown.empty());
    // The size stays Tiny even though the second dialog was cancelled.
    QCOMPARE(f.ctx->reports.individual.printSize, PrintSize::Tiny);
    QVERIFY(!QFile::exists(f.printFile()));
}

void TstStudentReports::fullPageDialogResetsItsOptionsButKeepsTheSize()
{
    ReportFixture f;
    const char *boxes[] = {"Cbcommentsprint", "Cbclassaveprint", "Cbattendprint", "Cbsignatureprint"};
    ModalScript script;
    script
        .then("Fvxprnfpr",
              [&](QDialog &d) {
                  QCOMPARE(d.windowTitle(), QString("Print Full-Page Reports"));
                  QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 3570);
                  auto *title = d.findChild<QLineEdit *>("Edreporttitle");
                  QCOMPARE(title->text(), QString("REPORT"));
                  for (const char *b : boxes) {
                      QVERIFY2(Checked(d, b), b);
                      SetChecked(d, b, false);
                  }
                  QCOMPARE(Sizes(d, Report::FullPage).currentText(), QString("Medium"));
                  Sizes(d, Report::FullPage).setCurrentIndex(0);
                  // The title takes only its own characters, and 20 of them.
                  title->clear();
                  // The # and ! are dropped, which makes "Term1 report (draft)" exactly 20
                  // characters. The title is then full, so the keys after the bracket add nothing,
                  // whether or not they would be allowed.
                  QTest::keyClicks(title, "Term#1 report! (draft) & notes, more");
                  QCOMPARE(title->text(), QString("Term1 report (draft)"));
                  Click(d, "BbOk");
              })
        .then("Fvxssp", [&](QDialog &d) { Click(d, "BbOk"); }) // nobody chosen
        .then("Fvxprnfpr", [&](QDialog &d) {
            QCOMPARE(d.findChild<QLineEdit *>("Edreporttitle")->text(), QString("REPORT"));
            for (const char *b : boxes)
                QVERIFY2(Checked(d, b), b);
            QCOMPARE(Sizes(d, Report::FullPage).currentText(), QString("Large"));
            Click(d, "BitBtn2");
        });
    // OK with no row selected ends the command as Cancel does: false, no message and no file.
    QVERIFY(!f.run(Report::FullPage));
    // The accepted title is read here, between the runs, because the next opening shows REPORT
    // again.
    QCOMPARE(f.ctx->reports.fullPage.ReportTitle.str(), std::string("Term1 report (draft)"));
    QVERIFY(!f.ctx->reports.fullPage.signature);
    QVERIFY(!f.run(Report::FullPage));
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.shown.empty());
    QVERIFY(!QFile::exists(f.printFile()));
}

void TstStudentReports::chosenStudentsAreConfirmedThenPrinted_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QByteArray>("progress");
    QTest::addColumn<bool>("plainFont");
    QTest::newRow("individual") << Report::Individual
                                << QByteArray("Printing individual reports for MATH10...") << false;
    QTest::newRow("full page") << Report::FullPage << QByteArray("Printing full-page reports for MATH10...")
                               << true;
}

void TstStudentReports::chosenStudentsAreConfirmedThenPrinted()
{
    QFETCH(Report, report);
    QFETCH(QByteArray, progress);
    QFETCH(bool, plainFont);
    ReportFixture f;
    // A failed QCOMPARE returns from the function it stands in, so inside a step it would skip the
    // BbYes click. The texts are carried out in these two and compared once the command has
    // returned.
    QStringList listed;
    QString below;
    ModalScript script;
    script.then(DialogName(report), [&](QDialog &d) { Click(d, "BbOk"); })
        .then("Fvxssp",
              [&](QDialog &d) {
                  ChooseRows(d, {5, 3});
              })
        .then("Fvxshowls", [&](QDialog &d) {
            below = d.findChild<QLabel *>("Lbinstr2")->text();
            auto *l = d.findChild<QListWidget *>("LbxNames");
            // If the list is missing, nothing is collected and the comparison of names below
            // fails.
            for (int i = 0; l && i < l->count(); ++i)
                listed << l->item(i)->text();
            Click(d, "BbYes");
        });
    QVERIFY(f.run(report));
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(below, QString("Print reports for these students..."));
    QCOMPARE(listed, QStringList({"A pupil", "C pupil"}));
    QCOMPARE(f.ctx->print.PlainPrintFont, plainFont);
    // The stale results put a calculating message first, so the printing message is looked for at
    // the end.
    QCOMPARE(QByteArray::fromStdString(f.msgs.progress.back()), progress);
    QVERIFY(!f.msgs.progressVisible);
    const QByteArray text = f.printed();
    // Students 1 and 3 only, in stored order.
    QVERIFY(text.indexOf("A pupil") >= 0);
    // This also proves that C pupil is there: a missing name gives -1, which is less than the
    // other position.
    QVERIFY(text.indexOf("A pupil") < text.indexOf("C pupil"));
    QVERIFY(!text.contains("B pupil"));
    // Two full-page reports are parted by one form feed, with none after the last. The individual
    // reports follow each other without one.
    QCOMPARE(text.count('\f'), report == Report::FullPage ? 1 : 0);
    QVERIFY(f.msgs.shown.empty());
}

void TstStudentReports::anEndBeforePrintingWritesNothing_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("endAt");
    QTest::addColumn<QString>("message");
    // Two reports times two stopping points make four rows. Cancelling the choice is silent, hence
    // the empty message, while No to the list is answered with one.
    for (Report r : {Report::Individual, Report::FullPage}) {
        const char *n = r == Report::Individual ? "individual" : "full page";
        QTest::addRow("%s, cancelled choice", n) << r << "Fvxssp" << QString();
        QTest::addRow("%s, No to the list", n) << r << "Fvxshowls"
                                               << "Operation aborted";
    }
}

void TstStudentReports::anEndBeforePrintingWritesNothing()
{
    QFETCH(Report, report);
    QFETCH(QString, endAt);
    QFETCH(QString, message);
    ReportFixture f;
    ModalScript script;
    script.then(DialogName(report), [&](QDialog &d) { Click(d, "BbOk"); });
    if (endAt == "Fvxssp") {
        script.then("Fvxssp", [&](QDialog &d) { Click(d, "BbCancel"); });
    } else {
        // Row 4 is the second student. The step for the list is added in this branch alone,
        // because a cancelled choice does not lead to it and the step would be left over.
        script.then("Fvxssp", [&](QDialog &d) { ChooseRows(d, {4}); }).then("Fvxshowls", [&](QDialog &d) {
            Click(d, "BbNo");
        });
    }
    QVERIFY(!f.run(report));
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.shown.size(), size_t(message.isEmpty() ? 0 : 1));
    if (!message.isEmpty())
        QCOMPARE(QString::fromStdString(f.msgs.shown[0].text), message);
    QVERIFY(!QFile::exists(f.printFile()));
}

void TstStudentReports::editedHeadingIsColouredAndWrittenAtShutdown_data()
{
    QTest::addColumn<QString>("typed"); // into heading 2; empty: nothing typed
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("heading"); // heading 2 in memory afterwards
    QTest::addColumn<QString>("written"); // its line in the options file, if any
    QTest::newRow("edited, OK") << "Maple High" << true << true << "Maple High"
                                << "heading2=Maple High";
    // The edit marks the headings changed; the dialog's rows are not taken.
    QTest::newRow("edited, Cancel") << "Maple High" << false << true << "Old School"
                                    << "heading2=Old School";
    // Typing the text that is already there is no change: the colour and the flag stay as they
    // were, and no heading line is written.
    QTest::newRow("retyped the same") << "Old School" << true << false << "Old School" << QString();
    QTest::newRow("not edited") << QString() << true << false << "Old School" << QString();
}

void TstStudentReports::editedHeadingIsColouredAndWrittenAtShutdown()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(bool, changed);
    QFETCH(QString, heading);
    QFETCH(QString, written);
    ReportFixture f;
    // Has to be stored before the dialog opens, since the grid is filled from it. The grid row
    // equals the heading's index, so heading 2 is cell (2, 1).
    f.st.opt.heading[2] = "Old School";
    QColor colour;
    ModalScript script;
    script.then("Fvxprnfpr", [&](QDialog &d) {
        auto *g = d.findChild<GridControl *>("ss");
        QCOMPARE(g->text(2, 1), QString("Old School"));
        if (!typed.isEmpty())
            test::typeCell(*g, 2, 1, typed);
        // Read while the dialog is still open and before the button, then compared with the colour
        // for changes after the run.
        colour = g->textColour(2, 1);
        Click(d, ok ? "BbOk" : "BitBtn2");
    });
    // OK goes on to the student choice, which is cancelled so that nothing prints. Cancel ends the
    // command at once, and a step added for it would stay unused.
    if (ok)
        script.then("Fvxssp", [&](QDialog &d) { Click(d, "BbCancel"); });
    f.run(Report::FullPage);
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(colour == ToQColor(f.st.opt.color_changed), changed);
    QCOMPARE(f.st.work.headingschanged, changed);
    QCOMPARE(QString::fromStdString(f.st.opt.heading[2].str()), heading);
    // The options file is read after this call, which is what writes the changed headings.
    f.program.shutDown();
    QFile ini(QDir(f.home.path()).filePath("vxwin.ini"));
    // A missing file reads as empty text, which suits the rows that expect no heading line. For
    // the others the \r\n is part of the match, so a longer heading would not pass.
    const QByteArray text = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    if (written.isEmpty())
        QVERIFY2(!text.contains("heading2="), text.constData());
    else
        QVERIFY2(text.contains(written.toLatin1() + "\r\n"), text.constData());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstStudentReports)
#include "tst_studentreports.moc"
