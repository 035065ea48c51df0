// Explain Mark: the menu item on the grid's current student, Shift+double-click
// on a term or final mark, the figures against the grid, Copy and Print.
#include "dialogs/vxexplain.h"
#include "platform/gridcontrol.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Three students in term 2: Tests (60) and Labs (40); B has no lab mark, C
// no test mark, so each shares out a different weight.
struct ExplainFixture : MarkFixture {
    ExplainFixture() : MarkFixture(3, true)
    {
        classrec &c = st.cls;
        c.numofcats = 2;
        c.catname[2] = "Labs";
        c.catweight[1] = 60;
        c.catweight[2] = 40;
        c.numofterms = 2;
        c.currentterm = 2;
        c.termweight[1] = c.termweight[2] = 100;
        test::addMark(c, "T1", 20, {10, 15, -1});
        test::addMark(c, "L1", 10, {5, -1, 8});
        c.markcat[2] = 2;
        const double earlier[3] = {70, 80, 90};
        for (int i = 1; i <= 3; ++i)
            c.students[i].termmarks[1] = earlier[i - 1];
        c.termmarksok = false;
        st.work.classdir = QFile::encodeName(home.path()).toStdString() + "/";
        ctx->refreshMainWindow();
    }
    MainGrid &grid() { return MainGridOf(*ctx); }
    QString shown(int row, int col)
    {
        return QString::fromStdString(grid().layout().cell(row, col).text).trimmed();
    }
    int rowOf(int student)
    {
        for (int p = 1; p <= st.cls.numofstudents; ++p)
            if (st.cls.order[p] == student)
                return p + 4;
        return 0;
    }
};

QString explained(QDialog &d)
{
    auto *t = d.findChild<QPlainTextEdit *>("MeExplain");
    return t ? t->toPlainText() : QString();
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

} // namespace

class TstExplain : public QObject
{
    Q_OBJECT

private slots:
    void menuItemNeedsMarks();
    void menuShowsCurrentStudentAsTheGridDoes_data();
    void menuShowsCurrentStudentAsTheGridDoes();
    void shiftDoubleClickOnTermOrFinal_data();
    void shiftDoubleClickOnTermOrFinal();
    void copyAndPrint();
};

void TstExplain::menuItemNeedsMarks()
{
    MarkFixture empty(3);
    QVERIFY(empty.main->action("MnExplainMark"));
    QVERIFY(!empty.main->action("MnExplainMark")->isEnabled());
    ExplainFixture f;
    QVERIFY(f.main->action("MnExplainMark")->isEnabled());
}

void TstExplain::menuShowsCurrentStudentAsTheGridDoes_data()
{
    QTest::addColumn<int>("student");
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<QString>("shared");
    QTest::newRow("A, whole") << 1 << false << QString();
    QTest::newRow("B, decimals") << 2 << true << "Labs has no marks: its 40 % is shared by the others";
    QTest::newRow("C, whole") << 3 << false << "Tests has no marks: its 60 % is shared by the others";
}

void TstExplain::menuShowsCurrentStudentAsTheGridDoes()
{
    QFETCH(int, student);
    QFETCH(bool, decimals);
    QFETCH(QString, shared);
    ExplainFixture f;
    if (decimals)
        f.main->action("MnDecimalMarks")->trigger();
    const int row = f.rowOf(student);
    QVERIFY(row > 0);
    f.grid().grid()->setActiveCell(row, 1);
    const MainGridColumns &k = f.grid().layout().columns;
    const QString term = f.shown(row, k.T2);
    const QString final = f.shown(row, k.F);
    QVERIFY(!term.isEmpty() && !final.isEmpty());
    ModalScript script;
    script.then("Fvxexplain", [&](QDialog &d) {
        const QString text = explained(d);
        QVERIFY2(text.startsWith(QString::fromStdString(f.st.cls.students[student].name.str())),
                 qPrintable(text));
        QVERIFY2(text.contains("= term mark " + term + "\n"), qPrintable(text));
        QVERIFY2(text.contains("= final mark " + final + "\n"), qPrintable(text));
        if (!shared.isEmpty())
            QVERIFY2(text.contains(shared), qPrintable(text));
        QVERIFY(d.findChild<QPlainTextEdit *>("MeExplain")->isReadOnly());
        click(d, "BbClose");
    });
    f.main->action("MnExplainMark")->trigger();
    QCOMPARE(script.remaining(), 0);
}

void TstExplain::shiftDoubleClickOnTermOrFinal_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("explains");
    QTest::newRow("term 2") << "T2" << true;
    QTest::newRow("term 1") << "T1" << true;
    QTest::newRow("final") << "F" << true;
    QTest::newRow("a mark") << "M" << false;
    QTest::newRow("the name") << "N" << false;
}

void TstExplain::shiftDoubleClickOnTermOrFinal()
{
    QFETCH(QString, column);
    QFETCH(bool, explains);
    ExplainFixture f;
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main));
    const MainGridColumns &k = f.grid().layout().columns;
    const int col = column == "T2"   ? k.T2
                    : column == "T1" ? k.T1
                    : column == "F"  ? k.F
                    : column == "M"  ? 4
                                     : 1;
    const int student = 2;
    const int row = f.rowOf(student);
    QTableView *v = f.grid().grid()->mainView();
    const QRect cell = v->visualRect(v->model()->index(row - 1, col - 1));
    QVERIFY(cell.isValid());
    QSignalSpy spy(f.grid().clicks(), &MainGridClicks::explainMark);
    QSignalSpy others(f.grid().clicks(), &MainGridClicks::changeTermMark);
    // Other cells open their own dialogs: turned away, they are not at issue here.
    ModalScript script;
    script.rejectOthers();
    QString text;
    if (explains)
        script.then("Fvxexplain", [&](QDialog &d) {
            text = explained(d);
            click(d, "BbClose");
        });
    // The press and release before the double-click must open nothing.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(others.count(), 0);
    QCOMPARE(spy.count(), explains ? 1 : 0);
    if (explains)
        QVERIFY2(text.startsWith(QString::fromStdString(f.st.cls.students[student].name.str())),
                 qPrintable(text));
}

void TstExplain::copyAndPrint()
{
    ExplainFixture f;
    f.st.work.PrintToFile = true;
    f.st.work.devicename = "LOG.TXT";
    const QString logFile = QDir(f.home.path()).filePath("LOG.TXT");
    QString text;
    ModalScript script;
    script.then("Fvxexplain", [&](QDialog &d) {
        text = explained(d);
        QGuiApplication::clipboard()->clear();
        click(d, "BnCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        click(d, "BnPrint");
        click(d, "BbClose");
    });
    f.main->action("MnExplainMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    QFile log(logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray printed = log.readAll();
    QVERIFY(!text.isEmpty());
    QByteArray expected = text.toLatin1();
    expected.replace("\n", "\r\n");
    QVERIFY2(printed.contains(expected), printed.constData());
}

QTEST_MAIN(TstExplain)
#include "tst_explain.moc"
