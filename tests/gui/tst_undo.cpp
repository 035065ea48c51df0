// Edit > Undo and Redo over the real commands: each kind of change taken
// back and done again whole, the saved state, and where a history starts.
#include "core/classhistory.h"
#include "dialogs/vxcreate.h"
#include "dialogs/vxeditas.h"
#include "platform/gridcontrol.h"
#include "shell/undocommands.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"
#include "support/opentextfile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Drives the main window's real menu actions, with scripted answers for the dialogs they open, and
// checks the class record, the saved label and the Undo and Redo items afterwards. The table of
// kinds pairs a change with the undo text it must leave, and the data-driven test takes its rows
// through change, undo and redo; other tests borrow a single row when they just need some change.
// Steps have to be queued on a ModalScript before the action is triggered, because the trigger
// runs the modal dialogs before it returns. A count of zero remaining steps then shows that the
// expected dialogs all appeared.
void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// The keys go to whichever widget has the focus, not to a grid looked up in d, so the dialog must
// already have placed the focus in its entry cell. A failed QVERIFY returns from this helper
// alone; the calling step carries on.
void typeIntoCell(QDialog &d)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClicks(w, "7");
    QTest::keyClick(w, Qt::Key_Return);
    click(d, "BbOk");
}

// Four students; Tests (100%) with T1..T3 out of 20, calculated, saved,
// its history started as opening a class starts it.
struct UndoFixture : MarkFixture {
    // Doubles as the class directory, so what a test saves lands here and is removed with the
    // fixture.
    QTemporaryDir dir;
    UndoFixture() : MarkFixture(4, true)
    {
        test::addMark(st.cls, "T1", 20, {12, 9, -1, 20});
        test::addMark(st.cls, "T2", 20, {8, 14, 10, 19});
        test::addMark(st.cls, "T3", 20, {15, 9, 11, 18});
        st.cls.termmarksok = false;
        st.cls.numofterms = 2;
        // Both terms start at 50, which gives the term weight row a value to move away from.
        st.cls.termweight[1] = st.cls.termweight[2] = 50;
        st.work.classdir = QFile::encodeName(dir.path()).toStdString() + "/";
        ctx->refreshMainWindow();
        // Order matters here: the first record begins the history, then the flag is set so that
        // the second record sees a saved class. Neither leaves a step to undo, which
        // itemsStartDisabled relies on.
        undo().record("MnOpenClass");
        st.cls.saved = true;
        undo().record("MnSaveClass");
    }
    UndoCommands &undo() { return *UndoCommandsOf(*ctx); }
    QAction &item(const char *name) { return *main->action(name); }
    // Reads the label the user sees rather than the flag in the record, so a window that was not
    // refreshed after undo or redo fails the test.
    QString status() const { return main->findChild<QLabel *>("PanSaved")->text(); }
};

// One undoable change: the name of its test row, the exact text of the Undo item afterwards, and a
// function that queues the dialog steps and then triggers the command.
struct Kind {
    const char *row;
    const char *undoText;
    std::function<void(UndoFixture &, ModalScript &)> run;
};

