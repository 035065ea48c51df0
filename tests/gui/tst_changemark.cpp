// Change Student Mark: the grid of every score, opened from the menu or on a
// clicked student and mark, with OK and Cancel's restore.
#include "dialogs/markcells.h"
#include "dialogs/vxmrkcsm.h"
#include "platform/gridcontrol.h"
#include "shell/markcommands.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vx;
using vx::test::cellEditor;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// These two repeat the RGB values that ChangeFixture puts into the options; change them together.
const QColor marksColour(0, 0, 255);
const QColor changedColour(255, 0, 0);

// Eight students, four marks; student 3 has no score on mark 2.
struct ChangeFixture : MarkFixture {
    ChangeFixture() : MarkFixture(8)
    {
        // The scores are chosen so that each one tells its student and mark: student 7 has 47, 17,
        // 7 and 97. A score written to the wrong row or column therefore shows up. A blank score
        // is held as -1.
        classrec &c = st.cls;
        test::addMark(c, "T1", 50, {41, 42, 43, 44, 45, 46, 47, 48});
        test::addMark(c, "T2", 20, {11, 12, -1, 14, 15, 16, 17, 18});
        test::addMark(c, "T3", 10, {1, 2, 3, 4, 5, 6, 7, 8});
        test::addMark(c, "T4", 100, {91, 92, 93, 94, 95, 96, 97, 98});
        st.opt.color_marks = {0, 0, 255};
        st.opt.color_changed = {255, 0, 0};
        // Called after the marks are in, so the window's commands reflect the filled class when a
        // test triggers the menu item.
        main->updateCommands();
    }
};

GridControl &grid(QDialog &d)
{
    return *d.findChild<GridControl *>("GridMarks");
}

QString markDesc(QDialog &d)
{
    return d.findChild<QLabel *>("LbMarkDesc")->text();
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// Types as a user does, into whatever has the focus, which must be the
// grid's open cell editor; then presses each key in after.
void typeCell(QDialog &d, const QString &text, std::initializer_list<Qt::Key> after = {Qt::Key_Return})
{
    // A test may call this only while a cell is being edited and has the focus. The focus check
    // also proves that the dialog put the cursor there by itself, as a user would expect.
    QLineEdit *e = cellEditor(grid(d));
    QVERIFY2(e, "no cell editor open");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
    if (!text.isEmpty())
        QTest::keyClicks(QApplication::focusWidget(), text);
    // The focus is looked up again for every key, because Return or an arrow moves on to another
    // cell and may leave another widget with the focus.
    for (Qt::Key k : after)
        QTest::keyClick(QApplication::focusWidget(), k);
}

std::vector<double> marksOf(const classrec &c, int student)
{
    std::vector<double> v;
    // Students and marks count from 1, while the returned vector starts at 0, so its first element
    // is mark 1.
    for (int m = 1; m <= c.numofmarks; ++m)
        v.push_back(c.students[student].marks[m]);
    return v;
}

} // namespace

class TstChangeMark : public QObject
{
    Q_OBJECT

private slots:
    void opensOnStudentAndMark_data();
    void opensOnStudentAndMark();
    void rowsFollowTheSortOrder_data();
    void rowsFollowTheSortOrder();
    void typedScoreGoesToShownStudent();
    void keyboardReachesOkAndCancel();
    void anyEditCountsAsChange_data();
    void anyEditCountsAsChange();
    void cancelRestoresEveryMarkAndFlag();
    void scoreAboveTotalIsFlaggedAndAsked();
};

void TstChangeMark::opensOnStudentAndMark_data()
{
    QTest::addColumn<int>("position"); // 0: the menu command
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("desc");
    QTest::newRow("menu") << 0 << 0 << 5 << 4 << "Desc T1 (0911)";
    // Four frozen rows and three frozen columns come before the scores, so the 7th student is in
    // row 4 + 7 = 11 and mark 3 in column 3 + 3 = 6.
    QTest::newRow("7th student, mark 3") << 7 << 3 << 11 << 6 << "Desc T3 (0913)";
}

