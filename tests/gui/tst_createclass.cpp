// Create New Class (the class dialog, then the student entry grid) and Edit
// Class Information, through the real dialogs and the main window.
#include "core/classstore.h"
#include "dialogs/vxcreate.h"
#include "dialogs/vxeditas.h"
#include "dialogs/vxeditci.h"
#include "platform/gridcontrol.h"
#include "shell/studentcommands.h"
#include "support/modalscript.h"
#include "support/testprogram.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;
using vx::test::ModalScript;
using vx::test::typeCell;

namespace
{

// Fills the record directly, with no dialog involved, so a test can start from a known open class.
// The students get distinct marks, 21 and 22 for two of them. Term marks are set for all MaxTerms
// and not just for the terms in use, so that a test can tell whether an unused term was touched.
void openClass(classrec &c, int students, int terms, int current)
{
    c.ResetToNoClass();
    c.classname = "HIST11";
    c.classdesc = "History 11";
    c.password = "SECRET";
    c.classopen = true;
    c.numofterms = static_cast<int16_t>(terms);
    c.currentterm = static_cast<int16_t>(current);
    c.numofcats = 1;
    c.catname[1] = "ESSAYS";
    c.catweight[1] = 100;
    c.numofmarks = 1;
    c.marktotal[1] = 50;
    c.markcat[1] = 1;
    for (int k = 1; k <= students; ++k) {
        // The reference is bound to the slot AddStudent hands back, so the fields below reach the
        // new student whatever k is.
        studentrec &s = c.students[c.AddStudent()];
        s.name = "STUDENT " + std::to_string(k);
        s.marks[1] = 20.0 + k;
        for (int t = 1; t <= MaxTerms; ++t)
            s.termmarks[t] = 50.0 + t;
    }
    // Weights differ from term to term, as the term marks do. Term 4 holds 40 and 54 here, against
    // the 100 and -1 that editClassInfoTerms expects of a freshly added term.
    for (int t = 1; t <= MaxTerms; ++t)
        c.termweight[t] = 10.0 * t;
    // The flags are set after the data, so the class starts as saved and calculated whatever the
    // calls above did to them.
    c.saved = true;
    c.termmarksok = true;
}

// Runs the whole program for one test. The references are aliases into objects the program holds,
// so a test that writes to st.cls changes the very class the commands and the main window work on.
struct Fixture : test::TestProgram {
    AppState &st = program.state();
    TFvxmain &main = *program.mainWindow();
    CommandContext &ctx = *program.commands();

    Fixture()
    {
        // With no other setting this is the number the class dialog must offer;
        // createsClassFromScatteredRows reads it back from the untouched terms field as "3".
        st.opt.numoftermsdef = 3;
        // The refresh recalculates; what a dialog left for it is noted first.
        ctx.refreshMainWindow = [this, real = ctx.refreshMainWindow] {
            // The original callable was captured as real before the assignment replaced it, so
            // this calls the program's own refresh and not itself. Each refresh overwrites the
            // flag, which leaves the value seen by the last one.
            termmarksokAtRefresh = st.cls.termmarksok;
            real();
        };
        main.updateCommands();
    }
    // Starts true, so a command that never refreshes the window reads the same as one that left
    // the term marks valid.
    bool termmarksokAtRefresh = true;
};

// Clicks a button found by its object name. A missing button is reported under that name, but
// QVERIFY2 returns only from this helper, so the calling step carries on with the test already
// marked as failed.
void press(QWidget &dlg, const char *button)
{
    auto *b = dlg.findChild<QPushButton *>(button);
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into a field as a user would, so the field's own key filtering applies, which setText
// could pass by. Moving the focus here also makes the previously focused field lose it, and some
// tests depend on that to trigger a correction.
void setField(QWidget &dlg, const char *name, const QString &text)
{
    auto *e = dlg.findChild<QLineEdit *>(name);
    QVERIFY2(e, name);
    e->setFocus();
    e->selectAll();
    // Sending the keys of an empty string sends nothing and would leave the old text selected but
    // in place, so emptying a field takes a Delete.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
}

// Category rows as "name=weight"; an empty entry leaves its row empty.
void typeCategories(TFvxcreate &d, const QStringList &rows)
{
    // Entry i goes to grid row i + 2, so in {"", "Tests=60"} the category lands in row 3 and row 2
    // stays blank. This is how the tests leave gaps between categories.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].isEmpty())
            continue;
        // Either half may be missing. "=100" splits into an empty name and a weight, so only
        // column 2 is typed; "Bonus" gives a single part, so the weight cell is never touched.
        const QStringList parts = rows[i].split('=');
        if (!parts[0].isEmpty())
            typeCell(*d.grid(), i + 2, 1, parts[0]);
        if (parts.size() > 1 && !parts[1].isEmpty())
            typeCell(*d.grid(), i + 2, 2, parts[1]);
    }
}

// Ends by pressing OK, so anything else a test wants in the dialog, such as the number of terms,
// has to be typed before this call. The rows must satisfy the category checks themselves, or the
// dialog stays open.
void fillValidClass(TFvxcreate &d, const QString &name, const QStringList &rows)
{
    setField(d, "Edclassname", name);
    setField(d, "Edclassdesc", "Science 9");
    typeCategories(d, rows);
    press(d, "BbOk");
}

// The first student goes to grid row 3, and the columns are name, number, home form and telephone.
// Rows may differ in length: cells past the end of a row are left alone, while an empty string
// within it is still typed.
void typeStudents(TFvxeditas &d, const QList<QStringList> &rows)
{
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 0; col < rows[r].size(); ++col)
            typeCell(*d.grid(), r + 3, col + 1, rows[r][col]);
}

} // namespace

