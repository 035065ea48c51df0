// Enter Marks: the definition dialog, the class entry grid and the loop that
// runs them, driven with keystrokes through the main window's command.
#include "core/calculate.h"
#include "dialogs/markcells.h"
#include "dialogs/vxmrkemc.h"
#include "dialogs/vxmrkent.h"
#include "platform/gridcontrol.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace vx;
using vx::test::cellEditor;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

QString labelText(QDialog &d, const char *name)
{
    auto *l = d.findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

QLineEdit *lineEdit(QDialog &d, const char *name)
{
    return d.findChild<QLineEdit *>(name);
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

GridControl &grid(QDialog &d)
{
    return *d.findChild<GridControl *>("GridMarks");
}

// Types as a user does, into whatever has the focus, which must be the
// grid's open cell editor; then presses each key in after.
void typeCell(QDialog &d, const QString &text, std::initializer_list<Qt::Key> after = {Qt::Key_Return})
{
    QLineEdit *e = cellEditor(grid(d));
    QVERIFY2(e, "no cell editor open");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
    if (!text.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), text);
    for (Qt::Key k : after)
        QTest::keyClick(QApplication::focusWidget(), k);
}

// Types into whatever has the focus and presses Enter.
void typeField(const QString &text)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}

// Name and total of a mark, with OK.
void defineQuickly(QDialog &d, const QString &name, const QString &total = QString())
{
    lineEdit(d, "EdMarkName")->setText(name);
    if (!total.isEmpty())
        lineEdit(d, "EdMarkTotal")->setText(total);
    click(d, "BbOk");
}

std::vector<double> scores(const classrec &c, int mark)
{
    std::vector<double> v;
    for (int i = 1; i <= c.numofstudents; ++i)
        v.push_back(c.students[i].marks[mark]);
    return v;
}

} // namespace

class TstEnterMarks : public QObject
{
    Q_OBJECT

private slots:
    void fullRoadStoresMarkAndCalculates();
    void mainWindowShowsTheNewMark();
    void usedOrEmptyNameIsRefused();
    void totalOutsideRangeSpringsBack_data();
    void totalOutsideRangeSpringsBack();
    void cancelledEntryLeavesClassAsItWas();
    void clearMarkAndDeleteBlankTheScore();
    void scoreAboveTotalIsFlaggedAndAsked();
    void cursorStaysOnTheStudentsScores();
    void keyboardReachesOkAndCancel();
    void hundredMarkLimit_data();
    void hundredMarkLimit();
};

