// veltrix-cli print marks run as a process on the class fixtures: the print
// file, a batch with a refused class, and the PDF read back as text.
#include "platform/printchannel.h"
#include "print/printfile.h"
#include "support/classfixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;

namespace
{

// The path is fixed when the test is built, so the program run here is the one in the same build
// tree and not one found on the PATH.
const QString kCli = QStringLiteral(VELTRIX_BINARY_DIR "/src/cli/veltrix-cli");

struct Result {
    // A crash is reported as -1, which cannot be mistaken for the 0, 1 or 2 that the tests below
    // expect.
    int status = -1;
    QString err;
};

Result RunCli(const QStringList &args)
{
    QProcess p;
    p.start(kCli, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

// Lines without trailing spaces, blank lines or the page margin's indent.
QStringList Lines(const QString &text)
{
    QStringList lines;
    qsizetype indent = -1;
    for (QString l : text.split('\n')) {
        // The form feed goes before the spaces are counted, as it may stand at the front of a
        // page's first line and would hide that line's indent.
        l.remove('\f');
        while (l.endsWith(' '))
            l.chop(1);
        if (l.isEmpty())
            continue;
        qsizetype lead = 0;
        // This stops inside the line: trailing spaces are gone and the line is not empty, so some
        // character is not a space.
        while (l[lead] == ' ')
            ++lead;
        // The smallest indent of all lines is the margin. Lines indented by 4 and 6 give 4, and
        // come out indented by 0 and 2, so the layout between them is still compared.
        indent = indent < 0 ? lead : std::min(indent, lead);
        lines << l;
    }
    for (QString &l : lines)
        l.remove(0, indent);
    return lines;
}

} // namespace

class TestPrintCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::exists(kCli));
        for (const char *f : {"MATH10.TXT", "MATH10.REC", "SECRET.TXT", "SECRET.REC"})
            QVERIFY(QFile::copy(QStringLiteral(VELTRIX_TEST_DATA "/classes/") + f, path(f)));
        QFile ini(path("pw.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The file is flushed when ini goes out of scope, before a test hands it to the program.
        ini.write("[system]\npwoptionondef=1\n[class]\nteachername=Ms Smith\n");
    }

    void batchWithAWrongPasswordPrintsTheOthers()
    {
        // The refused class stands between two prints of the same class, which shows that the
        // batch goes on after a refusal.
        Result r = RunCli({"print", "marks", "--options", path("pw.ini"), "--password", "wrong", "--date",
                           "Tue 22 Dec 2026", "--out", path("b.txt"), path("MATH10"), path("SECRET"),
                           path("MATH10")});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QStringLiteral("Invalid Password for SECRET !\n"));
        const QByteArray text = test::readFile(path("b.txt"));
        const QList<QByteArray> parts = text.split('\f');
        // Three parts mean exactly two form feeds. With the middle part empty they are adjacent,
        // and the first and last parts are the two equal reports.
        QCOMPARE(parts.size(), 3);
        QVERIFY(parts[1].isEmpty());
        QCOMPARE(parts[0], parts[2]);
        // The heading is 4 + 15 + 47 + 8 = 74 columns wide, with the teacher's name from pw.ini at
        // its right end.
        QVERIFY(parts[0].contains("    Tue 22 Dec 2026" + QByteArray(47, ' ') + "Ms Smith\r\n"));
        QVERIFY(parts[0].contains("MARK STATISTICS - Term 1\r\n"));
    }

    void optionsChangeTheLayout()
    {
        QCOMPARE(RunCli({"print", "marks", "--blank-names", "--no-categories", "--stats", "None",
                         "--no-descriptions", "--out", path("n.txt"), path("MATH10")})
                     .status,
                 0);
        const QByteArray text = test::readFile(path("n.txt"));
        QVERIFY(!text.contains("MARK STATISTICS"));
        QVERIFY(!text.contains("Ann Lee"));
        QVERIFY(!text.contains("T1="));
        // The student's number stays, and blanks fill the place of the name.
        QVERIFY(text.contains("\r\n 1. " + QByteArray(21, ' ')));
    }

    void wrongUsageIsStatusTwo_data()
    {
        // Each row has one mistake in its arguments. Status 2 keeps these apart from the 1 of a
        // refused class.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("size") << QStringList{"print", "marks", "--size", "Huge", "--out", "x", "A"};
        QTest::newRow("no output") << QStringList{"print", "marks", "A"};
        QTest::newRow("no class") << QStringList{"print", "marks", "--out", "x"};
        QTest::newRow("sort key") << QStringList{"print", "marks", "--sort", "Age", "--out", "x", "A"};
    }
    void wrongUsageIsStatusTwo()
    {
        QFETCH(QStringList, args);
        QCOMPARE(RunCli(args).status, 2);
    }

    void pdfHoldsThePrintFileText()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext missing: install poppler-utils (scripts/deps.sh test)");
        // Both runs share these arguments, date included, so that they differ only in the output
        // format.
        const QStringList common{"print", "marks", "--date", "Mon 5 Jan 1998", "--no-descriptions"};
        QCOMPARE(RunCli(common + QStringList{"--out", path("m.txt"), path("MATH10")}).status, 0);
        QCOMPARE(RunCli(common + QStringList{"--pdf", "--out", path("m.pdf"), path("MATH10")}).status, 0);
        QByteArray file = test::readFile(path("m.txt"));
        // Lines splits at the line feed and trims only spaces, so a carriage return would stay and
        // spoil the comparison.
        file.replace("\r\n", "\n");
        const QString fileText = QString::fromStdString(Cp437ToUtf8(file.toStdString()));

        QPrinter printer(QPrinter::HighResolution);
        QFontMetricsF fm(MakePrintFont({"DejaVu Sans Mono", 12, true}), &printer);
        // The advance is in printer units and pdftotext wants points: 120 units at 1200 dpi are
        // 120 * 72 / 1200 = 7.2 points. A wrong pitch would shift the columns of the text read
        // back.
        const qreal pitch = fm.horizontalAdvance(QChar('0')) * 72.0 / printer.resolution();
        QProcess p;
        p.start("pdftotext", {"-fixed", QString::number(pitch, 'f', 4), path("m.pdf"), "-"});
        QVERIFY(p.waitForFinished(60000));
        const QString pdfText = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(Lines(pdfText), Lines(fileText));
    }
};

QTEST_MAIN(TestPrintCli)
#include "tst_printcli.moc"
