// The Preview button of every dialog that prints, in the whole program: the
// preview opens by its access key, shows pages that are not blank, as many
// as the same report then prints to PDF, and writes nothing, leaving the
// class and the dialog's state as they were. Print Setup's "Print to PDF"
// asks for the file at every print.
#include "core/classstore.h"
#include "dialogs/dialogbase.h"
#include "platform/gridcontrol.h"
#include "platform/printpreview.h"
#include "settings/classfileparams.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Four students, two marks, three mark groups; saved as MATH10 and SCI9 in
// the class directory, MATH10 open. Results are stale so that printing
// calculates. Prints go to pdf (no system printer is looked for).
struct PreviewFixture : MarkFixture {
    QString pdf;
    QString printFile;

    PreviewFixture() : MarkFixture(4)
    {
        // A reference, so the changes below are made to the program's open class itself.
        classrec &c = st.cls;
        c.classdesc = "Mathematics";
        test::addMark(c, "T1", 20, {10, 15, 20, 5});
        test::addMark(c, "T2", 10, {5, -1, 8, 9});
        c.nummkgroups = 3;
        const struct {
            int low, high;
            const char *letter;
        } groups[] = {{80, 100, "A"}, {50, 79, "B"}, {0, 49, "F"}};
        for (int g = 1; g <= 3; ++g) {
            // The class counts its mark groups from 1 and the table here from 0: group 1 takes
            // groups[0], 80 to 100 with letter A.
            c.mkgroups[g].low = int16_t(groups[g - 1].low);
            c.mkgroups[g].high = int16_t(groups[g - 1].high);
            c.mkgroups[g].letter = groups[g - 1].letter;
        }
        // The directory is set before ClassSaveParams reads it below. It is also where the PDF
        // question is expected to start.
        st.work.classdir = homeDir();
        st.work.PrintToFile = false;
        st.work.devicename = "LOG.TXT";
        st.opt.usesystemdate = false;
        st.opt.rwterm = 1;
        const SaveParams p = ClassSaveParams(st.opt, st.work.classdir, false);
        // SCI9 is the same class under another name, so a batch over both has two classes with
        // known contents.
        classrec other = c;
        other.classname = "SCI9";
        // Without both files the class picker would come up short, so the run stops here and not
        // in some later check.
        if (!SaveClass(other, "SCI9", "", p, msgs) || !SaveClass(c, "MATH10", "", p, msgs))
            qFatal("fixture classes not saved");
        // These flags are set after both saves: the class counts as saved, while its term marks
        // and statistics are out of date.
        c.termmarksok = false;
        c.statsok = false;
        c.saved = true;
        pdf = QDir(home.path()).filePath("out.pdf");
        printFile = QDir(home.path()).filePath("LOG.TXT");
        // With a fixed file a print does not ask where to go, and a test can tell whether anything
        // was printed by looking for that file.
        ctx->printSetup.usePdfFile(pdf);
        // The menu was set up before the class was filled in, and the tests check that an item is
        // enabled before they trigger it.
        main->updateCommands();
    }
};

// Returns what the program wrote to standard output. Its exit status is not looked at, so a
// failure shows only as text that is missing.
QString Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

