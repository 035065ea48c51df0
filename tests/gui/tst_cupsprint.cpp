// A short report printed through Qt's printer to a queue of a private CUPS
// server (scripts/cups-test-env.sh) and read back from the PDF cups-pdf makes.
#include "platform/printchannel.h"
#include "print/printoutput.h"
#include "shell/reportcommands.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vx;

class TestCupsPrint : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{QDir::tempPath() + "/vxcups-XXXXXX"};
    // The fixtures folder is <source>/tests/data; it need not exist.
    QString m_script =
        QString(VELTRIX_TEST_DATA).chopped(int(sizeof "tests/data")) + "/scripts/cups-test-env.sh";
    bool m_started = false;
    QStringList m_made;

    static QString HomePdfDir()
    {
        // cups-pdf writes into the job owner's home, as its configuration says.
        const passwd *pw = getpwuid(getuid());
        return QString::fromLocal8Bit(pw ? pw->pw_dir : qgetenv("HOME").constData()) + "/PDF";
    }

    // The text of the PDF the queue made, after start, for the job that
    // prints marker; empty, after a failure, when none came. Other runs may
    // print into the same folder, and cups-pdf writes its file in pieces:
    // a file counts once it parses and holds the marker.
    QString queueText(const QDateTime &start, const QString &marker)
    {
        for (int i = 0; i < 1800; ++i) { // a loaded machine may take minutes
            QDirIterator it(HomePdfDir(), {"*Veltrix*.pdf"}, QDir::Files);
            while (it.hasNext()) {
                QFileInfo fi(it.next());
                if (fi.lastModified() < start || fi.size() == 0 || m_made.contains(fi.filePath()))
                    continue;
                QProcess p;
                p.start("pdftotext", {"-layout", fi.filePath(), "-"});
                p.waitForFinished(60000);
                const QString text = QString::fromUtf8(p.readAllStandardOutput());
                if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && text.contains(marker)) {
                    m_made << fi.filePath();
                    return text;
                }
            }
            QTest::qWait(100);
        }
        QFile log(m_dir.filePath("log/error_log"));
        log.open(QIODevice::ReadOnly);
        QTest::qFail(
            qPrintable("no PDF with " + marker + " from the queue in " + HomePdfDir() + "\n" + log.readAll()),
            __FILE__, __LINE__);
        return {};
    }

    // Every run's server numbers its jobs from 1 and cups-pdf names its
    // files by job, all in the same folder: runs at the same time would
    // take each other's files. One run at a time holds this lock.
    int m_lock = -1;

