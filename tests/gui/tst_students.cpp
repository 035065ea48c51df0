// The student entry grid, the edit grid and Delete Students, driven through
// the main window's commands with scripted message boxes.
#include "dialogs/editsupport.h"
#include "dialogs/vxeditas.h"
#include "dialogs/vxeditsi.h"
#include "dialogs/vxshowls.h"
#include "dialogs/vxssp.h"
#include "platform/gridcontrol.h"
#include "settings/comments.h"
#include "shell/studentcommands.h"
#include "support/modalscript.h"
#include "support/testprogram.h"

#include <QAction>
#include <QClipboard>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace vx;
using vx::test::ModalScript;
using vx::test::typeCell;

namespace
{

// Students with marks, absences, lates and comments that tell them apart.
void makeClass(classrec &c, const std::vector<std::string> &names)
{
    // Starts from an empty record, so nothing from an earlier class is left in the fields not set
    // here.
    c.ResetToNoClass();
    c.classname = "MATH10";
    c.classdesc = "Grade 10 math";
    c.classopen = true;
    c.numofcats = 1;
    c.catname[1] = "TESTS";
    c.catweight[1] = 100;
    c.numofmarks = 2;
    c.marktotal[1] = c.marktotal[2] = 100;
    c.markcat[1] = c.markcat[2] = 1;
    int k = 0;
    for (const std::string &n : names) {
        ++k;
        // Records count from 1, and each value follows from k. Student 2 gets number 102, home
        // form 9C, marks 20 and 21, 2 absences, 12 lates and comment 2 in the second place.
        studentrec &s = c.students[c.AddStudent()];
        s.name = n;
        s.studnum = "10" + std::to_string(k);
        s.homeform = "9" + std::string(1, char('A' + k));
        s.telephone = "555-000" + std::to_string(k);
        s.marks[1] = 10.0 * k;
        s.marks[2] = 10.0 * k + 1;
        // Both marks are out of 100 in the one category, so the average is halfway between them:
        // 20 and 21 give 20.5. The category has the full weight, so the term mark is the same.
        s.catmarks[1] = 10.0 * k + 0.5;
        s.termmarks[1] = 10.0 * k + 0.5;
        s.absences = static_cast<int16_t>(k);
        s.lates = static_cast<int16_t>(k + 10);
        s.comments[2] = static_cast<int16_t>(k);
    }
    // The order is rebuilt once the students are in. Both flags then start true, so that a test
    // can see a command clear them.
    c.ResetOrder();
    c.saved = true;
    c.termmarksok = true;
}

// What the teacher typed or entered; the computed marks are the refresh's.
bool sameData(const studentrec &a, const studentrec &b)
{
    return a.name == b.name && a.studnum == b.studnum && a.homeform == b.homeform &&
           a.telephone == b.telephone && a.marks == b.marks && a.absences == b.absences &&
           a.lates == b.lates && a.comments == b.comments;
}

// Looks through records 1 to numofstudents and returns the first with that name, or null. The
// pointer goes into the class's own array, so it is good only until students are sorted, added or
// deleted.
const studentrec *findStudent(const classrec &c, const std::string &name)
{
    for (int i = 1; i <= c.numofstudents; ++i)
        if (c.students[i].name == name)
            return &c.students[i];
    return nullptr;
}

struct Fixture : test::TestProgram {
    // These three refer into the program that the base class has already built, so what a command
    // changes can be read through st at once.
    AppState &st = program.state();
    TFvxmain &main = *program.mainWindow();
    CommandContext &ctx = *program.commands();
    int refreshes = 0;
    // The refresh recalculates; what the command left for it is noted first.
    bool termmarksokAtRefresh = true;