// Dialog steps are queued on a ModalScript before the command runs, because the command does not
// return until its dialogs have closed. Some tests run TFvxcreate alone on their own AppState and
// look at the NewClassInfo it filled; the others go through Fixture and compare the class in the
// program's state.
class TestCreateClass : public QObject
{
    Q_OBJECT
private slots:
    void createsClassFromScatteredRows();
    void checksInOrder_data();
    void checksInOrder();
    void numberOfTermsPutsBackOutOfRange_data();
    void numberOfTermsPutsBackOutOfRange();
    void cancelAsksOnlyAfterWork();
    void abortLeavesPreviousClass_data();
    void abortLeavesPreviousClass();
    void telephonesAloneMakeNoClass();
    void unsavedClassQuestion();
    void editClassInfoTerms_data();
    void editClassInfoTerms();
    void editClassInfoNameAndCancel();
    void editClassInfoKeepsStoredText();
    void keyboardReachesOkAndCancel();
    void createdClassSurvivesSaveAndLoad();
};

void TestCreateClass::createsClassFromScatteredRows()
{
    Fixture f;
    // Values seen inside the dialogs are carried out and compared after the command. A failing
    // QCOMPARE in a step would return from the lambda alone and skip the click that closes the
    // dialog.
    QString terms, total, caption;
    int entryRow = 0;
    ModalScript script;
    script.then<TFvxcreate>([&](TFvxcreate &d) {
        // Read before anything is typed, so this is the default and not an entry.
        terms = d.findChild<QLineEdit *>("Ednumofterms")->text();
        setField(d, "Edclassname", "math10");
        setField(d, "Edclassdesc", "Math 10 (A)");
        typeCategories(d, {"", "Tests=60", "", "", "Homework=40"});
        // Taken before OK is pressed, so the total must follow the cells as they are typed: 60 +
        // 40 gives 100.
        total = d.findChild<QLabel *>("Lbtotal")->text();
        press(d, "BbOk");
    });
    script.then<TFvxeditas>([&](TFvxeditas &d) {
        caption = d.windowTitle();
        entryRow = d.grid()->activeRow();
        typeStudents(d, {{"ZED ZOE", "1001", "9A"}, {"ABLE AMY", "1002", "9B", "555-0101"}});
        press(d, "BbOk");
    });
    f.main.action("MnNewClass")->trigger();
    QCOMPARE(terms, QStringLiteral("3"));
    QCOMPARE(total, QStringLiteral("Total = 100%"));
    QCOMPARE(caption, QStringLiteral("Enter Student Information"));
    QCOMPARE(entryRow, 3);
    QVERIFY(f.msgs.shown.empty());

    const classrec &c = f.st.cls;
    // The new class name comes back in capitals though typed in lower case, while the description
    // keeps its case. The edit dialog differs: editClassInfoNameAndCancel expects "hist12" to stay
    // as typed.
    QCOMPARE(c.classname.str(), std::string("MATH10"));
    QCOMPARE(c.classdesc.str(), std::string("Math 10 (A)"));
    // The categories were typed in grid rows 3 and 6 and must arrive packed as 1 and 2, in the
    // order of their rows.
    QCOMPARE(c.numofcats, 2);
    QCOMPARE(c.catname[1].str(), std::string("TESTS"));
    QCOMPARE(c.catweight[1], 60.0);
    QCOMPARE(c.catname[2].str(), std::string("HOMEWORK"));
    QCOMPARE(c.catweight[2], 40.0);
    QCOMPARE(c.catname[3].str(), std::string());
    // An unused category has the weight -1. That is distinct from 0, which belongs to a category
    // that has a name but no weight.
    QCOMPARE(c.catweight[3], -1.0);
    QCOMPARE(c.numofterms, 3);
    QCOMPARE(c.currentterm, 1);
    QCOMPARE(c.numofmarks, 0);
    QCOMPARE(c.termweight[3], 100.0);
    QCOMPARE(c.password.str(), std::string("NOPASSWORD"));
    QVERIFY(c.classopen);
    QVERIFY(!c.saved);
    QCOMPARE(c.numofstudents, 2);
    // Typed second but stored first: the students end up in name order, and each one's telephone
    // and home form must move along with the name.
    QCOMPARE(c.students[1].name.str(), std::string("ABLE AMY"));
    QCOMPARE(c.students[1].telephone.str(), std::string("555-0101"));
    QCOMPARE(c.students[2].homeform.str(), std::string("9A"));
    QVERIFY(f.main.sortKey() == SortKey::StudentName);
    QCOMPARE(f.main.findChild<QLabel *>("PanClassname")->text(), QStringLiteral("MATH10"));
    QVERIFY(f.main.action("MnAddStudents")->isEnabled());
}