// A row must produce exactly one history step, since the test expects Undo to be disabled again
// after one undo. Position counts too: other tests use kinds[2], the class description, so a row
// inserted above it would change what they run.
const Kind kinds[] = {
    {"enter marks", "&Undo Enter Marks (Q1)",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkent", [](QDialog &d) {
             d.findChild<QLineEdit *>("EdMarkName")->setText("q1");
             d.findChild<QLineEdit *>("EdMarkTotal")->setText("10");
             click(d, "BbOk");
         });
         s.then("Fvxmrkemc", [](QDialog &d) { typeIntoCell(d); });
         // The entry dialog comes back after a mark is stored, ready for the next one, so it needs
         // a second step that closes it.
         s.then("Fvxmrkent", [](QDialog &d) { click(d, "BbClose"); });
         f.item("MnEnterMarks").trigger();
     }},
    {"drop lowest", "&Undo Drop Lowest Mark (Tests)",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkdlm", [](QDialog &d) { click(d, "BbOk"); });
         s.then("Fvxshowls", [](QDialog &d) { click(d, "BbYes"); });
         f.item("MnDropLowestMark").trigger();
     }},
    {"class info", "&Undo Edit Class Info",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxeditci", [](QDialog &d) {
             auto *e = d.findChild<QLineEdit *>("Edclassdesc");
             e->setText("Algebra");
             // QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for typing
             // by the user. Emitting it by hand lets a dialog that listens for edits notice this
             // one.
             emit e->textEdited("Algebra");
             click(d, "BbOk");
         });
         f.item("MnEditClassInfo").trigger();
     }},
    {"term weight", "&Undo Change Term Weight",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkctw", [](QDialog &d) {
             test::typeCell(*d.findChild<GridControl *>("GridTermWeights"), 1, 2, "30");
             click(d, "BbOk");
         });
         f.item("MnChangeTermWeight").trigger();
     }},
    {"student mark", "&Undo Change Marks",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkcsm", [](QDialog &d) {
             test::typeCell(*d.findChild<GridControl *>("GridMarks"), 5, 4, "3");
             click(d, "BbOk");
         });
         f.item("MnChangeMarks").trigger();
     }},
    {"new term", "&Undo New Term",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxnewtrm", [](QDialog &d) { click(d, "BbOk"); });
         f.item("MnNewTerm").trigger();
     }},
    {"delete mark", "&Undo Delete Mark",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkdm", [](QDialog &d) {
             click(d, "BnDeleteMark");
             click(d, "BbOk");
         });
         f.item("MnDeleteMark").trigger();
     }},
    {"mark info", "&Undo Change Mark Info",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkcmi", [](QDialog &d) {
             test::typeCell(*d.findChild<GridControl *>("GridMarks"), 4, 1, "Quiz");
             click(d, "BbOk");
         });
         f.item("MnChangeMarkInfo").trigger();
     }},
    {"mark categories", "&Undo Change Mark Category",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkcat", [](QDialog &d) {
             test::typeCell(*d.findChild<GridControl *>("ss"), 2, 1, "EXAMS");
             click(d, "BbOk");
         });
         f.item("MnChangeMarkCategory").trigger();
     }},
    {"term mark", "&Undo Change Term Mark",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxmrkctm", [](QDialog &d) {
             test::typeCell(*d.findChild<GridControl *>("GridTermMarks"), 3, 4, "68");
             click(d, "BbOk");
         });
         f.item("MnChangeTermMark").trigger();
     }},
    {"student info", "&Undo Edit Student Info",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxeditsi", [](QDialog &d) {
             QTest::keyClicks(QApplication::focusWidget(), "E");
             click(d, "BbOk");
         });
         f.item("MnEditStudentInfo").trigger();
     }},
    {"students from CSV", "&Undo Import Students from CSV",
     [](UndoFixture &f, ModalScript &s) {
         QFile csv(QDir(f.dir.path()).filePath("list.csv"));
         QVERIFY(csv.open(QIODevice::WriteOnly));
         csv.write("Surname,Given\nWong,James\nAdams,Ann\n");
         // Closing flushes the buffered text, so the import finds the complete file on disk.
         csv.close();
         s.then("Fvxopntxt", [](QDialog &d) {
              test::pickTextFile(d, "list.csv");
          }).then("Fvxcsvimp", [](QDialog &d) { click(d, "BbOk"); });
         f.item("MnImportStudentsCsv").trigger();
     }},
    {"add students", "&Undo Add Students",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxeditas", [](QDialog &) {
             // The focus widget is asked for again before each key, as Tab can move the focus.
             // Ctrl+Return ends the dialog here in place of a click on OK.
             QTest::keyClicks(QApplication::focusWidget(), "ZED ZOE");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
         });
         f.item("MnAddStudents").trigger();
     }},
    {"delete students", "&Undo Delete Students",
     [](UndoFixture &f, ModalScript &s) {
         s.then("Fvxssp", [](QDialog &d) {
             // The four students occupy rows 3 to 6, so this deletes one and leaves the class
             // open. Deleting all four would close it and end the history.
             d.findChild<GridControl *>()->setRowSelected(3, true);
             click(d, "BbOk");
         });
         s.then("Fvxshowls", [](QDialog &d) { click(d, "BbYes"); });
         f.item("MnDeleteStudents").trigger();
     }},
};

} // namespace

// Each test builds its own UndoFixture, so no history, file or saved state carries over from one
// to the next.
class TstUndo : public QObject
{
    Q_OBJECT

private slots:
    void itemsStartDisabled();
    void eachKindUndoneAndRedone_data();
    void eachKindUndoneAndRedone();
    void enterMarksRecordsEachMark();
    void undoAfterSaveThenRedo();
    void cancelledDialogIsNoStep();
    void openingAndClosingStartAfresh();
    void newClassStartsAfresh();
};