void TstEnterMarks::fullRoadStoresMarkAndCalculates()
{
    MarkFixture f(5);
    QVERIFY(!f.main->action("MnChangeMarks")->isEnabled());
    QVERIFY(f.main->findChild<QToolButton *>("SbMarks")->isEnabled());

    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Enter Mark #1"));
        QCOMPARE(labelText(d, "LbMarkTotal"), QString("Mark Total (1-999)"));
        QCOMPARE(labelText(d, "LbMarkCat"), QString("Mark Category (1-1)"));
        auto *cat = d.findChild<QComboBox *>("CoMarkCat");
        QCOMPARE(cat->count(), 1);
        QCOMPARE(cat->itemText(0), QString("1 - Tests  (100%)"));
        QCOMPARE(lineEdit(d, "EdMarkTotal")->text(), QString("100"));
        QCOMPARE(QApplication::focusWidget(), lineEdit(d, "EdMarkName"));
        // Enter walks through the fields and never closes the dialog.
        typeField("q1");
        QCOMPARE(QApplication::focusWidget(), lineEdit(d, "EdMarkDate"));
        typeField("0912");
        typeField("Quiz one");
        QCOMPARE(QApplication::focusWidget(), lineEdit(d, "EdMarkTotal"));
        typeField("20");
        QCOMPARE(QApplication::focusWidget(), cat);
        QVERIFY(d.isVisible());
        click(d, "BbOk");
    });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Enter Mark #1: Q1"));
        QCOMPARE(
            d.findChild<QPlainTextEdit *>("Memo1")->toPlainText(),
            QString(
                "         MARK SUMMARY\n\nName\t: Q1\nDate\t: 0912\nTotal\t: 20\nCat\t: 1-Tests\nQuiz one"));
        GridControl &g = grid(d);
        QCOMPARE(g.text(1, 4), QString("MARKS"));
        QCOMPARE(g.text(3, 1), QString("A pupil"));
        QCOMPARE(g.text(7, 1), QString("E pupil"));
        QCOMPARE(g.activeRow(), 3);
        QCOMPARE(g.activeCol(), 4);
        // Straight typing, no waiting between keys: the next cell is ready at once.
        typeCell(d, "15");
        typeCell(d, "");
        typeCell(d, "0");
        typeCell(d, "20");
        typeCell(d, "12", {});
        QCOMPARE(g.text(3, 4), QString("15"));
        QCOMPARE(g.text(4, 4), QString());
        QCOMPARE(g.text(5, 4), QString("0"));
        click(d, "BbOk");
    });
    script.then("Fvxmrkent", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Enter Mark #2"));
        click(d, "BbClose");
    });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());

    classrec &c = f.st.cls;
    QCOMPARE(int(c.numofmarks), 1);
    QCOMPARE(c.markname[1].str(), std::string("Q1"));
    QCOMPARE(c.markdate[1].str(), std::string("0912"));
    QCOMPARE(c.markdesc[1].str(), std::string("Quiz one"));
    QCOMPARE(c.marktotal[1], 20.0);
    QCOMPARE(int(c.markcat[1]), 1);
    QCOMPARE(scores(c, 1), (std::vector<double>{15, -1, 0, 20, 12}));
    QVERIFY(!c.saved);
    QVERIFY(!c.termmarksok);
    QCOMPARE(f.refreshes, 1);
    // The first mark of the class brings the mark commands in.
    QVERIFY(f.main->action("MnChangeMarks")->isEnabled());

    CalculateMarks(c, false, f.st.opt.threshold);
    const double cat[] = {75, -1, 0, 100, 60};
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(c.students[i].catmarks[1], cat[i - 1]);
        QCOMPARE(c.students[i].termmarks[1], cat[i - 1]);
    }
}

// Tab and Enter walk the score cells of the students and nothing else: not
// the locked names, not the empty rows after the last student.
void TstEnterMarks::cursorStaysOnTheStudentsScores()
{
    MarkFixture f(3);
    QList<QPair<int, int>> visited;
    int beeps = 0;
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) { defineQuickly(d, "t1", "50"); });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        GridControl &g = grid(d);
        QObject::connect(&g, &GridControl::advancedPastEnd, &d, [&] { ++beeps; });
        auto at = [&] { visited.append({g.activeRow(), g.activeCol()}); };
        typeCell(d, "11", {Qt::Key_Tab});
        at();
        typeCell(d, "12", {Qt::Key_Return});
        at();
        typeCell(d, "13", {Qt::Key_Tab});
        at();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        at();
        QTest::keyClicks(QApplication::focusWidget(), "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        at();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        at();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        at();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        at();
        click(d, "BbOk");
    });
    script.then("Fvxmrkent", [&](QDialog &d) { click(d, "BbClose"); });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    using P = QPair<int, int>;
    QCOMPARE(visited, (QList<P>{P(4, 4), P(5, 4), P(5, 4), P(5, 4), P(5, 4), P(4, 4), P(4, 4), P(3, 4)}));
    QCOMPARE(beeps, 2);
    // The keys typed with no cell ahead changed no score.
    QCOMPARE(scores(f.st.cls, 1), (std::vector<double>{11, 12, 13}));
}