    explicit Fixture(const std::vector<std::string> &names)
    {
        makeClass(st.cls, names);
        // The main grid's redisplay, counted.
        ctx.refreshMainWindow = [this, real = ctx.refreshMainWindow] {
            ++refreshes;
            termmarksokAtRefresh = st.cls.termmarksok;
            real();
        };
        // makeClass filled the record without the program knowing, so the menu items and the
        // status line have to be brought up to date by hand.
        main.updateCommands();
        main.refreshStatusLine();
    }
};

// Sends a real mouse click, so the button has to be able to take it. If the button is missing, the
// failure is recorded but the calling step goes on.
void press(QWidget &dlg, const char *button)
{
    auto *b = dlg.findChild<QPushButton *>(button);
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// While a cell is being edited the key has to go to its editor; with no editor open it goes to the
// grid's view.
void pressKey(GridControl &g, Qt::Key key)
{
    QLineEdit *e = test::cellEditor(g);
    QTest::keyClick(e ? static_cast<QWidget *>(e) : static_cast<QWidget *>(g.mainView()), key);
}

} // namespace

// Each test builds its own Fixture, so class data does not pass from one to the next. The steps
// given to ModalScript run while the command waits in its dialog, and the outcome is checked after
// the command returns.
class TestStudents : public QObject
{
    Q_OBJECT
private slots:
    void entryGridCommitKeepsEachStudentsData();
    void entryGridCancel();
    void gridColumnsFilterKeys();
    void storedTextsAreNeverCut();
    void addStudentsRefusesTheSixtyFirst();
    void keysAfterTheLastCellChangeNothing();
    void keyboardReachesOkAndCancel();
    void entryGridWithNoStudentsLeftAsksFirst();
    void entryGridCountsOnlyRowsItKeeps_data();
    void entryGridCountsOnlyRowsItKeeps();
    void editGridCommentsAndCounts();
    void editGridFollowsDisplayOrder();
    void editGridAddsStudentFromName();
    void editGridDeleteThenCancelRestores();
    void editGridDeleteDisabledForOne();
    void deleteStudentsSome();
    void deleteStudentsAllClosesClass();
    void selectStudentsFromTheKeyboard();
};

// Deletes, empties, edits and adds rows in one sitting, because the danger lies in the mix: rows
// move up after a deletion, and marks and absences that the grid does not show must still go with
// the right student.
void TestStudents::entryGridCommitKeepsEachStudentsData()
{
    Fixture f({"ADAMS AMY", "BAKER BEN", "CLARK CAL", "DAVIS DAN"});
    const classrec before = f.st.cls;
    // The checks inside a step count for nothing if the step is not reached, so the flag proves
    // that it was.
    bool ran = false;
    ModalScript script;
    script.then<TFvxeditas>([&](TFvxeditas &d) {
        ran = true;
        GridControl &g = *d.grid();
        QCOMPARE(d.windowTitle(), QStringLiteral("Add Student Information"));
        // The cursor waits in the first empty row.
        QCOMPARE(g.activeRow(), 7);
        QCOMPARE(g.activeCol(), 1);
        // A middle student goes by F6, another by emptying its texts.
        f.msgs.answers = {true};
        // Four students fill rows 3 to 6, so row 4 is BAKER BEN. After the Yes the rows below move
        // up: CLARK CAL is in row 4, DAVIS DAN in row 5, and the first empty row is 6.
        g.setActiveCell(4, 1);
        pressKey(g, Qt::Key_F6);
        QCOMPARE(g.text(4, 1), QStringLiteral("CLARK CAL"));
        // Only the first three cells are emptied. The telephone stays, yet the student is gone
        // afterwards: a telephone alone does not keep a row.
        typeCell(g, 3, 1, "");
        typeCell(g, 3, 2, "");
        typeCell(g, 3, 3, "");
        typeCell(g, 4, 1, "CLARKE CAL");
        QCOMPARE(g.textColour(4, 1), ToQColor(f.st.opt.color_changed));
        // New rows: a full one, one with only a telephone, one with only a number.
        typeCell(g, 6, 1, "EVANS EVE");
        // Row 6 is the first free row after the deletion. Row 7 will be dropped for holding just a
        // telephone, and row 8 kept for its number.
        typeCell(g, 6, 2, "9001");
        typeCell(g, 7, 4, "555-1234");
        typeCell(g, 8, 2, "777");
        press(d, "BbOk");
    });
    AddStudents(f.ctx);
    QVERIFY(ran);
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{"Delete BAKER BEN ?"}));
    const classrec &c = f.st.cls;
    // CLARKE, DAVIS, EVANS and the nameless 777 remain. BAKER was deleted, ADAMS emptied, and the
    // telephone row not taken.
    QCOMPARE(c.numofstudents, 4);
    // Sorted by name: the nameless student first.
    QCOMPARE(c.students[1].name.str(), std::string());
    QCOMPARE(c.students[1].studnum.str(), std::string("777"));
    QCOMPARE(c.students[2].name.str(), std::string("CLARKE CAL"));
    QCOMPARE(c.students[3].name.str(), std::string("DAVIS DAN"));
    QCOMPARE(c.students[4].name.str(), std::string("EVANS EVE"));
    // Kept students keep everything but the texts they were given.
    studentrec clark = before.students[3];
    // The expected record is CLARK's old one with just the name replaced. He was student 3 before
    // and is student 2 now, so this shows that his marks moved with him.
    clark.name = "CLARKE CAL";
    QVERIFY(sameData(c.students[2], clark));
    QVERIFY(sameData(c.students[3], before.students[4]));
    const studentrec &eve = c.students[4];
    QCOMPARE(eve.studnum.str(), std::string("9001"));
    // A new student starts with -1 for marks and comments and 0 for absences, not with what the
    // deleted students left behind.
    QCOMPARE(eve.marks[1], -1.0);
    QCOMPARE(eve.termmarks[1], -1.0);
    QCOMPARE(eve.absences, int16_t(0));
    QCOMPARE(eve.comments[2], int16_t(-1));
    QVERIFY(!findStudent(c, "ADAMS AMY"));
    QVERIFY(!c.saved);
    // The command leaves the results marked stale, and the refresh then recalculates them. The
    // flag has to be the one noted at the refresh, because recalculating sets it again.
    QVERIFY(!f.termmarksokAtRefresh);
    QVERIFY(f.refreshes > 0);
}

