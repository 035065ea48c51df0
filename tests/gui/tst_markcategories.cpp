// Change Mark Categories: the grid of names and weights, categories added
// and deleted, the checks of OK, Cancel's restore, and opening from the menu
// and from a click on the main grid's category headings.
#include "dialogs/vxmrkcat.h"
#include "platform/gridcontrol.h"
#include "shell/maingrid.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;
using vx::test::typeCell;

namespace
{

// These two colours repeat the values the fixture puts in color_studinfo and color_changed, so a
// change there has to be made here as well.
const QColor infoColour(0, 128, 0);
const QColor changedColour(255, 0, 0);
// Message texts are compared in full, so the \r line breaks and the space before the question mark
// count.
const std::string discardQuestion = "Changes have been made.\rDiscard changes and exit ?";
// The refusal text continues with the clashing pair in brackets, for example "(TESTS , TERM
// WORK)". okChecks_data appends it.
const std::string clashHead = "The first two letters of the mark\rcategories must be different.\r";

// Three students. TESTS (50%) holds T1..T4, QUIZZES (20%) nothing, LABS
// (30%) L1 and L2.
struct CategoryFixture : MarkFixture {
    // The second base argument asks for a real refresh of the main grid, which okChecks and the
    // click test rely on when they read its layout. The decimals flag selects how weights are
    // shown and which kind of number their cells take.
    explicit CategoryFixture(bool decimals = false) : MarkFixture(3, true)
    {
        classrec &c = st.cls;
        c.numofcats = 3;
        c.catname[1] = "TESTS";
        c.catweight[1] = 50;
        c.catname[2] = "QUIZZES";
        c.catweight[2] = 20;
        c.catname[3] = "LABS";
        c.catweight[3] = 30;
        // Tests and labs are interleaved on purpose: T1, L1, T2, T3, L2, T4 become marks 1 to 6.
        // Renumbering a category therefore has to reach marks 2 and 5, which do not lie side by
        // side.
        for (const char *m : {"T1", "L1", "T2", "T3", "L2", "T4"})
            test::addMark(c, m, 10, {5, 6, 7});
        c.markcat[2] = 3;
        c.markcat[5] = 3;
        st.opt.color_studinfo = {0, 128, 0};
        st.opt.color_changed = {255, 0, 0};
        // The flag and the format have to agree. With "%3.1f" a weight of 50 reads "50.0"; with
        // "%3.0f" it reads " 50", padded to three characters.
        st.work.showdec = decimals;
        st.work.MarkFormat = decimals ? "%3.1f" : "%3.0f";
        // Brings the menu actions into line with the class just filled in. The first test checks
        // that the command is enabled before it uses it.
        main->updateCommands();
    }

    // The dialog runs inside trigger(), so the ModalScript step has to be queued before this call.
    // Whatever follows the call sees the class as the dialog left it.
    void run() { main->action("MnChangeMarkCategory")->trigger(); }