// A row with two faults fixes which check speaks first, since exactly one warning is expected. The
// cats column is compared after a refusal too, so it also tells what the dialog had collected by
// then.
void TestCreateClass::checksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("showdec");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("cats");

    QTest::newRow("no name") << "" << QStringList{"Tests=100"} << false << "There must be a class name." << 1;
    // A weight alone does not make a category, so the count is 0 although the weights typed add up
    // to 100.
    QTest::newRow("weight without name")
        << "SCI9" << QStringList{"=100"} << false << "There must be at least one mark category." << 0;
    QTest::newRow("Tests and TEST")
        << "SCI9" << QStringList{"Tests=50", "TEST=50"} << false
        << "The first two letters of the mark categories must be different (TESTS , TEST)." << 2;
    // All three names begin with TE, so three pairs clash. The message must name the last pair,
    // TEST and TERM, and not the first one found from the top.
    QTest::newRow("last pair named")
        << "SCI9" << QStringList{"Tests=10", "Test=10", "term=80"} << false
        << "The first two letters of the mark categories must be different (TEST , TERM)." << 3;
    // The weights add up to only 10, which is a fault as well, but the shared QU is reported
    // before it. The blank row between the two must not hide the clash.
    QTest::newRow("clash before total")
        << "SCI9" << QStringList{"Quiz=5", "", "quest=5"} << false
        << "The first two letters of the mark categories must be different (QUIZ , QUEST)." << 2;
    QTest::newRow("Tests and Assignments")
        << "SCI9" << QStringList{"Tests=50", "Assignments=50"} << false << "" << 2;
    // None of these weights has an exact binary form, yet together they must count as 100.
    QTest::newRow("33.3 33.3 33.4") << "SCI9" << QStringList{"Tests=33.3", "Labs=33.3", "Quizzes=33.4"}
                                    << true << "" << 3;
    // Three times 33 is 99, which is too far off to pass for rounding. The next row repeats it
    // with decimals on, where the message writes 100.0% in place of 100%.
    QTest::newRow("33 33 33") << "SCI9" << QStringList{"Tests=33", "Labs=33", "Quizzes=33"} << false
                              << "The mark category weights do not total 100%." << 3;
    QTest::newRow("33 33 33 decimals") << "SCI9" << QStringList{"Tests=33", "Labs=33", "Quizzes=33"} << true
                                       << "The mark category weights do not total 100.0%." << 3;
    QTest::newRow("name without weight") << "SCI9" << QStringList{"Tests=100", "Bonus"} << false << "" << 2;
}

