// Display > Check Class and Display > Mark Needed in the whole program: the
// findings with the dialogs they open, the needed marks for a typed target
// and their printout.
#include "core/calculate.h"
#include "dialogs/vxcheck.h"
#include "dialogs/vxneeded.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Three students with T1 out of 10 in Tests (100), calculated.
struct CheckFixture : MarkFixture {
    // The base fixture supplies the three pupils; the marks 8, 7 and 6 go to pupils 1, 2 and 3 in
    // that order. The commands are refreshed last, so the menu reflects the class as calculated.
    CheckFixture() : MarkFixture(3)
    {
        test::addMark(st.cls, "T1", 10, {8, 7, 6});
        CalculateMarks(st.cls, false, 0.0);
        main->updateCommands();
    }
};

// A failing QVERIFY2 returns from this helper and not from its caller, so after a missing button
// the dialog step still goes on, with the test already marked as failed.
void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// A dialog without the list gives an empty result, so callers compare the size before they index
// into it.
QStringList lines(QDialog &d)
{
    QStringList r;
    auto *l = d.findChild<QListWidget *>("LbFindings");
    for (int i = 0; l && i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// A cell without an item gives an empty string, which keeps one entry per row, so the same index
// means the same pupil in each column.
QStringList column(QTableWidget &g, int col)
{
    QStringList r;
    for (int i = 0; i < g.rowCount(); ++i)
        r << (g.item(i, col) ? g.item(i, col)->text() : QString());
    return r;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table for
// the slot of the same name without that ending, which then runs once per row.
class TstCheckClass : public QObject
{
    Q_OBJECT

private slots:
    void menuItemsFollowTheOpenClass();
    void cleanClassSaysSoAndOffersNothing();
    void findingOpensItsDialogAndChangesNothing_data();
    void findingOpensItsDialogAndChangesNothing();
    void neededMarksFollowTheTypedTarget();
    void neededMarksPrint();
};

void TstCheckClass::menuItemsFollowTheOpenClass()
{
    CheckFixture f;
    auto *display = f.main->findChild<QMenu *>("MnDisplay");
    QVERIFY(display);
    for (const char *name : {"MnCheckClass", "MnMarkNeeded"}) {
        QAction *a = f.main->action(name);
        // The null test comes first, so an action that was not found fails with its name instead
        // of being dereferenced.
        QVERIFY2(a && display->actions().contains(a), name);
        QVERIFY2(a->isEnabled(), name);
    }
    // Setting the flag does not touch the actions by itself; updateCommands() has to run before
    // their state is looked at.
    f.st.cls.classopen = false;
    f.main->updateCommands();
    QVERIFY(!f.main->action("MnCheckClass")->isEnabled());
    QVERIFY(!f.main->action("MnMarkNeeded")->isEnabled());
}

void TstCheckClass::cleanClassSaysSoAndOffersNothing()
{
    CheckFixture f;
    ModalScript script;
    script.then("Fvxcheck", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Check Class"));
        QCOMPARE(lines(d).size(), 1);
        QVERIFY(lines(d)[0].startsWith("Nothing found"));
        QVERIFY(!d.findChild<QPushButton *>("BbOpen")->isEnabled());
        click(d, "BbClose");
    });
    f.main->action("MnCheckClass")->trigger();
    // A check that fails inside a step leaves just that step's function. This line adds the proof
    // that the dialog was opened at all.
    QCOMPARE(script.remaining(), 0);
}

void TstCheckClass::findingOpensItsDialogAndChangesNothing_data()
{
    // "which" is an index into the changes array of the test, so rows here and entries there must
    // stay in the same order. "dialog" is the object name of the dialog the finding has to open.
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("weight without marks")
        << 0 << false << "Category Labs has weight 40 but no marks: its 40 % is shared"
        << "Fvxmrkcat";
    QTest::newRow("term weights 0") << 1 << true << "All term weights are 0"
                                    << "Fvxmrkctw";
    QTest::newRow("score above total") << 2 << false << "B pupil has 12 on T1, above its total of 10"
                                       << "Fvxmrkcsm";
    QTest::newRow("mark groups") << 3 << true << "No mark group holds the marks 0-49"
                                 << "Fvxoption";
}

void TstCheckClass::findingOpensItsDialogAndChangesNothing()
{
    QFETCH(int, which);
    QFETCH(bool, doubleClick);
    QFETCH(QString, text);
    QFETCH(QString, dialog);
    CheckFixture f;
    classrec &c = f.st.cls;
    // Each entry spoils the class in one way, for a single finding. The arrays count from 1:
    // catname[2] is a second category, students[2] is B pupil and marks[1] is T1. One mark group
    // from 50 to 100 leaves 0-49 uncovered.
    const std::function<void()> changes[] = {
        [&] {
            c.numofcats = 2;
            c.catname[2] = "Labs";
            c.catweight[2] = 40;
        },
        [&] { c.termweight[1] = 0; },
        [&] { c.students[2].marks[1] = 12; },
        [&] {
            c.nummkgroups = 1;
            c.mkgroups[1].low = 50;
            c.mkgroups[1].high = 100;
        },
    };
    changes[which]();
    CalculateMarks(c, false, 0.0);
    f.main->updateCommands();
    // Copied after the change and the recalculation, so the comparison at the end sees just what
    // the dialogs did to the class.
    const auto before = std::make_unique<classrec>(c);
    QString opened;
    ModalScript script;
    script
        .then("Fvxcheck",
              [&](QDialog &d) {
                  QCOMPARE(lines(d).size(), 1);
                  QVERIFY2(lines(d)[0].contains(text), qPrintable(lines(d)[0]));
                  auto *list = d.findChild<QListWidget *>("LbFindings");
                  // The button path needs a current row. The other path emits the list's signal
                  // directly, with no mouse event.
                  list->setCurrentRow(0);
                  if (doubleClick)
                      emit list->itemDoubleClicked(list->item(0));
                  else
                      click(d, "BbOpen");
                  // Back from the finding's dialog, the list is looked at again.
                  QVERIFY(lines(d)[0].contains(text));
                  click(d, "BbClose");
              })
        .then(dialog, [&](QDialog &d) {
            // This dialog opens while the step above is still running. The name stays empty if it
            // does not come up, and rejecting it gives the class no reason to change.
            opened = ModalScript::nameOf(d);
            d.reject();
        });
    f.main->action("MnCheckClass")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(opened, dialog);
    QVERIFY2(*before == c, "the checker changed the class");
}

void TstCheckClass::neededMarksFollowTheTypedTarget()
{
    CheckFixture f;
    classrec &c = f.st.cls;
    // Term 2 of 2, equal weights; earlier marks 80, 40 and none.
    c.numofterms = c.currentterm = 2;
    // With equal weights the final mark is the mean of both terms, so the mark needed in term 2 is
    // twice the target less the term 1 mark.
    c.termweight[2] = 100;
    c.students[1].termmarks[1] = 80;
    c.students[2].termmarks[1] = 40;
    c.students[3].termmarks[1] = NoValue;
    f.st.opt.rwmark = 65;
    f.main->updateCommands();
    ModalScript script;
    script.then("Fvxneeded", [&](QDialog &d) {
        auto *target = d.findChild<QLineEdit *>("EdTarget");
        auto *grid = d.findChild<QTableWidget *>("GdNeeded");
        QVERIFY(target && grid);
        QCOMPARE(target->text(), QString("65.0"));
        QCOMPARE(column(*grid, 0), QStringList({"A pupil", "B pupil", "C pupil"}));
        // A pupil needs 130 - 80 = 50 and B pupil 130 - 40 = 90. C pupil has no earlier mark, so
        // term 2 decides alone and the target itself is needed.
        QCOMPARE(column(*grid, 2), QStringList({"50.0", "90.0", "65.0"}));
        target->selectAll();
        QTest::keyClicks(target, "35");
        // For A pupil 70 - 80 is below 0, so the target is already reached; B pupil needs 70 - 40
        // = 30.
        QCOMPARE(column(*grid, 2), QStringList({"reached", "30.0", "35.0"}));
        target->selectAll();
        QTest::keyClicks(target, "75");
        // A pupil needs 150 - 80 = 70. B pupil would need 150 - 40 = 110, above 100, and gets
        // words instead of a number.
        QCOMPARE(column(*grid, 2), QStringList({"70.0", "out of reach", "75.0"}));
        // The validator keeps out what is not a mark.
        target->selectAll();
        QTest::keyClicks(target, "x");
        // The 75 was selected when the key came; a refused key replaces nothing.
        QCOMPARE(target->text(), QString("75"));
        click(d, "BbClose");
    });
    f.main->action("MnMarkNeeded")->trigger();
    QCOMPARE(script.remaining(), 0);
}

void TstCheckClass::neededMarksPrint()
{
    CheckFixture f;
    classrec &c = f.st.cls;
    c.numofterms = c.currentterm = 2;
    c.termweight[2] = 100;
    c.students[1].termmarks[1] = 80;
    QTemporaryDir dir;
    f.st.work.classdir = dir.path().toStdString() + "/";
    // The printout goes to the named file in the class directory, from where the test reads it
    // back.
    f.st.work.PrintToFile = true;
    f.st.work.devicename = "LOG.TXT";
    f.main->updateCommands();
    ModalScript script;
    script.then("Fvxneeded", [&](QDialog &d) {
        auto *target = d.findChild<QLineEdit *>("EdTarget");
        target->selectAll();
        QTest::keyClicks(target, "70");
        click(d, "BbPrint");
        click(d, "BbClose");
    });
    f.main->action("MnMarkNeeded")->trigger();
    QCOMPARE(script.remaining(), 0);
    QFile out(dir.filePath("LOG.TXT"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QString printed = QString::fromLatin1(out.readAll());
    QVERIFY2(printed.contains("Term 2 mark needed for a final mark of 70.0"), qPrintable(printed));
    // 2 x 70 - 80 = 60. The repeated spaces in the pattern leave the column widths free.
    QVERIFY(printed.contains(QRegularExpression("A pupil +899 +60.0")));
    // B pupil was given no term 1 mark here, so the needed mark equals the target.
    QVERIFY(printed.contains(QRegularExpression("B pupil +898 +70.0")));
}

// The macro supplies main(). The .moc file is included after it because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(TstCheckClass)
#include "tst_checkclass.moc"
