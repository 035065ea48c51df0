// The main window comes back where the user left it: the program is run,
// its window moved or maximised, shut down, and run again on the options
// file the first run wrote.
#include "shell/vxmain.h"
#include "support/testprogram.h"

#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace vx;

namespace
{

// A missing file and one that cannot be opened both give an empty array.
QByteArray readOptions(const test::TestProgram &run)
{
    QFile f(QDir(run.home.path()).filePath("vxwin.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Shows the window and waits until the platform has placed it.
void showAndWait(QWidget &w)
{
    // A failing check returns from this helper only; the calling test goes on, though it is marked
    // as failed.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class TstWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void placementSurvivesARestart_data();
    void placementSurvivesARestart();
    void unchangedPlacementIsNotWritten();
    void windowNeverShownWritesNothing();
    void placementOffEveryScreenComesBack();
};

void TstWindowPlacement::placementSurvivesARestart_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("moved and resized") << QRect(30, 40, 700, 500) << false;
    QTest::newRow("maximised keeps its normal size") << QRect(60, 20, 660, 490) << true;
}

void TstWindowPlacement::placementSurvivesARestart()
{
    QFETCH(QRect, geometry);
    QFETCH(bool, maximised);
    // Declared outside the block, because the first program is gone at its end and only the text
    // of its options file is carried to the second.
    QByteArray written;
    {
        // An option that has nothing to do with the window: it must still stand in front of the
        // new section and take effect in the second run.
        test::TestProgram first("[misc]\r\nshowdecdef=1\r\n");
        TFvxmain &w = *first.program.mainWindow();
        showAndWait(w);
        w.setGeometry(geometry);
        // The window system may apply the change later, so the value is polled. It has to be
        // settled before maximising, or another normal size would be remembered.
        QTRY_COMPARE(w.geometry(), geometry);
        if (maximised) {
            w.showMaximized();
            QTRY_VERIFY(w.isMaximized());
        }
        first.program.shutDown();
        written = readOptions(first);
        QCOMPARE(first.msgs.texts(), std::vector<std::string>{});
    }
    QVERIFY2(written.contains("[window]\r\n"), written.constData());
    QVERIFY2(written.startsWith("[misc]\r\nshowdecdef=1\r\n"), written.constData());

    test::TestProgram second(written.toStdString());
    TFvxmain &w = *second.program.mainWindow();
    // normalGeometry() is the size to return to, so the same check serves both rows; geometry()
    // would give the full size of a maximised window.
    QCOMPARE(w.normalGeometry(), geometry);
    QCOMPARE(w.isMaximized(), maximised);
    QVERIFY(second.program.state().work.showdec);
}

void TstWindowPlacement::unchangedPlacementIsNotWritten()
{
    // "0700" reads as 700 but would be written as "700": still there after
    // the run means the file was left alone.
    const std::string kept = "[window]\r\nleft=30\r\ntop=40\r\nwidth=0700\r\nheight=500\r\nmaximised=0\r\n";
    test::TestProgram run(kept);
    TFvxmain &w = *run.program.mainWindow();
    // The placement is already in force before the window is shown.
    QCOMPARE(w.geometry(), QRect(30, 40, 700, 500));
    showAndWait(w);
    run.program.shutDown();
    QCOMPARE(readOptions(run), QByteArray::fromStdString(kept));
}

void TstWindowPlacement::windowNeverShownWritesNothing()
{
    test::TestProgram run;
    run.program.shutDown();
    // Without a window shown there is no placement to keep, so not even an empty options file may
    // appear.
    QVERIFY(!QFile::exists(QDir(run.home.path()).filePath("vxwin.ini")));
}

void TstWindowPlacement::placementOffEveryScreenComesBack()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    test::TestProgram run(
        "[window]\r\nleft=-90000\r\ntop=90000\r\nwidth=99999\r\nheight=500\r\nmaximised=0\r\n");
    TFvxmain &w = *run.program.mainWindow();
    // A corner far outside is brought to the top left of the usable screen area. The width of
    // 99999 is cut to that area, while the height of 500 fits and is kept.
    QCOMPARE(w.geometry().topLeft(), screen.topLeft());
    QCOMPARE(w.geometry().width(), screen.width());
    QCOMPARE(w.geometry().height(), 500);
}

QTEST_MAIN(TstWindowPlacement)
#include "tst_windowplacement.moc"
