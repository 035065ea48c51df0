// Print > Recommended/Write and Print > Student Information driven
// offscreen: the dialogs' fields and resets, and the commands from the
// first dialog to the print file.
#include "dialogs/vxprnrw1.h"
#include "dialogs/vxprnrw2.h"
#include "dialogs/vxprnsi.h"
#include "platform/printchannel.h"
#include "shell/batchreportcommands.h"
#include "shell/vxmain.h"
#include "support/classfixture.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"
#include "support/testprogram.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;
using vx::test::ModalScript;

namespace
{

// Dialog tests queue handlers in a ModalScript by dialog object name, then call the dialog or
// print command, which blocks while the handlers work its widgets. The handlers copy what they see
// into locals, and most checks follow once the call has returned. init() rebuilds the shared state
// before each test and data row, so no test leans on an earlier one. hooks() stands in for the
// class picker, the loader and the date, and records what was asked of it. Printed output is read
// back from files in a temporary directory.
void Click(QWidget &dialog, const char *name)
{
    auto *b = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
    // A failed QVERIFY2 marks the test as failed but returns from this helper only; the handler
    // that called it goes on.
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The result is null when no QLineEdit has that object name, so a field renamed in a dialog must
// be renamed in the tests too.
QLineEdit *Edit(QWidget &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Types text into a field that has the focus, then leaves it with Enter.
void TypeAndLeave(QWidget &dialog, const char *name, const QString &text)
{
    QLineEdit *e = Edit(dialog, name);
    QVERIFY2(e, name);
    // The dialog corrects a mark when its field is left, and a field that never had the focus
    // cannot lose it.
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    e->selectAll();
    // Delete empties the field even when text is empty; keyClicks would then type nothing and the
    // old mark would stay.
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    // Once the focus has moved on, the caller can read the text the dialog left in the field.
    QTRY_VERIFY(!e->hasFocus());
}

// Builds a class with one student who has the same mark in term 3 and in the current term. With
// term 2, slots 2 and 3 both hold termMark; with term 3 they are the same slot.
classrec OneStudentClass(const char *name, int term, double termMark, double final)
{
    classrec c;
    c.classname = name;
    c.numofterms = 4;
    c.currentterm = static_cast<int16_t>(term);
    studentrec &s = c.students[c.AddStudent()];
    s.name = "Ann";
    s.studnum = "1";
    s.homeform = "A";
    s.telephone = "555-0100";
    s.termmarks[3] = termMark;
    s.termmarks[term] = termMark;
    s.finalmark = final;
    return c;
}

} // namespace

// QtTest runs initTestCase() once and init() before each test function and data row; a slot ending
// in _data supplies the rows for the slot of the same name without it. The members are shared by
// the tests, so a new one that a test changes needs a reset in init().
class TestRwSi : public QObject
{
    Q_OBJECT

    AppState app;
    test::ScriptedMessages msgs;
    // Outlives the command, so a test can look at BatchPrinting and BatchPassword after it has
    // returned.
    PrintState print;
    ReportsState reports;
    std::unique_ptr<PrintSetup> setup;
    QTemporaryDir dir;
    std::vector<std::string> loaded;
    QString pickerCaption;

    // Must name the same file as classdir and devicename in init().
    QString printFile() const { return dir.path() + QStringLiteral("/LOG.TXT"); }

    // The picker offers names; the loader fills A (term 3), B (term 2), C (term 3).
    MarksCommandHooks hooks(std::vector<std::string> names)
    {
        MarksCommandHooks h;
        // names is captured by value because the parameter is gone by the time the picker runs.
        // The captured this means the hooks must not outlive the fixture.
        h.pickClasses = [this, names](const QString &caption) {
            pickerCaption = caption;
            return names;
        };
        h.loadBatch = [this](const std::string &name, classrec &into) {
            loaded.push_back(name);
            // The term mark 70 and the final mark 60 differ, so a printed row shows which column
            // each came from.
            into = OneStudentClass(name.c_str(), name == "B" ? 2 : 3, 70, 60);
            return true;
        };
        // A fixed day lets the date field be compared exactly.
        h.today = [] { return std::string("Tue 22 Dec 2026"); };
        return h;
    }

private slots:
    void initTestCase()
    {
        // No printer, whatever the machine has: a CUPS server that is not there.
        qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-cups.sock")));
    }

    void init()
    {
        app = AppState{};
        msgs = test::ScriptedMessages{};
        print = PrintState{};
        reports = ReportsState{};
        setup = std::make_unique<PrintSetup>();
        loaded.clear();
        pickerCaption.clear();
        // The trailing slash is part of classdir, so that classdir followed by devicename spells
        // the path printFile() returns.
        app.work.classdir = dir.path().toStdString() + "/";
        app.work.PrintToFile = true;
        app.work.devicename = "LOG.TXT";
        // A file left by an earlier test could satisfy a check on the contents, or break the check
        // that a PDF job writes no text file.
        QFile::remove(printFile());
    }

    void markFieldsPutBackOutOfRangeValues_data()
    {
        // shown is the text after the field is left, taken the number choose() hands back. Both
        // minimums start at 65, so that is the value to fall back on. 100 and 0 stay while 101
        // goes back, which makes both ends of the range inclusive.
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("taken");
        QTest::newRow("150 reverts") << false << "150"
                                     << "65" << 65.0;
        QTest::newRow("101 reverts") << false << "101"
                                     << "65" << 65.0;
        QTest::newRow("100 kept") << false << "100"
                                  << "100" << 100.0;
        QTest::newRow("0 kept") << false << "0"
                                << "0" << 0.0;
        QTest::newRow("empty reverts") << false << ""
                                       << "65" << 65.0;
        // The format applies to kept and restored values alike: with %3.1f a 7 is rewritten as
        // 7.0, and 999 gives way to 65.0.
        QTest::newRow("decimals reformat") << true << "7"
                                           << "7.0" << 7.0;
        QTest::newRow("decimals revert") << true << "999"
                                         << "65.0" << 65.0;
    }

    void markFieldsPutBackOutOfRangeValues()
    {
        QFETCH(bool, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, taken);
        // Set before the dialog is built, so the test holds whether the dialog reads them then or
        // when it is shown.
        app.work.MarkFormat = decimals ? "%3.1f" : "%3.0f";
        app.opt.rwterm = 4;
        TFvxprnrw2 dialog(app);
        QString finalAfter, termAfter, termLabel;
        bool finalFocused = false;
        ModalScript script;
        script.then("Fvxprnrw2", [&](QDialog &d) {
            // Read first, because TypeAndLeave moves the focus.
            finalFocused = Edit(d, "Edrwfinalmark")->hasFocus();
            termLabel = d.findChild<QLabel *>("Lbrwtermmark")->text();
            TypeAndLeave(d, "Edrwfinalmark", typed);
            // Read before OK is clicked, which shows that the correction comes from leaving the
            // field and not from closing the dialog.
            finalAfter = Edit(d, "Edrwfinalmark")->text();
            TypeAndLeave(d, "Edrwtermmark", typed);
            termAfter = Edit(d, "Edrwtermmark")->text();
            Click(d, "BbOk");
        });
        // choose() changes these in place: they go in as the starting values and come out as the
        // accepted ones. Typing 100 turns 65 into 100; typing 150 leaves 65.
        double minFinal = 65, minTerm = 65;
        QVERIFY(dialog.choose(minFinal, minTerm, print));
        QVERIFY(finalFocused);
        QCOMPARE(termLabel, QStringLiteral("Term 4 Mark"));
        QCOMPARE(finalAfter, shown);
        QCOMPARE(termAfter, shown);
        QCOMPARE(minFinal, taken);
        QCOMPARE(minTerm, taken);
    }

    // The explanation names rwterm; Cancel there asks for nothing more.
    void recommendedWriteCancelledAtTheExplanation()
    {
        app.opt.rwterm = 2;
        TFvxprnrw1 explanation(app);
        TFvxprnrw2 entry(app);
        QString text, caption;
        ModalScript script;
        script
            .then("Fvxprnrw1",
                  [&](QDialog &d) {
                      text = d.findChild<QLabel *>("Lbinstructions")->text();
                      caption = d.windowTitle();
                      Click(d, "BbCancel");
                  })
            .then("Fvxprnrw2", [&](QDialog &d) { Click(d, "BbCancel"); });
        const RwBatchResult r =
            PrintRecommendedWrite(app, msgs, print, *setup, reports, explanation, entry, hooks({"A"}));
        QVERIFY(!r.batch.opened);
        // The one step left over is the entry dialog's, so it never opened; the empty caption
        // shows that the picker was not called either.
        QCOMPARE(script.remaining(), 1);
        QVERIFY(pickerCaption.isEmpty());
        QCOMPARE(text,
                 QStringLiteral("This report will print, for each class selected, a class list of students "
                                "indicating whether they are R or W.  The term must be the R/W term "
                                "(usually term 2)"));
        QCOMPARE(caption, QStringLiteral("Print Recommended/Write Reports"));
        QVERIFY(!print.BatchPrinting);
    }

    // From the menu command to the file: the minimums start at rwmark, the
    // password is taken upper-cased, the class before the R/W term is
    // skipped with its warning and no page break follows it.
    void recommendedWritePrintsThePickedClasses()
    {
        app.opt.rwmark = 50;
        // The password field is expected to be visible with this option on.
        app.work.pwoption = true;
        TFvxprnrw1 explanation(app);
        TFvxprnrw2 entry(app);
        QString finalShown, dateShown;
        bool passwordShown = false;
        ModalScript script;
        script.then("Fvxprnrw1", [&](QDialog &d) { Click(d, "BbOk"); }).then("Fvxprnrw2", [&](QDialog &d) {
            finalShown = Edit(d, "Edrwfinalmark")->text();
            dateShown = Edit(d, "Edcurrdate")->text();
            passwordShown = Edit(d, "EdPassword")->isVisible();
            Edit(d, "EdPassword")->setText("abc");
            // The final minimum is left alone, so the report has to use the value the dialog
            // opened with.
            TypeAndLeave(d, "Edrwtermmark", "0");
            Click(d, "BbOk");
        });
        const RwBatchResult r = PrintRecommendedWrite(app, msgs, print, *setup, reports, explanation, entry,
                                                      hooks({"A", "B", "C"}));
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(finalShown, QStringLiteral("50"));
        QCOMPARE(dateShown, QStringLiteral("Tue 22 Dec 2026"));
        QVERIFY(passwordShown);
        QCOMPARE(print.BatchPassword.str(), std::string("ABC"));
        QCOMPARE(pickerCaption, QStringLiteral("Print Recommended/Write Reports"));
        // rwterm keeps its default here. A and C are in term 3 and B in term 2, so the two lists
        // show term 3 accepted and term 2 refused.
        QCOMPARE(r.batch.printed, (std::vector<std::string>{"A", "C"}));
        QCOMPARE(r.wrongTerm, std::vector<std::string>{"B"});
        // Comparing the whole list first ends the test when there is no message, so shown[0] below
        // exists.
        QCOMPARE(msgs.texts(), std::vector<std::string>{"No R/W report for B.\rWrong Term."});
        QVERIFY(msgs.shown[0].kind == MessageKind::Warning);
        const QByteArray file = test::readFile(printFile());
        // Two printed classes need one form feed between them; a second would mean the skipped B
        // had started a page.
        QCOMPARE(file.count('\f'), 1);
        // term 70 against an ignored minimum, final 60 against 50: R
        QVERIFY(file.contains("   70   60    R \r\n"));
        QVERIFY(!print.BatchPrinting);
    }

    // Every box is back at its default each time the dialog opens, and the
    // columns chosen reach the printout.
    void studentInformationResetsItsBoxesAndPrints()
    {
        TFvxprnsi dialog(app);
        // boxes and defaults run in parallel, so a box added to one needs its value at the same
        // place in the other. The comments box, fourth in both, is the one that starts unchecked.
        const char *const boxes[] = {"CbStudnoprint", "Cbhfprint",    "Cbprinttelno", "Cbprintcomm",
                                     "Cbprintabs",    "Cbprintlates", "Cbprintterm",  "Cbprintfinal"};
        const bool defaults[] = {true, true, true, false, true, true, true, true};
        std::vector<std::vector<bool>> seen;
        bool dateFocused = false;
        ModalScript script;
        auto look = [&](QDialog &d, bool flip) {
            std::vector<bool> state;
            for (const char *b : boxes) {
                auto *box = d.findChild<QCheckBox *>(b);
                QVERIFY2(box, b);
                // Recorded before the flip, so seen holds the state the dialog opened with.
                state.push_back(box->isChecked());
                if (flip)
                    box->setChecked(!box->isChecked());
            }
            seen.push_back(state);
            dateFocused = Edit(d, "Edcurrdate")->hasFocus();
            Click(d, "BbOk");
        };
        // Both steps get the same dialog object. The first leaves all eight boxes flipped, so the
        // defaults can return in the second only if opening the dialog resets them.
        script.then("Fvxprnsi", [&](QDialog &d) { look(d, true); }).then("Fvxprnsi", [&](QDialog &d) {
            look(d, false);
        });
        const BatchResult first =
            PrintStudentInformation(app, msgs, print, *setup, reports, dialog, hooks({"A"}));
        QCOMPARE(first.printed, std::vector<std::string>{"A"});
        QCOMPARE(pickerCaption, QStringLiteral("Print Student Information"));
        // Read now, because the next command prints to the same file. In the row checked, 18
        // spaces follow Ann and the seven columns switched off add 8+4+12+6+6+6+7 = 49 more, 67 in
        // all.
        const QByteArray flipped = test::readFile(printFile());
        // every column but the comments switched off: spaces in their place
        QVERIFY(flipped.contains(" 1. Ann" + QByteArray(18, ' ') +
                                 QByteArray(8 + 4 + 12 + 6 + 6 + 6 + 7, ' ') + "\r\n1-\r\n"));
        PrintStudentInformation(app, msgs, print, *setup, reports, dialog, hooks({"A", "B"}));
        QCOMPARE(seen.size(), std::size_t(2));
        QCOMPARE(seen[0], std::vector<bool>(std::begin(defaults), std::end(defaults)));
        QCOMPARE(seen[1], seen[0]);
        QVERIFY(dateFocused);
        const QByteArray plain = test::readFile(printFile());
        // B is in term 2 but is printed here without a warning, unlike in the recommended/write
        // report, so two classes give one form feed.
        QCOMPARE(plain.count('\f'), 1);
        // Eight characters after four spaces fill the 12 places that were blank in the first
        // printout.
        QVERIFY(plain.contains("    555-0100"));
        QVERIFY(msgs.shown.empty());
    }

    // No to the unsaved-class question ends the command before its dialog.
    void unsavedClassQuestionComesFirst()
    {
        app.cls.classopen = true;
        app.cls.saved = false;
        // One No for each command. There is no ModalScript, as no dialog should open.
        msgs.answers = {false, false};
        TFvxprnrw1 explanation(app);
        TFvxprnrw2 entry(app);
        TFvxprnsi info(app);
        QVERIFY(!PrintRecommendedWrite(app, msgs, print, *setup, reports, explanation, entry, hooks({"A"}))
                     .batch.opened);
        QVERIFY(!PrintStudentInformation(app, msgs, print, *setup, reports, info, hooks({"A"})).opened);
        QCOMPARE(msgs.shown.size(), std::size_t(2));
        QVERIFY(loaded.empty());
    }

    // Without a printer and without Print to File, both commands ask for a
    // PDF file once the classes are picked, and write the whole job into it.
    void withoutAPrinterTheJobGoesToAPdfFile_data()
    {
        QTest::addColumn<bool>("rw");
        QTest::newRow("recommended/write") << true;
        QTest::newRow("student information") << false;
    }

    void withoutAPrinterTheJobGoesToAPdfFile()
    {
        QFETCH(bool, rw);
        // With this off and the CUPS server pointed at a missing socket, a PDF file is the way
        // left to print.
        app.work.PrintToFile = false;
        const QString pdf = dir.filePath(rw ? "rw.pdf" : "si.pdf");
        QFile::remove(pdf);
        TFvxprnrw1 explanation(app);
        TFvxprnrw2 entry(app);
        TFvxprnsi info(app);
        ModalScript script;
        if (rw)
            script.then("Fvxprnrw1", [&](QDialog &d) { Click(d, "BbOk"); })
                .then("Fvxprnrw2", [&](QDialog &d) { Click(d, "BbOk"); });
        else
            script.then("Fvxprnsi", [&](QDialog &d) { Click(d, "BbOk"); });
        // One step serves both classes, since the file is asked for once per job and not once per
        // class.
        script.then("PdfFileDialog", [&](QDialog &d) {
            QVERIFY(!pickerCaption.isEmpty()); // asked after the classes were picked
            // fileNameEdit is the name field inside Qt's own file dialog. The full path is typed,
            // so the directory the dialog opens in doesn't matter.
            auto *name = d.findChild<QLineEdit *>("fileNameEdit");
            name->selectAll();
            QTest::keyClicks(name, pdf);
            d.accept();
        });
        // Both classes are in term 3, so recommended/write skips neither and the two data rows can
        // expect the same list.
        const MarksCommandHooks h = hooks({"A", "C"});
        const std::vector<std::string> printed =
            rw ? PrintRecommendedWrite(app, msgs, print, *setup, reports, explanation, entry, h).batch.printed
               : PrintStudentInformation(app, msgs, print, *setup, reports, info, h).printed;
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(printed, (std::vector<std::string>{"A", "C"}));
        QVERIFY(test::readFile(pdf).startsWith("%PDF-"));
        QVERIFY(!QFile::exists(printFile()));
    }

    void mainWindowItemsOpenTheDialogs()
    {
        // A whole program with its own AppState; the fixture's app, msgs and hooks() play no part
        // in this test.
        test::TestProgram run;
        TFvxmain &window = *run.program.mainWindow();
        window.updateCommands();
        // trigger() does nothing on a disabled action, so this check tells a wrong enabling rule
        // from a dialog that fails to open.
        QVERIFY(window.action("MnRecommendedWrite")->isEnabled());
        QStringList opened;
        ModalScript script;
        script
            .then("Fvxprnrw1",
                  [&](QDialog &d) {
                      opened << d.objectName();
                      Click(d, "BbCancel");
                  })
            .then("Fvxprnsi", [&](QDialog &d) {
                opened << d.objectName();
                Click(d, "BbCancel");
            });
        window.action("MnRecommendedWrite")->trigger();
        // Student Information needs an open class once the commands are updated.
        run.program.state().cls.classopen = true;
        // Marked as saved so that the unsaved-class question doesn't come before the dialog.
        run.program.state().cls.saved = true;
        window.updateCommands();
        QVERIFY(window.action("MnStudentInformation")->isEnabled());
        window.action("MnStudentInformation")->trigger();
        QCOMPARE(opened, (QStringList{"Fvxprnrw1", "Fvxprnsi"}));
    }
};

QTEST_MAIN(TestRwSi)
#include "tst_rwsi.moc"