void TestStudents::entryGridCancel()
{
    Fixture f({"ADAMS AMY", "BAKER BEN"});
    const classrec before = f.st.cls;
    // Untouched: Cancel asks nothing.
    ModalScript script;
    script.then<TFvxeditas>([&](TFvxeditas &d) { press(d, "BbCancel"); });
    AddStudents(f.ctx);
    QVERIFY(f.msgs.shown.empty());

    // Changed: No stays, Yes leaves the class as it was.
    bool stayed = false;
    script.then<TFvxeditas>([&](TFvxeditas &d) {
        GridControl &g = *d.grid();
        typeCell(g, 5, 1, "NEW KID");
        // Together with the new row above and the deletion below, this covers all three kinds of
        // change that a cancelled dialog has to undo.
        typeCell(g, 3, 4, "999-9999");
        g.setActiveCell(4, 1);
        // The answers are used in order: Yes to deleting BAKER BEN, No to the first discard
        // question, Yes to the second.
        f.msgs.answers = {true, false, true};
        pressKey(g, Qt::Key_F6);
        press(d, "BbCancel");
        stayed = d.isVisible();
        press(d, "BbCancel");
    });
    AddStudents(f.ctx);
    QVERIFY(stayed);
    const std::string ask = "Changes have been made.\rDiscard changes and exit ?";
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{"Delete BAKER BEN ?", ask, ask}));
    // Compares the whole class with the copy, computed results and flags included.
    QVERIFY(f.st.cls == before);
}

void TestStudents::gridColumnsFilterKeys()
{
    // In the entry rows, "12/3.4-5x" loses / and x and leaves "123.4-5", which is also the full 7
    // characters of a number. In "9-B/2" the / is refused, and the 2 finds the home form full at 3
    // characters.
    struct Case {
        int col;
        QString typed, kept;
    };
    // The last key of a name is refused: the rest must still be kept.
    const QList<Case> entry = {{1, "O'NEIL, J.#*", "O'NEIL, J."},
                               {2, "12/3.4-5x", "123.4-5"},
                               {3, "9-B/2", "9-B"},
                               {4, "(555) 12-34#5", "(555)12-345"}};
    // In a comment cell the letter is refused and the remaining 12 is shown with three digits, as
    // 012.
    const QList<Case> edit = {{1, "ABLE#ANN", "ABLEANN"}, {TFvxeditsi::firstCommentCol, "1a2", "012"}};
    Fixture f({"ADAMS AMY"});
    ModalScript script;
    script.then<TFvxeditas>([&](TFvxeditas &d) {
        for (const Case &k : entry) {
            // With one student, row 4 is the first empty row; each case types into a different
            // column of it.
            typeCell(*d.grid(), 4, k.col, k.typed);
            QCOMPARE(d.grid()->text(4, k.col), k.kept);
        }
        // Pasted text loses the refused characters too.
        d.grid()->setActiveCell(5, 4);
        // The text must be on the clipboard before Ctrl+V goes to the editor. commitEdit then
        // moves it from the editor into the grid, where the check reads it.
        QGuiApplication::clipboard()->setText("555 #12");
        QTest::keyClick(test::cellEditor(*d.grid()), Qt::Key_V, Qt::ControlModifier);
        d.grid()->commitEdit();
        QCOMPARE(d.grid()->text(5, 4), QStringLiteral("55512"));
        // Closes the dialog without pressing BbCancel and drops the typed rows, so the second
        // dialog again finds the one student.
        d.done(QDialog::Rejected);
    });
    AddStudents(f.ctx);
    script.then<TFvxeditsi>([&](TFvxeditsi &d) {
        for (const Case &k : edit) {
            typeCell(*d.grid(), 3, k.col, k.typed);
            QCOMPARE(d.grid()->text(3, k.col), k.kept);
        }
        press(d, "BbOk");
    });
    OpenEditStudentInfo(f.ctx, 1, 1);
    QCOMPARE(f.st.cls.students[1].name.str(), std::string("ABLEANN"));
    QCOMPARE(f.st.cls.students[1].comments[1], int16_t(12));
}