void TestCreateClass::checksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    QFETCH(bool, showdec);
    QFETCH(QString, message);
    QFETCH(int, cats);
    AppState st;
    st.work.showdec = showdec;
    // The format goes with showdec: "%3.1f" prints 100 as 100.0 and "%3.0f" prints it as 100.
    st.work.MarkFormat = showdec ? "%3.1f" : "%3.0f";
    test::ScriptedMessages msgs;
    TFvxcreate dlg(st, msgs, nullptr);
    NewClassInfo info;
    info.Reset(4);
    bool open = false;
    ModalScript script;
    script.then<TFvxcreate>([&](TFvxcreate &d) {
        setField(d, "Edclassname", name);
        typeCategories(d, rows);
        press(d, "BbOk");
        open = d.isVisible();
        // A refused OK leaves the dialog open, and run() would not return until something closed
        // it.
        if (open)
            d.done(QDialog::Rejected);
    });
    const bool accepted = dlg.run(info);
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(open, !message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(msgs.shown.empty());
    } else {
        QCOMPARE(msgs.texts(), (std::vector<std::string>{message.toStdString()}));
        QCOMPARE(msgs.shown[0].kind, MessageKind::Warning);
    }
    QCOMPARE(int(info.numofcats), cats);
    // QVERIFY and QCOMPARE cannot tell one data row from another, so the row is picked by its tag.
    // Its nameless weight is taken as 0 and not as the -1 of an unused category.
    if (QTest::currentDataTag() == QByteArray("name without weight")) {
        QCOMPARE(info.catname[2].str(), std::string("BONUS"));
        QCOMPARE(info.catweight[2], 0.0);
    }
}

// 10 is the highest number accepted and 11 the first one refused. The 4 that replaces a bad entry
// is the value the test passes to info.Reset, not a fixed default.
void TestCreateClass::numberOfTermsPutsBackOutOfRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << "0"
                       << "4";
    QTest::newRow("11") << "11"
                        << "4";
    QTest::newRow("empty") << ""
                           << "4";
    QTest::newRow("10") << "10"
                        << "10";
}

void TestCreateClass::numberOfTermsPutsBackOutOfRange()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    AppState st;
    test::ScriptedMessages msgs;
    TFvxcreate dlg(st, msgs, nullptr);
    NewClassInfo info;
    info.Reset(4);
    QString afterLeaving;
    ModalScript script;
    script.then<TFvxcreate>([&](TFvxcreate &d) {
        setField(d, "Ednumofterms", typed);
        // Enter moves on to the grid, which is leaving the field.
        QTest::keyClick(d.findChild<QLineEdit *>("Ednumofterms"), Qt::Key_Return);
        // Waits for the focus to move before reading the field, since the old number is put back
        // on leaving it and the move need not be finished when keyClick returns.
        QTRY_VERIFY(!d.findChild<QLineEdit *>("Ednumofterms")->hasFocus());
        afterLeaving = d.findChild<QLineEdit *>("Ednumofterms")->text();
        // A field still holding an out-of-range number is corrected on OK too.
        setField(d, "Ednumofterms", typed);
        fillValidClass(d, "SCI9", {"Tests=100"});
    });
    QVERIFY(dlg.run(info));
    QCOMPARE(afterLeaving, shown);
    QCOMPARE(QString::number(info.numofterms), shown);
}

void TestCreateClass::cancelAsksOnlyAfterWork()
{
    // The number of terms does not count as work worth asking about; a name, a description or a
    // category does, even a single character.
    struct Case {
        const char *what;
        std::function<void(TFvxcreate &)> work;
        bool asks;
    };
    const Case cases[] = {
        {"untouched", [](TFvxcreate &) {}, false},
        {"terms only", [](TFvxcreate &d) { setField(d, "Ednumofterms", "7"); }, false},
        {"name", [](TFvxcreate &d) { setField(d, "Edclassname", "X"); }, true},
        {"description", [](TFvxcreate &d) { setField(d, "Edclassdesc", "x"); }, true},
        {"category typed", [](TFvxcreate &d) { typeCell(*d.grid(), 2, 1, "Labs"); }, true},
    };
    // Each case gets its own state, messages and dialog, so work typed in one cannot make the next
    // one ask.
    for (const Case &k : cases) {
        AppState st;
        test::ScriptedMessages msgs;
        TFvxcreate dlg(st, msgs, nullptr);
        NewClassInfo info;
        info.Reset(4);
        bool stayed = false;
        ModalScript script;
        script.then<TFvxcreate>([&](TFvxcreate &d) {
            k.work(d);
            // The first question is answered No and the second Yes. Where Cancel asks, the dialog
            // survives the first press and closes on the second; where it does not ask, the first
            // press closes it and neither answer is used.
            msgs.answers = {false, true};
            press(d, "BbCancel");
            stayed = d.isVisible();
            if (stayed)
                press(d, "BbCancel");
        });
        QVERIFY2(!dlg.run(info), k.what);
        QVERIFY2(stayed == k.asks, k.what);
        // Two presses that both ask must leave the question twice; a case that does not ask must
        // show no message at all.
        const std::vector<std::string> expected =
            k.asks ? std::vector<std::string>{"Cancel Class Creation ?", "Cancel Class Creation ?"}
                   : std::vector<std::string>{};
        QVERIFY2(msgs.texts() == expected, k.what);
    }
}