    // Categories count from 1 and the list ends at numofcats, so a slot freed by a deletion does
    // not appear here. deleteCategory looks at the freed slot separately.
    QStringList names() const
    {
        QStringList r;
        for (int k = 1; k <= st.cls.numofcats; ++k)
            r << QString::fromStdString(st.cls.catname[k].str());
        return r;
    }
    QList<double> weights() const
    {
        QList<double> r;
        for (int k = 1; k <= st.cls.numofcats; ++k)
            r << st.cls.catweight[k];
        return r;
    }
    // Gives the category number of each mark in mark order. The fixture starts with 1, 3, 1, 1, 3,
    // 1.
    QList<int> markCats() const
    {
        QList<int> r;
        for (int m = 1; m <= st.cls.numofmarks; ++m)
            r << st.cls.markcat[m];
        return r;
    }
};

// The dialog has to own a GridControl named "ss", because the pointer is used without a check.
GridControl &grid(QDialog &d)
{
    return *d.findChild<GridControl *>("ss");
}

QString total(QDialog &d)
{
    return d.findChild<QLabel *>("Lbtotal")->text();
}

void click(QDialog &d, const char *name)
{
    // A failed QVERIFY2 leaves this helper and records the failure, but it does not stop the test
    // that called it.
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// One typed cell: category row, column (1 name, 2 weight) and text.
struct Typed {
    // The category counts from 1 and is not a grid row. Category numofcats + 1 stands for the
    // blank row in which a new category is typed.
    int cat, col;
    QString text;
};
using TypedList = QList<Typed>;

// Cells are typed in list order, and the order matters for new categories: a weight typed into a
// row with no name is thrown away, so the name has to come first.
void typeAll(QDialog &d, const TypedList &cells)
{
    for (const Typed &t : cells)
        typeCell(grid(d), t.cat + TFvxmrkcat::headingRows, t.col, t.text);
}

// A key pressed where the user's keys go: the open cell editor, or the grid.
void press(GridControl &g, Qt::Key key)
{
    // While a cell is being edited the editor receives the keys, so sending them straight to the
    // view would skip the path a real key press takes.
    QWidget *e = test::cellEditor(g);
    QTest::keyClick(e ? e : g.mainView(), key);
}

} // namespace

// QtTest keeps each data column in a QVariant, and QList<Typed> can be stored there once Typed
// itself is a known metatype. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Typed)

class TstMarkCategories : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheFirstCategory_data();
    void opensOnTheFirstCategory();
    void cellChanges_data();
    void cellChanges();
    void okChecks_data();
    void okChecks();
    void deleteCategory_data();
    void deleteCategory();
    void cancelRestoresEverything();
    void mainGridClickOpensOnCategory_data();
    void mainGridClickOpensOnCategory();
};

void TstMarkCategories::opensOnTheFirstCategory_data()
{
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("totalText");
    QTest::addColumn<int>("kind");
    // The display setting changes three things together: the weight's text, the total's text and
    // the kind of the weight cell. " 50" is padded to three characters, while 100 already fills
    // them.
    QTest::newRow("whole marks") << false << " 50"
                                 << "Total = 100%" << int(GridControl::CellKind::Whole);
    QTest::newRow("decimal marks") << true << "50.0"
                                   << "Total = 100.0%" << int(GridControl::CellKind::Number);
}

void TstMarkCategories::opensOnTheFirstCategory()
{
    QFETCH(bool, decimals);
    QFETCH(QString, weight);
    QFETCH(QString, totalText);
    QFETCH(int, kind);
    CategoryFixture f(decimals);
    // The label says 100 on opening whatever the weights add up to.
    f.st.cls.catweight[3] = 20;
    QVERIFY(f.main->action("MnChangeMarkCategory")->isEnabled());
    ModalScript script;
    script.then("Fvxmrkcat", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Change Mark Categories"));
        QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 3440);
        GridControl &g = grid(d);
        QCOMPARE(g.maxCols(), 2);
        QCOMPARE(g.text(1, 1), QString("Mark Category"));
        QCOMPARE(g.text(1, 2), QString("Weight(%)"));
        QCOMPARE(g.alignment(1, 1), GridControl::Align::Left);
        QCOMPARE(g.alignment(1, 2), GridControl::Align::Right);
        // Row 1 holds the column titles, so category k sits in row k + 1. The numbers run on to
        // MaxCats although three categories are in use.
        for (int k = 1; k <= MaxCats; ++k)
            QCOMPARE(g.rowHeaderText(k + 1), QString::number(k));
        QCOMPARE(g.text(2, 1), QString("TESTS"));
        QCOMPARE(g.text(2, 2), weight);
        QCOMPARE(g.text(4, 1), QString("LABS"));
        // Row 5 is the blank row after LABS, where a fourth category could be typed.
        QCOMPARE(g.text(5, 1), QString());
        // The kind travels through the data table as an int, and QCOMPARE needs the same type on
        // both sides.
        QCOMPARE(int(g.cellKind(2, 2)), kind);
        QCOMPARE(g.cellKind(2, 1), GridControl::CellKind::Edit);
        QCOMPARE(g.textColour(3, 1), infoColour);
        // The weights really add up to 50 + 20 + 20 = 90 at this point. The sums shown after
        // typing are covered by cellChanges.
        QCOMPARE(total(d), totalText);
        QCOMPARE(g.activeRow(), 2);
        QCOMPARE(g.activeCol(), 1);
        // The texts are gathered in the order the panel holds its labels, so the order of the
        // rules is checked along with their wording.
        QStringList rules;
        for (QLabel *l : d.findChild<QFrame *>("Panel1")->findChildren<QLabel *>())
            rules << l->text();
        QCOMPARE(rules,
                 QStringList({"There must be at least one mark category.",
                              "The first or second letter of each mark category name must be different.",
                              "The mark category weights must total 100%.",
                              "Delete Category is possible only if there are no marks in that category."}));
        // The cursor goes one row past the last category and no further.
        for (int k = 0; k < 5; ++k)
            press(g, Qt::Key_Down);
        // From row 2, three of the five presses reach row 5 and the other two leave the cursor
        // there.
        QCOMPARE(g.activeRow(), 5);
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    // Cancel with nothing changed closes without a question, leaves the class marked saved and
    // does not refresh the main window.
    QVERIFY(f.msgs.shown.empty());
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.refreshes, 0);
}