int PdfPages(const QString &pdf)
{
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    // A line such as "Pages:   3" gives 3. Without a match the captured text is empty and becomes
    // 0, so a missing or unreadable PDF fails the page checks.
    return re.match(Run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

void Click(QWidget &d, const QString &name)
{
    auto *b = d.findChild<QPushButton *>(name);
    // A failed check returns from this helper only. The caller goes on, with the failure already
    // recorded.
    QVERIFY2(b, qPrintable(name));
    b->click();
}

// Every class of the picker, then OK.
void PickAll(QDialog &d)
{
    auto *list = d.findChild<QListWidget *>(QStringLiteral("FileList"));
    QVERIFY(list);
    // MATH10 and SCI9, the two classes the fixture saved.
    QCOMPARE(list->count(), 2);
    list->selectAll();
    Click(d, QStringLiteral("BbOk"));
}

// The first and last students (rows 3 and 6 of the choice grid), then OK.
void PickStudents(QDialog &d)
{
    auto *g = d.findChild<GridControl *>(QStringLiteral("ss"));
    QVERIFY(g);
    // Student rows start at 3, so the four students are rows 3 to 6.
    g->setRowSelected(3, true);
    g->setRowSelected(6, true);
    Click(d, QStringLiteral("BbOk"));
}

// Share of the page area that is dark: text and bars, not paper.
double DarkShare(const QImage &image)
{
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    // The product is made in 64 bits, and the divisor is at least 1 so that an empty image gives
    // 0. In an image of 800 by 600, 480 dark pixels are a share of 0.001.
    return double(dark) / double(qMax<qint64>(1, qint64(image.width()) * image.height()));
}

// What a preview showed.
struct Seen {
    // The defaults describe a preview that never came up: no pages, nothing dark and not closed,
    // all of which the tests reject.
    int pages = 0;
    double dark = 0;
    bool pdfWritten = false;
    bool printFileWritten = false;
    bool closed = false;
    // Class names of the controls that have no accessible name. They go into the failure message.
    QStringList unnamed;
};

// Reads the preview window and closes it by its Close button.
void ReadPreview(QDialog &d, Seen &seen, const PreviewFixture &f)
{
    auto *pages = d.findChild<QPrintPreviewWidget *>(QStringLiteral("PreviewPages"));
    QVERIFY(pages);
    seen.pages = pages->pageCount();
    // The whole page has to be in view before the grab, or the dark share would be that of a part
    // of it.
    pages->fitInView();
    QTRY_VERIFY(pages->isVisible());
    seen.dark = DarkShare(pages->grab().toImage());
    // Looked up while the preview is still open, since the print that follows in the same test
    // writes this very file.
    seen.pdfWritten = QFile::exists(f.pdf);
    seen.printFileWritten = QFile::exists(f.printFile);
    // A screen reader can say every control it can reach.
    for (QWidget *w : d.findChildren<QWidget *>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus)
            if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w))
                seen.unnamed += a->text(QAccessible::Name).isEmpty()
                                    ? QStringList(w->metaObject()->className())
                                    : QStringList();
    Click(d, QStringLiteral("BbClose"));
    // Set last, as the test waits for this flag before it goes back to the dialog behind.
    seen.closed = true;
}

// The question a report asks after its dialog is answered: nothing, the class picker Fvxfilopn, or
// the student choice Fvxssp.
enum class Chooser { None, Classes, Students };

} // namespace

// Lets the enum be a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Chooser)

class TstPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No printer, whatever the machine has.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    }

    void previewShowsWhatPrintsAndWritesNothing_data();
    void previewShowsWhatPrintsAndWritesNothing();
    void previewIgnoresPrintToFileAndPutsTheChoicesBack();
    void previewSaysWhatThePrintSays_data();
    void previewSaysWhatThePrintSays();
    void printToPdfAsksForTheFileEachTime_data();
    void printToPdfAsksForTheFileEachTime();
};