// Both rows leave the student grid with the answer Yes. For the second question Yes means going on
// with the abort, not going back to the grid.
void TestCreateClass::abortLeavesPreviousClass_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("cancel") << "BbCancel"
                            << "Cancel Class Creation ?";
    QTest::newRow("ok without students") << "BbOk"
                                         << "Class must contain at least one student.\rClass creation will "
                                            "be aborted.\rContinue this operation?";
}

void TestCreateClass::abortLeavesPreviousClass()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    Fixture f;
    openClass(f.st.cls, 3, 4, 2);
    // The class was filled in behind the window's back, so the commands and the status line are
    // brought up to date by hand. Otherwise the last check would not be comparing with a window
    // that already showed HIST11.
    f.main.updateCommands();
    f.main.refreshStatusLine();
    // A copy of the whole record. The abort comes after the class dialog was accepted with OK, so
    // the comparison shows that accepting it had not yet replaced anything in the open class.
    const classrec before = f.st.cls;
    ModalScript script;
    script.then<TFvxcreate>([&](TFvxcreate &d) { fillValidClass(d, "NEW1", {"Tests=100"}); });
    script.then<TFvxeditas>([&](TFvxeditas &d) {
        // Typed and then removed again: nothing to keep.
        typeCell(*d.grid(), 3, 1, "SOMEONE");
        typeCell(*d.grid(), 3, 1, "");
        f.msgs.answers = {true};
        press(d, button.toLatin1().constData());
    });
    CreateNewClass(f.ctx);
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{question.toStdString()}));
    // With No as the default button, a stray Enter on the question does not throw away the work.
    QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
    QVERIFY(f.st.cls == before);
    QCOMPARE(f.main.findChild<QLabel *>("PanClassname")->text(), QStringLiteral("HIST11"));
}

void TestCreateClass::telephonesAloneMakeNoClass()
{
    Fixture f;
    bool stayed = false;
    test::ModalScript script;
    script
        .then("Fvxcreate",
              [&](QDialog &d) { fillValidClass(static_cast<TFvxcreate &>(d), "NEW1", {"Tests=100"}); })
        .then("Fvxeditas", [&](QDialog &d) {
            auto &entry = static_cast<TFvxeditas &>(d);
            // The telephones go to grid rows 3 and 4. The name typed later goes to row 4, so the
            // one student kept must have 555-0102, and the nameless row 3 must be dropped.
            typeStudents(entry, {{"", "", "", "555-0101"}, {"", "", "", "555-0102"}});
            f.msgs.answers = {false};
            press(d, "BbOk");
            stayed = d.isVisible();
            // The same rule keeps exactly the one row that now has a name.
            typeCell(*entry.grid(), 4, 1, "ABLE AMY");
            press(d, "BbOk");
        });
    CreateNewClass(f.ctx);
    // Shows that both dialog steps really ran; without it a dialog that never opened could be
    // mistaken for a wrong answer further down.
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    QVERIFY(stayed);
    QCOMPARE(f.msgs.texts(),
             (std::vector<std::string>{"Class must contain at least one student.\rClass creation "
                                       "will be aborted.\rContinue this operation?"}));
    QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
    const classrec &c = f.st.cls;
    QVERIFY(c.classopen);
    QCOMPARE(c.classname.str(), std::string("NEW1"));
    QCOMPARE(c.numofstudents, 1);
    QCOMPARE(c.students[1].name.str(), std::string("ABLE AMY"));
    QCOMPARE(c.students[1].telephone.str(), std::string("555-0102"));
}