// What a student record holds is shown whole when its cell is entered, even
// beyond the column's limit or with characters its filter refuses; only
// what is typed is held to them.
void TestStudents::storedTextsAreNeverCut()
{
    Fixture f({"C\xD4T\xC9, MARIE"});
    studentrec &s = f.st.cls.students[1];
    // Ten characters where typing allows 7, and below it eight where typing allows 3, with a #
    // among them.
    s.studnum = "1234567890";
    s.homeform = "HF#12345";
    const QStringList stored = {QStringLiteral("C\u00d4T\u00c9, MARIE"), "1234567890", "HF#12345"};
    const studentrec before = s;
    QStringList shown, edited;
    test::ModalScript script;
    script.then("Fvxeditsi", [&](QDialog &d) {
        GridControl &g = *static_cast<TFvxeditsi &>(d).grid();
        for (int col = 1; col <= 3; ++col) {
            // Making the cell active opens its editor. Each column is noted twice, from the grid
            // and from the editor, which is why the expected list holds every text in pairs.
            g.setActiveCell(3, col);
            shown << g.text(3, col) << test::cellEditor(g)->text();
        }
        press(d, "BbOk");
    });
    OpenEditStudentInfo(f.ctx, 1, 1);
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(shown, (QStringList{stored[0], stored[0], stored[1], stored[1], stored[2], stored[2]}));
    QVERIFY(sameData(f.st.cls.students[1], before));
    // Walking through the cells and pressing OK is no change, so the class still counts as saved.
    QVERIFY(f.st.cls.saved);

    // A key at the end of each: the name takes it, the full number and home
    // form do not grow; a new number is again held to 7 characters.
    script.then("Fvxeditsi", [&](QDialog &d) {
        GridControl &g = *static_cast<TFvxeditsi &>(d).grid();
        for (int col = 1; col <= 3; ++col) {
            g.setActiveCell(3, col);
            QLineEdit *e = test::cellEditor(g);
            // Puts the cursor at the end with nothing selected, so that the E is added and does
            // not replace a selection.
            e->end(false);
            QTest::keyClicks(e, "E");
            edited << e->text();
        }
        // Replaces the overlong number. Typed text is held to the limit, so 987654321 is kept as
        // 9876543.
        typeCell(g, 3, 2, "987654321");
        press(d, "BbOk");
    });
    OpenEditStudentInfo(f.ctx, 1, 1);
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(edited, (QStringList{stored[0] + "E", stored[1], stored[2]}));
    QCOMPARE(f.st.cls.students[1].name.str(), std::string("C\xD4T\xC9, MARIEE"));
    QCOMPARE(f.st.cls.students[1].studnum.str(), std::string("9876543"));
    QCOMPARE(f.st.cls.students[1].homeform.str(), std::string("HF#12345"));
}

// The 60th student's row is typed to its end with Tab; the keys that follow
// have no cell left to go to and must leave that student as typed.
void TestStudents::keysAfterTheLastCellChangeNothing()
{
    std::vector<std::string> names;
    // Runs to 59, which leaves room for just one more student. That row is the grid's last, number
    // 62, because students begin at row 3.
    for (int k = 1; k < MaxStudents; ++k)
        names.push_back("S" + std::to_string(100 + k));
    Fixture f(names);
    // The grid is at hand only inside the step, while the count is read after the dialog has
    // closed. Hence a pointer, filled there and deleted below.
    QSignalSpy *pastEnd = nullptr;
    test::ModalScript script;
    script.then("Fvxeditas", [&](QDialog &d) {
        GridControl &g = *static_cast<TFvxeditas &>(d).grid();
        QCOMPARE(g.activeRow(), MaxStudents + 2);
        pastEnd = new QSignalSpy(&g, &GridControl::advancedPastEnd);
        // The editor is looked up again for each key press, because Tab moves to the next cell.
        // The fourth Tab, in the telephone column, has no next cell.
        for (const char *part : {"ZED ZOE", "999", "9Z", "555-9999"}) {
            QTest::keyClicks(test::cellEditor(g), part);
            QTest::keyClick(test::cellEditor(g), Qt::Key_Tab);
        }
        // Wherever the keyboard is now, the keys find no cell to change.
        QTest::keyClicks(QApplication::focusWidget(), "12");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "34");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(g.activeRow(), MaxStudents + 2);
        press(d, "BbOk");
    });
    AddStudents(f.ctx);
    QCOMPARE(script.remaining(), 0);
    // The first signal comes from the Tab in the last cell. The second shows that a later Return
    // or Tab ran past the end again instead of wrapping round to another row.
    QVERIFY(pastEnd && pastEnd->size() >= 2);
    delete pastEnd;
    const studentrec *s = findStudent(f.st.cls, "ZED ZOE");
    QVERIFY(s);
    // The texts hold nothing of the 12 and 34 typed afterwards.
    QCOMPARE(s->studnum.str(), std::string("999"));
    QCOMPARE(s->homeform.str(), std::string("9Z"));
    QCOMPARE(s->telephone.str(), std::string("555-9999"));
}

// Both student grids without the mouse: Escape on a cell not being edited
// is Cancel with its question, Ctrl+Enter is OK, and every button has an
// access key of its own.
void TestStudents::keyboardReachesOkAndCancel()
{
    Fixture f({"ADAMS AMY"});
    const std::string ask = "Changes have been made.\rDiscard changes and exit ?";
    bool stayed = false;
    QList<QStringList> keys;
    // Notes the access key of each button while the dialog is open. mnemonic() gives an empty
    // sequence for a text without one, which the loops at the end turn into a failure.
    auto noteKeys = [&](QDialog &d) {
        QStringList k;
        for (QPushButton *b : d.findChildren<QPushButton *>())
            k << QKeySequence::mnemonic(b->text()).toString();
        keys << k;
    };
    test::ModalScript script;
    script.then("Fvxeditas", [&](QDialog &d) {
        noteKeys(d);
        // The name goes to whatever has the focus, with no cell chosen first: the dialog has to
        // open with the cursor ready in the first empty row.
        QTest::keyClicks(QApplication::focusWidget(), "NEW NED");
        // Tab takes the name into the grid, so the Escape that follows finds a change and asks
        // about it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // No to the question keeps the dialog open, which the Ctrl+Enter below needs.
        f.msgs.answers = {false};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        stayed = d.isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::ControlModifier);
    });
    AddStudents(f.ctx);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(stayed);
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{ask}));
    QVERIFY(findStudent(f.st.cls, "NEW NED"));

    // Nothing changed: Escape closes at once.
    f.msgs.shown.clear();
    // Taken after NEW NED was added, so it is this larger class that Escape has to leave as it is.
    const classrec before = f.st.cls;
    script.then("Fvxeditsi", [&](QDialog &d) {
        noteKeys(d);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    OpenEditStudentInfo(f.ctx, 1, 1);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.shown.empty());
    QVERIFY(f.st.cls == before);
    QCOMPARE(keys.size(), 2);
    for (const QStringList &k : keys)
        for (const QString &key : k) {
            QVERIFY2(!key.isEmpty(), "a button without an access key");
            // A key must be unique within its own dialog; the two dialogs may use the same one.
            QCOMPARE(k.count(key), 1);
        }
}