void TstPrintPreview::previewShowsWhatPrintsAndWritesNothing_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("before"); // dialogs answered OK before the one with Preview
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<Chooser>("chooser");
    QTest::addColumn<QString>("print"); // the button that prints
    QTest::addColumn<QString>("close"); // the button that closes the window after, if any
    const QStringList none;
    QTest::newRow("marks for current class")
        << "MnMarksCurrentClass" << none << "Fvxprncc" << Chooser::None << "BbOk"
        << "";
    QTest::newRow("marks for multiple classes")
        << "MnMarksMultipleClasses" << none << "Fvxprncc" << Chooser::Classes << "BbOk"
        << "";
    // The one report with a dialog to answer before the one that holds Preview.
    QTest::newRow("recommended/write")
        << "MnRecommendedWrite" << QStringList{"Fvxprnrw1"} << "Fvxprnrw2" << Chooser::Classes << "BbOk"
        << "";
    QTest::newRow("student information")
        << "MnStudentInformation" << none << "Fvxprnsi" << Chooser::Classes << "BbOk"
        << "";
    QTest::newRow("blank mark sheets")
        << "MnBlankMarkSheets" << none << "Fvxprnbms" << Chooser::Classes << "BbOk"
        << "";
    QTest::newRow("blank attendance sheets")
        << "MnBlankAttendanceSheets" << none << "Fvxprnbas" << Chooser::Classes << "BbOk"
        << "";
    QTest::newRow("individual reports")
        << "MnIndividualReports" << none << "Fvxprnind" << Chooser::Students << "BbOk"
        << "";
    QTest::newRow("full-page reports")
        << "MnFullPageReports" << none << "Fvxprnfpr" << Chooser::Students << "BbOk"
        << "";
    QTest::newRow("statistics") << "MnStatistics" << none << "Fvxdispst" << Chooser::None << "BnPrint"
                                << "";
    // This window is still open after printing, so the row names the button that closes it. Where
    // the last column is empty, nothing is clicked after the print.
    QTest::newRow("bar graph") << "MnBarGraph" << none << "Fvxdispbg" << Chooser::None << "BnPrint"
                               << "BbOk";
    QTest::newRow("explain mark") << "MnExplainMark" << none << "Fvxexplain" << Chooser::None << "BnPrint"
                                  << "BbClose";
    QTest::newRow("mark needed") << "MnMarkNeeded" << none << "Fvxneeded" << Chooser::None << "BbPrint"
                                 << "BbClose";
}

