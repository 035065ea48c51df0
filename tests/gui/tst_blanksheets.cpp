// The blank mark sheet and attendance sheet dialogs offscreen: fields put
// right when left, what each opening resets, and the Print menu commands
// printing classes from disk into the print file.
#include "dialogs/vxfilopn.h"
#include "dialogs/vxprnbas.h"
#include "dialogs/vxprnbms.h"
#include "platform/printchannel.h"
#include "shell/reportcommands.h"
#include "shell/sheetcommands.h"
#include "shell/vxmain.h"
#include "support/classfixture.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"
#include "support/testprogram.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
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

// QVERIFY2 returns from this helper only. A missing button marks the test as failed, and the
// calling step then carries on with its next line.
void Click(QWidget *dialog, const char *name)
{
    auto *b = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// Gives null when the dialog has no line edit of that object name; typeAndLeave tests for this
// before it uses the field.
QLineEdit *Edit(QWidget *dialog, const QString &name)
{
    return dialog->findChild<QLineEdit *>(name);
}

} // namespace

class TestBlankSheets : public QObject
{
    Q_OBJECT

    AppState app;
    test::ScriptedMessages msgs;
    PrintState print;
    ReportsState reports;
    std::unique_ptr<PrintSetup> setup;
    // One directory serves every test function and data row, because QtTest runs them all on the
    // same object. Files left by one test are still there for the next unless something removes
    // them.
    QTemporaryDir dir;

    // Must agree with classdir and devicename as init sets them, since the tests look for the
    // printed output under this path.
    QString printFile() const { return dir.path() + QStringLiteral("/LOG.TXT"); }

    // Opens the dialog, types text into the field and leaves it with Enter;
    // returns what the field shows then, and OK stores the fields.
    template <class Dialog> QString typeAndLeave(Dialog &d, const QString &field, const QString &text)
    {
        // Filled in by the script step while the dialog is open. The step has to be queued before
        // choose is called, because choose returns only once the dialog is closed.
        QString shown;
        bool movedOn = false;
        ModalScript script;
        script.then(d.objectName(), [&](QDialog &modal) {
            QLineEdit *e = Edit(&modal, field);
            QVERIFY2(e, qPrintable(field));
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            // Emptying the field with a key press and typing with key events sends the text
            // through the field's own input rules, so an "x" can be refused. With an empty text
            // the field simply stays empty.
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Return);
            // Focus and text are both read after Enter and before OK is clicked. The value
            // returned is therefore what leaving the field made of the text, not something OK did
            // later.
            movedOn = QApplication::focusWidget() != e;
            shown = e->text();
            Click(&modal, "BbOk");
        });
        // On failure QVERIFY executes a plain return, which does not compile in a function that
        // returns a QString. The small void lambdas give it somewhere to return from; the failure
        // is recorded and the function still goes on to return shown.
        [&] { QVERIFY(d.choose(reports.sheets, print)); }();
        [&] { QVERIFY(movedOn); }();
        return shown;
    }