void TestCreateClass::unsavedClassQuestion()
{
    Fixture f;
    openClass(f.st.cls, 2, 4, 1);
    // Cleared before the copy is taken, so the comparison at the end also covers the flag itself.
    f.st.cls.saved = false;
    const classrec before = f.st.cls;
    ModalScript script;
    // No dialog is expected. If one opens all the same, the script closes it and records it in
    // seen(), so the test fails instead of hanging.
    script.rejectOthers();
    f.msgs.answers = {false};
    CreateNewClass(f.ctx);
    const bool opened = !script.seen().isEmpty();
    QVERIFY(!opened);
    QCOMPARE(f.msgs.texts(),
             (std::vector<std::string>{"Current class has not been saved.\rContinue create anyway ?"}));
    QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
    QVERIFY(f.st.cls == before);
}

// The number of terms may come down to the current term but not below it: with term 4 current, 4
// is accepted and 3 leaves the 5 in place. Entries of 0 and 12 are refused whatever the current
// term.
void TestCreateClass::editClassInfoTerms_data()
{
    QTest::addColumn<int>("terms");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::newRow("3 to 5") << 3 << 1 << "5" << 5;
    QTest::newRow("5 to 3") << 5 << 2 << "3" << 3;
    QTest::newRow("12 refused") << 3 << 1 << "12" << 3;
    QTest::newRow("0 refused") << 3 << 1 << "0" << 3;
    QTest::newRow("below current term") << 5 << 4 << "3" << 5;
    QTest::newRow("down to current term") << 5 << 4 << "4" << 4;
}

void TestCreateClass::editClassInfoTerms()
{
    QFETCH(int, terms);
    QFETCH(int, current);
    QFETCH(QString, typed);
    QFETCH(int, result);
    Fixture f;
    openClass(f.st.cls, 2, terms, current);
    const classrec before = f.st.cls;
    QString shown;
    ModalScript script;
    script.then<TFvxeditci>([&](TFvxeditci &d) {
        setField(d, "Ednumofterms", typed);
        QTest::keyClick(d.findChild<QLineEdit *>("Ednumofterms"), Qt::Key_Return);
        // Read straight after Enter, so a refused number must already have been put back by the
        // time the key has been handled.
        shown = d.findChild<QLineEdit *>("Ednumofterms")->text();
        press(d, "BbOk");
    });
    // A click on the class name in the status line opens the dialog.
    QTest::mouseClick(f.main.findChild<QLabel *>("PanClassname"), Qt::LeftButton);
    const classrec &c = f.st.cls;
    QCOMPARE(shown, QString::number(result));
    QCOMPARE(int(c.numofterms), result);
    // Typing a number that ends up refused is no change, so the class must stay saved.
    QCOMPARE(c.saved, result == terms);
    // Only added terms make the calculated term marks out of date. Going from 3 to 5 must clear
    // the flag before the refresh; going from 5 to 3 must leave it set.
    QCOMPARE(f.termmarksokAtRefresh, result <= terms);
    // Terms after the current one are never calculated, so what they hold
    // is the dialog's doing.
    for (int k = current + 1; k <= MaxTerms; ++k) {
        // Fresh terms lie above the old number and within the new one. From 3 to 5, terms 4 and 5
        // get weight 100 and marks of -1 while 2 and 3 keep theirs. From 5 to 3 nothing is fresh,
        // and the dropped terms keep their data.
        const bool fresh = k > terms && k <= result;
        QCOMPARE(c.termweight[k], fresh ? 100.0 : before.termweight[k]);
        QCOMPARE(c.termavg[k], before.termavg[k]);
        for (int s = 1; s <= c.numofstudents; ++s)
            QCOMPARE(c.students[s].termmarks[k], fresh ? -1.0 : before.students[s].termmarks[k]);
    }
}

