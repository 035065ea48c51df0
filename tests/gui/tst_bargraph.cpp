// Display > Bar Graph: the chart drawn in its grid from the class's
// distribution, the Term/Final switch, and the chart printed to PDF.
#include "dialogs/vxdispbg.h"
#include "platform/gridcontrol.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// The colour of the bars. NavyShare looks for the same colour, with some tolerance, in the printed
// page.
const QColor kNavy(0, 0, 128);

// Term 2 of two. One mark of 100 in term 2 whose scores fall 3, 5, 8, 6, 2, 1
// into the six groups A..F; term 1's marks make every final mark an A
// (term 2 weighs 0), so the final chart differs from the term chart.
struct ChartFixture : MarkFixture {
    // The number of students is the sum of the groups, 25 by default, and each one gets a score
    // inside the range of the intended group.
    explicit ChartFixture(const std::vector<int> &perGroup = {3, 5, 8, 6, 2, 1}, double termOne = 90)
        : MarkFixture(Total(perGroup), true)
    {
        classrec &c = st.cls;
        const struct {
            int low, high;
            const char *letter;
            double score;
        } groups[] = {{80, 100, "A", 90}, {70, 79, "B", 75}, {60, 69, "C", 65},
                      {50, 59, "D", 55},  {20, 49, "E", 30}, {0, 19, "F", 10}};
        c.nummkgroups = 6;
        std::vector<double> scores;
        // The class numbers its groups from 1, the table above from 0, hence g - 1.
        for (int g = 1; g <= 6; ++g) {
            c.mkgroups[g].low = int16_t(groups[g - 1].low);
            c.mkgroups[g].high = int16_t(groups[g - 1].high);
            c.mkgroups[g].letter = groups[g - 1].letter;
            // Groups beyond the end of perGroup stay empty: {0, 0, 60} gives sixty scores of 65,
            // which is group C.
            for (int k = 0; k < (g <= int(perGroup.size()) ? perGroup[g - 1] : 0); ++k)
                scores.push_back(groups[g - 1].score);
        }
        c.classname = "HIS3M";
        c.classdesc = "History";
        c.numofterms = 2;
        c.currentterm = 2;
        c.termweight[1] = 100;
        c.termweight[2] = 0;
        for (int i = 1; i <= c.numofstudents; ++i)
            c.students[i].termmarks[1] = termOne;
        test::addMark(c, "ESSAY", 100, scores);
        c.termmarksok = false; // the chart's lazy calculation brings the counts
        c.statsok = false;
        st.opt.teachername = "Ms Rao";
        main->updateCommands();
    }
    // Static because the constructor needs it for the base class, before the fixture's own members
    // exist.
    static int Total(const std::vector<int> &v)
    {
        int n = 0;
        for (int k : v)
            n += k;
        return n;
    }
    void run() { main->action("MnBarGraph")->trigger(); }
};

GridControl &grid(QDialog &d)
{
    return *static_cast<TFvxdispbg &>(d).chartGrid();
}

// Returns a telling text if the label is missing, so the comparison fails with a reason.
QString title(QDialog &d)
{
    auto *l = d.findChild<QLabel *>("Lbtitle");
    return l ? l->text() : QString("(no Lbtitle)");
}

// The grid's column as text: "#" for a navy cell, the text otherwise, "."
// for an empty white cell; rows first..last.
QString column(GridControl &g, int col, int first, int last)
{
    // Turns a strip of cells into one string, so a single comparison covers both colour and text.
    // A navy cell that also holds text shows as "[text]", which no expected string here contains.
    QString s;
    for (int row = first; row <= last; ++row) {
        const QString t = g.text(row, col);
        if (g.backColour(row, col) == kNavy)
            s += t.isEmpty() ? QStringLiteral("#") : QStringLiteral("[%1]").arg(t);
        else
            s += t.isEmpty() ? QStringLiteral(".") : QStringLiteral("(%1)").arg(t);
    }
    return s;
}

// Gives back what the program printed, or an empty string if it did not start or did not end
// within a minute; the callers' searches for text then fail.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The share of the page's pixels that are navy, from its rendering.
double NavyShare(const QString &pdf, const QString &dir)
{
    // A coarse 40 dots per inch is enough to find filled areas. With -singlefile the image is
    // called page.png, without a page number.
    run("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, dir + "/page"});
    QImage img(dir + "/page.png");
    // A page that was not rendered gives -1, which is below the limit the caller sets.
    if (img.isNull())
        return -1;
    qint64 navy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Accepts a range around (0, 0, 128), as rendering can shift colours slightly.
            navy += c.red() < 20 && c.green() < 20 && c.blue() > 100 && c.blue() < 160;
        }
    return double(navy) / (double(img.width()) * img.height());
}

} // namespace