void TestStudents::addStudentsRefusesTheSixtyFirst()
{
    std::vector<std::string> names;
    // Runs to 60 inclusive and so fills the class. The command has to refuse before its dialog
    // opens, which the empty seen() confirms.
    for (int k = 1; k <= MaxStudents; ++k)
        names.push_back("S" + std::to_string(100 + k));
    Fixture f(names);
    ModalScript script;
    script.rejectOthers();
    AddStudents(f.ctx);
    const bool opened = !script.seen().isEmpty();
    QVERIFY(!opened);
    QCOMPARE(f.msgs.texts(),
             (std::vector<std::string>{"The maximum number of students is 60.\rNo more students allowed."}));
    QCOMPARE(f.msgs.shown[0].kind, MessageKind::Information);
}

void TestStudents::entryGridWithNoStudentsLeftAsksFirst()
{
    Fixture f({"ADAMS AMY"});
    bool stayed = false;
    ModalScript script;
    script.then<TFvxeditas>([&](TFvxeditas &d) {
        GridControl &g = *d.grid();
        for (int col = 1; col <= 4; ++col)
            typeCell(g, 3, col, "");
        // OK asks each time it is pressed with no student left. No returns to the grid, and Yes
        // lets the second press remove the class.
        f.msgs.answers = {false, true};
        press(d, "BbOk");
        stayed = d.isVisible();
        press(d, "BbOk");
    });
    AddStudents(f.ctx);
    QVERIFY(stayed);
    const std::string warn =
        "Class must contain at least one student.\rClass MATH10 will be removed.\rContinue this operation?";
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{warn, warn}));
    QCOMPARE(f.st.cls.numofstudents, 0);
    QVERIFY(!f.st.cls.classopen);
}

void TestStudents::entryGridCountsOnlyRowsItKeeps_data()
{
    // The one student's cells after editing: name, number, home form, telephone.
    QTest::addColumn<QStringList>("row");
    // How many students OK leaves. At 0 it has to ask first; at 1 it closes without a question.
    QTest::addColumn<int>("kept");
    QTest::newRow("telephone alone") << QStringList{"", "", "", "555-0001"} << 0;
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << 0;
    QTest::newRow("number alone") << QStringList{"", "101", "", ""} << 1;
    QTest::newRow("home form alone") << QStringList{"", "", "9B", ""} << 1;
}

void TestStudents::entryGridCountsOnlyRowsItKeeps()
{
    QFETCH(QStringList, row);
    QFETCH(int, kept);
    Fixture f({"ADAMS AMY"});
    const classrec before = f.st.cls;
    bool stayed = false;
    test::ModalScript script;
    script.then("Fvxeditas", [&](QDialog &d) {
        GridControl &g = *static_cast<TFvxeditas &>(d).grid();
        // The rows use the values makeClass gave student 1 (101, 9B, 555-0001), so a cell that is
        // to stay already matches and is not typed into. The changes are then just the emptied
        // cells.
        for (int col = 1; col <= 4; ++col)
            if (g.text(3, col) != row[col - 1])
                typeCell(g, 3, col, row[col - 1]);
        // Asked, No returns to the grid; then Cancel puts everything back.
        f.msgs.answers = {false, true};
        press(d, "BbOk");
        stayed = d.isVisible();
        // When the row is kept, OK has already closed the dialog, so there is nothing to cancel
        // and the two answers go unused.
        if (stayed)
            press(d, "BbCancel");
    });
    AddStudents(f.ctx);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    const std::string warn =
        "Class must contain at least one student.\rClass MATH10 will be removed.\rContinue this operation?";
    if (kept == 0) {
        QVERIFY(stayed);
        QCOMPARE(f.msgs.texts(),
                 (std::vector<std::string>{warn, "Changes have been made.\rDiscard changes and exit ?"}));
        // Both questions offer No first, so a hasty Enter does not remove the class or throw the
        // changes away.
        QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
        QCOMPARE(f.msgs.shown[1].defaultButton, DefaultButton::No);
        QVERIFY(f.st.cls == before);
    } else {
        QVERIFY(!stayed);
        QVERIFY(f.msgs.shown.empty());
        QCOMPARE(int(f.st.cls.numofstudents), kept);
        QVERIFY(f.st.cls.classopen);
        // The student kept by a single text still has the marks, which this grid does not show.
        QCOMPARE(f.st.cls.students[1].marks[1], before.students[1].marks[1]);
    }
}