void TstChangeMark::opensOnStudentAndMark()
{
    QFETCH(int, position);
    QFETCH(int, mark);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, desc);
    ChangeFixture f;
    ModalScript script;
    script.then("Fvxmrkcsm", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Change Student Mark"));
        GridControl &g = grid(d);
        QCOMPARE(g.maxRows(), 64);
        // Three frozen columns plus one for each of the fixture's four marks.
        QCOMPARE(g.maxCols(), 7);
        QCOMPARE(g.frozenRows(), 4);
        QCOMPARE(g.frozenCols(), 3);
        QCOMPARE(g.activeRow(), row);
        QCOMPARE(g.activeCol(), col);
        QCOMPARE(markDesc(d), desc);
        QCOMPARE(g.text(2, 1), QString("STUDENT NAME"));
        QCOMPARE(g.text(1, 6), QString("3"));
        QCOMPARE(g.text(2, 6), QString("T3"));
        QCOMPARE(g.text(3, 6), QString("10"));
        QCOMPARE(g.rowHeaderText(11), QString("7"));
        QCOMPARE(g.text(11, 1), QString("G pupil"));
        QCOMPARE(g.text(11, 6), QString("7"));
        // Row 7 is student 3 and column 5 is mark 2, the score stored as -1.
        QCOMPARE(g.text(7, 5), QString()); // a blank score shows empty
        QVERIFY(g.isLocked(11, 1));
        QVERIFY(!g.isLocked(11, 6));
        QVERIFY(g.isLocked(13, 6)); // no student in that row
        QCOMPARE(g.textColour(11, 6), marksColour);
        // The label follows the cursor across the marks.
        typeCell(d, "", {Qt::Key_Right});
        // After one step to the right, column 4 gives mark 4 - 3 + 1 = 2 and "Desc T2 (0912)";
        // from column 6 it is mark 4. Both places in the pattern are filled by the one argument.
        QCOMPARE(markDesc(d), QString("Desc T%1 (091%1)").arg(col - 3 + 1));
        click(d, "BbCancel");
    });
    // The menu command names no student or mark, so it has to open on the first score; the direct
    // call passes the clicked position.
    if (position == 0)
        f.main->action("MnChangeMarks")->trigger();
    else
        OpenChangeStudentMark(*f.ctx, position, mark);
    // If the dialog had not opened, none of the checks in the step would have run, and this is the
    // line that would tell.
    QCOMPARE(script.remaining(), 0);
    // Nothing changed: no question, no refresh.
    QVERIFY(f.msgs.shown.empty());
    QCOMPARE(f.refreshes, 0);
}

void TstChangeMark::rowsFollowTheSortOrder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("secondRow");
    // This key lists the fixture's students from the last to the first, so a row number and a
    // student number differ. The typing test below relies on that.
    QTest::newRow("student number") << "Student Number"
                                    << "H pupil"
                                    << "G pupil";
    QTest::newRow("name rebuilds a scrambled order") << "Student Name"
                                                     << "A pupil"
                                                     << "B pupil";
    QTest::newRow("random keeps the last draw") << "Random"
                                                << "C pupil"
                                                << "F pupil";
}