class TstBarGraph : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheSettingsChoice_data();
    void opensOnTheSettingsChoice();
    void drawsTheDistributionAfterCalculating();
    void finalSwitchRedrawsAndPrintsItsHeader();
    void fullGroupShownAndPrintedWhole();
};

void TstBarGraph::opensOnTheSettingsChoice_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("final");
    QTest::addColumn<QString>("title");
    QTest::newRow("Term") << "Term" << false << "Term 2";
    QTest::newRow("Final") << "Final" << true << "Final";
    // A setting of None names neither basis, so the window falls back to Term.
    QTest::newRow("None opens on Term") << "None" << false << "Term 2";
}

void TstBarGraph::opensOnTheSettingsChoice()
{
    QFETCH(QString, setting);
    QFETCH(bool, final);
    QFETCH(QString, title);
    ChartFixture f;
    f.st.opt.statsprintdef = setting.toStdString();
    // A choice left over from an earlier window does not count.
    f.st.work.statsbasis = final ? "Term" : "Final";
    ModalScript script;
    script.then("Fvxdispbg", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Bar Graph of Mark Distribution"));
        QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 3320);
        QCOMPARE(d.findChild<QRadioButton *>("RbFinal")->isChecked(), final);
        QCOMPARE(d.findChild<QRadioButton *>("RbTerm")->isChecked(), !final);
        // The leading :: is needed because the fetched variable title hides the function.
        QCOMPARE(::title(d), title);
        d.findChild<QPushButton *>("BbOk")->click();
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
}