// Without the mouse: Escape on a cell left as it was asks the dialog's
// Cancel question, Escape in a running edit only reverts it, Ctrl+Enter is
// OK, and the buttons answer their access keys and Enter.
void TstEnterMarks::keyboardReachesOkAndCancel()
{
    MarkFixture f(2);
    const std::string ask1 = "Cancel entry of mark #1: T1";
    bool stayed = false;
    QStringList keys;
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) { defineQuickly(d, "t1", "50"); });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            keys << QKeySequence::mnemonic(b->text()).toString();
        f.msgs.answers = {false};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        stayed = d.isVisible();
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(grid(d).text(3, 4), QString());
        QTest::keyClicks(QApplication::focusWidget(), "8");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    script.then("Fvxmrkent", [&](QDialog &d) { defineQuickly(d, "t2", "50"); });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        // Enter on a focused button presses it.
        auto *ok = d.findChild<QPushButton *>("BbOk");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
    });
    script.then("Fvxmrkent", [&](QDialog &d) { defineQuickly(d, "t3", "50"); });
    script.then("Fvxmrkemc", [&](QDialog &) {
        f.msgs.answers = {true};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    });
    script.then("Fvxmrkent", [&](QDialog &d) { click(d, "BbClose"); });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(stayed);
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{ask1, "Cancel entry of mark #3: T3"}));
    QCOMPARE(int(f.st.cls.numofmarks), 2);
    QCOMPARE(scores(f.st.cls, 1), (std::vector<double>{8, -1}));
    // Every button has an access key of its own.
    QCOMPARE(keys.size(), 4);
    for (const QString &k : keys) {
        QVERIFY2(!k.isEmpty(), "a button without an access key");
        QCOMPARE(keys.count(k), 1);
    }
}

void TstEnterMarks::mainWindowShowsTheNewMark()
{
    MarkFixture f(2, true);
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) { defineQuickly(d, "q1", "10"); });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        typeCell(d, "5");
        click(d, "BbOk");
    });
    script.then("Fvxmrkent", [&](QDialog &d) { click(d, "BbClose"); });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    // The refresh recalculated and the status line counts the mark.
    QVERIFY(f.st.cls.termmarksok);
    QCOMPARE(f.st.cls.students[1].termmarks[1], 50.0);
    QCOMPARE(f.main->findChild<QLabel *>("PanNumofmarks")->text(), QString("1 mark(s)"));
    QCOMPARE(f.main->findChild<QLabel *>("PanSaved")->text(), QString("Not Saved"));
}

void TstEnterMarks::usedOrEmptyNameIsRefused()
{
    MarkFixture f(3);
    test::addMark(f.st.cls, "Q1", 10, {5, 6, 7});
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) {
        QLineEdit *name = lineEdit(d, "EdMarkName");
        QTest::keyClicks(name, "q1");
        click(d, "BbOk");
        QVERIFY(d.isVisible());
        QCOMPARE(f.msgs.shown.back().text, std::string("Mark Name Q1 already used."));
        QCOMPARE(f.msgs.shown.back().kind, MessageKind::Warning);
        QCOMPARE(name->text(), QString());
        QCOMPARE(QApplication::focusWidget(), name);

        click(d, "BbOk");
        QVERIFY(d.isVisible());
        QCOMPARE(f.msgs.shown.back().text,
                 std::string("There must be a Mark Name\rconsisting of 1 or 2 characters."));
        QCOMPARE(QApplication::focusWidget(), name);

        QTest::keyClicks(name, "q2");
        click(d, "BbOk");
    });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Enter Mark #2: Q2"));
        click(d, "BbOk");
    });
    script.then("Fvxmrkent", [&](QDialog &d) { click(d, "BbClose"); });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.shown.size(), size_t(2));
    const classrec &c = f.st.cls;
    QCOMPARE(int(c.numofmarks), 2);
    QCOMPARE(c.markname[2].str(), std::string("Q2"));
    // Nothing typed: every score of the new mark is blank.
    QCOMPARE(scores(c, 2), (std::vector<double>{-1, -1, -1}));
    QCOMPARE(scores(c, 1), (std::vector<double>{5, 6, 7}));
}

void TstEnterMarks::totalOutsideRangeSpringsBack_data()
{
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<QString>("first");  // typed and left before, "" for none
    QTest::addColumn<QString>("second"); // then typed
    QTest::addColumn<bool>("leave");     // left with Enter, or OK pressed at once
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");

    QTest::newRow("0 back to entry value") << false << "20"
                                           << "0" << true << "20" << 20.0;
    QTest::newRow("1000 back, decimals") << true << ""
                                         << "1000" << true << "100.0" << 100.0;
    QTest::newRow("999.9 back, decimals") << true << ""
                                          << "999.9" << true << "100.0" << 100.0;
    QTest::newRow("1000 cut to 3 digits") << false << ""
                                          << "1000" << true << "100" << 100.0;
    QTest::newRow("no point without decimals") << false << ""
                                               << "12.5" << true << "125" << 125.0;
    QTest::newRow("decimal kept and formatted") << true << ""
                                                << "7" << true << "7.0" << 7.0;
    QTest::newRow("half kept") << true << ""
                               << "12.5" << true << "12.5" << 12.5;
    QTest::newRow("0 at OK never stored") << false << ""
                                          << "0" << false << "100" << 100.0;
    QTest::newRow("lone point") << true << ""
                                << "." << true << "100.0" << 100.0;
}

