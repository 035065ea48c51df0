// Qt message boxes, the message window, the busy cursor and the password hook.
#include "platform/qtmessages.h"
#include "support/modalscript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace vx;
using vx::test::ModalScript;

// Each slot is a test run by Qt Test, and a slot ending in _data feeds its rows to the test of the
// same name. The tests make their own QtMessages, so no handler or busy count carries over from
// one to the next.
class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void lineBreaks_data();
    void lineBreaks();
    void boxes_data();
    void boxes();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void questionWithCancelAndHelp_data();
    void questionWithCancelAndHelp();
    void messageWindow();
    void busyCursorNests();
    void passwordPrompt();
};

void TestMessages::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one line") << QByteArray("Disk Error") << "Disk Error";
    // A carriage return separates lines in the program's texts, while Qt wants a line feed.
    QTest::newRow("two lines") << QByteArray("Class has not been saved.\rQuit anyway ?")
                               << "Class has not been saved.\nQuit anyway ?";
    // Breaks at either end are kept, not trimmed, so a message can ask for space above and below
    // its text.
    QTest::newRow("empty lines stay")
        << QByteArray("\rDirectory path /x does not exist\r") << "\nDirectory path /x does not exist\n";
    // Byte E7 becomes ç and byte 80 becomes the euro sign, which a Latin-1 conversion would get
    // wrong.
    QTest::newRow("cp1252 text") << QByteArray("Fran\xe7ois\r\x80") << QString::fromUtf8("François\n€");
}

void TestMessages::lineBreaks()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    QCOMPARE(MessageText(text.toStdString()), shown);
}

void TestMessages::boxes_data()
{
    // The enums travel as plain ints, and boxes() casts them back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("result");
    QTest::newRow("warning") << int(MessageKind::Warning) << int(QMessageBox::Warning) << int(QMessageBox::Ok)
                             << true;
    QTest::newRow("error") << int(MessageKind::Error) << int(QMessageBox::Critical) << int(QMessageBox::Ok)
                           << true;
    QTest::newRow("information") << int(MessageKind::Information) << int(QMessageBox::Information)
                                 << int(QMessageBox::Ok) << true;
    QTest::newRow("confirm yes") << int(MessageKind::Confirmation) << int(QMessageBox::Question)
                                 << int(QMessageBox::Yes) << true;
    QTest::newRow("confirm no") << int(MessageKind::Confirmation) << int(QMessageBox::Question)
                                << int(QMessageBox::No) << false;
}

void TestMessages::boxes()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(int, press);
    QFETCH(bool, result);
    QtMessages m;
    // No icon has the value -1, so the check below fails if the step never ran.
    int seenIcon = -1;
    QString seenText;
    QStringList buttons;
    ModalScript script;
    // The step is queued first because ShowMessage blocks in the box; the script answers from
    // inside that call. A failed QVERIFY in here leaves only the lambda, not the test.
    script.then("QMessageBox", [&](QDialog &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        QVERIFY(box);
        seenIcon = box->icon();
        seenText = box->text();
        // The ampersand marks the shortcut letter and may be part of the text, so it is removed
        // before comparing.
        for (QAbstractButton *b : box->buttons())
            buttons << b->text().remove('&');
        box->button(QMessageBox::StandardButton(press))->click();
    });
    QCOMPARE(m.ShowMessage(MessageKind(kind), "First\rSecond"), result);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenText, QString("First\nSecond"));
    // The order of buttons in a message box differs between platforms, so only the set is
    // compared.
    buttons.sort();
    const QStringList expected =
        kind == int(MessageKind::Confirmation) ? QStringList{"No", "Yes"} : QStringList{"OK"};
    QCOMPARE(buttons, expected);
}

void TestMessages::enterPressesTheDefaultButton_data()
{
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<bool>("answer");
    // The plain row goes through ShowMessage and the other through Confirm with No as its default,
    // so Return means Yes in one and No in the other.
    QTest::newRow("plain question") << false << "Yes" << true;
    QTest::newRow("question whose Yes drops work") << true << "No" << false;
}