private slots:
    // Points the CUPS client at a socket that does not exist, so the printers set up on the
    // machine running the tests cannot affect the results. It runs once, before the first test.
    void initTestCase() { qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-cups.sock"))); }

    void init()
    {
        // QtTest calls init before every test function and again before every data row, so each
        // row starts from fresh state and no row depends on an earlier one.
        app = AppState{};
        // The rows that type a too large number of extra rows expect to get this 5 back.
        app.opt.extradef = 5;
        msgs = test::ScriptedMessages{};
        print = PrintState{};
        reports = ReportsState{};
        setup = std::make_unique<PrintSetup>();
        app.work.classdir = dir.path().toStdString() + "/";
        // With this flag and the device name below, printing ends up in LOG.TXT inside the
        // temporary directory, where the tests can read it.
        app.work.PrintToFile = true;
        app.work.devicename = "LOG.TXT";
        // The directory outlives the single test, so an old print file has to go. Otherwise a test
        // could read the previous output, and the check that Cancel prints nothing would find a
        // file.
        QFile::remove(printFile());
    }

    void fieldsAreCorrectedWhenLeft_data()
    {
        // The first column chooses the dialog, the next two say what is typed where. The last two
        // give the text after leaving the field and the number held after OK.
        QTest::addColumn<bool>("attendance");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("blank lines 99") << false << "Ednumofblanklines"
                                        << "99"
                                        << "1" << 1;
        QTest::newRow("blank lines empty") << false << "Ednumofblanklines"
                                           << ""
                                           << "1" << 1;
        // The highest blank line count shown to be kept. Together with the 99 row it tells a value
        // that stays from one that is replaced by 1.
        QTest::newRow("blank lines 10 kept") << false << "Ednumofblanklines"
                                             << "10"
                                             << "10" << 10;
        // The letter never gets into the field, so "x4" leaves "4", which is then an ordinary
        // valid entry and is not replaced.
        QTest::newRow("blank lines letters refused") << false << "Ednumofblanklines"
                                                     << "x4"
                                                     << "4" << 4;
        // Falls back to 3, while the next row shows that 0 is a valid choice and must not be
        // treated as a missing value.
        QTest::newRow("mark rows 11") << false << "Ednumofmarkrows"
                                      << "11"
                                      << "3" << 3;
        QTest::newRow("mark rows 0 kept") << false << "Ednumofmarkrows"
                                          << "0"
                                          << "0" << 0;
        QTest::newRow("extra 61 is extradef") << false << "Edextra"
                                              << "61"
                                              << "5" << 5;
        // The upper edge: 60 is kept and 61, in the row above, becomes the default from the
        // options.
        QTest::newRow("extra 60 kept") << false << "Edextra"
                                       << "60"
                                       << "60" << 60;
        QTest::newRow("start 0") << false << "Edstartmarkno"
                                 << "0"
                                 << "1" << 1;
        QTest::newRow("start 99 kept") << false << "Edstartmarkno"
                                       << "99"
                                       << "99" << 99;
        // The field takes two characters, so the third key is dropped and 12 remains. This is a
        // cut, not a correction; a corrected start number would show 1, as in the row that types
        // 0.
        QTest::newRow("start three digits cut") << false << "Edstartmarkno"
                                                << "123"
                                                << "12" << 12;
        // The attendance dialog has a field of the same name that follows the same rule, and its
        // result is read back from the same stored setting as for mark sheets.
        QTest::newRow("attendance extra 70") << true << "Edextra"
                                             << "70"
                                             << "5" << 5;
        QTest::newRow("attendance extra 0 kept") << true << "Edextra"
                                                 << "0"
                                                 << "0" << 0;
    }

    void fieldsAreCorrectedWhenLeft()
    {
        QFETCH(bool, attendance);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        // Values from an earlier printing: a field left wrong takes its fixed
        // value, not the one it had.
        MarkSheetOptions &m = reports.sheets.markSheet;
        // The old values 7, 6 and 9 appear in no expected column for their fields, so a row cannot
        // pass just because the earlier value was left in place.
        m.BlankLinesAtTop = 7;
        m.MarkIdentificationRows = 6;
        reports.sheets.ExtraLines = 9;
        // Each dialog is a type of its own, and typeAndLeave is a template that takes either, so
        // the object is made inside its branch.
        if (attendance) {
            TFvxprnbas d(app);
            QCOMPARE(typeAndLeave(d, field, typed), shown);
        } else {
            TFvxprnbms d(app);
            QCOMPARE(typeAndLeave(d, field, typed), shown);
        }
        // Extra rows are read through extraLines with the options, since the default comes from
        // there. Attendance rows use Edextra too and end in this last case: typing 70 gives 5.
        const int value = field == "Ednumofblanklines" ? m.BlankLinesAtTop
                          : field == "Ednumofmarkrows" ? m.MarkIdentificationRows
                          : field == "Edstartmarkno"   ? m.StartMarkNumber
                                                       : reports.sheets.extraLines(app.opt);
        QCOMPARE(value, stored);
    }

    // The first mark number starts at 1 at every opening; the rest, and the
    // extra rows both dialogs share, are kept.
    void openingResetsOnlyTheStartNumber()
    {
        // Both dialogs are made once, before any opening. The mark sheet dialog is then opened
        // twice, so the second step sees what opening resets, not what a new object starts with.
        TFvxprnbms marks(app);
        TFvxprnbas attendance(app);
        print.PrintDate = "Tue 22 Dec 2026";
        QStringList seen;
        QString focused;
        ModalScript script;
        // The three steps are used up in order by the three choose calls below, so steps and calls
        // have to be kept in the same sequence.
        script
            .then("Fvxprnbms",
                  [&](QDialog &d) {
                      QCOMPARE(d.windowTitle(), QStringLiteral("Print Blank Mark Sheets"));
                      QCOMPARE(Edit(&d, "Edcurrdate")->text(), QStringLiteral("Tue 22 Dec 2026"));
                      QCOMPARE(Edit(&d, "Edextra")->text(), QStringLiteral("5"));
                      // The values set here all lie within the ranges tested above, so none of
                      // them should be corrected and each can be recognised at the next opening.
                      Edit(&d, "Ednumofblanklines")->setText("4");
                      Edit(&d, "Ednumofmarkrows")->setText("0");
                      Edit(&d, "Edextra")->setText("7");
                      Edit(&d, "Edstartmarkno")->setText("20");
                      Edit(&d, "Edcurrdate")->setText("Jan 2027");
                      d.findChild<QComboBox *>("Coprintsizemsheet")->setCurrentText("Tiny");
                      d.findChild<QComboBox *>("CoOrient_msheet")->setCurrentText("Landscape");
                      Click(&d, "BbOk");
                  })
            .then(
                "Fvxprnbms",
                [&](QDialog &d) {
                    // The order of these names fixes the order of the expected list at the end.
                    // Start number comes fourth: 20 was stored, and 1 is expected to be shown.
                    for (const char *f : {"Ednumofblanklines", "Ednumofmarkrows", "Edextra", "Edstartmarkno"})
                        seen << Edit(&d, f)->text();
                    seen << d.findChild<QComboBox *>("Coprintsizemsheet")->currentText()
                         << d.findChild<QComboBox *>("CoOrient_msheet")->currentText();
                    // Cancel makes choose return false, which the second of the three calls below
                    // checks.
                    Click(&d, "BbCancel");
                })
            .then("Fvxprnbas", [&](QDialog &d) {
                // With no focus widget the name stays empty, so the comparison after the dialogs
                // fails with a readable message instead of crashing on a null pointer.
                focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                QCOMPARE(d.windowTitle(), QStringLiteral("Print Blank Attendance Sheets"));
                seen << Edit(&d, "Edextra")->text();
                Edit(&d, "Eddatte")->setText("March 2027");
                Click(&d, "BbOk");
            });
        QVERIFY(marks.choose(reports.sheets, print));
        QCOMPARE(print.PrintDate.str(), std::string("Jan 2027"));
        // Checked between the two openings, to show that OK did store 20 and that the 1 seen next
        // comes from opening the dialog again.
        QCOMPARE(reports.sheets.markSheet.StartMarkNumber, 20);
        QVERIFY(!marks.choose(reports.sheets, print));
        QVERIFY(attendance.choose(reports.sheets, print));
        QCOMPARE(seen, (QStringList{"4", "0", "7", "1", "Tiny", "Landscape", "7"}));
        QCOMPARE(focused, QStringLiteral("Eddatte"));
        QCOMPARE(reports.sheets.attendance.AttendanceMonth, std::string("March 2027"));
        // Still 4 after a cancelled mark sheet dialog and an accepted attendance dialog, so
        // neither of them touched it.
        QCOMPARE(reports.sheets.markSheet.BlankLinesAtTop, 4);
        QVERIFY(reports.sheets.markSheet.printSize == PrintSize::Tiny);
    }

    void passwordFieldOnlyInABatchWithThePromptOption_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("option");
        // Only this row, with both conditions true, may show the field. The other two switch off
        // one condition each, so neither is enough alone.
        QTest::newRow("batch, option on") << true << true;
        QTest::newRow("batch, option off") << true << false;
        QTest::newRow("no batch") << false << true;
    }

    void passwordFieldOnlyInABatchWithThePromptOption()
    {
        QFETCH(bool, batch);
        QFETCH(bool, option);
        app.work.pwoption = option;
        print.BatchPrinting = batch;
        // A password from an earlier batch. It must not appear in the field, and OK must replace
        // it even where the field is hidden, leaving an empty password there.
        print.BatchPassword = "OLD";
        TFvxprnbms d(app);
        bool shown = false, empty = false;
        ModalScript script;
        script.then("Fvxprnbms", [&](QDialog &modal) {
            QLineEdit *pw = Edit(&modal, "EdPassword");
            // isVisible is true only while the dialog itself is on screen, so this has to be read
            // inside the step and not after choose has returned.
            shown = pw->isVisible() && modal.findChild<QLabel *>("LbPassword")->isVisible();
            empty = pw->text().isEmpty();
            // The keys are sent in every row, also to a hidden field; in those rows the stored
            // password is still expected to be empty.
            QTest::keyClicks(pw, "se-cr3t");
            Click(&modal, "BbOk");
        });
        QVERIFY(d.choose(reports.sheets, print));
        QCOMPARE(shown, batch && option);
        QVERIFY(empty);
        // What was typed as "se-cr3t" is stored as "SECR3T": letters in upper case and the hyphen
        // left out.
        QCOMPARE(print.BatchPassword.str(), batch && option ? std::string("SECR3T") : std::string());
    }

    // Two classes from disk, the second missing: the sheet of the first, one
    // page break, the loader's message; the open class stays as it was.
    void commandsPrintPickedClassesFromDisk_data()
    {
        QTest::addColumn<bool>("attendance");
        QTest::newRow("mark sheets") << false;
        QTest::newRow("attendance sheets") << true;
    }

    void commandsPrintPickedClassesFromDisk()
    {
        QFETCH(bool, attendance);
        // init removes only the print file. QFile::copy refuses to overwrite, so without this the
        // second data row would fail on the copies made by the first.
        for (const char *f : {"MATH10.TXT", "MATH10.REC"})
            QFile::remove(dir.filePath(f));
        QVERIFY(QFile::copy(VELTRIX_TEST_DATA "/classes/MATH10.TXT", dir.filePath("MATH10.TXT")));
        QVERIFY(QFile::copy(VELTRIX_TEST_DATA "/classes/MATH10.REC", dir.filePath("MATH10.REC")));
        // An open class with unsaved changes makes the command ask before printing; the single
        // true answer below lets it go on.
        app.cls.classopen = true;
        app.cls.classname = "OPEN";
        app.cls.saved = false;
        msgs.answers = {true};
        MarksCommandHooks hooks;
        QString caption;
        // Takes the place of the class picker. It keeps the caption for checking and returns one
        // class that was copied to the directory and one that has no files there.
        hooks.pickClasses = [&](const QString &c) {
            caption = c;
            return std::vector<std::string>{"MATH10", "NOSUCH"};
        };
        // The loader shares msgs with the command, so its complaints about NOSUCH land in the same
        // list as the unsaved question and are counted with it.
        hooks.loadBatch = ClassDirectoryBatchLoader(app, print, msgs);
        // Copied after the open class has been set up and before the command runs, so the later
        // comparison shows any change that loading MATH10 made to it.
        const classrec before = app.cls;
        ModalScript script;
        BatchResult r;
        if (attendance) {
            TFvxprnbas d(app);
            script.then("Fvxprnbas", [](QDialog &m) { Click(&m, "BbOk"); });
            r = PrintBlankAttendanceSheets(app, msgs, print, *setup, reports, d, hooks);
        } else {
            TFvxprnbms d(app);
            script.then("Fvxprnbms", [](QDialog &m) { Click(&m, "BbOk"); });
            r = PrintBlankMarkSheets(app, msgs, print, *setup, reports, d, hooks);
        }
        QCOMPARE(caption, attendance ? QStringLiteral("Print Blank Attendance Sheets")
                                     : QStringLiteral("Print Blank Mark Sheets"));
        // NOSUCH was picked but failed to load, so it must not be listed as printed.
        QCOMPARE(r.printed, std::vector<std::string>{"MATH10"});
        QVERIFY(app.cls == before);
        QVERIFY(print.PlainPrintFont);
        QVERIFY(!print.BatchPrinting);
        const QByteArray text = test::readFile(printFile());
        QVERIFY(text.startsWith(attendance ? "               " : "                         MARK SHEET"));
        // One form feed in total, and it is the last character: the first sheet ends its page, and
        // the class that failed to load adds no empty one.
        QVERIFY(text.endsWith("\f"));
        QCOMPARE(text.count('\f'), 1);
        QCOMPARE(msgs.texts().front(),
                 std::string("Current class has not been saved\rContinue print anyway ?\r"));
        QCOMPARE(msgs.texts().size(), std::size_t(3)); // and the two messages naming NOSUCH
    }

    void cancelEndsWithoutPicking()
    {
        MarksCommandHooks hooks;
        bool picked = false;
        hooks.pickClasses = [&](const QString &) {
            picked = true;
            return std::vector<std::string>{"A"};
        };
        // Reports success without loading anything, so a command that went on after Cancel would
        // not be stopped here, and the checks below would notice it.
        hooks.loadBatch = [](const std::string &, classrec &) { return true; };
        TFvxprnbms d(app);
        ModalScript script;
        script.then("Fvxprnbms", [](QDialog &m) { Click(&m, "BbCancel"); });
        const BatchResult r = PrintBlankMarkSheets(app, msgs, print, *setup, reports, d, hooks);
        QVERIFY(!r.opened);
        QVERIFY(!picked);
        // Meaningful only because init removed the file that an earlier test may have printed.
        QVERIFY(!QFile::exists(printFile()));
    }

    // The Print menu items, through the real class picker.
    void menuItemsRunTheCommands()
    {
        // Brings its own program state and main window; the app, print and reports members of this
        // class play no part in this test.
        test::TestProgram run;
        AppState &st = run.program.state();
        TFvxmain &window = *run.program.mainWindow();
        // A separate directory holding a single class, so the first entry in the picker's list has
        // to be MATH10.
        QTemporaryDir classes;
        QVERIFY(QFile::copy(VELTRIX_TEST_DATA "/classes/MATH10.TXT", classes.filePath("MATH10.TXT")));
        QVERIFY(QFile::copy(VELTRIX_TEST_DATA "/classes/MATH10.REC", classes.filePath("MATH10.REC")));
        st.work.classdir = classes.path().toStdString() + "/";
        st.work.PrintToFile = true;
        st.work.devicename = "LOG.TXT";
        // The settings above were changed directly in the state, so the window's commands are
        // brought up to date before the items are checked and triggered.
        window.updateCommands();
        for (const char *item : {"MnBlankMarkSheets", "MnBlankAttendanceSheets"}) {
            QVERIFY2(window.action(item)->isEnabled(), item);
            const bool attendance = QByteArray(item) == "MnBlankAttendanceSheets";
            QString pickerCaption;
            ModalScript script;
            // The steps follow the order in which the command opens its dialogs: first the sheet
            // options, then the class picker.
            script.then(attendance ? "Fvxprnbas" : "Fvxprnbms", [](QDialog &m) { Click(&m, "BbOk"); })
                .then("Fvxfilopn", [&](QDialog &m) {
                    pickerCaption = m.windowTitle();
                    auto *list = m.findChild<QListWidget *>("FileList");
                    // Item views receive mouse events in their viewport, and visualItemRect is
                    // given in viewport coordinates, so the click lands in the middle of the
                    // entry.
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(0)).center());
                    Click(&m, "BbOk");
                });
            window.action(item)->trigger();
            // trigger returns after both dialogs have closed. A step left over means that a dialog
            // never opened, and then the checks inside that step never ran.
            QCOMPARE(script.remaining(), 0);
            QVERIFY(pickerCaption.contains(attendance ? "Attendance" : "Mark Sheets"));
            // Both items print to the same file, so each pass looks for a word from its own sheet.
            const QByteArray text = test::readFile(classes.filePath("LOG.TXT"));
            QVERIFY2(text.contains(attendance ? "ATTENDANCE" : "MARK SHEET"), text.constData());
        }
    }
};

// Supplies main with a QApplication, which the dialogs need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBlankSheets)
#include "tst_blanksheets.moc"
