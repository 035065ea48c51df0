// Delete Mark: the read-only list of the term's marks, the question before
// each deletion, Cancel's restore and the last mark's blank term marks.
#include "dialogs/vxmrkdm.h"
#include "platform/gridcontrol.h"
#include "shell/markcommands.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QPushButton>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Compared whole with the recorded message, so the \r that splits the two lines and the blank
// before the question mark both count.
const std::string discardQuestion = "Changes have been made.\rDiscard changes and exit ?";

// Five students, four marks in two categories; student 3 has no score on
// mark 2. Every student's current term mark is 55.
struct DeleteFixture : MarkFixture {
    // Fills the class record directly instead of going through the program's commands. Indexes
    // start at 1 for categories, marks and students alike, and the -1 in T2 is how student 3's
    // missing score is given.
    DeleteFixture() : MarkFixture(5)
    {
        classrec &c = st.cls;
        c.numofcats = 2;
        c.catname[1] = "TESTS";
        c.catweight[1] = 60;
        c.catname[2] = "TASKS";
        c.catweight[2] = 40;
        test::addMark(c, "T1", 50, {41, 42, 43, 44, 45});
        test::addMark(c, "T2", 20, {11, 12, -1, 14, 15});
        test::addMark(c, "T3", 10, {1, 2, 3, 4, 5});
        test::addMark(c, "T4", 100, {91, 92, 93, 94, 95});
        // Leaves T2 alone in TASKS. When T2 is deleted, T3 slides down to index 2 and the category
        // there must turn into 1, which shows that categories move along with their marks.
        c.markcat[2] = 2;
        // Runs past the five students to MaxStudents, so that the blanking of term marks can later
        // be checked in the unused places too.
        for (int i = 1; i <= MaxStudents; ++i)
            c.students[i].termmarks[1] = 55;
        st.opt.color_studinfo = {0, 128, 0};
        // The class was filled behind the main window's back; its commands have to catch up before
        // a test triggers MnDeleteMark.
        main->updateCommands();
    }
};

// The dialog must hold a grid of this object name. The search goes through nested children, so the
// grid may sit inside other widgets.
GridControl &grid(QDialog &d)
{
    return *d.findChild<GridControl *>("GridMarks");
}

// QVERIFY2 leaves only this helper when the button is missing: the failure is recorded, but the
// calling handler runs on.
void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// Delete, F6 or the button, as the user gives it.
void askDelete(QDialog &d, const QString &how)
{
    if (how == "button") {
        click(d, "BnDeleteMark");
        return;
    }
    // Keys go to whatever holds the focus, as they would for a user, and not straight to the grid.
    // The check makes a lost focus show up as its own failure instead of a deletion that silently
    // did not happen.
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w && grid(d).isAncestorOf(w), "the grid does not have the focus");
    // Any word other than "button" and "F6" is sent as the Delete key.
    QTest::keyClick(w, how == "F6" ? Qt::Key_F6 : Qt::Key_Delete);
}

// Gives the student's scores from index 1 to numofmarks as a list starting at 0. Its length
// follows the number of marks, so comparing two lists also compares the counts, and whatever lies
// beyond the last mark is ignored.
std::vector<double> marksOf(const classrec &c, int student)
{
    std::vector<double> v;
    for (int m = 1; m <= c.numofmarks; ++m)
        v.push_back(c.students[student].marks[m]);
    return v;
}

// Same shape as marksOf, for the mark names; the order matters, as it shows how the marks closed
// up after a deletion.
std::vector<std::string> namesOf(const classrec &c)
{
    std::vector<std::string> v;
    for (int m = 1; m <= c.numofmarks; ++m)
        v.push_back(c.markname[m].str());
    return v;
}

} // namespace

// Each test queues a handler for the modal dialog and then triggers the menu command that opens
// it. The handler works the dialog and closes it with OK or Cancel; the checks on the class, the
// messages and the refreshes follow once the command has returned.
class TstDeleteMark : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheFirstMark();
    void headingRowsDeleteNothing_data();
    void headingRowsDeleteNothing();
    void answeringNoKeepsTheMark();
    void cancelBringsBackEveryMark();
    void deletingTheLastMarkBlanksTermMarks();
};