void TestMessages::enterPressesTheDefaultButton()
{
    QFETCH(bool, destructive);
    QFETCH(QString, defaultButton);
    QFETCH(bool, answer);
    QtMessages m;
    QString seenDefault;
    test::ModalScript script;
    script.then(QtMessages::boxName, [&](QDialog &d) {
        auto *box = qobject_cast<QMessageBox *>(&d);
        QVERIFY(box);
        QVERIFY(box->defaultButton());
        seenDefault = box->defaultButton()->text().remove('&');
        // Return is sent to the box itself, not to a button, so the default button decides the
        // answer.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const std::string text = "Class has not been saved.\rQuit anyway ?";
    const bool result =
        destructive ? m.Confirm(text, DefaultButton::No) : m.ShowMessage(MessageKind::Confirmation, text);
    // These two checks show that the key closed the box. A box rejected by the time-out could also
    // give false, which the second row expects.
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    QCOMPARE(seenDefault, defaultButton);
    QCOMPARE(result, answer);
}

void TestMessages::questionWithCancelAndHelp_data()
{
    QTest::addColumn<QString>("keys"); // pressed in turn: a button's name, or Escape
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("helpShown");
    QTest::newRow("yes") << "Yes" << int(Answer::Yes) << 0;
    QTest::newRow("no") << "No" << int(Answer::No) << 0;
    QTest::newRow("cancel") << "Cancel" << int(Answer::Cancel) << 0;
    QTest::newRow("escape is cancel") << "Escape" << int(Answer::Cancel) << 0;
    // Help does not answer the question, so another press must follow it.
    QTest::newRow("help, then no") << "Help No" << int(Answer::No) << 1;
    QTest::newRow("help twice, then yes") << "Help Help Yes" << int(Answer::Yes) << 2;
}

void TestMessages::questionWithCancelAndHelp()
{
    QFETCH(QString, keys);
    QFETCH(int, answer);
    QFETCH(int, helpShown);
    QtMessages m;
    std::vector<int> contexts;
    m.setHelpHandler([&](int context) { contexts.push_back(context); });
    QStringList buttons;
    ModalScript script;
    const QStringList presses = keys.split(' ');
    // One step is queued for each press: "Help Help Yes" gives three. The press is captured by
    // value, so each step keeps its own word.
    for (const QString &press : presses)
        script.then(QtMessages::boxName, [&buttons, press](QDialog &d) {
            auto *box = qobject_cast<QMessageBox *>(&d);
            QVERIFY(box);
            QCOMPARE(box->text(), QString("Scale marks to\nnew total ?"));
            // Without this, three steps would pile up twelve names instead of the four of one box.
            buttons.clear();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text().remove('&');
            // Escape is a key and not a button, so the search by name below would not find it.
            if (press == "Escape") {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text().remove('&') == press)
                    b->click();
        });
    QCOMPARE(int(m.AskYesNoCancel("Scale marks to\rnew total ?", 8030)), answer);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "Help", "No", "Yes"}));
    // The handler must get the question's own context once for each Help: two presses want {8030,
    // 8030}, none an empty vector.
    QCOMPARE(contexts, std::vector<int>(size_t(helpShown), 8030));
}

void TestMessages::messageWindow()
{
    QtMessages m;
    // The window can be fetched before any progress is shown, and the same window and label serve
    // every later text.
    TFvxmess *w = m.messageWindow();
    QVERIFY(!w->isVisible());
    m.ShowProgress("Saving options ...");
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Message"));
    QCOMPARE(w->size(), QSize(346, 102));
    // Without a system menu or close button the user is not offered a way to dismiss the window;
    // HideProgress does that.
    QVERIFY(!(w->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    auto *lb = w->findChild<QLabel *>("LbMess");
    QCOMPARE(lb->text(), QString("Saving options ..."));
    QVERIFY(lb->alignment() & Qt::AlignHCenter);
    m.ShowProgress("Calculating marks ...");
    QCOMPARE(lb->text(), QString("Calculating marks ..."));
    m.HideProgress();
    QVERIFY(!w->isVisible());
}

void TestMessages::busyCursorNests()
{
    {
        QtMessages m;
        // Override cursors form a stack shared by the whole application. Two calls with true need
        // two with false before the hourglass goes.
        m.SetBusy(true);
        m.SetBusy(true);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        m.SetBusy(false);
        QVERIFY(QGuiApplication::overrideCursor());
        m.SetBusy(false);
        QVERIFY(!QGuiApplication::overrideCursor());
        // An extra release must not pop a cursor someone else set.
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        m.SetBusy(false);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // The test's own cross cursor is removed here, or the last check would find it instead of
        // an empty stack.
        QGuiApplication::restoreOverrideCursor();
        m.SetBusy(true);
    }
    // Destroyed while busy: the hourglass goes with it.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestMessages::passwordPrompt()
{
    QtMessages m;
    // With no hook set the result is an empty optional, which is not the same as an empty
    // password.
    QCOMPARE(m.PromptPassword("MATH10"), std::optional<std::string>{});
    std::string asked;
    m.setPasswordPrompt([&](const std::string &c) -> std::optional<std::string> {
        asked = c;
        return std::string("SECRET");
    });
    QCOMPARE(m.PromptPassword("MATH10"), std::optional<std::string>("SECRET"));
    QCOMPARE(asked, std::string("MATH10"));
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