// Opens the dialog from the menu, previews from it, then prints from the same dialog and compares
// the page counts. The checks wait until the menu action has returned, because the steps run
// inside nested modal windows.
void TstPrintPreview::previewShowsWhatPrintsAndWritesNothing()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, before);
    QFETCH(QString, dialog);
    QFETCH(Chooser, chooser);
    QFETCH(QString, print);
    QFETCH(QString, close);
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo missing: install poppler-utils (scripts/deps.sh test)");
    PreviewFixture f;
    QVERIFY(f.main->action(menu)->isEnabled());
    std::unique_ptr<classrec> classBefore;
    Seen seen;
    bool previewVisible = false, tabReachesPreview = false, stillOpen = false, classKept = false;
    // Queues the report's own question. It is called twice below, since the question comes once
    // for the preview and once more for the print.
    auto choose = [chooser](ModalScript &s) {
        if (chooser == Chooser::Classes)
            s.then("Fvxfilopn", PickAll);
        else if (chooser == Chooser::Students)
            s.then("Fvxssp", PickStudents);
    };
    ModalScript script;
    for (const QString &b : before)
        script.then(b, [](QDialog &d) { Click(d, QStringLiteral("BbOk")); });
    // This step is still running while the later ones are handled: the preview and the choosers
    // open on top of this dialog, and control comes back here when they close.
    script.then(dialog, [&](QDialog &d) {
        // Only a dialog that has a target field gets a value, and the others go straight on.
        if (auto *target = d.findChild<QLineEdit *>(QStringLiteral("EdTarget")))
            QTest::keyClicks(target, "60");
        auto *preview = d.findChild<QPushButton *>(QStringLiteral("BnPreview"));
        QVERIFY(preview);
        previewVisible = preview->isVisible();
        auto *printButton = d.findChild<QPushButton *>(print);
        QVERIFY(printButton);
        // The focus starts on the print button, so a single Tab shows whether Preview comes next
        // in the tab order.
        printButton->setFocus();
        QTest::keyClick(printButton, Qt::Key_Tab);
        tabReachesPreview = QApplication::focusWidget() == preview;
        // Copied after the typing and just before the preview, so a difference found later is the
        // preview's doing.
        classBefore = std::make_unique<classrec>(f.st.cls);
        // The key needs a widget to go to, and the dialog itself serves when nothing has the
        // focus.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
        // An access key clicks its button a moment later, as a mouse would.
        QTest::keyClick(focus, Qt::Key_V, Qt::AltModifier);
        // Runs the event loop until the preview has been read and closed. Without the wait the
        // lines below would look at the dialog before the preview had opened.
        QTRY_VERIFY(seen.closed);
        stillOpen = d.isVisible();
        classKept = f.st.cls == *classBefore;
        // Now the real print, from the dialog as the preview left it. It writes f.pdf.
        Click(d, print);
        if (!close.isEmpty())
            Click(d, close);
    });
    choose(script);
    // The order of the queue is the order on screen: dialog, question, preview, and the question
    // again for the print.
    script.then(PrintPreviewName(), [&](QDialog &d) { ReadPreview(d, seen, f); });
    choose(script);
    // This list is confirmed once, after the second choice of students. The preview is expected to
    // come up without it.
    if (chooser == Chooser::Students)
        script.then("Fvxshowls", [](QDialog &d) { Click(d, QStringLiteral("BbYes")); });
    // Returns only when every dialog is closed, so the values collected above are complete from
    // here on.
    f.main->action(menu)->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(previewVisible);
    QVERIFY(tabReachesPreview);
    QVERIFY(stillOpen);
    QVERIFY(classKept);
    QVERIFY2(seen.pages >= 1, qPrintable(QString::number(seen.pages)));
    // One pixel in 2000 must be dark: little enough for a sparse sheet, too much for an empty
    // page.
    QVERIFY2(seen.dark > 0.0005, qPrintable(QString::number(seen.dark)));
    QVERIFY(!seen.pdfWritten);
    QVERIFY(!seen.printFileWritten);
    QVERIFY2(seen.unnamed.isEmpty(), qPrintable(seen.unnamed.join(' ')));
    // The second empty() keeps front() from being called when there is no message.
    QVERIFY2(f.msgs.shown.empty(), f.msgs.shown.empty() ? "" : f.msgs.shown.front().text.c_str());
    // The print that follows, from the same dialog, has as many pages.
    QVERIFY(QFile::exists(f.pdf));
    // The preview and the printed file must break the report into pages at the same count.
    QCOMPARE(PdfPages(f.pdf), seen.pages);
}

void TstPrintPreview::previewIgnoresPrintToFileAndPutsTheChoicesBack()
{
    PreviewFixture f;
    // With this on, a print would go to LOG.TXT. The preview has to open all the same and leave
    // that file alone.
    f.st.work.PrintToFile = true;
    const std::string dateBefore = f.ctx->print.PrintDate.str();
    // A copy from before the dialog, to compare with after Cancel.
    const MarksReportOptions marksBefore = f.ctx->reports.marks;
    std::string dateInPreview;
    bool blankNamesInPreview = false;
    Seen seen;
    ModalScript script;
    script
        .then("Fvxprncc",
              [&](QDialog &d) {
                  auto *date = d.findChild<QLineEdit *>(QStringLiteral("EdCurrdate"));
                  QVERIFY(date);
                  date->setText(QStringLiteral("1 Jan 2031"));
                  d.findChild<QAbstractButton *>(QStringLiteral("CbName"))->click();
                  // The click returns only when the preview has been closed, so Cancel below comes
                  // after it.
                  Click(d, QStringLiteral("BnPreview"));
                  Click(d, QStringLiteral("BbCancel"));
              })
        .then(PrintPreviewName(), [&](QDialog &d) {
            // What the report reads while the preview is up: the choices on screen.
            dateInPreview = f.ctx->print.PrintDate.str();
            blankNamesInPreview = f.ctx->reports.marks.blankNames;
            ReadPreview(d, seen, f);
        });
    f.main->action("MnMarksCurrentClass")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(dateInPreview, std::string("1 Jan 2031"));
    QVERIFY(blankNamesInPreview);
    QVERIFY(seen.pages >= 1);
    QVERIFY(!seen.printFileWritten);
    // Looked for once more after Cancel, in case the file was written as the preview closed.
    QVERIFY(!QFile::exists(f.printFile));
    // Cancelled after the preview: nothing kept of it.
    QCOMPARE(f.ctx->reports.marks.blankNames, marksBefore.blankNames);
    QVERIFY(f.ctx->print.PrintDate.str() != "1 Jan 2031");
    QVERIFY(f.msgs.shown.empty());
}