void TstEnterMarks::totalOutsideRangeSpringsBack()
{
    QFETCH(bool, decimals);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, leave);
    QFETCH(QString, shown);
    QFETCH(double, stored);

    AppState st;
    test::fillClass(st.cls, 2);
    st.work.showdec = decimals;
    st.work.MarkFormat = decimals ? "%3.1f" : "%3.0f";
    test::ScriptedMessages msgs;
    TFvxmrkent d(st, msgs);
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &dlg) {
        QCOMPARE(labelText(dlg, "LbMarkTotal"),
                 decimals ? QString("Mark Total (1-999.0)") : QString("Mark Total (1-999)"));
        QLineEdit *total = lineEdit(dlg, "EdMarkTotal");
        QCOMPARE(total->maxLength(), decimals ? 5 : 3);
        lineEdit(dlg, "EdMarkName")->setText("T");
        auto typeTotal = [&](const QString &t, bool enter) {
            total->setFocus(Qt::TabFocusReason);
            total->selectAll();
            QTest::keyClicks(total, t);
            if (enter)
                QTest::keyClick(total, Qt::Key_Return);
        };
        if (!first.isEmpty())
            typeTotal(first, true);
        typeTotal(second, leave);
        QCOMPARE(QApplication::focusWidget() == total, !leave);
        if (leave)
            QCOMPARE(total->text(), shown);
        click(dlg, "BbOk");
    });
    QVERIFY(d.defineMark(1));
    QCOMPARE(st.cls.marktotal[1], stored);
}

void TstEnterMarks::cancelledEntryLeavesClassAsItWas()
{
    MarkFixture f(4);
    test::addMark(f.st.cls, "T1", 50, {40, 30, -1, 50});
    const classrec before = f.st.cls;
    f.msgs.answers = {false, true};

    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) {
        lineEdit(d, "EdMarkDate")->setText("1001");
        defineQuickly(d, "q2", "50");
    });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        typeCell(d, "45");
        typeCell(d, "33");
        click(d, "BbCancel");
        QCOMPARE(f.msgs.shown.back().text, std::string("Cancel entry of mark #2: Q2"));
        QCOMPARE(f.msgs.shown.back().kind, MessageKind::Confirmation);
        QCOMPARE(f.msgs.shown.back().defaultButton, DefaultButton::No);
        // No: back to typing, nothing lost.
        QVERIFY(d.isVisible());
        QCOMPARE(grid(d).text(4, 4), QString("33"));
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    script.then("Fvxmrkent", [&](QDialog &d) {
        // The same number again, from empty fields and the total 100.
        QCOMPARE(d.windowTitle(), QString("Enter Mark #2"));
        QCOMPARE(lineEdit(d, "EdMarkName")->text(), QString());
        QCOMPARE(lineEdit(d, "EdMarkDate")->text(), QString());
        QCOMPARE(lineEdit(d, "EdMarkTotal")->text(), QString("100"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);

    classrec &c = f.st.cls;
    QCOMPARE(int(c.numofmarks), 1);
    QVERIFY(c.saved);
    QVERIFY(c.termmarksok);
    QCOMPARE(f.refreshes, 0);
    QCOMPARE(scores(c, 1), scores(before, 1));
    // Escape is Close: the unused slot holds no total and no category.
    QCOMPARE(c.marktotal[2], -1.0);
    QCOMPARE(int(c.markcat[2]), -1);
}

void TstEnterMarks::clearMarkAndDeleteBlankTheScore()
{
    MarkFixture f(5);
    f.st.work.showdec = true;
    f.st.work.MarkFormat = "%3.1f";
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) { defineQuickly(d, "t"); });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        GridControl &g = grid(d);
        typeCell(d, "12.55"); // the second decimal is refused
        typeCell(d, "7");
        typeCell(d, "9");
        QCOMPARE(g.text(3, 4), QString("12.5"));
        QCOMPARE(g.text(4, 4), QString("7.0"));
        typeCell(d, "", {Qt::Key_Up, Qt::Key_Delete});
        QCOMPARE(g.activeRow(), 5);
        QCOMPARE(g.text(5, 4), QString());
        typeCell(d, "", {Qt::Key_Up});
        click(d, "BnClearMark");
        QCOMPARE(g.text(4, 4), QString());
        // The focus is back in the cell: typing goes on where it was.
        QVERIFY(cellEditor(g));
        QCOMPARE(QApplication::focusWidget(), cellEditor(g));
        typeCell(d, "3");
        QCOMPARE(g.text(4, 4), QString("3.0"));
        click(d, "BbOk");
    });
    script.then("Fvxmrkent", [&](QDialog &d) { click(d, "BbClose"); });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(scores(f.st.cls, 1), (std::vector<double>{12.5, 3, -1, -1, -1}));
}