void TstMarkCategories::cellChanges_data()
{
    QTest::addColumn<TypedList>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("weights");
    // The cell texts are checked apart from the stored values because the two can differ: a typed
    // weight keeps the form in which it was typed, and an emptied one stays blank.
    QTest::addColumn<QStringList>("cells"); // grid rows 2..6, "name|weight"
    QTest::addColumn<QString>("totalText");
    QTest::addColumn<bool>("termmarksok");
    QTest::addColumn<bool>("changed");

    const QStringList three = {"TESTS", "QUIZZES", "LABS"};
    const QList<double> weights = {50, 20, 30};
    QTest::newRow("a name is upper-cased")
        << TypedList{{2, 1, "quizzes 2"}} << QStringList{"TESTS", "QUIZZES 2", "LABS"} << weights
        << QStringList{"TESTS| 50", "QUIZZES 2| 20", "LABS| 30", "|", "|"} << "Total = 100%" << true << true;
    // The typed weight shows as "40" while the untouched ones keep their padding, as in " 20". The
    // sum is 40 + 20 + 30 = 90, and a changed weight clears termmarksok.
    QTest::newRow("a weight is stale for the term marks")
        << TypedList{{1, 2, "40"}} << three << QList<double>{40, 20, 30}
        << QStringList{"TESTS|40", "QUIZZES| 20", "LABS| 30", "|", "|"} << "Total =  90%" << false << true;
    // A name alone is enough to create the category. Its weight is filled in as 0, so the total
    // stays at 100 and the term marks stay valid, yet the dialog counts as changed.
    QTest::newRow("a name after the last adds a category of weight 0")
        << TypedList{{4, 1, "extra"}} << QStringList{"TESTS", "QUIZZES", "LABS", "EXTRA"}
        << QList<double>{50, 20, 30, 0}
        << QStringList{"TESTS| 50", "QUIZZES| 20", "LABS| 30", "EXTRA|  0", "|"} << "Total = 100%" << true
        << true;
    // Row 5 can take a name because "extra" has already moved the end of the list by one. The sum
    // is 50 + 20 + 30 + 0 + 5 = 105.
    QTest::newRow("then another, and a weight for it")
        << TypedList{{4, 1, "extra"}, {5, 1, "more"}, {5, 2, "5"}}
        << QStringList{"TESTS", "QUIZZES", "LABS", "EXTRA", "MORE"} << QList<double>{50, 20, 30, 0, 5}
        << QStringList{"TESTS| 50", "QUIZZES| 20", "LABS| 30", "EXTRA|  0", "MORE|5"} << "Total = 105%"
        << false << true;
    // With no name beside it the weight is not stored, and the dialog does not count as changed,
    // so Cancel has nothing to ask about.
    QTest::newRow("a weight in an empty row is removed")
        << TypedList{{4, 2, "25"}} << three << weights
        << QStringList{"TESTS| 50", "QUIZZES| 20", "LABS| 30", "|", "|"} << "Total = 100%" << true << false;
    // A category cannot lose its name by having the cell cleared: the old name returns and nothing
    // is recorded as changed.
    QTest::newRow("an emptied name comes back")
        << TypedList{{1, 1, ""}} << three << weights
        << QStringList{"TESTS| 50", "QUIZZES| 20", "LABS| 30", "|", "|"} << "Total = 100%" << true << false;
    // Unlike a name, a weight may be cleared. The cell stays blank, the class stores 0, and the
    // sum is 50 + 20 + 0 = 70.
    QTest::newRow("an emptied weight counts 0")
        << TypedList{{3, 2, ""}} << three << QList<double>{50, 20, 0}
        << QStringList{"TESTS| 50", "QUIZZES| 20", "LABS|", "|", "|"} << "Total =  70%" << false << true;
}