void TestCreateClass::editClassInfoNameAndCancel()
{
    Fixture f;
    openClass(f.st.cls, 2, 3, 1);
    const classrec before = f.st.cls;
    const std::string ask = "Changes have been made.\rDiscard changes and exit ?";

    // Without changes Cancel closes at once.
    ModalScript script;
    script.then<TFvxeditci>([&](TFvxeditci &d) { press(d, "BbCancel"); });
    EditClassInfo(f.ctx);
    QVERIFY(f.msgs.shown.empty());

    // A changed description is asked about; Yes puts everything back.
    bool stayed = false;
    script.then<TFvxeditci>([&](TFvxeditci &d) {
        setField(d, "Edclassdesc", "World History");
        // No keeps the dialog open with the edit still in it, and the second Cancel must ask again
        // before Yes discards it.
        f.msgs.answers = {false, true};
        press(d, "BbCancel");
        stayed = d.isVisible();
        press(d, "BbCancel");
    });
    EditClassInfo(f.ctx);
    QVERIFY(stayed);
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{ask, ask}));
    QVERIFY(f.st.cls == before);

    // An emptied name keeps the old one; the rename is kept as typed.
    QString nameAfterLeaving;
    script.then<TFvxeditci>([&](TFvxeditci &d) {
        // Emptied twice to cover two ways out. Here the move to the description field must bring
        // HIST11 back; the second time OK is pressed with the name field still the last one typed
        // in.
        setField(d, "Edclassname", "");
        setField(d, "Edclassdesc", "World History");
        nameAfterLeaving = d.findChild<QLineEdit *>("Edclassname")->text();
        setField(d, "Edclassname", "");
        press(d, "BbOk");
    });
    EditClassInfo(f.ctx);
    QCOMPARE(nameAfterLeaving, QStringLiteral("HIST11"));
    QCOMPARE(f.st.cls.classname.str(), std::string("HIST11"));
    QCOMPARE(f.st.cls.classdesc.str(), std::string("World History"));
    QVERIFY(!f.st.cls.saved);
    script.then<TFvxeditci>([&](TFvxeditci &d) {
        setField(d, "Edclassname", "hist12");
        press(d, "BbOk");
    });
    EditClassInfo(f.ctx);
    QCOMPARE(f.st.cls.classname.str(), std::string("hist12"));
    QCOMPARE(f.main.findChild<QLabel *>("PanClassname")->text(), QStringLiteral("hist12"));
}

// Stored texts with characters the fields' filters refuse, or that the
// filters once refused, are shown whole and, untouched, change nothing.
void TestCreateClass::editClassInfoKeepsStoredText()
{
    Fixture f;
    openClass(f.st.cls, 2, 3, 1);
    // The record holds single-byte text, where 0xC9 is the capital E with acute accent. The dialog
    // must show it as U+00C9 and write back the same byte, or an untouched OK would alter the
    // class.
    f.st.cls.classname = "\xC9TUDE-10";
    f.st.cls.classdesc = "\xC9tudes 10 #1";
    const classrec before = f.st.cls;
    QString name, desc;
    test::ModalScript script;
    script.then("Fvxeditci", [&](QDialog &d) {
        name = d.findChild<QLineEdit *>("Edclassname")->text();
        desc = d.findChild<QLineEdit *>("Edclassdesc")->text();
        press(d, "BbOk");
    });
    EditClassInfo(f.ctx);
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(name, QStringLiteral("\u00c9TUDE-10"));
    QCOMPARE(desc, QStringLiteral("\u00c9tudes 10 #1"));
    QVERIFY(f.st.cls == before);
    QVERIFY(f.st.cls.saved);

    // A key typed at the end adds to the stored text and nothing else.
    script.then("Fvxeditci", [&](QDialog &d) {
        auto *e = d.findChild<QLineEdit *>("Edclassdesc");
        e->setFocus();
        // Moves to the end without selecting, unlike setField, whose selection would have the
        // typed keys replace the stored text.
        e->end(false);
        // Of the two keys only the x may arrive. The filter refuses a typed # while the # already
        // in the stored text stays, which gives "#1x" at the end.
        QTest::keyClicks(e, "x#");
        press(d, "BbOk");
    });
    EditClassInfo(f.ctx);
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.st.cls.classdesc.str(), std::string("\xC9tudes 10 #1x"));
    QCOMPARE(f.st.cls.classname.str(), std::string("\xC9TUDE-10"));
    QVERIFY(!f.st.cls.saved);
}