void TstDeleteMark::opensOnTheFirstMark()
{
    DeleteFixture f;
    ModalScript script;
    script.then("Fvxmrkdm", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Delete Mark"));
        QCOMPARE(static_cast<TFvxmrkdm &>(d).helpTopic(), 3425);
        GridControl &g = grid(d);
        QCOMPARE(g.maxCols(), 5);
        // The two heading rows push the marks down: mark m stands on row m + 2, so T1 is on row 3
        // and T4 on row 6, while the row headers show the mark's own number.
        QCOMPARE(g.frozenRows(), 2);
        QCOMPARE(g.activeRow(), 3);
        QVERIFY(g.isRowSelected(3));
        QCOMPARE(g.selectedRows().size(), 1);
        const QStringList heads = {"NAME", "TOTAL", "CATEGORY", "DATE", "DESCRIPTION"};
        for (int col = 1; col <= 5; ++col)
            QCOMPARE(g.text(1, col), heads[col - 1]);
        QCOMPARE(g.alignment(1, 2), GridControl::Align::Right);
        const QStringList second = {"T2", "20", "TASKS ( 40%)", "0912", "Desc T2"};
        for (int col = 1; col <= 5; ++col) {
            QCOMPARE(g.text(4, col), second[col - 1]);
            QVERIFY(g.isLocked(4, col));
            QCOMPARE(g.textColour(4, col), QColor(0, 128, 0));
        }
        QCOMPARE(g.alignment(4, 2), GridControl::Align::Right);
        QCOMPARE(g.text(3, 3), QString("TESTS ( 60%)"));
        QCOMPARE(g.rowHeaderText(3), QString("1"));
        QCOMPARE(g.rowHeaderText(6), QString("4"));
        // Keys move the highlighted row along.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(g.activeRow(), 4);
        QCOMPARE(g.selectedRows(), QList<int>{4});
        click(d, "BbCancel");
    });
    f.main->action("MnDeleteMark")->trigger();
    // Without this a dialog that failed to open would pass, since the checks inside the handler
    // would not have run.
    QCOMPARE(script.remaining(), 0);
    // Nothing was deleted, so Cancel closes the dialog without the discard question.
    QVERIFY(f.msgs.shown.empty());
    QCOMPARE(f.refreshes, 0);
}

void TstDeleteMark::headingRowsDeleteNothing_data()
{
    // Two heading rows times three ways to delete give six runs, each with its own name such as
    // "row 2, F6".
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("how");
    for (int row : {1, 2})
        for (const char *how : {"Delete", "F6", "button"})
            QTest::newRow(qPrintable(QString("row %1, %2").arg(row).arg(how))) << row << QString(how);
}

void TstDeleteMark::headingRowsDeleteNothing()
{
    QFETCH(int, row);
    QFETCH(QString, how);
    DeleteFixture f;
    ModalScript script;
    script.then("Fvxmrkdm", [&](QDialog &d) {
        // The dialog opens on the first mark, so the active cell has to be moved up onto a heading
        // first.
        grid(d).setActiveCell(row, 1);
        askDelete(d, how);
        QVERIFY(f.msgs.shown.empty());
        click(d, "BbOk");
    });
    f.main->action("MnDeleteMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.st.cls.numofmarks, int16_t(4));
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.refreshes, 0);
}

void TstDeleteMark::answeringNoKeepsTheMark()
{
    DeleteFixture f;
    f.msgs.answers = {false};
    ModalScript script;
    script.then("Fvxmrkdm", [&](QDialog &d) {
        askDelete(d, "Delete");
        QCOMPARE(grid(d).text(3, 1), QString("T1"));
        click(d, "BbOk");
    });
    f.main->action("MnDeleteMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    // The total is padded to three places: 50 appears after two blanks, while 100 in the last
    // mark's question has just one before it.
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{"Mark T1 is out of  50.\rDelete mark T1 ?"}));
    QCOMPARE(f.st.cls.numofmarks, int16_t(4));
    QVERIFY(f.st.cls.saved);
    QVERIFY(f.st.cls.termmarksok);
    // Even OK brings no refresh when no mark was deleted.
    QCOMPARE(f.refreshes, 0);
}