void TestStudents::editGridCommentsAndCounts()
{
    Fixture f({"ADAMS AMY", "BAKER BEN"});
    const char text[] = "7 Works well with others\r\n12 Must hand in homework\r\n";
    // Lets the loader read the string as a file. The size leaves out the closing zero byte, which
    // would otherwise be read as part of the text. The cast is harmless because the file is opened
    // for reading.
    std::FILE *file = fmemopen(const_cast<char *>(text), sizeof text - 1, "r");
    LoadCommentsFrom(f.st.comments, file);
    std::fclose(file);
    // makeClass already gave this student comment 1 in the second place. With 12 in the third and
    // nothing in the first, the three cells checked below cover both kinds.
    f.st.cls.students[1].comments[3] = 12;

    ModalScript script;
    script.then<TFvxeditsi>([&](TFvxeditsi &d) {
        GridControl &g = *d.grid();
        // Column c1 shows comments[1], so c1 + n shows comments[n + 1].
        const int c1 = TFvxeditsi::firstCommentCol;
        // Stored comments show with three digits, none as an empty cell.
        QCOMPARE(g.text(3, c1 + 1), QStringLiteral("001"));
        QCOMPARE(g.text(3, c1 + 2), QStringLiteral("012"));
        QCOMPARE(g.text(3, c1), QString());
        typeCell(g, 3, c1, "7");
        QCOMPARE(g.text(3, c1), QStringLiteral("007"));
        // This grid writes to the student as soon as a cell is taken, without waiting for OK.
        // Cancel therefore has to put the old class back.
        QCOMPARE(f.st.cls.students[1].comments[1], int16_t(7));
        QCOMPARE(d.commentInfo()->text(), QStringLiteral("Works well with others"));
        // The comment's text follows the active cell, so moving is enough to change it, and
        // leaving the comment columns empties it.
        g.setActiveCell(3, c1 + 2);
        QCOMPARE(d.commentInfo()->text(), QStringLiteral("Must hand in homework"));
        g.setActiveCell(3, 1);
        QCOMPARE(d.commentInfo()->text(), QString());
        // Clearing a comment leaves no comment; a number without a text shows nothing.
        typeCell(g, 4, c1 + 1, "");
        QCOMPARE(f.st.cls.students[2].comments[2], int16_t(-1));
        // The list holds texts for 7 and 12 alone. Number 5 shows no text but is still stored, as
        // the check after OK proves.
        typeCell(g, 4, c1 + 4, "5");
        QCOMPARE(d.commentInfo()->text(), QString());
        typeCell(g, 4, 5, "12");
        // An emptied count becomes 0, unlike an emptied comment, which becomes -1. The student had
        // 12 lates before.
        typeCell(g, 4, 6, "");
        QCOMPARE(f.st.cls.students[2].absences, int16_t(12));
        QCOMPARE(f.st.cls.students[2].lates, int16_t(0));
        QCOMPARE(g.textColour(4, 5), ToQColor(f.st.opt.color_changed));
        press(d, "BbOk");
    });
    OpenEditStudentInfo(f.ctx, 1, 1);
    QCOMPARE(f.st.cls.students[2].comments[5], int16_t(5));
    QVERIFY(!f.st.cls.saved);
    QVERIFY(f.msgs.shown.empty());
    // The cells changed one by one, but the main window is refreshed once.
    QCOMPARE(f.refreshes, 1);
}

void TestStudents::editGridFollowsDisplayOrder()
{
    Fixture f({"ADAMS AMY", "BAKER BEN", "CLARK CAL"});
    // The home forms run against the names, so sorting by home form shows the students as 3, 2, 1:
    // CLARK in row 3, BAKER in row 4 and ADAMS in row 5.
    f.st.cls.students[1].homeform = "9Z";
    f.st.cls.students[2].homeform = "9M";
    f.st.cls.students[3].homeform = "9A";
    f.main.setSortKey(SortKey::HomeForm);
    ModalScript script;
    script.then<TFvxeditsi>([&](TFvxeditsi &d) {
        GridControl &g = *d.grid();
        // The second displayed student is in grid row 2 + 2 = 4.
        QCOMPARE(g.activeRow(), 4);
        QCOMPARE(g.activeCol(), 3);
        QCOMPARE(g.text(3, 1), QStringLiteral("CLARK CAL"));
        QCOMPARE(g.text(5, 1), QStringLiteral("ADAMS AMY"));
        // Row 3 shows student 3, so the new name has to reach that record and not student 1. It
        // also sorts first by name, which moves the record on OK.
        typeCell(g, 3, 1, "AARON CAL");
        typeCell(g, 5, 2, "4242");
        press(d, "BbOk");
    });
    // The main grid asks for the second displayed row, home form column.
    OpenEditStudentInfo(f.ctx, 2, 3);
    // The records are stored by name whatever the display order is. The 30.0 shows that the
    // renamed student brought his own first mark along.
    const classrec &c = f.st.cls;
    QCOMPARE(c.students[1].name.str(), std::string("AARON CAL"));
    QCOMPARE(c.students[1].homeform.str(), std::string("9A"));
    QCOMPARE(c.students[1].marks[1], 30.0);
    QCOMPARE(findStudent(c, "ADAMS AMY")->studnum.str(), std::string("4242"));
}

