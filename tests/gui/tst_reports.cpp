// The statistics window, the marks print dialog and the commands around
// them, driven offscreen; printouts go to the print file.
#include "dialogs/vxdispst.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxprncc.h"
#include "platform/gridcontrol.h"
#include "platform/printchannel.h"
#include "shell/reportcommands.h"
#include "shell/vxmain.h"
#include "support/classfixture.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"
#include "support/testprogram.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace vx;
using vx::test::ModalScript;

namespace
{

// Clicks a button by its object name. click() runs the connected slots before it returns, so a
// caller can read the new captions and labels on its next line. QVERIFY2 leaves only this helper
// when the name is not found: the failure is recorded, but the step that called it goes on.
void Click(QWidget *dialog, const char *name)
{
    auto *b = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

// The name must be the object name of a QLabel inside the dialog; the result of the search is used
// directly.
QString Label(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// Collects the text of one grid row from column 1 up to and including maxCols(), so entry 0 of the
// list is grid column 1 and anything in column 0 is left out.
QStringList Row(GridControl *grid, int row)
{
    QStringList cells;
    for (int c = 1; c <= grid->maxCols(); ++c)
        cells << grid->text(row, c);
    return cells;
}

// Four students, term 2 of 2; the term and final figures differ.
void FillTwoTermClass(classrec &c)
{
    c = classrec{};
    c.classname = "MATH10";
    c.classopen = true;
    c.numofterms = 2;
    c.currentterm = 2;
    c.numofmarks = 1;
    c.markname[1] = "T";
    c.marktotal[1] = 10;
    c.markcat[1] = 1;
    c.catweight[1] = 100;
    c.termweight[1] = 1;
    c.termweight[2] = 1;
    c.nummkgroups = 6;
    c.mkgroups = Options::DefaultMarkGroups();
    const double term2[] = {90, 85, 55, 10};
    for (double t : term2) {
        int i = c.AddStudent();
        c.students[i].name = "S" + std::to_string(i);
        // The only mark is out of 10, so a percentage of 85 is stored as 8.5. The category and
        // term figures keep the percentage itself.
        c.students[i].marks[1] = t / 10;
        c.students[i].catmarks[1] = t;
        c.students[i].termmarks[1] = 100;
        c.students[i].termmarks[2] = t;
    }
    // The term marks were filled in by hand and count as up to date, while the statistics are
    // flagged as still to be calculated.
    c.termmarksok = true;
    c.statsok = false;
}

} // namespace

// QtTest runs the private slots in their order here and calls init() before each test and each
// data row. A slot ending in _data supplies the rows for the test of the same name. The helpers
// above "private slots" are not run as tests. The members stand in for the program's state and are
// passed by reference to the commands, so a test can prepare them first and inspect them
// afterwards.
class TestReports : public QObject
{
    Q_OBJECT

    AppState app;
    // Takes its replies from answers, set before the command runs, and keeps what was displayed in
    // shown, so a test can check both the wording and that nothing was said.
    test::ScriptedMessages msgs;
    PrintState print;
    ReportsState reports;
    std::unique_ptr<PrintSetup> setup;
    // One directory serves the whole run, so files left by one test are still there for the next.
    // Tests that check whether a file exists depend on it being removed first.
    QTemporaryDir dir;

    QString printFile() const { return dir.path() + QStringLiteral("/LOG.TXT"); }

    // Runs one print command of the table below: its own dialog answered
    // with OK, then pdfStep on the PDF file question. False when nothing
    // printed; unanswered counts the steps never reached.
    bool runPrintCommand(const QString &command, test::ModalScript::Step pdfStep, int &unanswered)
    {
        // Steps are queued by dialog object name before anything opens, because exec() blocks
        // until a step closes the dialog. The script has to live until the command has returned.
        test::ModalScript script;
        MarksCommandHooks hooks;
        // Replaces the class picker and the disk loader, so the batch command gets one class
        // without another dialog or a class file. The statistics branch does not use the hooks.
        hooks.pickClasses = [](const QString &) { return std::vector<std::string>{"MATH10"}; };
        hooks.loadBatch = [](const std::string &, classrec &into) {
            FillTwoTermClass(into);
            return true;
        };
        bool printed = false;
        if (command == "statistics") {
            TFvxdispst statistics(app, msgs);
            script.then("Fvxdispst", [](QDialog &d) { Click(&d, "BnPrint"); }).then("PdfFileDialog", pdfStep);
            // Printing is tried only if the window was closed with its print button; any other
            // result leaves printed false and the PDF question is never reached.
            printed = statistics.exec() == TFvxdispst::PrintChosen &&
                      PrintShownStatistics(app, msgs, print, *setup, reports, statistics);
        } else {
            TFvxprncc marks(app);
            script.then("Fvxprncc", [](QDialog &d) { Click(&d, "BbOk"); }).then("PdfFileDialog", pdfStep);
            // Any text other than "statistics" and "current class" ends up in the batch branch, so
            // a misspelt command would run that one.
            if (command == "current class") {
                printed = PrintMarksForCurrentClass(app, msgs, print, *setup, reports, marks, hooks);
            } else {
                app.cls.saved = true; // no unsaved-class question in the way
                printed = !PrintMarksForMultipleClasses(app, msgs, print, *setup, reports, marks, hooks)
                               .printed.empty();
            }
        }
        // 0 means that both the command's own dialog and the PDF question appeared. A command that
        // failed before asking would leave 1 or 2.
        unanswered = script.remaining();
        return printed;
    }

    static bool IsPdf(const QString &path) { return test::readFile(path).startsWith("%PDF-"); }

private slots:
    // Runs once, ahead of all tests, so the variable is in place before any of them looks for a
    // printer.
    void initTestCase()
    {
        // No printer, whatever the machine has: a CUPS server that is not there.
        qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-cups.sock")));
    }

    // Gives each test and each data row fresh state, with printing sent to LOG.TXT in the
    // temporary directory. Tests that want the PDF question turn PrintToFile off again.
    void init()
    {
        app = AppState{};
        msgs = test::ScriptedMessages{};
        print = PrintState{};
        reports = ReportsState{};
        setup = std::make_unique<PrintSetup>();
        app.work.classdir = dir.path().toStdString() + "/";
        app.work.PrintToFile = true;
        app.work.devicename = "LOG.TXT";
        // Without this, a printout from an earlier test could satisfy a check on the file's
        // contents or break a check that nothing was printed.
        QFile::remove(printFile());
    }

    // Rows pair a threshold, a number format and the basis setting with the window title they must
    // give. The term is 2 of 2 in all of them.
    void captionCarriesTheThresholdWithASpacedPercent_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("statsprintdef");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no threshold") << 0.0 << "%3.1f"
                                      << "Final"
                                      << "Mark Statistics - Final";
        // "%3.1f" turns 50 into "50.0", already wider than three characters, so no padding
        // appears.
        QTest::newRow("threshold, decimals") << 50.0 << "%3.1f"
                                             << "Term"
                                             << "Mark Statistics - Term 2 - 50.0 % and over";
        // The two spaces before 45 are intended: one belongs to the separator, the other comes
        // from "%3.0f" padding 45 to three characters. The row also shows that "None" is titled
        // like the term basis.
        QTest::newRow("threshold, whole") << 45.0 << "%3.0f"
                                          << "None"
                                          << "Mark Statistics - Term 2 -  45 % and over";
        // The setting is matched with its case: "final" is not "Final", so the title falls back to
        // the term.
        QTest::newRow("setting naming no basis") << 0.0 << "%3.0f"
                                                 << "final"
                                                 << "Mark Statistics - Term 2";
    }
    // Opens the window through the menu command. The texts are copied out inside the step and
    // compared after the command returns, because a failing QCOMPARE inside the lambda would leave
    // only the lambda, before the click that closes the window.
    void captionCarriesTheThresholdWithASpacedPercent()
    {
        QFETCH(double, threshold);
        QFETCH(QString, format);
        QFETCH(QString, statsprintdef);
        QFETCH(QString, caption);
        app.cls.currentterm = 2;
        app.cls.numofterms = 2;
        app.opt.threshold = threshold;
        app.opt.statsprintdef = statsprintdef.toStdString();
        app.work.MarkFormat = format.toStdString();
        TFvxdispst dialog(app, msgs);
        QString shown, average, standev;
        ModalScript script;
        script.then("Fvxdispst", [&](QDialog &modal) {
            QWidget *w = &modal;
            shown = w->windowTitle();
            average = Label(w, "LbAverage");
            standev = Label(w, "LbStandev");
            Click(w, "BbOk");
        });
        // Blocks until the step has clicked BbOk, so the captured strings are filled when it
        // returns.
        MnStatisticsClick(app, msgs, print, *setup, reports, dialog);
        QCOMPARE(shown, caption);
        // the setting's text goes into the class as it is
        QCOMPARE(QString::fromStdString(app.cls.statsbasis.str()), statsprintdef);
        // a class without marks has no figures; the deviation carries " %" too
        QCOMPARE(average, QStringLiteral("__ %"));
        QCOMPARE(standev, QStringLiteral("__ %"));
    }

    // Reads the grid and the median for the term, switches to the final basis and back, and
    // compares the three states. Going back to the term must give the first median again, which
    // shows that the figures follow the radio button in both directions.
    void distributionShowsTheLastGroupFirstAndRadiosRecalculate()
    {
        FillTwoTermClass(app.cls);
        app.work.MarkFormat = "%3.1f";
        app.work.statsbasis = "Final"; // left over from an earlier window: the setting wins
        TFvxdispst dialog(app, msgs);
        QStringList ranges, letters, termCounts, finalCounts;
        QString termTitle, finalTitle, termMedian, finalMedian, afterBack;
        ModalScript script;
        script.then("Fvxdispst", [&](QDialog &modal) {
            QWidget *w = &modal;
            // The script hands over a plain QDialog; the cast holds because the step is tied to
            // the dialog named Fvxdispst, which is the one created above.
            auto *grid = static_cast<TFvxdispst *>(w)->distribution();
            QVERIFY(w->findChild<QRadioButton *>("RbTerm")->isChecked());
            ranges = Row(grid, 1);
            letters = Row(grid, 2);
            termCounts = Row(grid, 3);
            QVERIFY(grid->alignment(3, 6) == GridControl::Align::Centre);
            QVERIFY(grid->editMode() == GridControl::EditMode::ReadOnly);
            termTitle = w->windowTitle();
            termMedian = Label(w, "LbMedian");
            Click(w, "RbFinal");
            finalCounts = Row(grid, 3);
            finalTitle = w->windowTitle();
            finalMedian = Label(w, "LbMedian");
            // The basis is written to the class as soon as the radio button is clicked, not when
            // the window is closed.
            QCOMPARE(QString::fromStdString(app.cls.statsbasis.str()), QStringLiteral("Final"));
            Click(w, "RbTerm");
            afterBack = Label(w, "LbMedian");
            Click(w, "BbCancel");
        });
        MnStatisticsClick(app, msgs, print, *setup, reports, dialog);
        // The lowest range is in column 1 and the highest in column 6; the letters and counts
        // below use the same columns.
        QCOMPARE(ranges, QStringList({"0-19", "20-49", "50-59", "60-69", "70-79", "80-100"}));
        QCOMPARE(letters, QStringList({"F", "E", "D", "C", "B", "A"}));
        // Term marks 10, 55, 85 and 90: one in 0-19, one in 50-59 and two in 80-100.
        QCOMPARE(termCounts, QStringList({"1", "0", "1", "0", "0", "2"}));
        // Final marks 55, 77.5, 92.5 and 95: one in 50-59, one in 70-79 and two in 80-100.
        QCOMPARE(finalCounts, QStringList({"0", "0", "1", "0", "1", "2"}));
        QCOMPARE(termTitle, QStringLiteral("Mark Statistics - Term 2"));
        QCOMPARE(finalTitle, QStringLiteral("Mark Statistics - Final"));
        // With four students the median is the mean of the middle two: (55 + 85) / 2 = 70 for the
        // term and (77.5 + 92.5) / 2 = 85 for the final marks.
        QCOMPARE(termMedian, QStringLiteral("70.0 %"));
        QCOMPARE(finalMedian, QStringLiteral("85.0 %"));
        QCOMPARE(afterBack, termMedian);
        QVERIFY(msgs.shown.empty());
    }

    // The print settings start as Landscape and Tiny, the opposite of what is expected, so the
    // checks pass only if the command itself sets Portrait and Large.
    void printButtonPrintsTheShownFiguresPortraitLarge()
    {
        FillTwoTermClass(app.cls);
        reports.marks.orientation = PageOrientation::Landscape;
        reports.marks.printSize = PrintSize::Tiny;
        TFvxdispst dialog(app, msgs);
        ModalScript script;
        script.then("Fvxdispst", [&](QDialog &modal) {
            QWidget *w = &modal;
            // The basis is changed before printing, so the heading and the median of 85 in the
            // file show that the figures on screen are printed and not those of the setting.
            Click(w, "RbFinal");
            Click(w, "BnPrint");
        });
        MnStatisticsClick(app, msgs, print, *setup, reports, dialog);
        QVERIFY(reports.marks.orientation == PageOrientation::Portrait);
        QVERIFY(reports.marks.printSize == PrintSize::Large);
        const QByteArray text = test::readFile(printFile());
        // The file is compared as raw bytes: 74 times 0xC4 and a CR LF pair. Reading it as text in
        // some encoding could change those bytes.
        const QByteArray rule = QByteArray(74, '\xC4') + "\r\n";
        // Only the start of the printout is fixed. The comparison stops after "85", so decimals or
        // later lines are not covered by it.
        QVERIFY2(text.startsWith("MARK STATISTICS - Final\r\n" + rule + "TERM WEIGHTS: 1-  1 2-  1\r\n" +
                                 rule + "MEDIAN: 85"),
                 text.constData());
        QVERIFY(msgs.progress.empty());
    }

    // Opens the same dialog object twice. The first visit changes a few fields and cancels; the
    // second must show the settings and the old date again, which proves that nothing is carried
    // over from the cancelled visit.
    void printDialogResetsItsChoicesAtEveryOpening()
    {
        app.opt.catprintdef = false;
        app.opt.markdescprintdef = true;
        app.opt.statsprintdef = "Final";
        app.opt.printsizedef = "Small";
        TFvxprncc dialog(app);
        MarksReportOptions options;
        print.PrintDate = "Mon 5 Jan 1998";
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            w->findChild<QCheckBox *>("CbName")->setChecked(false);
            w->findChild<QCheckBox *>("CbCategories")->setChecked(true);
            w->findChild<QLineEdit *>("EdCurrdate")->setText("Fri 1 May 2026");
            Click(w, "BbCancel");
        });
        // choose() returns false on Cancel and leaves the print date alone, although another date
        // had been typed.
        QVERIFY(!dialog.choose("Print Current Class", TFvxprncc::helpCurrentClass, options, print));
        QCOMPARE(print.PrintDate.str(), std::string("Mon 5 Jan 1998"));

