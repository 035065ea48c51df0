// The help window while a modal dialog is open: opened from the dialog (F1
// or its Help button) or already on show, it must take keys and clicks that
// come through the window system, and be the active window, not the dialog.
#include "dialogs/vxeditci.h"
#include "dialogs/vxprncc.h"
#include "platform/help.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QtTest>

using namespace vx;

namespace
{

// What the user can do in the help window (scroll, search, follow a topic),
// through the window system as a real key or click arrives: a blocked
// window never sees them.
void CheckUsable(HelpWindow &help)
{
    QWindow *win = help.windowHandle();
    QVERIFY(win);
    QTRY_VERIFY(help.isActiveWindow());
    QCOMPARE(QGuiApplication::focusWindow(), win);

    auto click = [&](const char *name) {
        auto *button = help.findChild<QPushButton *>(name);
        QTest::mouseClick(win, Qt::LeftButton, {}, button->mapTo(&help, button->rect().center()));
    };
    // The contents page, long enough to scroll.
    click("BnContents");
    QTRY_COMPARE(help.browser()->source().fileName(), QStringLiteral("index.html"));
    QScrollBar *bar = help.browser()->verticalScrollBar();
    QTRY_VERIFY2(bar->maximum() > 0, "contents too short to scroll");
    bar->setValue(0);
    help.browser()->setFocus();
    QTest::keyClick(win, Qt::Key_PageDown);
    QVERIFY2(bar->value() > 0, "the topic did not scroll");

    // Searching: a click on Search, then typed words.
    click("BnSearch");
    auto *words = help.findChild<QLineEdit *>("EdSearch");
    QTRY_VERIFY(words->isVisible());
    QTRY_VERIFY(words->hasFocus());
    words->clear();
    for (char c : QByteArrayLiteral("password"))
        QTest::keyClick(win, c);
    QCOMPARE(words->text(), QStringLiteral("password"));
    auto *results = help.findChild<QListWidget *>("LbResults");
    QVERIFY(results->count() > 0);

    // Following a found topic: a click on it, then Enter.
    QListWidgetItem *first = results->item(0);
    const QPoint at = results->viewport()->mapTo(&help, results->visualItemRect(first).center());
    QTest::mouseClick(win, Qt::LeftButton, {}, at);
    QTRY_VERIFY(results->hasFocus());
    QTest::keyClick(win, Qt::Key_Return);
    QTRY_COMPARE(help.currentContext(), first->data(Qt::UserRole).toInt());
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

    AppState app;
    test::ScriptedMessages msgs;

private slots:
    void init()
    {
        app = AppState{};
        app.cls.classopen = true;
        app.cls.classname = "MATH10";
        app.cls.numofterms = 1;
        app.cls.currentterm = 1;
    }

    void helpIsUsableOverAModalDialog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F1 in Edit Class Information") << "F1";
        QTest::newRow("Help button of Print Marks") << "button";
        QTest::newRow("already on show when the dialog opens") << "before";
        QTest::newRow("F1, then a question over the dialog") << "question";
    }

    void helpIsUsableOverAModalDialog()
    {
        QFETCH(QString, how);
        HelpWindow help;
        help.resize(320, 150); // small enough that every topic scrolls
        HelpKeyFilter keys(&help);
        qApp->installEventFilter(&keys);

        std::unique_ptr<QDialog> dialog;
        int wanted = 0;
        if (how == "button") {
            auto *marks = new TFvxprncc(app);
            connect(marks, &TFvxprncc::helpRequested, &help, &HelpWindow::showContext);
            dialog.reset(marks);
            wanted = TFvxprncc::helpCurrentClass;
        } else {
            auto *edit = new TFvxeditci(app, msgs);
            connect(edit, &TFvxeditci::helpRequested, &help, &HelpWindow::showContext);
            dialog.reset(edit);
            wanted = TFvxeditci::helpContext;
        }
        if (how == "before") {
            help.showContext(3140);
            QVERIFY(QTest::qWaitForWindowActive(&help));
        }

        bool stepRan = false;
        test::ModalScript script;
        script.then(dialog->objectName(), [&](QDialog &d) {
            stepRan = true;
            if (how == "F1" || how == "question") {
                QTest::keyClick(d.windowHandle(), Qt::Key_F1);
                QCOMPARE(help.currentContext(), wanted);
            } else if (how == "button") {
                auto *button = d.findChild<QPushButton *>("BbHelp");
                QTest::mouseClick(d.windowHandle(), Qt::LeftButton, {},
                                  button->mapTo(&d, button->rect().center()));
                QTRY_COMPARE(help.currentContext(), wanted);
            } else {
                help.activateWindow(); // as a click on it does
            }
            QVERIFY(help.isVisible());
            if (how == "question") {
                // The dialog asks something while help is on show.
                QMessageBox box(QMessageBox::Question, "Veltrix", "Discard changes and exit ?",
                                QMessageBox::Yes | QMessageBox::No, &d);
                box.setWindowModality(Qt::ApplicationModal);
                box.show();
                QVERIFY(QTest::qWaitForWindowExposed(&box));
                QCOMPARE(QApplication::activeModalWidget(), &box);
                help.activateWindow();
                CheckUsable(help);
                box.hide();
                help.activateWindow();
            }
            CheckUsable(help);
            // The dialog is still there, and still answers.
            QVERIFY(d.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), &d);
            d.reject();
        });
        MarksReportOptions options;
        PrintState print;
        if (how == "button")
            static_cast<TFvxprncc &>(*dialog).choose("Print Current Class", wanted, options, print);
        else
            static_cast<TFvxeditci &>(*dialog).EditClassInfo();
        QVERIFY(stepRan);
        QCOMPARE(script.remaining(), 0);
        QVERIFY(!script.timedOut());

        // Once the dialog is gone the help window goes on as before.
        help.activateWindow();
        CheckUsable(help);
        qApp->removeEventFilter(&keys);
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
