#include "platform/keyfiltervalidator.h"

#include <QLineEdit>
#include <QTest>

using namespace vx;

class TestKeyFilterValidator : public QObject
{
    Q_OBJECT
private slots:
    void dropsCharactersOutsideTheSet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits only") << "12ab3"
                                     << "123";
        QTest::newRow("accented letter") << QString::fromUtf8("9\u00e98") << "98";
        QTest::newRow("outside Windows-1252") << QString::fromUtf8("1\u4e002") << "12";
        QTest::newRow("all dropped") << "x-y"
                                     << "";
    }
    void dropsCharactersOutsideTheSet()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLineEdit edit;
        edit.setValidator(new KeyFilterValidator(DigitKeys, &edit));
        edit.show();
        for (QChar c : typed) {
            if (c.unicode() < 0x80)
                QTest::keyClick(&edit, c.toLatin1());
            else
                edit.insert(QString(c)); // keyClick takes only ASCII
        }
        QCOMPARE(edit.text(), kept);
    }

    void keepsTheCursorWhereTheKeptTextIs()
    {
        KeyFilterValidator v(NameKeys);
        QString s = "Ab!c#d";
        int pos = 4; // after "Ab!c"
        QCOMPARE(v.validate(s, pos), QValidator::Acceptable);
        QCOMPARE(s, QString("Abcd"));
        QCOMPARE(pos, 3);
    }

    void aRefusedKeyKeepsTheEditMark()
    {
        // Grid cells commit only an edited editor; a refused key at the end
        // of the typing must not make the cell look untouched.
        QLineEdit edit;
        edit.setValidator(new KeyFilterValidator(NameKeys, &edit));
        edit.show();
        QTest::keyClicks(&edit, "O'NEIL#");
        QCOMPARE(edit.text(), QString("O'NEIL"));
        QVERIFY(edit.isModified());
    }

    void pastedTextIsFiltered()
    {
        QLineEdit edit;
        edit.setValidator(new KeyFilterValidator(PathKeys, &edit));
        edit.insert("~/my data/*x");
        QCOMPARE(edit.text(), QString("~/mydata/x"));
    }
};

QTEST_MAIN(TestKeyFilterValidator)
#include "tst_keyfiltervalidator.moc"