// Two deletions (mark 2 of 4, then the new mark 3), then Cancel: No stays,
// Yes puts back every mark and score and the flags as they were.
void TstDeleteMark::cancelBringsBackEveryMark()
{
    DeleteFixture f;
    f.st.cls.saved = true;
    f.st.cls.termmarksok = true;
    // A full copy, taken after both flags are set, so that the restore can be compared with the
    // flags true.
    const classrec before = f.st.cls;
    // Used up in order: Yes to both deletions, No to the first discard question, Yes to the
    // second.
    f.msgs.answers = {true, true, false, true};
    ModalScript script;
    script.then("Fvxmrkdm", [&](QDialog &d) {
        GridControl &g = grid(d);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        askDelete(d, "Delete");
        QCOMPARE(f.msgs.shown.back().text, std::string("Mark T2 is out of  20.\rDelete mark T2 ?"));
        QCOMPARE(f.msgs.shown.back().defaultButton, DefaultButton::No);
        QCOMPARE(namesOf(f.st.cls), (std::vector<std::string>{"T1", "T3", "T4"}));
        // Student 3's missing score went with T2, and the later scores moved down one place: 43,
        // -1, 3, 93 became 43, 3, 93.
        QCOMPARE(marksOf(f.st.cls, 3), (std::vector<double>{43, 3, 93}));
        QCOMPARE(f.st.cls.markcat[2], int16_t(1));
        QCOMPARE(f.st.cls.markdesc[2].str(), std::string("Desc T3"));
        QVERIFY(!f.st.cls.saved);
        QVERIFY(!f.st.cls.termmarksok);
        QCOMPARE(g.text(4, 1), QString("T3"));
        QCOMPARE(g.text(5, 1), QString("T4"));
        // Three marks end on row 5, so the row that held the fourth must lose both its text and
        // its number.
        QCOMPARE(g.text(6, 1), QString());
        QCOMPARE(g.rowHeaderText(5), QString("3"));
        QCOMPARE(g.rowHeaderText(6), QString());
        // The highlight keeps its row, which now holds T3; one step down therefore reaches T4 for
        // the next deletion.
        QCOMPARE(g.activeRow(), 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        askDelete(d, "F6");
        QCOMPARE(f.msgs.shown.back().text, std::string("Mark T4 is out of 100.\rDelete mark T4 ?"));
        QCOMPARE(namesOf(f.st.cls), (std::vector<std::string>{"T1", "T3"}));
        QCOMPARE(g.activeRow(), 4); // the row past the last mark is left
        click(d, "BbCancel");
        QCOMPARE(f.msgs.shown.back().text, discardQuestion);
        QCOMPARE(f.msgs.shown.back().defaultButton, DefaultButton::No);
        QVERIFY(d.isVisible());
        // Answering No keeps the dialog open and leaves both deletions in force.
        QCOMPARE(f.st.cls.numofmarks, int16_t(2));
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    f.main->action("MnDeleteMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.shown.size(), size_t(4));
    const classrec &c = f.st.cls;
    QCOMPARE(c.numofmarks, int16_t(4));
    QCOMPARE(namesOf(c), namesOf(before));
    for (int m = 1; m <= 4; ++m) {
        QCOMPARE(c.marktotal[m], before.marktotal[m]);
        QCOMPARE(c.markcat[m], before.markcat[m]);
        QCOMPARE(c.markdate[m].str(), before.markdate[m].str());
        QCOMPARE(c.markdesc[m].str(), before.markdesc[m].str());
    }
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(marksOf(c, i), marksOf(before, i));
    QVERIFY(c.saved);
    QVERIFY(c.termmarksok);
    QCOMPARE(f.refreshes, 0);
}

void TstDeleteMark::deletingTheLastMarkBlanksTermMarks()
{
    DeleteFixture f;
    f.msgs.defaultAnswer = true;
    ModalScript script;
    script.then("Fvxmrkdm", [&](QDialog &d) {
        // The active row stays on 3 while the marks close up beneath it, so the four rounds delete
        // T1, T2, T3 and T4 in turn.
        for (int k = 0; k < 4; ++k)
            askDelete(d, "Delete");
        QCOMPARE(f.st.cls.numofmarks, int16_t(0));
        for (int i = 1; i <= MaxStudents; ++i)
            QCOMPARE(f.st.cls.students[i].termmarks[1], NoValue);
        // Nothing left to ask about.
        askDelete(d, "Delete");
        // Still four questions after five Delete keys.
        QCOMPARE(f.msgs.shown.size(), size_t(4));
        QCOMPARE(grid(d).text(3, 1), QString());
        click(d, "BbOk");
    });
    f.main->action("MnDeleteMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!f.st.cls.saved);
    // Four deletions confirmed by one OK make a single refresh.
    QCOMPARE(f.refreshes, 1);
    // The main window's commands follow: no marks, nothing to delete.
    QVERIFY(!f.main->action("MnDeleteMark")->isEnabled());
    QVERIFY(!f.main->action("MnChangeMarks")->isEnabled());
}

QTEST_MAIN(TstDeleteMark)
#include "tst_deletemark.moc"