void TstPrintPreview::previewSaysWhatThePrintSays_data()
{
    QTest::addColumn<bool>("oneClassInTerm");
    QTest::newRow("no class in the R/W term") << false;
    QTest::newRow("one class of two in the R/W term") << true;
}

void TstPrintPreview::previewSaysWhatThePrintSays()
{
    // The saved classes are in term 1 of 1; R/W is for term 2. With
    // oneClassInTerm MATH10 is saved again in term 2 of 2.
    QFETCH(bool, oneClassInTerm);
    PreviewFixture f;
    f.st.opt.rwterm = 2;
    if (oneClassInTerm) {
        // A copy, so only the file on disk moves to term 2. The open class keeps its own terms.
        classrec c = f.st.cls;
        c.numofterms = 2;
        c.currentterm = 2;
        // Index 2 is the second term, as terms are counted from 1 here.
        c.termweight[2] = 100;
        QVERIFY(SaveClass(c, "MATH10", "", ClassSaveParams(f.st.opt, f.st.work.classdir, false), f.msgs));
    }
    std::vector<std::string> fromPreview;
    Seen seen;
    ModalScript script;
    script.then("Fvxprnrw1", [](QDialog &d) { Click(d, QStringLiteral("BbOk")); })
        .then("Fvxprnrw2",
              [&](QDialog &d) {
                  Click(d, QStringLiteral("BnPreview"));
                  // The messages so far are the preview's alone, because the print is started on
                  // the next line.
                  fromPreview = f.msgs.texts();
                  Click(d, QStringLiteral("BbOk"));
              })
        .then("Fvxfilopn", PickAll);
    // Queued only when a preview is expected. A step that is never reached would be left over and
    // fail the remaining() check.
    if (oneClassInTerm)
        script.then(PrintPreviewName(), [&](QDialog &d) { ReadPreview(d, seen, f); });
    // The picker comes a second time, for the print.
    script.then("Fvxfilopn", PickAll);
    f.main->action("MnRecommendedWrite")->trigger();
    QCOMPARE(script.remaining(), 0);
    // A preview only when something printed; its messages are the print's,
    // once each: the report was drawn once for the preview.
    QCOMPARE(script.seen().contains(PrintPreviewName()), oneClassInTerm);
    const std::vector<std::string> all = f.msgs.texts();
    QVERIFY(!fromPreview.empty());
    QVERIFY(fromPreview.front().find("No R/W report") != std::string::npos);
    // The print must repeat the preview's messages exactly. One message from the preview makes two
    // in all, with the second half equal to the first. A report drawn twice for the preview would
    // give 2 and then 3 in all, not 4.
    QCOMPARE(all.size(), 2 * fromPreview.size());
    QVERIFY(
        std::equal(fromPreview.begin(), fromPreview.end(), all.begin() + std::ptrdiff_t(fromPreview.size())));
    // Only with a class in the term is there a PDF whose pages can be counted.
    if (oneClassInTerm) {
        QVERIFY(seen.pages >= 1);
        QCOMPARE(PdfPages(f.pdf), seen.pages);
    }
}

