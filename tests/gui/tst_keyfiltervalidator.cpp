// Key filters on line edits: what is typed or pasted is filtered, what the
// program puts into a field never is.
#include "platform/keyfiltervalidator.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace vx;

// Types, pastes and sets text on a QLineEdit that has a KeyFilterValidator attached, then checks
// what is left in it. typeKeys and paste take the user's routes into the field, while setText
// takes the program's, so the same characters can be dropped on one route and kept on the other.
// Each table row carries a pointer to its filter. This declaration lets that pointer type travel
// in a QVariant, which addColumn and QFETCH need, and it has to stand at global scope.
Q_DECLARE_METATYPE(const vx::KeyFilter *)

namespace
{

// Each character as a key of its own, as a keyboard layout would send it.
void typeKeys(QLineEdit &edit, const QString &keys)
{
    // QLineEdit inserts the text a key event carries, so Key_unknown is enough and characters
    // without a key code of their own can be typed too.
    for (QChar c : keys)
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void paste(QLineEdit &edit, const QString &text)
{
    // Overwrites the clipboard, then pastes by shortcut so that the text passes through the
    // field's own paste handling.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestKeyFilterValidator : public QObject
{
    Q_OBJECT
private slots:
    void typedKeysOutsideTheSetAreDropped_data()
    {
        QTest::addColumn<const KeyFilter *>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits only") << &DigitKeys << "12ab3"
                                     << "123";
        QTest::newRow("accented letter among digits") << &DigitKeys << QStringLiteral("9\u00e98") << "98";
        QTest::newRow("outside Windows-1252") << &DigitKeys << QStringLiteral("1\u4e002") << "12";
        QTest::newRow("all dropped") << &DigitKeys << "x-y"
                                     << "";
        QTest::newRow("Windows-1252 letters in a name")
            << &NameKeys << QStringLiteral("Zo\u00eb C\u00f4t\u00e9, \u0152dipe \u0160")
            << QStringLiteral("Zo\u00eb C\u00f4t\u00e9, \u0152dipe \u0160");
        QTest::newRow("letters outside Windows-1252")
            << &NameKeys << QStringLiteral("\u0141ukasz \u03a9") << "ukasz ";
        QTest::newRow("signs above 127 are not letters")
            << &AlphanumKeys << QStringLiteral("A\u00d7B\u00a9\u00e7") << QStringLiteral("AB\u00e7");
    }
    void typedKeysOutsideTheSetAreDropped()
    {
        QFETCH(const KeyFilter *, filter);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLineEdit edit;
        (new KeyFilterValidator(*filter, &edit))->attach(&edit);
        edit.show();
        typeKeys(edit, typed);
        QCOMPARE(edit.text(), kept);
    }

    // Stored text reaches the field unchanged and stays so while the user types.
    void programTextIsNeverFiltered_data()
    {
        QTest::addColumn<const KeyFilter *>("filter");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("class description")
            << &TextKeys << QStringLiteral("\u00c9tudes 10") << QString() << QStringLiteral("\u00c9tudes 10");
        QTest::newRow("student name and a key") << &NameKeys << QStringLiteral("C\u00d4T\u00c9, MARIE") << "E"
                                                << QStringLiteral("C\u00d4T\u00c9, MARIEE");
        // The stored text keeps its # although the same sign is refused when typed: from "C#" only
        // the C is added.
        QTest::newRow("characters the set refuses")
            << &CodeKeys << QStringLiteral("A#B \u4e00") << "C#" << QStringLiteral("A#B \u4e00C");
    }
    void programTextIsNeverFiltered()
    {
        QFETCH(const KeyFilter *, filter);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QLineEdit edit;
        (new KeyFilterValidator(*filter, &edit))->attach(&edit);
        edit.show();
        edit.setText(stored);
        QCOMPARE(edit.text(), stored);
        // setText clears the modified flag, so a flag set later comes from typing alone.
        QVERIFY(!edit.isModified());
        edit.end(false);
        typeKeys(edit, typed);
        QCOMPARE(edit.text(), after);
        // Holds for "C#" as well: the accepted C sets the mark and the refused # after it must not
        // clear it.
        QCOMPARE(edit.isModified(), !typed.isEmpty());
    }

    void aRefusedKeyKeepsTheEditMark()
    {
        // Grid cells commit only an edited editor; a refused key at the end
        // of the typing must not make the cell look untouched.
        QLineEdit edit;
        (new KeyFilterValidator(NameKeys, &edit))->attach(&edit);
        edit.show();
        QTest::keyClicks(&edit, "O'NEIL#");
        QCOMPARE(edit.text(), QString("O'NEIL"));
        QVERIFY(edit.isModified());
    }

    void pastedTextLosesRefusedCharacters_data()
    {
        QTest::addColumn<const KeyFilter *>("filter");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursorAfter");
        // Twelve characters are pasted; the space and the asterisk go, leaving ten and the cursor
        // behind the tenth.
        QTest::newRow("path") << &PathKeys << QString() << 0 << "~/my data/*x"
                              << "~/mydata/x" << 10;
        // Only x survives from "!x#" and lands at position 2, moving the cursor to 3. The #
        // already stored behind it stays.
        QTest::newRow("inside stored text")
            << &NameKeys << QStringLiteral("Ab#d") << 2 << "!x#" << QStringLiteral("Abx#d") << 3;
        QTest::newRow("accented name") << &NameKeys << QString() << 0 << QStringLiteral("Zo\u00eb \u4e00!")
                                       << QStringLiteral("Zo\u00eb ") << 4;
    }
    void pastedTextLosesRefusedCharacters()
    {
        QFETCH(const KeyFilter *, filter);
        QFETCH(QString, stored);
        QFETCH(int, cursor);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, cursorAfter);
        QLineEdit edit;
        (new KeyFilterValidator(*filter, &edit))->attach(&edit);
        edit.show();
        edit.setText(stored);
        // Has to follow setText, which moves the cursor to the end.
        edit.setCursorPosition(cursor);
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        paste(edit, pasted);
        QCOMPARE(edit.text(), after);
        QCOMPARE(edit.cursorPosition(), cursorAfter);
        // A paste must still count as a user edit even though characters were removed from it. How
        // often the signal comes is left open.
        QVERIFY(!edited.isEmpty());
    }
};

QTEST_MAIN(TestKeyFilterValidator)
#include "tst_keyfiltervalidator.moc"
