// A short report printed through Qt's printer to a queue of a private CUPS
// server (scripts/cups-test-env.sh) and read back from the PDF cups-pdf makes.
#include "platform/printchannel.h"
#include "print/printoutput.h"
#include "support/scriptedmessages.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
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

private slots:
    void initTestCase()
    {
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

        // The queue works in the background; wait for its file.
        QString pdf;
        for (int i = 0; i < 300 && pdf.isEmpty(); ++i) {
            QDirIterator it(HomePdfDir(), {"*Veltrix*.pdf"}, QDir::Files);
            while (it.hasNext()) {
                QFileInfo fi(it.next());
                if (fi.lastModified() >= start && fi.size() > 0)
                    pdf = fi.filePath();
            }
            if (pdf.isEmpty())
                QTest::qWait(100);
        }
        if (pdf.isEmpty()) {
            QFile log(m_dir.filePath("log/error_log"));
            log.open(QIODevice::ReadOnly);
            QFAIL(qPrintable("no PDF from the queue in " + HomePdfDir() + "\n" + log.readAll()));
        }
        m_made << pdf;
        QTest::qWait(500); // let cups-pdf finish writing
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(60000));
        QString text = QString::fromUtf8(p.readAllStandardOutput());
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
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