void TstPrintPreview::printToPdfAsksForTheFileEachTime_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("classOpen");
    QTest::addColumn<QString>("offered"); // the file name the question starts from
    // With a class open the question offers the name of the class, and without one the name of the
    // report.
    QTest::newRow("open class") << "MnMarksCurrentClass"
                                << "Fvxprncc" << true << "MATH10.pdf";
    QTest::newRow("batch, no class open") << "MnBlankMarkSheets"
                                          << "Fvxprnbms" << false << "BlankMarkSheets.pdf";
}

void TstPrintPreview::printToPdfAsksForTheFileEachTime()
{
    QFETCH(QString, menu);
    QFETCH(QString, dialog);
    QFETCH(bool, classOpen);
    QFETCH(QString, offered);
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo missing: install poppler-utils (scripts/deps.sh test)");
    PreviewFixture f;
    if (!classOpen) {
        // The fixture opens a class, so this row has to close it and then bring the menu into
        // line.
        f.st.cls.ResetToNoClass();
        f.main->updateCommands();
    }
    QString entry, okText;
    bool fileFieldHidden = false;
    ModalScript setup;
    setup.then("PrintSetupDialog", [&](QDialog &d) {
        auto *printers = d.findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        // If the entry is missing, findText gives -1 and the box is left without a selection. The
        // text read next is then empty and fails its check below.
        printers->setCurrentIndex(printers->findText(QStringLiteral("Print to PDF")));
        entry = printers->currentText();
        auto *file = d.findChild<QLineEdit *>(QStringLiteral("filename"));
        // The field has to exist and be hidden, so a dialog without it does not pass.
        fileFieldHidden = file && !file->isVisible();
        auto *box = d.findChild<QDialogButtonBox *>();
        okText =
            box && box->button(QDialogButtonBox::Ok) ? box->button(QDialogButtonBox::Ok)->text() : QString();
        d.accept();
    });
    f.main->action("MnPrintSetup")->trigger();
    QCOMPARE(setup.remaining(), 0);
    QCOMPARE(entry, QStringLiteral("Print to PDF"));
    QVERIFY(fileFieldHidden);
    QCOMPARE(okText, QStringLiteral("OK"));
    QVERIFY(f.ctx->printSetup.asksForPdf());

    const QString expected = QDir(f.home.path()).filePath(offered);
    // Asked for, in the class directory, and written; then asked again, and
    // Cancel there prints nothing and says nothing.
    for (bool accept : {true, false}) {
        // In the second round the file from the first is still there and would look like output of
        // the cancelled print.
        QFile::remove(expected);
        QString asked;
        ModalScript script;
        script.then(dialog, [](QDialog &d) { Click(d, QStringLiteral("BbOk")); });
        // The batch report asks for its classes before it asks for the file.
        if (!classOpen)
            script.then("Fvxfilopn", PickAll);
        script.then("PdfFileDialog", [&](QDialog &d) {
            auto &files = static_cast<QFileDialog &>(d);
            // value(0) gives an empty string when nothing is selected, which then fails the
            // comparison of paths.
            asked = files.selectedFiles().value(0);
            QVERIFY(files.nameFilters().join(' ').contains("*.pdf"));
            // QFileDialog makes accept() protected, so the call goes through QDialog. It is
            // virtual, and the file dialog's own version still runs.
            if (accept)
                static_cast<QDialog &>(files).accept();
            else
                files.reject();
        });
        f.main->action(menu)->trigger();
        QCOMPARE(script.remaining(), 0);
        // Both sides are made absolute, so that two spellings of one path do not count as
        // different.
        QCOMPARE(QFileInfo(asked).absoluteFilePath(), QFileInfo(expected).absoluteFilePath());
        QCOMPARE(QFile::exists(expected), accept);
        if (accept)
            QVERIFY(PdfPages(expected) >= 1);
        QVERIFY(f.msgs.shown.empty());
    }
    // The choice made in Print Setup has replaced the fixed file of the fixture, in both rounds.
    QVERIFY(!QFile::exists(f.pdf));
}

QTEST_MAIN(TstPrintPreview)
#include "tst_printpreview.moc"