void TstUndo::itemsStartDisabled()
{
    UndoFixture f;
    QCOMPARE(f.item("MnUndo").text(), QString("&Undo"));
    QCOMPARE(f.item("MnRedo").text(), QString("&Redo"));
    QVERIFY(!f.item("MnUndo").isEnabled());
    QVERIFY(!f.item("MnRedo").isEnabled());
    QCOMPARE(f.item("MnUndo").shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    // The extra parentheses keep the comma between the two sequences from splitting the macro's
    // arguments.
    QCOMPARE(f.item("MnRedo").shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// Only the index travels through the data table; the test looks the row up again in kinds, so Kind
// need not be a type QVariant can hold.
void TstUndo::eachKindUndoneAndRedone_data()
{
    QTest::addColumn<int>("kind");
    for (int i = 0; i < int(std::size(kinds)); ++i)
        QTest::newRow(kinds[i].row) << i;
}

// Takes copies of the whole record before and after the change, then expects undo to give back the
// first and redo the second, so a field the history forgets shows up as a difference.
void TstUndo::eachKindUndoneAndRedone()
{
    QFETCH(int, kind);
    const Kind &k = kinds[kind];
    UndoFixture f;
    // Questions a command asks through a message box get a yes, without a step in the script.
    f.msgs.defaultAnswer = true;
    const auto before = std::make_unique<classrec>(f.st.cls);
    {
        ModalScript script;
        k.run(f, script);
        // A step left over means a dialog never opened, and the comparisons below would then be
        // testing some other path.
        QCOMPARE(script.remaining(), 0);
    }
    const auto after = std::make_unique<classrec>(f.st.cls);
    QVERIFY(!SameClassData(*before, *after));
    QVERIFY(!after->saved);
    QCOMPARE(f.item("MnUndo").text(), QString(k.undoText));
    QVERIFY(f.item("MnUndo").isEnabled());
    QVERIFY(!f.item("MnRedo").isEnabled());

    f.item("MnUndo").trigger();
    QVERIFY(f.st.cls == *before);
    // The state before the change was the saved one, so going back to it must also bring back the
    // saved status.
    QCOMPARE(f.status(), QString("Saved"));
    // Still being enabled here would mean the command had recorded more than one step.
    QVERIFY(!f.item("MnUndo").isEnabled());
    // For example, "&Undo New Term" must turn into "&Redo New Term".
    QCOMPARE(f.item("MnRedo").text(), QString(k.undoText).replace("&Undo", "&Redo"));

    f.item("MnRedo").trigger();
    QVERIFY(f.st.cls == *after);
    QCOMPARE(f.status(), QString("Not Saved"));
    QVERIFY(!f.item("MnRedo").isEnabled());
    QCOMPARE(f.item("MnUndo").text(), QString(k.undoText));
}

// One run of the command enters two marks, taking the count from 3 to 5, and each must be its own
// step rather than one step for the whole run.
void TstUndo::enterMarksRecordsEachMark()
{
    UndoFixture f;
    ModalScript script;
    for (const char *name : {"q1", "q2"}) {
        script.then("Fvxmrkent", [name](QDialog &d) {
            d.findChild<QLineEdit *>("EdMarkName")->setText(name);
            d.findChild<QLineEdit *>("EdMarkTotal")->setText("10");
            click(d, "BbOk");
        });
        script.then("Fvxmrkemc", [](QDialog &d) { typeIntoCell(d); });
    }
    script.then("Fvxmrkent", [](QDialog &d) { click(d, "BbClose"); });
    f.item("MnEnterMarks").trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.st.cls.numofmarks, 5);
    const char *texts[] = {"&Undo Enter Marks (Q2)", "&Undo Enter Marks (Q1)", "&Undo"};
    for (int marks : {4, 3}) {
        // The index follows the count expected after the undo: for 4 it is 5 - 4 - 1 = 0, the Q2
        // text, and for 3 it is 1, the Q1 text.
        QCOMPARE(f.item("MnUndo").text(), QString(texts[5 - marks - 1]));
        f.item("MnUndo").trigger();
        QCOMPARE(f.st.cls.numofmarks, marks);
    }
    QCOMPARE(f.item("MnUndo").text(), QString(texts[2]));
    f.item("MnRedo").trigger();
    QCOMPARE(f.st.cls.numofmarks, 4);
    // Marks count from 1 and T1 to T3 fill the first three places, so the redone mark is number 4.
    // The name was typed as q1 and is stored in capitals.
    QCOMPARE(f.st.cls.markname[4].str(), std::string("Q1"));
}

// Saving moves the point that counts as saved: undoing past it makes the class unsaved, although
// that older state was itself saved once, and redoing returns to it.
void TstUndo::undoAfterSaveThenRedo()
{
    UndoFixture f;
    {
        ModalScript script;
        kinds[2].run(f, script); // the description
    }
    f.item("MnSaveClass").trigger();
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.status(), QString("Saved"));
    // The save itself is no step.
    QCOMPARE(f.item("MnUndo").text(), QString("&Undo Edit Class Info"));

    f.item("MnUndo").trigger();
    QCOMPARE(f.st.cls.classdesc.str(), std::string());
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(f.status(), QString("Not Saved"));
    f.item("MnRedo").trigger();
    QCOMPARE(f.st.cls.classdesc.str(), std::string("Algebra"));
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.status(), QString("Saved"));
}