        // Each flag starts as the opposite of the value expected below, so a step that never ran
        // would make the test fail.
        bool names = false, cats = true, descs = false, hidden = false, final = false;
        QString date;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            // The buttons come in the order Term, Final, None, so index 1 is the Final button
            // named by the setting.
            auto stats = w->findChild<QWidget *>("RgStatistics")->findChildren<QRadioButton *>();
            final = stats.at(1)->isChecked();
            stats.at(0)->click(); // Term, away from the setting
            names = w->findChild<QCheckBox *>("CbName")->isChecked();
            cats = w->findChild<QCheckBox *>("CbCategories")->isChecked();
            descs = w->findChild<QCheckBox *>("CbDescriptions")->isChecked();
            date = w->findChild<QLineEdit *>("EdCurrdate")->text();
            // isVisible() is true only while the dialog itself is on screen, so this has to be
            // read inside the step.
            hidden = !w->findChild<QLineEdit *>("EdPassword")->isVisible();
            QCOMPARE(w->property("helpContext").toInt(), 3540);
            Click(w, "BbOk");
        });
        QVERIFY(dialog.choose("Print Current Class", TFvxprncc::helpCurrentClass, options, print));
        QVERIFY(names);
        QVERIFY(!cats);
        QVERIFY(descs);
        QVERIFY(final);
        QVERIFY(hidden);
        QCOMPARE(date, QStringLiteral("Mon 5 Jan 1998"));
        QVERIFY(options.statistics == StatsBasis::Term);
        QVERIFY(options.printSize == PrintSize::Small);
        QVERIFY(options.orientation == PageOrientation::Portrait);
        QVERIFY(options.sortOrder == SortKey::StudentName);
        QVERIFY(!options.blankNames);
        QVERIFY(!app.cls.statsok); // a basis other than the setting's is recalculated
        QCOMPARE(app.cls.statsbasis.str(), std::string("Term"));
    }

    // Neither "final" nor "Huge" matches a choice, so the first button of each group must be
    // selected, giving Term and Large. The options start as None and Tiny to show that the dialog
    // replaces what it was given.
    void printDialogTextsAndTheFirstChoiceForSettingsNamingNone()
    {
        app.opt.statsprintdef = "final";
        app.opt.printsizedef = "Huge";
        // Set to true so that finding it false at the end can only come from confirming the
        // dialog.
        app.cls.statsok = true;
        TFvxprncc dialog(app);
        MarksReportOptions options;
        options.statistics = StatsBasis::None;
        options.printSize = PrintSize::Tiny;
        bool term = false, large = false;
        QList<QStringList> texts;
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            term = w->findChild<QWidget *>("RgStatistics")->findChildren<QRadioButton *>().at(0)->isChecked();
            large = w->findChild<QWidget *>("RgPrintSize")->findChildren<QRadioButton *>().at(0)->isChecked();
            for (const char *group : {"RgSortOrder", "RgStatistics", "RgPrintSize", "RgOrient_cc"}) {
                QStringList t;
                // The buttons are listed in the order they were added to their group, so the
                // comparison below fixes the order as well as the wording.
                for (QRadioButton *b : w->findChild<QWidget *>(group)->findChildren<QRadioButton *>())
                    t << b->text();
                texts << t;
            }
            Click(w, "BbOk");
        });
        QVERIFY(dialog.choose("Print Current Class", TFvxprncc::helpCurrentClass, options, print));
        QVERIFY(term);
        QVERIFY(large);
        QCOMPARE(texts, (QList<QStringList>{{"Student Name", "Student Number", "Home Form", "Term Mark",
                                             "Final Mark", "Random"},
                                            {"Term", "Final", "None"},
                                            {"Large", "Medium", "Small", "Tiny"},
                                            {"Portrait", "Landscape"}}));
        QVERIFY(options.statistics == StatsBasis::Term);
        QVERIFY(options.printSize == PrintSize::Large);
        QVERIFY(!app.cls.statsok); // "Term" is not the setting's text
        QCOMPARE(app.cls.statsbasis.str(), std::string("Term"));
    }

    // The field is expected only when both conditions hold. The combination of neither is not
    // listed.
    void passwordFieldOnlyInABatchWithThePromptOption_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("visible");
        QTest::newRow("current class, option on") << false << true << false;
        QTest::newRow("batch, option off") << true << false << false;
        QTest::newRow("batch, option on") << true << true << true;
    }
    void passwordFieldOnlyInABatchWithThePromptOption()
    {
        QFETCH(bool, batch);
        QFETCH(bool, option);
        QFETCH(bool, visible);
        app.work.pwoption = option;
        print.BatchPrinting = batch;
        print.BatchPassword = "OLD";
        TFvxprncc dialog(app);
        MarksReportOptions options;
        // Starts as the wrong answer, so the comparison fails if the dialog never opened.
        bool shown = !visible;
        QString typed;
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            auto *edit = w->findChild<QLineEdit *>("EdPassword");
            shown = edit->isVisible();
            typed = edit->text();
            // Typed in all rows, even when the field is hidden. The hyphen and the small letters
            // are there on purpose: where the field counts, "se-cret9" must arrive as "SECRET9".
            QTest::keyClicks(edit, "se-cret9");
            Click(w, "BbOk");
        });
        QVERIFY(dialog.choose("Print Marks for Multiple Classes on Disk", TFvxprncc::helpMultipleClasses,
                              options, print));
        QCOMPARE(shown, visible);
        QCOMPARE(typed, QString()); // emptied at every opening
        // Without a visible field the password must end up empty. The earlier "OLD" may not
        // survive and the text typed into the hidden field may not be used.
        QCOMPARE(print.BatchPassword.str(), visible ? std::string("SECRET9") : std::string());
    }

    // The report is printed in the order chosen in the dialog, which is by name, while the main
    // window sorts by number. The command has to put the window's order back after printing.
    void currentClassCommandRestoresTheMainWindowOrder()
    {
        FillTwoTermClass(app.cls);
        app.cls.students[1].studnum = "9";
        app.cls.students[2].studnum = "1";
        app.cls.students[3].studnum = "5";
        app.cls.students[4].studnum = "7";
        app.cls.saved = false; // this command does not ask
        MarksCommandHooks hooks;
        // Stands for the order the main window shows at the time. It is what the class must be
        // sorted by again at the end.
        hooks.sortKey = [] { return SortKey::StudentNumber; };
        hooks.today = [] { return std::string("Tue 22 Dec 2026"); };
        TFvxprncc dialog(app);
        QString caption;
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            caption = w->windowTitle();
            w->findChild<QCheckBox *>("CbName")->setChecked(false);
            Click(w, "BbOk");
        });
        // Set beforehand to show that the command for one class switches batch mode off itself.
        print.BatchPrinting = true;
        QVERIFY(PrintMarksForCurrentClass(app, msgs, print, *setup, reports, dialog, hooks));
        QCOMPARE(caption, QStringLiteral("Print Current Class"));
        QVERIFY(!print.BatchPrinting);
        QVERIFY(!print.PlainPrintFont);
        QVERIFY(msgs.shown.empty());
        // printed in name order with blank names, then put back in number order
        const QByteArray text = test::readFile(printFile());
        // First in name order is S1, whose number is 9. The 21 blanks are the name column, emptied
        // because the names box was cleared.
        QVERIFY(text.contains("\r\n 1. " + QByteArray(21, ' ') + "      9 "));
        QVERIFY(text.contains("    Tue 22 Dec 2026"));
        // Sorted by number, student 2 comes first with number 1, followed by students 3, 4 and 1
        // with 5, 7 and 9.
        QCOMPARE(app.cls.order[1], int16_t(2));
    }

    // The class is open but has no marks, which gives the dialog another title. Cancelling returns
    // false and creates no print file; init() has removed any earlier one.
    void currentClassWithoutMarksIsCaptionedForTheList()
    {
        app.cls.classopen = true;
        app.cls.classname = "EMPTY";
        TFvxprncc dialog(app);
        QString caption;
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            caption = w->windowTitle();
            Click(w, "BbCancel");
        });
        QVERIFY(!PrintMarksForCurrentClass(app, msgs, print, *setup, reports, dialog, {}));
        QCOMPARE(caption, QStringLiteral("Print Marks for Current Class"));
        QVERIFY(!QFile::exists(printFile()));
    }

    // Follows a batch of two classes from the unsaved question to the printout, and checks that
    // the class open in the main window comes out unchanged.
    void multipleClassesCommandPrintsEachLoadedClass()
    {
        FillTwoTermClass(app.cls);
        app.cls.saved = false;
        app.work.pwoption = true;
        msgs.answers = {true}; // continue although the open class is unsaved
        MarksCommandHooks hooks;
        QString pickerCaption;
        hooks.pickClasses = [&](const QString &c) {
            pickerCaption = c;
            return std::vector<std::string>{"A", "B"};
        };
        std::string passwordSeen;
        // The password is read at loading time, which shows that the print dialog has been
        // answered before the first class is loaded.
        hooks.loadBatch = [&](const std::string &name, classrec &into) {
            passwordSeen = print.BatchPassword.str();
            into = classrec{};
            into.classname = name;
            return true;
        };
        TFvxprncc dialog(app);
        bool passwordShown = false;
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            passwordShown = w->findChild<QLineEdit *>("EdPassword")->isVisible();
            // setText() goes past the keyboard, so the "ABC" expected later shows that capitals do
            // not depend on how the text was entered.
            w->findChild<QLineEdit *>("EdPassword")->setText("abc");
            Click(w, "BbOk");
        });
        // A full copy for the comparison at the end: the loaded classes must not replace or alter
        // the open one, including its unsaved state.
        const classrec before = app.cls;
        BatchResult r = PrintMarksForMultipleClasses(app, msgs, print, *setup, reports, dialog, hooks);
        QCOMPARE(r.printed, (std::vector<std::string>{"A", "B"}));
        QVERIFY(passwordShown);
        QCOMPARE(passwordSeen, std::string("ABC"));
        QCOMPARE(pickerCaption, QStringLiteral("Print Marks for Multiple Classes on Disk"));
        QCOMPARE(msgs.texts(),
                 std::vector<std::string>{"Current class has not been saved\rContinue print anyway ?\r"});
        QVERIFY(!print.BatchPrinting);
        QVERIFY(app.cls == before);
        // Two classes give one form feed, so it separates the reports and does not end each of
        // them.
        QCOMPARE(test::readFile(printFile()).count('\f'), 1);
    }

    // The unsaved question comes before everything else, so No must stop the command before the
    // picker is called. No script is set up, because no dialog is expected to need an answer.
    void multipleClassesCommandEndsOnNoToTheUnsavedQuestion()
    {
        app.cls.classopen = true;
        app.cls.saved = false;
        msgs.answers = {false};
        MarksCommandHooks hooks;
        bool picked = false;
        hooks.pickClasses = [&](const QString &) {
            picked = true;
            return std::vector<std::string>{};
        };
        TFvxprncc dialog(app);
        BatchResult r = PrintMarksForMultipleClasses(app, msgs, print, *setup, reports, dialog, hooks);
        QVERIFY(!r.opened);
        QVERIFY(!picked);
        QVERIFY(!dialog.isVisible());
    }

    // The loader refuses the only class, so nothing is printed. Even so the batch counts as
    // opened, the class is listed as skipped, names are no longer blanked and the sort order goes
    // to student name.
    void batchWithoutAnOpenClassLeavesNamesAndNameOrder()
    {
        app.work.blanknames = true;
        MarksCommandHooks hooks;
        std::vector<SortKey> set;
        hooks.sortKey = [] { return SortKey::HomeForm; };
        // Records each call, so the comparison with a single entry also proves that the order is
        // set once and not changed back to HomeForm.
        hooks.setSortKey = [&](SortKey k) { set.push_back(k); };
        hooks.pickClasses = [](const QString &) { return std::vector<std::string>{"A"}; };
        hooks.loadBatch = [](const std::string &, classrec &) { return false; };
        TFvxprncc dialog(app);
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            QWidget *w = &modal;
            Click(w, "BbOk");
        });
        BatchResult r = PrintMarksForMultipleClasses(app, msgs, print, *setup, reports, dialog, hooks);
        QVERIFY(r.opened);
        QCOMPARE(r.skipped, std::vector<std::string>{"A"});
        QVERIFY(!app.work.blanknames);
        QVERIFY(set == std::vector<SortKey>{SortKey::StudentName});
    }

    // Of fifty classes skipped, each message says which one it was.
    void batchLoaderMessagesNameTheClass()
    {
        msgs.shown.clear();
        classrec into;
        // Uses the real loader on the temporary directory, where no class NOSUCH exists. One
        // failed load gives two messages and both must carry the name.
        QVERIFY(!ClassDirectoryBatchLoader(app, print, msgs)("NOSUCH", into));
        QCOMPARE(msgs.texts(),
                 (std::vector<std::string>{"NOSUCH: No such class", "NOSUCH: File not found."}));
    }

    // These texts are passed on to runPrintCommand, which picks its branch by them.
    void withoutAPrinterEveryPrintCommandAsksForAPdfFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("marks for current class") << "current class";
        QTest::newRow("marks for multiple classes") << "multiple classes";
        QTest::newRow("statistics") << "statistics";
    }

    // Prints three times in one row: with the offered name, with another name, and with the
    // question cancelled. The state is kept between the three calls, so the program can remember
    // the name. The next row expects MATH10.pdf again, so the remembered name must go with what
    // init() renews.
    void withoutAPrinterEveryPrintCommandAsksForAPdfFile()
    {
        QFETCH(QString, command);
        FillTwoTermClass(app.cls);
        app.work.PrintToFile = false;
        // The temporary path may run through a symbolic link. Both sides are made canonical so
        // that the comparison with the dialog's directory does not fail over spelling.
        const QString classDir = QDir(dir.path()).canonicalPath();
        const QString other = classDir + "/printed/term2.pdf";
        QVERIFY(QDir().mkpath(classDir + "/printed"));
        // Left over from the previous row otherwise, since the directory is shared, and the PDF
        // checks would then pass without a new print.
        QFile::remove(classDir + "/MATH10.pdf");
        QFile::remove(other);

        // First print: the question starts at CLASSNAME.pdf in the class directory.
        QString offered, offeredIn;
        auto look = [&](QDialog &d) {
            offeredIn = static_cast<QFileDialog &>(d).directory().canonicalPath();
            // fileNameEdit is the name Qt gives the line edit in its own file dialog, so this
            // needs that dialog and not the one of the desktop.
            offered = d.findChild<QLineEdit *>("fileNameEdit")->text();
        };
        int unanswered = -1;
        QVERIFY(runPrintCommand(
            command,
            [&](QDialog &d) {
                look(d);
                d.accept();
            },
            unanswered));
        QCOMPARE(unanswered, 0);
        QCOMPARE(offeredIn, classDir);
        QCOMPARE(offered, QStringLiteral("MATH10.pdf"));
        QVERIFY2(msgs.shown.empty(), msgs.shown.empty() ? "" : msgs.shown[0].text.c_str());
        QVERIFY(IsPdf(classDir + "/MATH10.pdf"));

        // Another name chosen once is offered again for the rest of the run.
        QVERIFY(runPrintCommand(
            command,
            [&](QDialog &d) {
                // Typed over the offered name, as a teacher would.
                auto *name = d.findChild<QLineEdit *>("fileNameEdit");
                name->selectAll();
                // A full path is typed, so both the directory and the file name change; the third
                // print checks that both are offered again.
                QTest::keyClicks(name, other);
                d.accept();
            },
            unanswered));
        QCOMPARE(unanswered, 0);
        QVERIFY(IsPdf(other));

        // Cancelling the question ends the command without a word.
        const QDateTime before = QFileInfo(other).lastModified();
        QVERIFY(!runPrintCommand(
            command,
            [&](QDialog &d) {
                look(d);
                d.reject();
            },
            unanswered));
        QCOMPARE(unanswered, 0);
        QCOMPARE(offeredIn, classDir + "/printed");
        QCOMPARE(offered, QStringLiteral("term2.pdf"));
        QVERIFY2(msgs.shown.empty(), msgs.shown.empty() ? "" : msgs.shown[0].text.c_str());
        QCOMPARE(QFileInfo(other).lastModified(), before);
        // With PrintToFile off, none of the three prints may fall back to the text file.
        QVERIFY(!QFile::exists(printFile()));
    }

    // Runs the commands through the real main window and its menu actions. TestProgram has its own
    // state, so the settings made by init() have to be repeated there.
    void mainWindowItemsRunTheCommands()
    {
        test::TestProgram run;
        AppState &st = run.program.state();
        TFvxmain &window = *run.program.mainWindow();
        st.work.classdir = app.work.classdir;
        st.work.PrintToFile = true;
        st.work.devicename = "LOG.TXT";
        FillTwoTermClass(st.cls);
        st.cls.students[1].studnum = "9";
        st.cls.students[2].studnum = "1";
        st.cls.students[3].studnum = "5";
        st.cls.students[4].studnum = "7";
        int refreshed = 0;
        // Counts the refreshes in place of the normal handler. One print must lead to exactly one.
        run.program.commands()->refreshMainWindow = [&] { ++refreshed; };
        window.setSortKey(SortKey::StudentNumber);
        // Called after the class is filled in, so that the actions are enabled according to the
        // class now open.
        window.updateCommands();
        for (const char *name : {"MnStatistics", "MnMarksCurrentClass", "MnMarksMultipleClasses"})
            QVERIFY2(window.action(name)->isEnabled(), name);

        QString caption;
        ModalScript script;
        script.then("Fvxprncc", [&](QDialog &modal) {
            caption = modal.windowTitle();
            Click(&modal, "BbOk");
        });
        window.action("MnMarksCurrentClass")->trigger();
        QCOMPARE(caption, QStringLiteral("Print Current Class"));
        QVERIFY(test::readFile(printFile()).startsWith("    "));
        QVERIFY(window.sortKey() == SortKey::StudentNumber);
        QCOMPARE(st.cls.order[1], int16_t(2));
        QCOMPARE(refreshed, 1);

        // The same script takes another step once the first has been used up; it must be queued
        // before the action is triggered.
        script.then("Fvxdispst", [&](QDialog &modal) {
            caption = modal.windowTitle();
            Click(&modal, "BbCancel");
        });
        window.action("MnStatistics")->trigger();
        QCOMPARE(caption, QStringLiteral("Mark Statistics - Term 2"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
