// The driver of modal dialogs the window tests share: steps run in order on
// the active dialog they name, nested dialogs included, and a script that
// closes stray dialogs never takes one that a step names.
#include "support/modalscript.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using vx::test::ModalScript;

namespace
{

// A dialog with one field and an OK button, as the program's dialogs have.
class Box : public QDialog
{
public:
    explicit Box(const QString &name)
    {
        setObjectName(name);
        m_edit = new QLineEdit(this);
        m_edit->setObjectName("Edit");
        auto *ok = new QPushButton("OK", this);
        ok->setObjectName("BbOk");
        ok->move(0, 30);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        m_edit->setFocus();
    }
    QLineEdit *m_edit;
};

} // namespace

class TestModalScript : public QObject
{
    Q_OBJECT
private slots:
    void stepsRunInOrderOnTheActiveDialog();
    void aStepMayOpenTheNextDialog();
    void strayCloserLeavesNamedDialogsToTheirSteps_data();
    void strayCloserLeavesNamedDialogsToTheirSteps();
    void dialogsMatchByClassName();
    void unansweredDialogIsClosedAfterTheTimeOut();
};

void TestModalScript::stepsRunInOrderOnTheActiveDialog()
{
    QStringList order;
    bool activeWithFocus = false;
    ModalScript script;
    script
        .then("First",
              [&](QDialog &d) {
                  order << d.objectName();
                  // Typed keys go where a user's would.
                  activeWithFocus =
                      d.isActiveWindow() && QApplication::focusWidget() == d.findChild<QLineEdit *>();
                  QTest::keyClicks(QApplication::focusWidget(), "abc");
                  QTest::mouseClick(d.findChild<QPushButton *>("BbOk"), Qt::LeftButton);
              })
        .then("Second", [&](QDialog &d) {
            order << d.objectName();
            d.reject();
        });
    Box first("First"), second("Second");
    QCOMPARE(first.exec(), int(QDialog::Accepted));
    QCOMPARE(first.m_edit->text(), QString("abc"));
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    QCOMPARE(order, (QStringList{"First", "Second"}));
    QVERIFY(activeWithFocus);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    QCOMPARE(script.seen(), (QStringList{"First", "Second"}));
}

// A step blocks in the dialog it opens; the next step answers that one
// from inside, then the outer step goes on.
void TestModalScript::aStepMayOpenTheNextDialog()
{
    QStringList order;
    int innerResult = -1;
    ModalScript script;
    script
        .then("Outer",
              [&](QDialog &d) {
                  order << "outer";
                  Box inner("Inner");
                  inner.setParent(&d, Qt::Dialog);
                  innerResult = inner.exec();
                  order << "outer again";
                  d.accept();
              })
        .then("Inner", [&](QDialog &d) {
            order << "inner";
            d.accept();
        });
    Box outer("Outer");
    QCOMPARE(outer.exec(), int(QDialog::Accepted));
    QCOMPARE(innerResult, int(QDialog::Accepted));
    QCOMPARE(order, (QStringList{"outer", "inner", "outer again"}));
    QCOMPARE(script.remaining(), 0);
}

void TestModalScript::strayCloserLeavesNamedDialogsToTheirSteps_data()
{
    QTest::addColumn<bool>("closerFirst");
    QTest::newRow("closer made before the test's script") << true;
    QTest::newRow("closer made after the test's script") << false;
}

// A fixture closes whatever dialog nobody answers, while the test answers
// the one it is about: the answer must win every time.
void TestModalScript::strayCloserLeavesNamedDialogsToTheirSteps()
{
    QFETCH(bool, closerFirst);
    std::unique_ptr<ModalScript> strays, test;
    if (closerFirst)
        strays = std::make_unique<ModalScript>();
    test = std::make_unique<ModalScript>();
    if (!closerFirst)
        strays = std::make_unique<ModalScript>();
    strays->rejectOthers();
    for (int round = 0; round < 20; ++round) {
        test->then("Picker", [](QDialog &d) { d.accept(); });
        Box stray("Stray"), picker("Picker");
        QCOMPARE(stray.exec(), int(QDialog::Rejected));
        QCOMPARE(picker.exec(), int(QDialog::Accepted));
    }
    QCOMPARE(test->remaining(), 0);
    QCOMPARE(test->seen(), QStringList(20, "Picker"));
    QCOMPARE(strays->seen(), QStringList(20, "Stray"));
}

// A dialog without an object name, such as a message box, goes by its
// class name; a step may also take the dialog as its own class.
void TestModalScript::dialogsMatchByClassName()
{
    QStringList texts;
    ModalScript script;
    script
        .then("QMessageBox",
              [&](QDialog &d) {
                  texts << static_cast<QMessageBox &>(d).text();
                  static_cast<QMessageBox &>(d).button(QMessageBox::No)->click();
              })
        .then<QMessageBox>([&](QMessageBox &box) {
            texts << box.text();
            box.button(QMessageBox::Yes)->click();
        });
    QCOMPARE(QMessageBox::question(nullptr, "Q", "First ?"), QMessageBox::No);
    QCOMPARE(QMessageBox::question(nullptr, "Q", "Second ?"), QMessageBox::Yes);
    QCOMPARE(texts, (QStringList{"First ?", "Second ?"}));
    QCOMPARE(script.remaining(), 0);
}

// The safety net for a failing test: a dialog no step names does not hang
// the run.
void TestModalScript::unansweredDialogIsClosedAfterTheTimeOut()
{
    ModalScript script(50);
    script.then("Expected", [](QDialog &d) { d.accept(); });
    Box other("Other");
    QTest::ignoreMessage(QtWarningMsg, "modal dialog Other was not answered");
    QCOMPARE(other.exec(), int(QDialog::Rejected));
    QVERIFY(script.timedOut());
    QCOMPARE(script.remaining(), 1);
}

QTEST_MAIN(TestModalScript)
#include "tst_modalscript.moc"