void TstMarkCategories::cellChanges()
{
    QFETCH(TypedList, typed);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, weights);
    QFETCH(QStringList, cells);
    QFETCH(QString, totalText);
    QFETCH(bool, termmarksok);
    QFETCH(bool, changed);
    CategoryFixture f;
    // Answers Yes to the discard question, so Cancel closes the dialog in the cases that changed
    // something.
    f.msgs.defaultAnswer = true;
    ModalScript script;
    script.then("Fvxmrkcat", [&](QDialog &d) {
        typeAll(d, typed);
        GridControl &g = grid(d);
        // The class is read while the dialog is still open. The dialog edits it directly, and
        // Cancel would have put the old values back by the time run() returns.
        QCOMPARE(f.names(), names);
        QCOMPARE(f.weights(), weights);
        QStringList shown;
        for (int row = 2; row <= 6; ++row)
            shown << g.text(row, 1) + "|" + g.text(row, 2);
        QCOMPARE(shown, cells);
        QCOMPARE(total(d), totalText);
        QCOMPARE(f.st.cls.termmarksok, termmarksok);
        QCOMPARE(static_cast<TFvxmrkcat &>(d).categoriesChanged(), changed);
        // The colour is checked where typed text was kept. An emptied cell is skipped, and so is
        // the weight typed into row 4 with no name, since 4 is greater than the 3 categories left.
        for (const Typed &t : typed)
            if (!t.text.isEmpty() && t.cat <= f.st.cls.numofcats)
                QCOMPARE(g.textColour(t.cat + 1, t.col), changedColour);
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    // Cancel asks only when something was changed.
    QCOMPARE(f.msgs.texts(),
             changed ? std::vector<std::string>{discardQuestion} : std::vector<std::string>{});
}

void TstMarkCategories::okChecks_data()
{
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<TypedList>("typed");
    QTest::addColumn<QString>("refusal"); // empty: OK closes
    QTest::addColumn<QString>("heading"); // the third category's heading after OK

    // One empty string serves two purposes: as a refusal it means that OK closes, and as a heading
    // it fills a column that is not looked at when OK is refused.
    const QString none;
    // Both names begin with TE. The typed name is upper-cased before the check, so the message
    // shows TERM WORK.
    QTest::newRow("TESTS and TERM WORK clash")
        << false << TypedList{{3, 1, "term work"}}
        << QString::fromStdString(clashHead + "(TESTS , TERM WORK)") << none;
    // Two pairs clash here, TESTS with TERM and QUEST with QUIZ, but one message appears and it
    // names the second pair. The added QUIZ weighs 0, so the total is not what stops OK.
    QTest::newRow("the last clashing pair is named")
        << false << TypedList{{2, 1, "term"}, {3, 1, "quest"}, {4, 1, "quiz"}}
        << QString::fromStdString(clashHead + "(QUEST , QUIZ)") << none;
    // TE and TA share the first letter and differ in the second, which is enough to pass.
    QTest::newRow("TESTS and TASKS pass") << false << TypedList{{3, 1, "tasks"}} << none << "TA";
    // 3 x 33.3 makes 99.9, and the check does not round that up to 100. The message writes its
    // 100.0 in the decimal format.
    QTest::newRow("33.3 x 3 refused") << true << TypedList{{1, 2, "33.3"}, {2, 2, "33.3"}, {3, 2, "33.3"}}
                                      << QString("The category weights do not total 100.0%") << none;
    QTest::newRow("30 + 30 + 40 pass")
        << true << TypedList{{1, 2, "30"}, {2, 2, "30.0"}, {3, 2, "40"}} << none << "LA";
    // The weights come to 50 + 20 + 30 + 10 = 110, so a category added in this session is part of
    // the sum OK checks.
    QTest::newRow("a new category's weight counts")
        << false << TypedList{{4, 1, "extra"}, {4, 2, "10"}}
        << QString("The category weights do not total 100%") << none;
}

void TstMarkCategories::okChecks()
{
    QFETCH(bool, decimals);
    QFETCH(TypedList, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, heading);
    CategoryFixture f(decimals);
    f.msgs.defaultAnswer = true;
    ModalScript script;
    script.then("Fvxmrkcat", [&](QDialog &d) {
        typeAll(d, typed);
        click(d, "BbOk");
        // An accepted OK has already closed the dialog, so the step ends here and the checks after
        // run() look at the result.
        if (refusal.isEmpty()) {
            QVERIFY(f.msgs.shown.empty());
            QVERIFY(!d.isVisible());
            return;
        }
        QVERIFY(d.isVisible());
        QCOMPARE(f.msgs.shown.size(), size_t(1));
        QCOMPARE(f.msgs.shown[0].kind, MessageKind::Warning);
        QCOMPARE(QString::fromStdString(f.msgs.shown[0].text), refusal);
        // After a refusal the focus has to be back inside the grid, so that the user can correct
        // the entry by typing at once.
        QVERIFY(grid(d).isAncestorOf(QApplication::focusWidget()));
        click(d, "BbCancel");
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    if (refusal.isEmpty()) {
        QVERIFY(!f.st.cls.saved);
        QCOMPARE(f.refreshes, 1);
        // The refresh shows the change in the category headings.
        const MainGridLayout &l = MainGridOf(*f.ctx).layout();
        // Row 2 of the main grid shows the first two letters of each category name, and C1 + 2 is
        // the third category's column: TASKS appears as "TA".
        QCOMPARE(QString::fromStdString(l.cell(2, l.columns.C1 + 2).text), heading);
    } else {
        // A refused OK leaves the changes pending, so the Cancel that follows still asks. Once the
        // answer is Yes, the class counts as saved again and nothing has been refreshed.
        QCOMPARE(f.msgs.shown.back().text, discardQuestion);
        QVERIFY(f.st.cls.saved);
        QCOMPARE(f.refreshes, 0);
    }
}

void TstMarkCategories::deleteCategory_data()
{
    QTest::addColumn<int>("cat");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("markCats");

    const QStringList three = {"TESTS", "QUIZZES", "LABS"};
    const QList<int> cats = {1, 3, 1, 1, 3, 1};
    // LABS moves down from 3 to 2, so marks 2 and 5, which belonged to it, have to be renumbered.
    // Marks of category 1 keep their number.
    QTest::newRow("category 2 of 3 moves the marks of 3 to 2")
        << 2 << true << "Delete mark category QUIZZES?" << QStringList{"TESTS", "LABS"}
        << QList<int>{1, 2, 1, 1, 2, 1};
    QTest::newRow("No keeps it") << 2 << false << "Delete mark category QUIZZES?" << three << cats;
    // T1 to T4 still belong to TESTS, so the dialog gives a warning instead of asking, and the
    // queued answer is not needed.
    QTest::newRow("TESTS has 4 marks")
        << 1 << true << "Mark category TESTS has 4 mark(s).\rCannot be deleted." << three << cats;
    QTest::newRow("the row after the last") << 4 << true << QString() << three << cats;
}

void TstMarkCategories::deleteCategory()
{
    QFETCH(int, cat);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, markCats);
    CategoryFixture f;
    // A list of fewer than three names marks the case in which the deletion goes through; the
    // later checks branch on this.
    const bool deletes = names.size() < 3;
    // The queued answer is for the delete question. The default then says Yes to the discard
    // question, which comes up where something was deleted.
    f.msgs.answers = {answer};
    f.msgs.defaultAnswer = true;
    ModalScript script;
    script.then("Fvxmrkcat", [&](QDialog &d) {
        GridControl &g = grid(d);
        // The button acts on the row of the active cell, so the cell has to be chosen before the
        // click.
        g.setActiveCell(cat + 1, 1);
        click(d, "BnDeleteCategory");
        QCOMPARE(f.msgs.texts(), message.isEmpty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{message.toStdString()});
        if (!message.isEmpty())
            QCOMPARE(f.msgs.shown[0].kind, cat == 1 ? MessageKind::Warning : MessageKind::Confirmation);
        if (cat == 2)
            QCOMPARE(f.msgs.shown[0].defaultButton, DefaultButton::No);
        QCOMPARE(f.names(), names);
        QCOMPARE(f.markCats(), markCats);
        // Deleting a category clears termmarksok even though QUIZZES held no marks.
        QCOMPARE(f.st.cls.termmarksok, !deletes);
        QStringList shown;
        for (int row = 2; row <= 5; ++row)
            shown << g.text(row, 1);
        // The expected names are filled up with blanks to four rows: two blanks after a deletion,
        // one otherwise. This catches a name left behind in the old last row.
        QCOMPARE(shown, names + QStringList(4 - names.size(), QString()));
        for (int k = 1; k <= MaxCats; ++k)
            QCOMPARE(g.rowHeaderText(k + 1), QString::number(k));
        if (deletes) {
            // Name and weight move together. LABS brings its 30 to slot 2, slot 3 is reset to
            // NoValue and an empty name, and the total becomes 50 + 30 = 80.
            QCOMPARE(f.st.cls.catweight[2], 30.0);
            QCOMPARE(f.st.cls.catweight[3], NoValue);
            QVERIFY(f.st.cls.catname[3].empty());
            QCOMPARE(total(d), QString("Total =  80%"));
            QCOMPARE(g.text(3, 2), QString(" 30"));
            // LABS, now second, keeps its own name when emptied.
            typeCell(g, 3, 1, QString());
            QCOMPARE(g.text(3, 1), QString("LABS"));
            QCOMPARE(f.st.cls.catname[2].str(), std::string("LABS"));
            // The cursor now stops at the row after LABS.
            g.setActiveCell(4, 1);
            press(g, Qt::Key_Down);
            QCOMPARE(g.activeRow(), 4);
            // OK checks what is left: 50 + 30.
            click(d, "BbOk");
            QVERIFY(d.isVisible());
            QCOMPARE(f.msgs.shown.back().text, std::string("The category weights do not total 100%"));
        }
        QCOMPARE(static_cast<TFvxmrkcat &>(d).categoriesChanged(), deletes);
        // One click covers both outcomes. After a deletion the weights make 80 and OK is refused
        // again; with nothing changed OK closes the dialog.
        click(d, "BbOk");
        QCOMPARE(d.isVisible(), deletes);
        if (d.isVisible())
            click(d, "BbCancel");
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    // This also holds where OK closed the dialog: with no change made, OK neither marks the class
    // unsaved nor refreshes.
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.refreshes, 0);
    // Kept or put back, the class ends as it began.
    QCOMPARE(f.names(), QStringList({"TESTS", "QUIZZES", "LABS"}));
    QCOMPARE(f.markCats(), QList<int>({1, 3, 1, 1, 3, 1}));
}

// Every kind of change at once; Cancel answered No stays, Yes puts back
// each field the dialog touched, the flags included.
void TstMarkCategories::cancelRestoresEverything()
{
    CategoryFixture f;
    // Both flags are set before the copy is taken, so the final comparison proves that they are
    // put back after the dialog has cleared them.
    f.st.cls.saved = true;
    f.st.cls.termmarksok = true;
    const classrec before = f.st.cls;
    // The answers are used in order: Yes to deleting QUIZZES, No to the first discard question,
    // Yes to the second.
    f.msgs.answers = {true, false, true};
    ModalScript script;
    script.then("Fvxmrkcat", [&](QDialog &d) {
        typeAll(d, {{1, 1, "exams"}, {1, 2, "60"}, {4, 1, "extra"}, {4, 2, "10"}});
        grid(d).setActiveCell(3, 1);
        click(d, "BnDeleteCategory");
        // The deletion takes out the middle of four categories, so LABS and the newly added EXTRA
        // both move down by one, and the lab marks go from 3 to 2.
        QCOMPARE(f.names(), QStringList({"EXAMS", "LABS", "EXTRA"}));
        QCOMPARE(f.markCats(), QList<int>({1, 2, 1, 1, 2, 1}));
        QVERIFY(!f.st.cls.termmarksok);
        click(d, "BbCancel");
        QVERIFY(d.isVisible());
        QCOMPARE(f.msgs.shown.back().text, discardQuestion);
        QCOMPARE(f.msgs.shown.back().defaultButton, DefaultButton::No);
        QVERIFY(grid(d).isAncestorOf(QApplication::focusWidget()));
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.shown.size(), size_t(3));
    // Compares the whole record, so a field the dialog changes and does not restore fails here if
    // the record's comparison covers it.
    QVERIFY(f.st.cls == before);
    QCOMPARE(f.refreshes, 0);
}

void TstMarkCategories::mainGridClickOpensOnCategory_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("entry");
    QTest::newRow("TESTS heading") << 2 << 1;
    QTest::newRow("LABS weight") << 3 << 3;
}

// A real click on a category heading of the main grid, then a change kept:
// the window shows the new weights and its commands are brought up to date.
void TstMarkCategories::mainGridClickOpensOnCategory()
{
    QFETCH(int, row);
    QFETCH(int, entry);
    CategoryFixture f;
    // The test sends a mouse event to a position on the screen, so the window has to be shown and
    // laid out first.
    f.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.main));
    f.ctx->refreshMainWindow();
    MainGrid &mg = MainGridOf(*f.ctx);
    const int c1 = mg.layout().columns.C1;
    QCOMPARE(mg.layout().cell(2, c1 + 2).text, std::string("LA"));
    // A click on the name row opens the dialog on the name column, and a click on the weight row
    // opens it on the weight column.
    const int col = row == 2 ? 1 : 2;
    ModalScript script;
    script.then("Fvxmrkcat", [&](QDialog &d) {
        GridControl &g = grid(d);
        QCOMPARE(g.activeRow(), entry + 1);
        QCOMPARE(g.activeCol(), col);
        // LABS goes from 30 to 10 and QUIZZES from 20 to 40. The sum is briefly 80, but it is OK
        // that checks it, and by then it is 50 + 40 + 10 = 100.
        typeAll(d, {{3, 2, "10"}, {2, 2, "40"}});
        click(d, "BbOk");
        QVERIFY(!d.isVisible());
    });
    // The category headings are in the frozen rows, which have a view of their own, so the click
    // goes to that view's viewport.
    QTableView *v = mg.grid()->frozenRowsView();
    // Model indexes count from 0 and grid cells from 1. Category 3 is in grid column c1 + 2, which
    // is model column c1 + 1.
    const QRect cell = v->visualRect(v->model()->index(row - 1, c1 + entry - 2));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(script.remaining(), 0);
    // One refresh is the test's own call before the click, the other comes from OK.
    QCOMPARE(f.refreshes, 2);
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(mg.layout().cell(3, c1).text, std::string(" 50"));
    QCOMPARE(mg.layout().cell(3, c1 + 1).text, std::string(" 40"));
    QCOMPARE(mg.layout().cell(3, c1 + 2).text, std::string(" 10"));
    QVERIFY(f.main->action("MnSaveClass")->isEnabled());
}

QTEST_MAIN(TstMarkCategories)
#include "tst_markcategories.moc"