void TstEnterMarks::scoreAboveTotalIsFlaggedAndAsked()
{
    MarkFixture f(4);
    f.msgs.answers = {false, true};
    const QColor none;
    bool stayed = false;
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) { defineQuickly(d, "q1", "50"); });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        GridControl &g = grid(d);
        // Without decimals the point is dropped: 52.7 becomes 527.
        typeCell(d, "52.7");
        typeCell(d, "50");
        typeCell(d, "60");
        typeCell(d, "999");
        QCOMPARE(g.text(3, 4), QString("527"));
        QCOMPARE(g.backColour(3, 4), OverTotalColour());
        QCOMPARE(g.backColour(4, 4), none);
        QCOMPARE(g.backColour(5, 4), OverTotalColour());
        QCOMPARE(g.backColour(6, 4), OverTotalColour());
        // Corrected, the cell looks like any other again.
        g.setActiveCell(3, 4);
        g.focusEditor();
        typeCell(d, "27");
        QCOMPARE(g.backColour(3, 4), none);
        QVERIFY(f.msgs.shown.empty());
        click(d, "BbOk");
        stayed = d.isVisible();
        QCOMPARE(QApplication::focusWidget(), cellEditor(g));
        click(d, "BbOk");
    });
    script.then("Fvxmrkent", [&](QDialog &d) { click(d, "BbClose"); });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    QVERIFY(stayed);
    const std::string ask = "These scores are above their mark's total:\rC pupil: 60 out of 50\r"
                            "D pupil: 999 out of 50\rKeep these scores ?";
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{ask, ask}));
    QCOMPARE(f.msgs.shown[0].kind, MessageKind::Confirmation);
    QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
    // Kept when the teacher says so: up to 999 stays allowed.
    QCOMPARE(int(f.st.cls.numofmarks), 1);
    QCOMPARE(scores(f.st.cls, 1), (std::vector<double>{27, 50, 60, 999}));
}

void TstEnterMarks::hundredMarkLimit_data()
{
    QTest::addColumn<int>("marksBefore");
    QTest::addColumn<int>("dialogsShown");
    QTest::newRow("already full") << 100 << 0;
    QTest::newRow("the hundredth ends the loop") << 99 << 2;
}

void TstEnterMarks::hundredMarkLimit()
{
    QFETCH(int, marksBefore);
    QFETCH(int, dialogsShown);
    MarkFixture f(2);
    for (int k = 0; k < marksBefore; ++k)
        test::addMark(f.st.cls, std::string{char('A' + k / 10), char('0' + k % 10)}, 10, {1, 2});
    int shown = 0;
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) {
        ++shown;
        defineQuickly(d, "zz");
    });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        ++shown;
        click(d, "BbOk");
    });
    // Only reached when the loop wrongly goes on.
    script.then("Fvxmrkent", [&](QDialog &d) {
        ++shown;
        click(d, "BbClose");
    });
    f.main->action("MnEnterMarks")->trigger();
    QCOMPARE(shown, dialogsShown);
    QCOMPARE(int(f.st.cls.numofmarks), 100);
    QCOMPARE(f.msgs.texts(),
             std::vector<std::string>{"The maximum number of marks allowed is 100.\rNo more marks allowed"});
    QCOMPARE(f.refreshes, marksBefore < 100 ? 1 : 0);
}

QTEST_MAIN(TstEnterMarks)
#include "tst_entermarks.moc"