// Create New Class without the mouse: Ctrl+Enter from a category cell and
// from a student cell is OK; Escape on a cell not being edited is Cancel
// with its question.
void TestCreateClass::keyboardReachesOkAndCancel()
{
    Fixture f;
    bool stayed = false;
    QStringList keys;
    test::ModalScript script;
    script.then("Fvxcreate", [&](QDialog &d) {
        // Gathers the access key of each button, to check after the run that none is missing and
        // no two are the same, since a shared key would not press one button directly.
        for (QPushButton *b : d.findChildren<QPushButton *>())
            keys << QKeySequence::mnemonic(b->text()).toString();
        setField(d, "Edclassname", "bio9");
        typeCategories(static_cast<TFvxcreate &>(d), {"Labs=100"});
        static_cast<TFvxcreate &>(d).grid()->setFocus();
        // Keys go to whichever widget has the focus, as they would from a real keyboard, so the
        // test also depends on the dialogs putting the focus in the right place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    script.then("Fvxeditas", [&](QDialog &d) {
        QTest::keyClicks(QApplication::focusWidget(), "ZED ZOE");
        // Tab finishes editing the name cell. Without it the Escape below would meet a cell still
        // being edited, which is not the case under test.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        f.msgs.answers = {false};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        stayed = d.isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    f.main.action("MnNewClass")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(stayed);
    QCOMPARE(f.msgs.texts(), (std::vector<std::string>{"Cancel Class Creation ?"}));
    QCOMPARE(f.st.cls.classname.str(), std::string("BIO9"));
    QCOMPARE(int(f.st.cls.numofstudents), 1);
    QCOMPARE(f.st.cls.students[1].name.str(), std::string("ZED ZOE"));
    for (const QString &k : keys) {
        QVERIFY2(!k.isEmpty(), "a button without an access key");
        QCOMPARE(keys.count(k), 1);
    }
}

void TestCreateClass::createdClassSurvivesSaveAndLoad()
{
    Fixture f;
    const QList<QStringList> students = {{"BROWN ANNE", "2001", "10A", "555-123-4567"},
                                         {"BROWN ANN", "2002", "10B", ""},
                                         {"abbott al", "2003", "10A", "555-0000"},
                                         {"CHEN LI", "", "10C", "555-1111"},
                                         {"DIAZ RAY", "2005", "", ""}};
    ModalScript script;
    script.then<TFvxcreate>([&](TFvxcreate &d) {
        // Has to come before fillValidClass, which presses OK.
        setField(d, "Ednumofterms", "2");
        fillValidClass(d, "bio12", {"Tests=50", "Labs=30", "", "Quizzes=20"});
    });
    script.then<TFvxeditas>([&](TFvxeditas &d) {
        typeStudents(d, students);
        press(d, "BbOk");
    });
    CreateNewClass(f.ctx);
    QCOMPARE(f.st.cls.numofstudents, 5);

    QTemporaryDir dir;
    SaveParams sp;
    // The directory is handed over with its closing slash.
    sp.directory = dir.path().toStdString() + "/";
    QVERIFY(SaveClass(f.st.cls, f.st.cls.classname, PasswordToSave(f.st.cls), sp, f.msgs));
    QVERIFY(f.st.cls.saved);
    // Loading into a separate record means that the checks below see what was read from the file,
    // not values left over from the class in memory.
    classrec loaded;
    LoadParams lp;
    lp.directory = sp.directory;
    // Looked up in capitals although "bio12" was typed, because the name was stored that way when
    // the class was created.
    QCOMPARE(LoadClass(loaded, "BIO12", lp, f.msgs), LoadOutcome::Loaded);
    QVERIFY(f.msgs.shown.empty());

    QCOMPARE(loaded.classname.str(), std::string("BIO12"));
    QCOMPARE(loaded.classdesc.str(), std::string("Science 9"));
    QCOMPARE(loaded.numofterms, 2);
    QCOMPARE(loaded.currentterm, 1);
    QCOMPARE(loaded.numofcats, 3);
    const char *cats[] = {"TESTS", "LABS", "QUIZZES"};
    const double weights[] = {50, 30, 20};
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(loaded.catname[k].str(), std::string(cats[k - 1]));
        QCOMPARE(loaded.catweight[k], weights[k - 1]);
    }
    QCOMPARE(loaded.numofstudents, 5);
    // Stored by name, byte by byte: capitals before lower case, a name
    // before its longer form.
    const int order[] = {1, 0, 3, 4, 2};
    for (int i = 1; i <= 5; ++i) {
        // The order table maps each stored position to the row typed: position 1 is row 1, BROWN
        // ANN, and position 5 is row 2, abbott al, whose small letter sorts after the capitals.
        const QStringList &typed = students[order[i - 1]];
        const studentrec &s = loaded.students[i];
        QCOMPARE(QString::fromStdString(s.name), typed[0]);
        QCOMPARE(QString::fromStdString(s.studnum), typed[1]);
        QCOMPARE(QString::fromStdString(s.homeform), typed[2]);
        QCOMPARE(QString::fromStdString(s.telephone), typed[3]);
        // These were never typed. The save and load must keep the starting values of a new student
        // apart: absences count from 0, while an unset comment or term mark is -1.
        QCOMPARE(s.absences, int16_t(0));
        QCOMPARE(s.comments[1], int16_t(-1));
        QCOMPARE(s.termmarks[1], -1.0);
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCreateClass)
#include "tst_createclass.moc"