void TstBarGraph::drawsTheDistributionAfterCalculating()
{
    ChartFixture f;
    ModalScript script;
    script.then("Fvxdispbg", [&](QDialog &d) {
        // The dialog is already open at this point, so the marks were calculated before it was
        // shown, and with one progress message.
        QCOMPARE(f.msgs.progress, std::vector<std::string>({"Calculating marks . . ."}));
        QVERIFY(f.st.cls.termmarksok && f.st.cls.statsok);
        GridControl &g = grid(d);
        // Row 60 holds the letters. A bar of n students fills rows 60 - n to 59 with its count in
        // row 59 - n: the 6 of group D stands in row 53 above rows 54 to 59.
        QCOMPARE(g.maxRows(), 60);
        QCOMPARE(g.maxCols(), 27);
        QCOMPARE(g.editMode(), GridControl::EditMode::ReadOnly);
        // The bottom of the chart is in view.
        QCOMPARE(g.activeRow(), 60);
        QCOMPARE(g.activeCol(), 1);
        QCOMPARE(g.gridFont().pointSize(), 9);
        QVERIFY(!g.gridFont().bold());
        // Rows 50..60 of the bars F, E, D, C, B, A: counts above, letters below.
        const QString bottom[] = {
            "........(1)#(F)", // F: 1
            ".......(2)##(E)", // E: 2
            "...(6)######(D)", //
            ".(8)########(C)", //
            "....(5)#####(B)", //
            "......(3)###(A)", //
        };
        // The bars stand in every second column: F in 6, E in 8, and so on up to A in 16.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(column(g, 6 + 2 * i, 50, 60), bottom[i]);
        // The column between two bars stays white and empty over the eleven rows.
        QCOMPARE(column(g, 7, 50, 60), QString(11, '.'));
        // The key to the groups: letters in column 20 from row 50, the lower limits in column 22
        // and the upper ones in column 24, so A reads 80 to 100.
        QCOMPARE(column(g, 20, 49, 56), QString(".(A)(B)(C)(D)(E)(F)."));
        QCOMPARE(column(g, 22, 50, 51), QString("(80)(70)"));
        QCOMPARE(column(g, 24, 50, 50), QString("(100)"));
        QCOMPARE(g.backColour(1, 1), QColor(Qt::white));
        d.findChild<QPushButton *>("BbOk")->click();
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    // The main window was refreshed with the results the chart calculated.
    QVERIFY(f.refreshes >= 1);
}

void TstBarGraph::finalSwitchRedrawsAndPrintsItsHeader()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftotext or pdftoppm missing: install poppler-utils (scripts/deps.sh test)");
    ChartFixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chart.pdf");
    // Sends the print job to a file that can be read back below.
    f.ctx->printSetup.usePdfFile(pdf);
    ModalScript script;
    script.then("Fvxdispbg", [&](QDialog &d) {
        GridControl &g = grid(d);
        // Term 1 has a mark of 90 with weight 100 and term 2 has weight 0, so the 25 students move
        // into group A.
        d.findChild<QRadioButton *>("RbFinal")->click();
        QCOMPARE(::title(d), QString("Final"));
        QCOMPARE(f.st.work.statsbasis, std::string("Final"));
        // 25 final marks of A: the bar reaches row 35 and its count row 34.
        QCOMPARE(column(g, 16, 33, 36), QString(".(25)##"));
        // An empty group has no bar, and its count of 0 stands right above the letter.
        QCOMPARE(column(g, 6, 58, 60), QString(".(0)(F)"));
        d.findChild<QPushButton *>("BnPrint")->click();
        // Read after printing, when the grid holds the settings of the job just done.
        const GridControl::PrintSettings &p = g.printSettings();
        QCOMPARE(p.jobText, QString("Printing Bar Graph of Mark Distribution for Class HIS3M..."));
        QCOMPARE(p.range.row1, 34); // the count of 25 is printed, not cut at row 40
        QCOMPARE(p.range.row2, 60);
        QCOMPARE(p.range.col2, 27);
        QVERIFY(!p.gridLines && !p.cellBorders && !p.rowHeaders && !p.colHeaders && !p.shadows);
        // Splits the header into lines with a left, centre and right part, so the parts can be
        // checked one by one.
        const QList<GridControl::HeaderLine> lines = GridControl::parseHeader(p.header);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].left, QString("HIS3M - History"));
        QCOMPARE(lines[0].centre, QString("MARK DISTRIBUTION - Final"));
        QCOMPARE(lines[2].centre, QString("Term 2"));
        QCOMPARE(lines[2].right, QString("Ms Rao"));
        d.findChild<QPushButton *>("BbOk")->click();
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.shown.empty());
    // The "-" makes pdftotext write to standard output, which run() returns.
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    QVERIFY2(text.contains("MARK DISTRIBUTION - Final"), qPrintable(text));
    QVERIFY2(text.contains("HIS3M - History"), qPrintable(text));
    QVERIFY2(text.contains("Term 2") && text.contains("Ms Rao"), qPrintable(text));
    QVERIFY2(text.contains("25"), qPrintable(text));
    // At least one pixel in a thousand must be navy; text alone in the PDF would not show that the
    // bars are filled.
    QVERIFY(NavyShare(pdf, dir.path()) > 0.001); // the bars print filled
}

void TstBarGraph::fullGroupShownAndPrintedWhole()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext missing: install poppler-utils (scripts/deps.sh test)");
    // Sixty students with the same mark: one bar of 60 and its count.
    ChartFixture f({0, 0, 60});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("full.pdf");
    f.ctx->printSetup.usePdfFile(pdf);
    ModalScript script;
    script.then("Fvxdispbg", [&](QDialog &d) {
        GridControl &g = grid(d);
        // Sixty rows of bar, one for the count above and one for the letter below make 62, so the
        // grid grows beyond its usual 60.
        QCOMPARE(g.maxRows(), 62);
        // Column 12 is group C, the fourth bar from the left: 6 + 2 * 3.
        QCOMPARE(g.text(1, 12), QString("60"));
        QCOMPARE(column(g, 12, 1, 3), QString("(60)##"));
        QCOMPARE(g.text(62, 12), QString("C"));
        // Row 61 is the foot of the bar, which fills rows 2 to 61.
        QCOMPARE(g.backColour(61, 12), kNavy);
        QCOMPARE(g.activeRow(), 62);
        d.findChild<QPushButton *>("BnPrint")->click();
        // The printed range starts with the row of the count, so neither the number nor the top of
        // the bar is cut off.
        QCOMPARE(g.printSettings().range.row1, 1);
        QCOMPARE(g.printSettings().range.row2, 62);
        d.findChild<QPushButton *>("BbOk")->click();
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    QVERIFY2(text.contains("60"), qPrintable(text));
    QVERIFY2(text.contains("MARK DISTRIBUTION - Term"), qPrintable(text));
}

QTEST_MAIN(TstBarGraph)
#include "tst_bargraph.moc"