void TstChangeMark::rowsFollowTheSortOrder()
{
    QFETCH(QString, key);
    QFETCH(QString, firstRow);
    QFETCH(QString, secondRow);
    ChangeFixture f;
    // Each student once, in an order that neither of the other two keys gives. It starts with 3
    // and 6, which is why the random row expects C and F.
    const int16_t drawn[8] = {3, 6, 1, 8, 2, 7, 5, 4};
    for (int r = 1; r <= 8; ++r)
        f.st.cls.order[r] = drawn[r - 1];
    // Set after the order array has been filled, so that choosing the key either rebuilds that
    // order or, for random, leaves it alone.
    f.main->setSortKey(ChoiceFromText<SortKey>(key.toStdString()).value());
    ModalScript script;
    script.then("Fvxmrkcsm", [&](QDialog &d) {
        QCOMPARE(grid(d).text(5, 1), firstRow);
        QCOMPARE(grid(d).text(6, 1), secondRow);
        click(d, "BbCancel");
    });
    f.main->action("MnChangeMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
}

void TstChangeMark::typedScoreGoesToShownStudent()
{
    ChangeFixture f;
    f.main->setSortKey(SortKey::StudentNumber); // row 5 is student 8, row 6 student 7
    ModalScript script;
    script.then("Fvxmrkcsm", [&](QDialog &d) {
        GridControl &g = grid(d);
        // Return stores the score and moves down a row, so 0 goes to row 5, -1 to row 6, and the
        // cursor ends in row 7.
        typeCell(d, "0");
        typeCell(d, "-1");
        QCOMPARE(g.activeRow(), 7);
        // A typed cell keeps its text as typed and takes the changed colour.
        QCOMPARE(g.text(6, 4), QString("-1"));
        QCOMPARE(g.textColour(5, 4), changedColour);
        QCOMPARE(g.textColour(7, 4), marksColour);
        // No key follows, so 999 is still in the open editor when OK is clicked, and OK has to
        // take it into the class.
        typeCell(d, "999", {});
        click(d, "BbOk");
    });
    f.main->action("MnChangeMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    const classrec &c = f.st.cls;
    // Zero is a real score and is stored as 0, while -1 on the next line is the blank value.
    QCOMPARE(marksOf(c, 8), (std::vector<double>{0, 18, 8, 98}));
    QCOMPARE(marksOf(c, 7), (std::vector<double>{-1, 17, 7, 97}));
    QCOMPARE(marksOf(c, 6), (std::vector<double>{999, 16, 6, 96}));
    // Student 1 keeps all four scores, which shows that row 5 was not taken to mean student 1.
    QCOMPARE(marksOf(c, 1), (std::vector<double>{41, 11, 1, 91}));
    QVERIFY(!c.termmarksok);
    QVERIFY(!c.saved);
    QCOMPARE(f.refreshes, 1);
}

// Escape on a cell not being edited is Cancel with its question; Ctrl+Enter
// in a running edit keeps it and is OK.
void TstChangeMark::keyboardReachesOkAndCancel()
{
    ChangeFixture f;
    bool stayed = false;
    ModalScript script;
    script.then("Fvxmrkcsm", [&](QDialog &d) {
        typeCell(d, "33");
        // Has to be set before Escape is pressed, because the question is asked and answered while
        // that key is being handled.
        f.msgs.answers = {false};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        stayed = d.isVisible();
        // Typing again also checks that the refused Cancel left the cell editor open and focused.
        // The 37 is not finished with Return, so Ctrl+Enter has to store it.
        typeCell(d, "37", {});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    f.main->action("MnChangeMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(stayed);
    QCOMPARE(f.msgs.texts(),
             (std::vector<std::string>{"Changes have been made.\rDiscard changes and exit ?"}));
    // Counts over the whole class, so the test does not depend on which rows the cursor visited.
    // The fixture has neither a 33 nor a 37, so a count of 2 means that both typed scores were
    // stored.
    int typed = 0;
    for (int i = 1; i <= f.st.cls.numofstudents; ++i)
        for (int m = 1; m <= f.st.cls.numofmarks; ++m)
            typed += f.st.cls.students[i].marks[m] == 33 || f.st.cls.students[i].marks[m] == 37;
    QCOMPARE(typed, 2);
    QCOMPARE(f.refreshes, 1);
}

void TstChangeMark::anyEditCountsAsChange_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("stored");
    // Student 1 already has 41 here, so the stored value stays equal. The edit still has to clear
    // both flags and refresh, which rules out detecting changes by comparing scores.
    QTest::newRow("same value typed again") << "retype" << 41.0;
    QTest::newRow("Delete key") << "delete" << -1.0;
    QTest::newRow("Clear Mark button") << "button" << -1.0;
}

void TstChangeMark::anyEditCountsAsChange()
{
    QFETCH(QString, how);
    QFETCH(double, stored);
    ChangeFixture f;
    ModalScript script;
    script.then("Fvxmrkcsm", [&](QDialog &d) {
        if (how == "retype")
            typeCell(d, "41");
        else if (how == "delete")
            typeCell(d, "", {Qt::Key_Delete});
        else
            click(d, "BnClearMark");
        click(d, "BbOk");
    });
    f.main->action("MnChangeMarks")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.st.cls.students[1].marks[1], stored);
    QVERIFY(!f.st.cls.termmarksok);
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(f.refreshes, 1);
}

void TstChangeMark::cancelRestoresEveryMarkAndFlag()
{
    ChangeFixture f;
    const classrec before = f.st.cls;
    // The first Cancel is answered with No and the dialog stays; the second is answered with Yes
    // and it closes.
    f.msgs.answers = {false, true};
    ModalScript script;
    script.then("Fvxmrkcsm", [&](QDialog &d) {
        GridControl &g = grid(d);
        // The dialog opens on student 2, mark 2, in row 6. Return stores 19 and moves to row 7,
        // Down moves to row 8, and Delete clears the score of student 4 there.
        typeCell(d, "19", {Qt::Key_Return, Qt::Key_Down, Qt::Key_Delete});
        QCOMPARE(g.activeRow(), 8);
        QCOMPARE(g.text(8, 5), QString());
        // Edits go into the class at once and not only at OK, which is why Cancel has to put the
        // old scores back.
        QCOMPARE(f.st.cls.students[4].marks[2], -1.0);
        // Cleared, not typed: the cell keeps the marks colour.
        QCOMPARE(g.textColour(8, 5), marksColour);
        // A score still in the editor is a change as well.
        typeCell(d, "", {Qt::Key_Right});
        typeCell(d, "9", {});
        click(d, "BbCancel");
        QCOMPARE(f.msgs.shown.back().text,
                 std::string("Changes have been made.\rDiscard changes and exit ?"));
        QCOMPARE(f.msgs.shown.back().defaultButton, DefaultButton::No);
        QVERIFY(d.isVisible());
        QCOMPARE(f.st.cls.students[2].marks[2], 19.0);
        // The 9 was still in the editor when Cancel was clicked. After the answer No it is kept as
        // a stored score and not thrown away.
        QCOMPARE(f.st.cls.students[4].marks[3], 9.0);
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    OpenChangeStudentMark(*f.ctx, 2, 2);
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.shown.size(), size_t(2));
    const classrec &c = f.st.cls;
    // Goes through all eight students and not just the two that were edited, so a restore that
    // shifted or missed a row would be caught.
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(marksOf(c, i), marksOf(before, i));
    // Editing clears these two flags, so a complete Cancel has to bring them back along with the
    // scores.
    QVERIFY(c.saved);
    QVERIFY(c.termmarksok);
    QCOMPARE(f.refreshes, 0);
}

void TstChangeMark::scoreAboveTotalIsFlaggedAndAsked()
{
    ChangeFixture f;
    // Kept at an earlier OK: shown, but not asked about again.
    f.st.cls.students[1].marks[3] = 12;
    // 150 is above the 100 of T4, and the 12 above exceeds the 10 of T3, so two scores are over
    // their totals before the dialog opens.
    f.st.cls.students[2].marks[4] = 150;
    f.msgs.answers = {false, true};
    // A default QColor is invalid and equals what the grid reports for a cell without a background
    // of its own.
    const QColor none;
    bool stayed = false;
    ModalScript script;
    script.then("Fvxmrkcsm", [&](QDialog &d) {
        GridControl &g = grid(d);
        QCOMPARE(g.backColour(5, 6), OverTotalColour());
        QCOMPARE(g.backColour(6, 7), OverTotalColour());
        QCOMPARE(g.backColour(5, 4), none);
        // T1 has a total of 50, so 527 is flagged, while the 30 typed in the next row is not.
        typeCell(d, "527");
        typeCell(d, "30");
        QCOMPARE(g.backColour(5, 4), OverTotalColour());
        QCOMPARE(g.backColour(6, 4), none);
        // Cleared, the score is blank and no longer flagged.
        g.setActiveCell(6, 7);
        click(d, "BnClearMark");
        QCOMPARE(g.backColour(6, 7), none);
        QVERIFY(f.msgs.shown.empty());
        // Nothing has been asked until now: flagging happens while typing, the question only at
        // OK. The first answer is No, so the dialog stays open with the focus back in a cell
        // editor.
        click(d, "BbOk");
        stayed = d.isVisible();
        QCOMPARE(QApplication::focusWidget(), cellEditor(g));
        click(d, "BbOk");
    });
    OpenChangeStudentMark(*f.ctx, 1, 1);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    QVERIFY(stayed);
    const std::string ask =
        "This score is above its mark's total:\rA pupil (T1): 527 out of 50\rKeep this score ?";
    // The second OK asks the same question again, since the earlier No settled nothing. Student
    // 1's old 12 brings no question, although it is above its total as well.
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{ask, ask}));
    QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
    const classrec &c = f.st.cls;
    QCOMPARE(marksOf(c, 1), (std::vector<double>{527, 11, 12, 91}));
    // The cleared 150 is stored as blank, so it is neither flagged nor asked about at OK.
    QCOMPARE(marksOf(c, 2), (std::vector<double>{30, 12, 2, -1}));
    QVERIFY(!c.saved);
}

QTEST_MAIN(TstChangeMark)
#include "tst_changemark.moc"
