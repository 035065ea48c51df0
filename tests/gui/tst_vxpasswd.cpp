/*
 * Checks the password prompt: what may be typed, what the caller gets back, and when Help can be
 * used. The static ask() builds and runs the dialog itself, so a queued ModalScript closure finds
 * it by name, types and presses a button, and the result is an optional that is empty after
 * Cancel. The last test builds the dialog directly and never shows it, to look at its mask
 * character and at prepare().
 */
#include "dialogs/vxpasswd.h"
#include "support/modalscript.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace vx;
using vx::test::ModalScript;

class TestVxpasswd : public QObject
{
    Q_OBJECT

private slots:
    void typedEntryIsReturned()
    {
        std::string title;
        bool focused = false;
        ModalScript script;
        script.then("Fvxpasswd", [&](QDialog &modal) {
            // ask() keeps its dialog to itself, so the closure gets it as a plain QDialog. The
            // cast relies on the name "Fvxpasswd" given to the script.
            auto *dlg = static_cast<TFvxpasswd *>(&modal);
            title = dlg->windowTitle().toStdString();
            auto *edit = dlg->findChild<QLineEdit *>("EdPass");
            QVERIFY(edit);
            // hasFocus() needs an active window, which a test run may not get; focusWidget() still
            // tells which field would have the focus.
            focused = edit->hasFocus() || dlg->focusWidget() == edit;
            QCOMPARE(edit->text(), QString());
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QTest::keyClicks(edit, "se-cr!et1XYZWV"); // only letters and digits, at most 10
            // Without "-" and "!" twelve characters are left, and the last two, "WV", no longer
            // fit into ten. Small letters stay small here.
            QCOMPARE(edit->text(), QString("secret1XYZ"));
            QTest::mouseClick(dlg->findChild<QPushButton *>("BbOk"), Qt::LeftButton);
        });
        auto r = TFvxpasswd::ask(nullptr, "MATH10");
        QCOMPARE(title, std::string("Class: MATH10"));
        QVERIFY(focused);
        QVERIFY(r.has_value());
        QCOMPARE(*r, std::string("secret1XYZ"));
    }

    void cancelGivesNothingAndHelpNeedsAHandler()
    {
        bool helpEnabled = true;
        ModalScript script;
        script.then("Fvxpasswd", [&](QDialog &modal) {
            auto *dlg = static_cast<TFvxpasswd *>(&modal);
            helpEnabled = dlg->findChild<QPushButton *>("BbHelp")->isEnabled();
            QTest::keyClicks(dlg->findChild<QLineEdit *>("EdPass"), "ABC");
            QTest::mouseClick(dlg->findChild<QPushButton *>("BbCancel"), Qt::LeftButton);
        });
        // The "ABC" typed before Cancel is dropped. No handler is passed, and so Help is disabled.
        QVERIFY(!TFvxpasswd::ask(nullptr, "BIO").has_value());
        QVERIFY(!helpEnabled);

        int asked = 0;
        script.then("Fvxpasswd", [&](QDialog &modal) {
            auto *dlg = static_cast<TFvxpasswd *>(&modal);
            // Help must leave the dialog open, as Cancel is still to be pressed after it.
            QTest::mouseClick(dlg->findChild<QPushButton *>("BbHelp"), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton *>("BbCancel"), Qt::LeftButton);
        });
        TFvxpasswd::ask(nullptr, "BIO", [&](int context) { asked = context; });
        QCOMPARE(asked, 7510);
    }

    void maskCharacterAndFreshEntryEachTime()
    {
        TFvxpasswd dlg;
        auto *edit = dlg.findChild<QLineEdit *>("EdPass");
        QCOMPARE(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), int('#'));
        QCOMPARE(dlg.windowTitle(), QString("Password Dialog"));
        edit->setText("OLD");
        // prepare() has to clear an entry left from before as well as set the title, so a dialog
        // used again does not show the old password.
        dlg.prepare("X1");
        QCOMPARE(edit->text(), QString());
        QCOMPARE(dlg.windowTitle(), QString("Class: X1"));
    }
};

QTEST_MAIN(TestVxpasswd)
#include "tst_vxpasswd.moc"