void TestStudents::editGridAddsStudentFromName()
{
    Fixture f({"BAKER BEN", "CLARK CAL"});
    ModalScript script;
    script.then<TFvxeditsi>([&](TFvxeditsi &d) {
        GridControl &g = *d.grid();
        // Only the name of the row after the class is open.
        QVERIFY(g.isLocked(5, 2));
        // Two students fill rows 3 and 4, so row 5 is the one row open for a new name, and row 6
        // stays locked until that name is given.
        QVERIFY(!g.isLocked(5, 1));
        QVERIFY(g.isLocked(6, 1));
        typeCell(g, 5, 1, "ABLE ANN");
        // The student is added as soon as the name is taken. That unlocks the rest of the row and
        // the name of the next one.
        QCOMPARE(f.st.cls.numofstudents, 3);
        QVERIFY(!g.isLocked(5, 2));
        QVERIFY(!g.isLocked(6, 1));
        typeCell(g, 5, 5, "3");
        // Enter on the last student's row goes to a new student's name.
        g.setActiveCell(5, 4);
        pressKey(g, Qt::Key_Return);
        QCOMPARE(g.activeRow(), 6);
        QCOMPARE(g.activeCol(), 1);
        // The cursor stands in an empty new row. It adds nobody: the count stays 3.
        press(d, "BbOk");
    });
    OpenEditStudentInfo(f.ctx, 1, 1);
    const classrec &c = f.st.cls;
    QCOMPARE(c.numofstudents, 3);
    QCOMPARE(c.students[1].name.str(), std::string("ABLE ANN"));
    QCOMPARE(c.students[1].absences, int16_t(3));
    QCOMPARE(c.students[1].marks[1], -1.0);
    QCOMPARE(c.students[1].comments[1], int16_t(-1));
    // BAKER BEN was student 1 and is now student 2, after ABLE ANN. His mark moved with him.
    QCOMPARE(c.students[2].marks[1], 10.0);
}

void TestStudents::editGridDeleteThenCancelRestores()
{
    Fixture f({"ADAMS AMY", "BAKER BEN", "CLARK CAL"});
    const classrec before = f.st.cls;
    ModalScript script;
    script.then<TFvxeditsi>([&](TFvxeditsi &d) {
        GridControl &g = *d.grid();
        typeCell(g, 3, 4, "111-1111");
        g.setActiveCell(4, 2);
        // A single Yes for the delete question; the answer for Cancel is set again further down.
        f.msgs.answers = {true};
        press(d, "BnDeleteStudent");
        // The deletion reaches the class at once, before OK, and marks the results stale.
        QCOMPARE(f.st.cls.numofstudents, 2);
        QCOMPARE(g.text(4, 1), QStringLiteral("CLARK CAL"));
        QVERIFY(!f.st.cls.termmarksok);
        typeCell(g, 4, 1, "CLARK CARL");
        // After the deletion, row 4 has to write to student 2. A row still tied to the old
        // numbering would change another record.
        QCOMPARE(f.st.cls.students[2].name.str(), std::string("CLARK CARL"));
        f.msgs.answers = {true};
        press(d, "BbCancel");
    });
    OpenEditStudentInfo(f.ctx, 1, 1);
    // This grid asks without a space before the question mark; the entry grid has one.
    QCOMPARE(f.msgs.texts(),
             (std::vector<std::string>{"Delete BAKER BEN?",
                                       "Changes have been made.\rDiscard changes and exit ?"}));
    // Everything is back: the deleted student, both edited texts and the flag for the results.
    // Since nothing changed in the end, the main window is not refreshed.
    QVERIFY(f.st.cls == before);
    QCOMPARE(f.refreshes, 0);
}

void TestStudents::editGridDeleteDisabledForOne()
{
    // One student is the limit and two is the first case where deleting is allowed.
    for (int n : {1, 2}) {
        std::vector<std::string> names;
        for (int k = 1; k <= n; ++k)
            names.push_back("S" + std::to_string(k));
        Fixture f(names);
        bool enabled = true;
        ModalScript script;
        script.then<TFvxeditsi>([&](TFvxeditsi &d) {
            enabled = d.findChild<QPushButton *>("BnDeleteStudent")->isEnabled();
            // F6 follows the button.
            pressKey(*d.grid(), Qt::Key_F6);
            press(d, "BbCancel");
        });
        // With two students F6 asks, and No keeps both. With one it must not ask at all, so the
        // answer stays unused.
        f.msgs.answers = {false};
        OpenEditStudentInfo(f.ctx, 1, 1);
        QCOMPARE(enabled, n > 1);
        QCOMPARE(f.msgs.shown.size(), size_t(n > 1 ? 1 : 0));
        QCOMPARE(f.st.cls.numofstudents, n);
    }
}

