// The printer channel checked through the PDF it draws: the text read back
// with pdftotext must be the print file's text, page for page.
#include "platform/printchannel.h"
#include "print/printfile.h"
#include "print/printoutput.h"
#include "support/scriptedmessages.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

namespace
{

QString Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of text lines without blank lines (pdftotext guesses those from the
// spacing) and without the indent that the page margin adds to every line.
QList<QStringList> Pages(const QString &text)
{
    QList<QStringList> pages;
    qsizetype indent = -1;
    for (const QString &part : text.split('\f')) {
        QStringList lines;
        for (QString l : part.split('\n')) {
            while (l.endsWith(' '))
                l.chop(1);
            if (l.isEmpty())
                continue;
            qsizetype lead = 0;
            while (l[lead] == ' ')
                ++lead;
            indent = indent < 0 ? lead : std::min(indent, lead);
            lines << l;
        }
        pages << lines;
    }
    for (QStringList &page : pages)
        for (QString &l : page)
            l.remove(0, indent);
    while (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

// The text of a PDF laid out on the grid of the print font at the given size.
QString PdfText(const QString &pdf, int points)
{
    QPrinter printer(QPrinter::HighResolution);
    QFontMetricsF fm(MakePrintFont({"DejaVu Sans Mono", points, true}), &printer);
    qreal pitch = fm.horizontalAdvance(QChar('0')) * 72.0 / printer.resolution();
    return Run("pdftotext", {"-fixed", QString::number(pitch, 'f', 4), pdf, "-"});
}

} // namespace

class TestPrintChannel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{QDir::tempPath() + "/vxpdf-XXXXXX"};
    PrintState m_state;
    WorkingValues m_work;
    test::ScriptedMessages m_msgs;

    // Prints body once to the print file and once to a PDF; returns the paths.
    QString printBoth(const QString &name, PageOrientation orientation, const ReportBody &body)
    {
        m_work.classdir = m_dir.path().toStdString() + "/";
        m_work.devicename = (name + ".TXT").toStdString();
        m_work.PrintToFile = true;
        {
            PrintOutput out(m_state, m_work, m_msgs);
            if (!PrintSingleClass(out, m_msgs, orientation, body))
                return {};
        }
        m_work.PrintToFile = false;
        PrintSetup setup;
        QString pdf = m_dir.filePath(name + ".pdf");
        setup.usePdfFile(pdf);
        PrintOutput out(m_state, m_work, m_msgs, &setup.sink());
        if (!PrintSingleClass(out, m_msgs, orientation, body))
            return {};
        return pdf;
    }

    QString fileText(const QString &name)
    {
        QFile f(m_dir.filePath(name + ".TXT"));
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        bytes.replace("\r\n", "\n");
        return QString::fromStdString(Cp437ToUtf8(bytes.toStdString()));
    }

    static int PdfPages(const QString &pdf)
    {
        static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
        return re.match(Run("pdfinfo", {pdf})).captured(1).toInt();
    }

private slots:
    void initTestCase()
    {
        // No printer, whatever the machine has: a CUPS server that is not there.
        qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath("no-cups.sock")));
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext missing: install poppler-utils (scripts/deps.sh test)");
        QVERIFY(m_dir.isValid());
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("VX_KEEP"));
    }

    void pdfTextIsThePrintFileText()
    {
        ReportBody body = [](PrintOutput &o) {
            o.SetPrintSize(PrintSize::Medium);
            o.write("MATH10");
            o.write("TERM", 15);
            o.write(2L, 2);
            o.writeLn();
            o.write("1. ");
            o.writeLeft("\xC4sa Lindstr\xF6m", 21); // Windows-1252 letters
            o.write("0012345", 7);
            o.writeReal(78.25, "%3.1f", 6);
            o.writeLn();
            o.PrintRuleLine(PageOrientation::Portrait, PrintSize::Medium);
            o.writeBoxText("\xC5\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC5");
            o.writeLn();
            o.writeBoxText("\xB3 1 \xB3 2 \xB3");
            o.writeLn();
            o.NewPrintPage();
            o.write("SECOND PAGE");
            o.writeLn();
            o.NewPrintPage();
            o.write("THIRD PAGE");
            o.writeLn();
        };
        QString pdf = printBoth("report", PageOrientation::Portrait, body);
        QVERIFY(!pdf.isEmpty());
        QList<QStringList> want = Pages(fileText("report"));
        QList<QStringList> got = Pages(PdfText(pdf, 10));
        QCOMPARE(want.size(), 3);
        QCOMPARE(got, want);
        QCOMPARE(PdfPages(pdf), 3);
        QVERIFY(want[0].contains(QString(88, QChar(0x2500))));
        QVERIFY(want[0].contains(QStringLiteral("1. Äsa Lindström        0012345  78.2")));
    }

    // A line wider than the page goes on below; nothing is lost at the edge.
    void longLineWrapsInsteadOfBeingCut()
    {
        QString digits;
        for (int i = 0; i < 300; ++i)
            digits += QChar('0' + i % 10);
        std::string line = digits.toStdString();
        QString pdf = printBoth("wide", PageOrientation::Portrait, [&](PrintOutput &o) {
            o.SetPrintSize(PrintSize::Large);
            o.write(line);
            o.writeLn();
            o.write("END");
            o.writeLn();
        });
        QVERIFY(!pdf.isEmpty());
        QStringList got = Pages(PdfText(pdf, 12)).value(0);
        QVERIFY2(got.size() >= 4, qPrintable(got.join('\n')));
        QCOMPARE(got.last(), QStringLiteral("END"));
        got.removeLast();
        QCOMPARE(got.join(QString()), digits);
    }

    // Lines past the bottom continue on a new sheet; landscape and weight reach the PDF.
    void pageOverflowOrientationAndWeight()
    {
        for (bool plain : {false, true}) {
            m_state.PlainPrintFont = plain;
            QString pdf = printBoth(plain ? "plain" : "bold", PageOrientation::Landscape, [](PrintOutput &o) {
                o.SetPrintSize(PrintSize::Large);
                for (long i = 1; i <= 120; ++i) {
                    o.write(i, 4);
                    o.writeLn();
                }
            });
            QVERIFY(!pdf.isEmpty());
            QList<QStringList> pages = Pages(PdfText(pdf, 12));
            QVERIFY(pages.size() >= 3);
            QStringList all;
            for (const auto &p : pages)
                all += p;
            QCOMPARE(all.size(), 120);
            QCOMPARE(all.last(), QStringLiteral("120"));
            QString info = Run("pdfinfo", {pdf});
            static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
            auto m = size.match(info);
            QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
            QString fonts = Run("pdffonts", {pdf});
            QVERIFY2(fonts.contains("DejaVuSansMono"), qPrintable(fonts));
            QCOMPARE(fonts.contains("Bold"), !plain);
        }
        m_state.PlainPrintFont = false;
    }

    // Every form feed between output starts a sheet, also an empty one; a
    // report that ends on a form feed does not eject a blank sheet.
    void formFeedsStartPages()
    {
        struct Case {
            const char *stream;
            int pages;
        } cases[] = {{"A\fB", 2}, {"A\f\fB", 3}, {"A\f", 1}, {"\fA", 2}, {"A\nB\f\nC", 2}};
        for (const auto &c : cases) {
            PrintSetup setup;
            QString pdf = m_dir.filePath("ff.pdf");
            setup.usePdfFile(pdf);
            m_work.PrintToFile = false;
            PrintOutput out(m_state, m_work, m_msgs, &setup.sink());
            // page breaks and line ends come from the channel's operations,
            // never from a text
            QVERIFY(PrintSingleClass(out, m_msgs, PageOrientation::Portrait, [&](PrintOutput &o) {
                for (const char *p = c.stream; *p; ++p) {
                    if (*p == '\f')
                        o.NewPrintPage();
                    else if (*p == '\n')
                        o.writeLn();
                    else
                        o.write(*p);
                }
            }));
            QCOMPARE(PdfPages(pdf), c.pages);
        }
    }

    // The same text after a size change is drawn in the new size, and in the
    // first size again after changing back.
    void repeatedTextFollowsTheSize()
    {
        m_work.PrintToFile = false;
        PrintSetup setup;
        // twice through the same printer: the second document starts afresh
        for (const char *name : {"sizes.pdf", "sizes2.pdf"}) {
            const QString pdf = m_dir.filePath(name);
            setup.usePdfFile(pdf);
            PrintOutput out(m_state, m_work, m_msgs, &setup.sink());
            QVERIFY(PrintSingleClass(out, m_msgs, PageOrientation::Portrait, [](PrintOutput &o) {
                for (PrintSize size : {PrintSize::Large, PrintSize::Tiny, PrintSize::Large}) {
                    o.SetPrintSize(size);
                    o.write("ABCDEFGHIJ");
                    o.writeLn();
                }
            }));
            static const QRegularExpression word(QStringLiteral(
                "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">ABCDEFGHIJ<"));
            QList<qreal> widths, heights;
            for (auto it = word.globalMatch(Run("pdftotext", {"-bbox", pdf, "-"})); it.hasNext();) {
                const auto m = it.next();
                widths << m.captured(3).toDouble() - m.captured(1).toDouble();
                heights << m.captured(4).toDouble() - m.captured(2).toDouble();
            }
            QCOMPARE(widths.size(), 3);
            QVERIFY2(qAbs(widths[1] / widths[0] - 7.0 / 12.0) < 0.03,
                     qPrintable(QString::number(widths[1] / widths[0])));
            QVERIFY(qAbs(widths[2] - widths[0]) < 0.01);
            QVERIFY(qAbs(heights[1] / heights[0] - 7.0 / 12.0) < 0.05);
        }
    }

    void pdfThatCannotBeWrittenReportsTheError()
    {
        m_msgs.shown.clear();
        PrintSetup setup;
        setup.usePdfFile(m_dir.filePath("no/such/dir/x.pdf"));
        m_work.PrintToFile = false;
        PrintOutput out(m_state, m_work, m_msgs, &setup.sink());
        QVERIFY(!out.OpenPrintOutput());
        QCOMPARE(m_msgs.texts(), std::vector<std::string>{"Path not found."});
    }

    // With no printer nothing is chosen until Print Setup or a use... call:
    // a PDF named for one print is not kept as the choice.
    void withoutAPrinterOnlyAChoiceIsKept()
    {
        m_msgs.shown.clear();
        m_work.PrintToFile = false;
        PrintSetup setup;
        QVERIFY(!setup.choosePrinter());
        const QString once = m_dir.filePath("once.pdf");
        setup.printToPdf(once);
        {
            PrintOutput out(m_state, m_work, m_msgs, &setup.sink());
            QVERIFY(PrintSingleClass(out, m_msgs, PageOrientation::Portrait,
                                     [](PrintOutput &o) { o.write("ONCE"); }));
        }
        QVERIFY(m_msgs.shown.empty());
        QVERIFY(Run("pdftotext", {once, "-"}).contains("ONCE"));
        QVERIFY(!setup.choosePrinter());

        const QString chosen = m_dir.filePath("chosen.pdf");
        setup.usePdfFile(chosen);
        QVERIFY(setup.choosePrinter());
        QCOMPARE(setup.printer().outputFileName(), chosen);
    }
};

QTEST_MAIN(TestPrintChannel)
#include "tst_printchannel.moc"