private slots:
    void initTestCase()
    {
        QDir().mkpath(HomePdfDir());
        m_lock = ::open(QFile::encodeName(HomePdfDir() + "/.veltrix-test.lock").constData(), O_CREAT | O_RDWR,
                        0644);
        QVERIFY(m_lock >= 0);
        QVERIFY(::flock(m_lock, LOCK_EX) == 0);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext missing: install poppler-utils (scripts/deps.sh test)");
        QVERIFY(m_dir.isValid());
        QProcess p;
        p.start("bash", {m_script, "start", m_dir.path()});
        if (!p.waitForFinished(300000) || p.exitCode() != 0)
            QSKIP(qPrintable("private cupsd could not be started: " +
                             QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
        m_started = true;
        QByteArray sock = p.readAllStandardOutput().trimmed();
        // Must be set before the first CUPS call of this process.
        qputenv("CUPS_SERVER", sock);
    }

    void cleanupTestCase()
    {
        if (m_started) {
            QProcess p;
            p.start("bash", {m_script, "stop", m_dir.path()});
            p.waitForFinished(30000);
        }
        for (const QString &f : m_made)
            QFile::remove(f);
        if (m_lock >= 0)
            ::close(m_lock);
    }

    void reportReachesTheQueue()
    {
        QVERIFY2(QPrinterInfo::availablePrinterNames().contains("VeltrixPDF"),
                 qPrintable(QPrinterInfo::availablePrinterNames().join(',')));
        QDateTime start = QDateTime::currentDateTime().addSecs(-1);

        PrintState state;
        WorkingValues work;
        test::ScriptedMessages msgs;
        PrintSetup setup;
        setup.usePrinter("VeltrixPDF");
        PrintOutput out(state, work, msgs, &setup.sink());
        QVERIFY(PrintSingleClass(out, msgs, PageOrientation::Portrait, [](PrintOutput &o) {
            o.SetPrintSize(PrintSize::Large);
            o.write("CUPS CHECK");
            o.write("TERM", 10);
            o.write(1L, 2);
            o.writeLn();
            o.PrintRuleLine(PageOrientation::Portrait, PrintSize::Large);
            o.NewPrintPage();
            o.write("PAGE TWO");
            o.writeLn();
        }));
        QVERIFY2(msgs.shown.empty(), msgs.shown.empty() ? "" : msgs.shown[0].text.c_str());

        const QString text = queueText(start, "CUPS CHECK");
        QVERIFY(!text.isEmpty());
        QStringList pages = text.split('\f');
        QVERIFY2(pages.size() >= 2, qPrintable(text));
        QVERIFY2(pages[0].contains("CUPS CHECK") && pages[0].contains("TERM 1"), qPrintable(text));
        // The re-rendering in the queue keeps the glyphs of the rule line
        // but not always their character codes; count them instead.
        QStringList lines = pages[0].split('\n');
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [](const QString &l) {
                                 QString t = l.trimmed();
                                 return t.size() == 74 && t.count(t[0]) == 74;
                             }),
                 qPrintable(text));
        QVERIFY2(pages[1].contains("PAGE TWO"), qPrintable(text));
    }

    // Without Print Setup a print command goes to the system's default
    // printer, without asking anything.
    void printCommandUsesTheDefaultPrinterWithoutPrintSetup()
    {
        QCOMPARE(QPrinterInfo::defaultPrinterName(), QStringLiteral("VeltrixPDF"));
        QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        AppState app;
        app.work.PrintToFile = false;
        app.cls.classopen = true;
        app.cls.classname = "MATH10";
        PrintState print;
        ReportsState reports;
        test::ScriptedMessages msgs;
        PrintSetup setup;
        {
            test::ModalScript noQuestions(2000); // rejects any dialog that shows
            QVERIFY(ChoosePrintTarget(app, setup, reports));
            QVERIFY(!noQuestions.timedOut());
        }
        QCOMPARE(setup.printer().outputFormat(), QPrinter::NativeFormat);
        QCOMPARE(setup.printer().printerName(), QStringLiteral("VeltrixPDF"));
        PrintOutput out(print, app.work, msgs, &setup.sink());
        QVERIFY(PrintSingleClass(out, msgs, PageOrientation::Portrait, [](PrintOutput &o) {
            o.write("DEFAULT QUEUE");
            o.writeLn();
        }));
        QVERIFY2(msgs.shown.empty(), msgs.shown.empty() ? "" : msgs.shown[0].text.c_str());
        QVERIFY(!queueText(start, "DEFAULT QUEUE").isEmpty());
    }

    // A printer chosen once and removed since gives way to the default.
    void aChosenPrinterThatIsGoneGivesWayToTheDefault()
    {
        auto lpadmin = [](const QStringList &args) {
            QProcess p;
            p.start("lpadmin", args);
            return p.waitForFinished(30000) && p.exitCode() == 0;
        };
        QVERIFY(lpadmin({"-p", "VeltrixGone", "-E", "-v", "cups-pdf:/", "-P",
                         "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"}));
        PrintSetup gone;
        gone.usePrinter("VeltrixGone");
        QCOMPARE(gone.printer().printerName(), QStringLiteral("VeltrixGone"));
        QVERIFY(lpadmin({"-x", "VeltrixGone"}));
        QVERIFY(gone.choosePrinter());
        QCOMPARE(gone.printer().printerName(), QStringLiteral("VeltrixPDF"));
    }
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