void TstUndo::cancelledDialogIsNoStep()
{
    UndoFixture f;
    const auto before = std::make_unique<classrec>(f.st.cls);
    ModalScript script;
    script.then("Fvxmrkdlm", [](QDialog &d) { click(d, "BbCancel"); });
    f.item("MnDropLowestMark").trigger();
    QCOMPARE(script.remaining(), 0);
    // Sorting is no change either.
    f.item("MnSortStudentNumber").trigger();
    QVERIFY(SameClassData(f.st.cls, *before));
    QVERIFY(!f.item("MnUndo").isEnabled());
    QCOMPARE(f.status(), QString("Saved"));
}

void TstUndo::openingAndClosingStartAfresh()
{
    UndoFixture f;
    // Writes the class into the empty temporary directory, which is why the open dialog further
    // down lists exactly one file.
    f.item("MnSaveClass").trigger();
    const auto saved = std::make_unique<classrec>(f.st.cls);
    {
        ModalScript script;
        kinds[2].run(f, script);
    }
    QVERIFY(f.item("MnUndo").isEnabled());
    // Supplies a single answer, for the one question expected here, where other tests set a
    // default for all of them.
    f.msgs.answers = {true}; // open over the unsaved change
    ModalScript pick;
    pick.then("Fvxfilopn", [](QDialog &d) {
        auto *l = d.findChild<QListWidget *>("FileList");
        QCOMPARE(l->count(), 1);
        l->setCurrentRow(0);
        click(d, "BbOk");
    });
    f.item("MnOpenClass").trigger();
    QCOMPARE(pick.remaining(), 0);
    // The description was changed but not saved, so matching the saved copy proves the record was
    // read again from the file.
    QCOMPARE(f.st.cls.classdesc, saved->classdesc);
    QCOMPARE(f.st.cls.numofmarks, saved->numofmarks);
    QVERIFY(!f.item("MnUndo").isEnabled());
    QVERIFY(!f.item("MnRedo").isEnabled());
    QCOMPARE(f.item("MnUndo").text(), QString("&Undo"));

    // Deleting every student closes the class: nothing is left to undo.
    {
        ModalScript script;
        script.then("Fvxssp", [&](QDialog &d) {
            // Rows 3 to 6 are all four students.
            for (int r = 3; r <= 6; ++r)
                d.findChild<GridControl *>()->setRowSelected(r, true);
            click(d, "BbOk");
        });
        script.then("Fvxshowls", [](QDialog &d) { click(d, "BbYes"); });
        f.item("MnDeleteStudents").trigger();
        QCOMPARE(script.remaining(), 0);
    }
    QVERIFY(!f.st.cls.classopen);
    // With no class open the history itself is inactive, which is more than having no step to
    // undo.
    QVERIFY(!f.undo().history().active());
    QVERIFY(!f.item("MnUndo").isEnabled());
}

void TstUndo::newClassStartsAfresh()
{
    UndoFixture f;
    {
        ModalScript script;
        kinds[2].run(f, script);
    }
    QVERIFY(f.item("MnUndo").isEnabled());
    f.msgs.defaultAnswer = true; // create over the unsaved change
    ModalScript script;
    script.then<TFvxcreate>([](TFvxcreate &d) {
        auto *name = d.findChild<QLineEdit *>("Edclassname");
        // Selecting the existing text makes the typed name replace it instead of being added to
        // it.
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "SCI9");
        test::typeCell(*d.grid(), 2, 1, "Tests");
        // The only category gets the full 100 percent.
        test::typeCell(*d.grid(), 2, 2, "100");
        click(d, "BbOk");
    });
    script.then<TFvxeditas>([](TFvxeditas &d) {
        test::typeCell(*d.grid(), 3, 1, "NEW NED");
        click(d, "BbOk");
    });
    f.item("MnNewClass").trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.st.cls.classname.str(), std::string("SCI9"));
    // Unlike after closing, a history is running for the new class; it merely has no step yet, and
    // the earlier class's description change cannot be reached from it.
    QVERIFY(f.undo().history().active());
    QVERIFY(!f.item("MnUndo").isEnabled());
    QCOMPARE(f.item("MnUndo").text(), QString("&Undo"));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstUndo)
#include "tst_undo.moc"