void TestStudents::deleteStudentsSome()
{
    struct Case {
        bool yes;
        std::vector<std::string> messages;
        int left;
    };
    // The same choice is answered with No and then with Yes. The message after a deletion begins
    // with a space.
    for (const Case &k : {Case{false, {"Operation aborted"}, 3}, Case{true, {" 2 student(s) deleted."}, 1}}) {
        Fixture f({"ADAMS AMY", "BAKER BEN", "CLARK CAL"});
        const studentrec baker = f.st.cls.students[2];
        QStringList listed;
        QString below;
        ModalScript script;
        script.then<TFvxssp>([&](TFvxssp &d) {
            GridControl &g = *d.grid();
            // Rows 1 and 2 of a mark's column hold its name and total, and students begin at row
            // 3. Row 4 is the second student, whose mark is padded to three places.
            QCOMPARE(g.text(1, 4), QStringLiteral("T1"));
            QCOMPARE(g.text(2, 4), QStringLiteral("100"));
            QCOMPARE(g.text(4, 4), QStringLiteral(" 20"));
            QVERIFY(g.selectedRows().isEmpty());
            // Chosen from the bottom up, but the list shows them in stored order.
            g.setRowSelected(5, true);
            g.setRowSelected(3, true);
            press(d, "BbOk");
        });
        script.then<TFvxshowls>([&](TFvxshowls &d) {
            auto *list = d.findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            below = d.findChild<QLabel *>("Lbinstr2")->text();
            press(d, k.yes ? "BbYes" : "BbNo");
        });
        DeleteStudents(f.ctx);
        QCOMPARE(listed, (QStringList{"ADAMS AMY", "CLARK CAL"}));
        QCOMPARE(below, QStringLiteral("Delete these students..."));
        QCOMPARE(f.msgs.texts(), k.messages);
        QCOMPARE(f.st.cls.numofstudents, k.left);
        // Answering No leaves the class counted as saved; the deletion does not.
        QCOMPARE(f.st.cls.saved, !k.yes);
        if (k.yes) {
            // The student who was not chosen moves from place 2 to place 1 with the data
            // unchanged.
            QVERIFY(sameData(f.st.cls.students[1], baker));
            QVERIFY(!f.termmarksokAtRefresh);
        }
    }
}

void TestStudents::deleteStudentsAllClosesClass()
{
    Fixture f({"ADAMS AMY", "BAKER BEN", "CLARK CAL"});
    QString below;
    ModalScript script;
    script.then<TFvxssp>([&](TFvxssp &d) {
        // Selects the student rows alone, not the two heading rows above them.
        press(d, "BnSelectall");
        QCOMPARE(d.grid()->selectedRows(), (QList<int>{3, 4, 5}));
        // Here F6 chooses the selection.
        QTest::keyClick(static_cast<QWidget *>(d.grid()->mainView()), Qt::Key_F6);
    });
    script.then<TFvxshowls>([&](TFvxshowls &d) {
        below = d.findChild<QLabel *>("Lbinstr2")->text();
        press(d, "BbYes");
    });
    // Goes through the menu item, so this also needs the item to be enabled and joined to the
    // command.
    f.main.action("MnDeleteStudents")->trigger();
    QCOMPARE(below, QStringLiteral("Deleting all students will remove this class."));
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{" 3 student(s) deleted.\rClass MATH10 removed."}));
    QVERIFY(!f.st.cls.classopen);
    // With the class gone, the main window has to drop its name and disable the commands that need
    // one.
    QCOMPARE(f.main.findChild<QLabel *>("PanClassname")->text(), QString());
    QVERIFY(!f.main.action("MnAddStudents")->isEnabled());
}

// The read-only selection grid: Ctrl+Enter is OK, Escape is Cancel.
void TestStudents::selectStudentsFromTheKeyboard()
{
    Fixture f({"ADAMS AMY", "BAKER BEN", "CLARK CAL"});
    QStringList listed;
    test::ModalScript script;
    script.then("Fvxssp", [&](QDialog &d) {
        GridControl &g = *static_cast<TFvxssp &>(d).grid();
        // Row 4 is the second student, the one name the list has to show.
        g.setRowSelected(4, true);
        QTest::keyClick(g.mainView(), Qt::Key_Return, Qt::ControlModifier);
    });
    script.then("Fvxshowls", [&](QDialog &d) {
        auto *list = d.findChild<QListWidget *>();
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        // No keeps the class whole, so the second half starts again with three students.
        press(d, "BbNo");
    });
    DeleteStudents(f.ctx);
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(listed, (QStringList{"BAKER BEN"}));

    f.msgs.shown.clear();
    bool closed = false;
    script.then("Fvxssp", [&](QDialog &d) {
        GridControl &g = *static_cast<TFvxssp &>(d).grid();
        // A row is chosen before Escape, so that leaving must ignore the choice. No step for the
        // list is scripted, because cancelling does not lead there.
        g.setRowSelected(3, true);
        QTest::keyClick(g.mainView(), Qt::Key_Escape);
        // Read straight after the key, while still in the step: Escape closes this grid without a
        // question.
        closed = !d.isVisible();
    });
    DeleteStudents(f.ctx);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(closed);
    QCOMPARE(f.st.cls.numofstudents, 3);
}

// The grids and dialogs need the QApplication that this main() creates. The moc file below
// completes the Q_OBJECT class defined above.
QTEST_MAIN(TestStudents)
#include "tst_students.moc"
