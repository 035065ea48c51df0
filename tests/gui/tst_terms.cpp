// The term commands in the program: New Term from the File menu and the
// term panel, Change Term Weight and Change Term Mark from the Marks menu and
// the main grid, each followed by the main window's own refresh.
#include "dialogs/vxmrkctm.h"
#include "dialogs/vxmrkctw.h"
#include "dialogs/vxnewtrm.h"
#include "platform/gridcontrol.h"
#include "settings/markformat.h"
#include "shell/maingrid.h"
#include "support/celltyping.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Cancel after a change must ask exactly this text; cancelPutsEverythingBack compares it whole,
// down to the \r between its two sentences.
const std::string discardQuestion = "Changes have been made.\rDiscard changes and exit ?";

// Four students in term `term` of 3, one category of weight 100. Term 1's
// marks are 70, 60, 50, 40 and term 2's (when past it) 80, 90, 70, 60.
// With marks, mark T1 out of 50 scores 41, 30, 50 and a blank, so the
// current term marks are 82, 60, 100 and none. Results are calculated and
// the class is saved.
struct TermsFixture : MarkFixture {
    // Precondition: term lies in 1 to 3. The table of earlier marks has two rows, and term 1 reads
    // neither, so a class in its first term starts without past term marks.
    explicit TermsFixture(int term, bool marks = true) : MarkFixture(4, true)
    {
        classrec &c = st.cls;
        c.numofterms = 3;
        c.currentterm = static_cast<int16_t>(term);
        for (int t = 1; t <= 3; ++t)
            c.termweight[t] = 100;
        // The table counts from 0 while terms and students count from 1, hence the two
        // subtractions: student 3 in term 2 takes earlier[1][2], which is 70.
        const double earlier[2][4] = {{70, 60, 50, 40}, {80, 90, 70, 60}};
        for (int t = 1; t < term; ++t)
            for (int i = 1; i <= 4; ++i)
                c.students[i].termmarks[t] = earlier[t - 1][i - 1];
        // The -1 stands for a blank score. The others become percentages of 50, so 41 gives a term
        // mark of 82.
        if (marks)
            test::addMark(c, "T1", 50, {41, 30, 50, -1});
        // The colours differ from one another so that a cell drawn with the wrong option fails the
        // comparisons in the dialog tests.
        st.opt.color_headings = {1, 2, 3};
        st.opt.color_studinfo = {4, 5, 6};
        st.opt.color_termmarks = {7, 8, 9};
        st.opt.color_changed = {250, 0, 0};
        // Comes last so that the results include the marks and weights set above, and the test
        // starts with a saved class and a refresh count of 0.
        recalculate();
    }

    // As if the class had just been opened with these values.
    void recalculate()
    {
        // Clearing this flag makes the refresh work out the results again. A test that writes a
        // weight straight into the class needs that before it reads the final column.
        st.cls.termmarksok = false;
        ctx->refreshMainWindow();
        // The flag and the counter are set after the refresh, so nothing the refresh does to them
        // carries over into the test's own checks.
        st.cls.saved = true;
        refreshes = 0;
    }

    MainGrid &mainGrid() { return MainGridOf(*ctx); }
    // Looked up again on each call because the columns depend on what the grid holds: after New
    // Term, for example, M is 0.
    const MainGridColumns &columns() { return mainGrid().layout().columns; }
    // What the main grid shows, without the padding of the number format.
    QString shown(int row, int col) { return mainGrid().grid()->text(row, col).trimmed(); }
    // The main grid's cell of display position p in the term or final column.
    QString termShown(int p, int term) { return shown(p + 4, columns().T1 + term - 1); }
    // Students start in row 5 of the main grid, so display position 1 is row 5 and position 4 is
    // row 8.
    QString finalShown(int p) { return shown(p + 4, columns().F); }
};

// The name must belong to a grid in the dialog, since the pointer found is dereferenced straight
// away.
GridControl &grid(QDialog &d, const char *name)
{
    return *d.findChild<GridControl *>(name);
}

// A missing button records a failure under its name and leaves this function before the press. The
// check returns from here alone, not from the test that called it.
void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// Turns an option's colour into the type that textColour is compared with.
QColor colour(const Colour &c)
{
    return QColor(c.r, c.g, c.b);
}

// A new mark through Enter Marks, its scores typed in student order (an
// empty text leaves a blank).
void enterMark(TermsFixture &f, const QString &name, const QStringList &scores)
{
    // The steps are queued before the action is triggered because the dialogs are modal: trigger()
    // returns only once they have closed, so the script has to work them from inside that call.
    ModalScript script;
    script.then("Fvxmrkent", [&](QDialog &d) {
        d.findChild<QLineEdit *>("EdMarkName")->setText(name);
        // The total is fixed at 50, so a typed score counts double as a percentage: 45 gives 90.
        d.findChild<QLineEdit *>("EdMarkTotal")->setText("50");
        click(d, "BbOk");
    });
    script.then("Fvxmrkemc", [&](QDialog &d) {
        // Scores go into column 4 from row 3 on, so scores[0] belongs to the first student. This
        // matches student order as long as the grid is not sorted otherwise.
        GridControl &g = grid(d, "GridMarks");
        for (int i = 0; i < scores.size(); ++i)
            test::typeCell(g, 3 + i, 4, scores[i]);
        click(d, "BbOk");
    });
    // Enter Marks comes up again after the scores are accepted, ready for another mark, and has to
    // be closed for the trigger to return.
    script.then("Fvxmrkent", [&](QDialog &d) { click(d, "BbClose"); });
    f.main->action("MnEnterMarks")->trigger();
    // Zero steps left proves that all three dialogs appeared; a step still waiting means the
    // sequence stopped early.
    QCOMPARE(script.remaining(), 0);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to get its rows. Each test, and each row of it, builds its own TermsFixture, so no class
// data passes from one to the next.
class TstTerms : public QObject
{
    Q_OBJECT

private slots:
    void newTermQuestions_data();
    void newTermQuestions();
    void newTermShowsTheGridWithoutMarks();
    void termWeightDialogOpensOnItsTerm_data();
    void termWeightDialogOpensOnItsTerm();
    void everyTermWeightIsInView_data();
    void everyTermWeightIsInView();
    void termWeightZero();
    void termMarkDialogOpensOnItsCell_data();
    void termMarkDialogOpensOnItsCell();
    void typedTermMarks_data();
    void typedTermMarks();
    void handChangedCurrentTermMarkIsRecomputed();
    void cancelPutsEverythingBack_data();
    void cancelPutsEverythingBack();
};

void TstTerms::newTermQuestions_data()
{
    // The column names and types here must match the QFETCH lines of the test. The answers are
    // used up in order by the questions, while texts lists all messages expected, including those
    // that take no answer.
    QTest::addColumn<bool>("panel");
    QTest::addColumn<int>("term");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("dialog"); // Start Term shown
    QTest::addColumn<bool>("dialogOk");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("started");
    const QString noMore =
        "The current value for number of terms is 3.\rNo more terms allowed.\rIncrease number of terms in "
        "Edit/Class Info";
    // The class is already in term 3 of 3, so the command stops at a warning: no question, no
    // dialog and no change, by either route.
    QTest::newRow("last term, menu") << false << 3 << true << QList<bool>{} << false << true
                                     << QStringList{noMore} << false;
    QTest::newRow("last term, panel")
        << true << 3 << true << QList<bool>{} << false << true << QStringList{noMore} << false;
    // Without marks in the current term there is an extra question before the dialog. Refusing it
    // ends with a full stop after "aborted", unlike the message for a No after the dialog; the
    // texts are compared exactly.
    QTest::newRow("no marks, No first")
        << false << 1 << false << QList<bool>{false} << false << true
        << QStringList{"Starting term 2.\rAre you sure ?", "Start new term aborted."} << false;
    // The longest path: the extra question, the dialog, the second question and the closing
    // message. It therefore needs two answers.
    QTest::newRow("no marks, panel, all Yes")
        << true << 1 << false << QList<bool>{true, true} << true << true
        << QStringList{"Starting term 2.\rAre you sure ?", "Starting term 2.\rContinue this operation ?",
                       "Term 2 started"}
        << true;
    // Cancel in the dialog ends the command silently, so both the answers and the texts are empty.
    QTest::newRow("dialog cancelled")
        << false << 2 << true << QList<bool>{} << true << false << QStringList{} << false;
    QTest::newRow("No after the dialog")
        << false << 2 << true << QList<bool>{false} << true << true
        << QStringList{"Starting term 3.\rContinue this operation ?", "Start new term aborted"} << false;
    // With marks present the extra question is skipped, and a single Yes is enough.
    QTest::newRow("with marks, Yes") << false << 2 << true << QList<bool>{true} << true << true
                                     << QStringList{"Starting term 3.\rContinue this operation ?",
                                                    "Term 3 started"}
                                     << true;
}

void TstTerms::newTermQuestions()
{
    QFETCH(bool, panel);
    QFETCH(int, term);
    QFETCH(bool, marks);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, dialog);
    QFETCH(bool, dialogOk);
    QFETCH(QStringList, texts);
    QFETCH(bool, started);
    TermsFixture f(term, marks);
    // A full copy, taken before the command runs, to prove that a refused or cancelled start
    // leaves the class as it was.
    const classrec before = f.st.cls;
    f.msgs.answers.assign(answers.begin(), answers.end());
    ModalScript script;
    script.rejectOthers();
    // The step is queued just for the rows that expect the dialog; the comparison of script.seen()
    // below covers the rows that expect none.
    if (dialog)
        script.then("Fvxnewtrm", [&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QString("Start Term %1").arg(term + 1));
            QCOMPARE(static_cast<TFvxnewtrm &>(d).helpTopic(), 3120);
            QCOMPARE(d.findChild<QLabel *>("LbErased")->text(),
                     QString("All marks from the previous term except term marks will be erased."));
            QCOMPARE(d.findChild<QLabel *>("LbPreserve")->text(),
                     QString("To preserve marks from the previous term, change the classname."));
            // Nothing changes before the last answer.
            QCOMPARE(int(f.st.cls.currentterm), term);
            click(d, dialogOk ? "BbOk" : "BbCancel");
        });
    // The panel route sends a mouse click to the label, so the window is shown first. The menu
    // route triggers the action directly.
    if (panel) {
        f.main->show();
        QTest::mouseClick(f.main->findChild<QLabel *>("PanTerm"), Qt::LeftButton);
    } else {
        f.main->action("MnNewTerm")->trigger();
    }
    QCOMPARE(script.seen(), dialog ? QStringList{"Fvxnewtrm"} : QStringList{});
    QStringList got;
    for (const std::string &t : f.msgs.texts())
        got << QString::fromStdString(t);
    QCOMPARE(got, texts);
    // The first message tells the paths apart: a warning when no term is left, otherwise a
    // question. The guard is needed because the cancelled row shows no message, and front() needs
    // a non-empty list.
    if (!texts.isEmpty())
        QCOMPARE(f.msgs.shown.front().kind, term == 3 ? MessageKind::Warning : MessageKind::Confirmation);
    // A started term redraws the main window exactly once; an abandoned one does not touch it.
    QCOMPARE(f.refreshes, started ? 1 : 0);
    if (started) {
        QCOMPARE(int(f.st.cls.currentterm), term + 1);
        QCOMPARE(f.main->findChild<QLabel *>("PanTerm")->text(), QString("Term %1").arg(term + 1));
    } else {
        QVERIFY(f.st.cls == before);
    }
}

// Term 2 of 3 with weights 100, 50 and 100; after New Term the grid shows no
// marks, and once the first mark of term 3 is in, the final column shows
// each student's weighted mean, of the earlier terms alone for a student
// without a mark in term 3.
void TstTerms::newTermShowsTheGridWithoutMarks()
{
    TermsFixture f(2);
    f.st.cls.termweight[2] = 50;
    // The weight was written straight into the class, so the results must be worked out again
    // before the final mark of 74 can show.
    f.recalculate();
    QCOMPARE(f.finalShown(1), QString("74")); // (70 * 100 + 82 * 50) / 150
    // One answer is enough, since term 2 has a mark and the question asked before the dialog does
    // not come.
    f.msgs.answers = {true};
    ModalScript script;
    script.then("Fvxnewtrm", [&](QDialog &d) { click(d, "BbOk"); });
    f.main->action("MnNewTerm")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.refreshes, 1);

    const classrec &c = f.st.cls;
    QCOMPARE(int(c.currentterm), 3);
    QCOMPARE(int(c.numofmarks), 0);
    QVERIFY(!c.saved);
    // Runs over the whole student array, not just the four in use, so that the unused entries must
    // hold no value for the new term either.
    for (int i = 1; i <= MaxStudents; ++i)
        QCOMPARE(c.students[i].termmarks[3], NoValue);
    // Kept from term 2's calculation until a mark of term 3 brings another.
    QVERIFY(qAbs(c.students[1].finalmark - 74) < 1e-9);
    QCOMPARE(f.shown(2, 1), QString("STUDENT NAME"));
    // No mark column is left. The loop below checks that the heading row and the first student's
    // row are blank from column 4 on, so no term or final column is drawn either.
    QCOMPARE(f.columns().M, 0);
    for (int col = 4; col <= 10; ++col) {
        QCOMPARE(f.shown(2, col), QString());
        QCOMPARE(f.shown(5, col), QString());
    }
    // The four students fill rows 5 to 8, so this looks at row 10, below the last name, where
    // nothing may be left over.
    QCOMPARE(f.shown(c.numofstudents + 6, 1), QString());
    QCOMPARE(f.main->findChild<QLabel *>("PanTerm")->text(), QString("Term 3"));
    QCOMPARE(f.main->findChild<QLabel *>("PanNumofmarks")->text(), QString("0 mark(s)"));
    // These commands need a mark in the current term and are off while there is none.
    for (const char *off : {"MnChangeMarks", "MnChangeTermMark", "MnDeleteMark", "MnDropLowestMark"})
        QVERIFY2(!f.main->action(off)->isEnabled(), off);
    // New Term stays enabled even in the last term; its refusal comes as the warning tested in
    // newTermQuestions.
    for (const char *on : {"MnEnterMarks", "MnChangeTermWeight", "MnNewTerm"})
        QVERIFY2(f.main->action(on)->isEnabled(), on);

    // Out of 50 these give term marks of 100, none, 90 and 80. Student 2's blank and student 4's
    // missing term 2 mark try the mean with a term left out at either end.
    enterMark(f, "Q1", {"50", "", "45", "40"});
    QCOMPARE(f.shown(2, f.columns().F), QString("F"));
    f.st.work.showdec = true; // one decimal, so the means show exactly
    f.ctx->refreshMainWindow();
    // Terms 1 and 2 of each student: 70/82, 60/60, 50/100, 40/none.
    QCOMPARE(f.termShown(1, 3), QString("100.0"));
    QCOMPARE(f.finalShown(1), QString("84.4")); // (7000 + 4100 + 10000) / 250
    QCOMPARE(f.termShown(2, 3), QString("__"));
    // A term without a mark leaves both sums: its weight of 100 is not in the divisor, which is
    // 150 and not 250.
    QCOMPARE(f.finalShown(2), QString("60.0")); // (6000 + 3000) / 150: terms 1 and 2 alone
    QCOMPARE(f.finalShown(3), QString("76.0")); // (5000 + 5000 + 9000) / 250
    // Here it is term 2, of weight 50, that drops out, which leaves 100 + 100 as the divisor.
    QCOMPARE(f.finalShown(4), QString("60.0")); // (4000 + 8000) / 200
}

void TstTerms::termWeightDialogOpensOnItsTerm_data()
{
    // A clickRow of 0 means the menu, which names no term, so the dialog opens on row 1. Otherwise
    // the clicked column decides the row, whether the click falls on the heading in row 2 or on
    // the weight in row 3.
    QTest::addColumn<int>("clickRow");
    QTest::addColumn<int>("clickTerm");
    QTest::addColumn<int>("activeRow");
    QTest::newRow("menu") << 0 << 0 << 1;
    QTest::newRow("heading of term 2") << 2 << 2 << 2;
    QTest::newRow("weight of term 3") << 3 << 3 << 3;
}

void TstTerms::termWeightDialogOpensOnItsTerm()
{
    QFETCH(int, clickRow);
    QFETCH(int, clickTerm);
    QFETCH(int, activeRow);
    TermsFixture f(3);
    // Written without a recalculation: the test reads this weight in the dialog, not in the main
    // grid's results.
    f.st.cls.termweight[2] = 50;
    ModalScript script;
    script.then("Fvxmrkctw", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Change Term Weight"));
        QCOMPARE(static_cast<TFvxmrkctw &>(d).helpTopic(), 3460);
        GridControl &g = grid(d, "GridTermWeights");
        QCOMPARE(g.maxRows(), 3);
        QCOMPARE(g.maxCols(), 2);
        QCOMPARE(g.activeRow(), activeRow);
        QCOMPARE(g.activeCol(), 2);
        // The term names are locked and the weights are open to typing, so the cell the dialog
        // opens on, in column 2, can be edited at once.
        for (int t = 1; t <= 3; ++t) {
            QCOMPARE(g.text(t, 1), QString("Term %1").arg(t));
            QVERIFY(g.isLocked(t, 1));
            QVERIFY(!g.isLocked(t, 2));
            QCOMPARE(g.cellKind(t, 2), GridControl::CellKind::Number);
            QCOMPARE(g.alignment(t, 2), GridControl::Align::Right);
            QCOMPARE(g.textColour(t, 2), colour(f.st.opt.color_studinfo));
        }
        QCOMPARE(g.text(1, 2), QString("100"));
        QCOMPARE(g.text(2, 2), QString("50"));
        click(d, "BbCancel");
    });
    // The click is sent as the grid's own signal with row and column, so it does not depend on
    // where the cell is on the screen. Term 3 is column T1 + 2.
    if (clickRow == 0)
        f.main->action("MnChangeTermWeight")->trigger();
    else
        emit f.mainGrid().grid()->clicked(clickRow, f.columns().T1 + clickTerm - 1);
    QCOMPARE(script.remaining(), 0);
    // Cancel without a change asks nothing, refreshes nothing and leaves the class marked as
    // saved.
    QVERIFY(f.msgs.shown.empty());
    QCOMPARE(f.refreshes, 0);
    QVERIFY(f.st.cls.saved);
}

void TstTerms::everyTermWeightIsInView_data()
{
    QTest::addColumn<int>("terms");
    QTest::newRow("3 terms") << 3;
    QTest::newRow("10 terms") << 10;
}

// The weights grid has no scroll bars: every term's row must be in view.
void TstTerms::everyTermWeightIsInView()
{
    QFETCH(int, terms);
    TermsFixture f(2);
    f.st.cls.numofterms = static_cast<int16_t>(terms);
    ModalScript script;
    script.then("Fvxmrkctw", [&](QDialog &d) {
        GridControl &g = grid(d, "GridTermWeights");
        QCOMPARE(g.maxRows(), terms);
        QTableView *v = g.mainView();
        const QRect shown = v->viewport()->rect();
        for (int col = 0; col < 2; ++col) {
            // Model rows count from 0, so the row of term 10 has index 9. The whole cell must lie
            // inside the viewport; a row cut off at the bottom edge fails.
            const QRect last = v->visualRect(v->model()->index(terms - 1, col));
            QVERIFY2(shown.contains(last), qPrintable(QString("row %1, column %2").arg(terms).arg(col + 1)));
        }
        click(d, "BbCancel");
    });
    f.main->action("MnChangeTermWeight")->trigger();
    QCOMPARE(script.remaining(), 0);
}

// Weight 0 for term 2: the final mark is term 1's mark alone.
void TstTerms::termWeightZero()
{
    TermsFixture f(2);
    QCOMPARE(f.finalShown(1), QString("76")); // (70 + 82) / 2
    ModalScript script;
    script.then("Fvxmrkctw", [&](QDialog &d) {
        GridControl &g = grid(d, "GridTermWeights");
        test::typeCell(g, 2, 2, "0");
        // The typed weight is in the class before OK is pressed. That is why Cancel has values to
        // put back, as cancelPutsEverythingBack checks.
        QCOMPARE(f.st.cls.termweight[2], 0.0);
        QCOMPARE(g.textColour(2, 2), colour(f.st.opt.color_changed));
        // The change colour marks just the edited cell; its neighbour keeps the normal one.
        QCOMPARE(g.textColour(1, 2), colour(f.st.opt.color_studinfo));
        click(d, "BbOk");
    });
    f.main->action("MnChangeTermWeight")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.refreshes, 1);
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(f.main->findChild<QLabel *>("PanSaved")->text(), QString("Not Saved"));
    const QString term1[4] = {"70", "60", "50", "40"};
    // For student 1 the mean is (70 * 100 + 82 * 0) / 100 = 70. Student 4 has no term 2 mark and
    // ends at 40 in any case.
    for (int p = 1; p <= 4; ++p) {
        QCOMPARE(f.finalShown(p), term1[p - 1]);
        QCOMPARE(f.st.cls.students[p].finalmark, f.st.cls.students[p].termmarks[1]);
    }
    // A weight of 0 takes the term out of the final mark but not out of view.
    QCOMPARE(f.termShown(1, 2), QString("82"));
}

void TstTerms::termMarkDialogOpensOnItsCell_data()
{
    // A position and term of 0 mean the menu, for which the dialog opens on the first student and
    // term 1. firstStudent is the index in the class of the student expected in the dialog's first
    // row.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("term");
    QTest::addColumn<int>("firstStudent");
    const int byName = int(SortKey::StudentName), byNumber = int(SortKey::StudentNumber);
    QTest::newRow("menu") << byName << 0 << 0 << 1;
    QTest::newRow("student 2, term 2") << byName << 2 << 2 << 1;
    // The student numbers count down, so by number the rows are reversed.
    QTest::newRow("sorted by number, student 1, term 1") << byNumber << 1 << 1 << 4;
    // The fixed shuffle 2, 4, 1, 3 puts student 2 in the first row; the click goes to display
    // position 3.
    QTest::newRow("random, student 3, term 1") << int(SortKey::Random) << 3 << 1 << 2;
}

void TstTerms::termMarkDialogOpensOnItsCell()
{
    QFETCH(int, key);
    QFETCH(int, position);
    QFETCH(int, term);
    QFETCH(int, firstStudent);
    TermsFixture f(2);
    // The first shuffle gives 2, 4, 1, 3; any later one would differ.
    int draws = 0;
    // Returns 2 for the first four draws and 1 from then on, so a second shuffle, by the dialog
    // for instance, would give another order and fail the name checks.
    f.ctx->pick = [&draws](int) { return draws++ < 4 ? 2 : 1; };
    f.main->setSortKey(SortKey(key));
    f.ctx->refreshMainWindow();
    // The refresh above belongs to the setup; without this reset the final check for 0 refreshes
    // would fail.
    f.refreshes = 0;
    // The dialog sorts by the key itself, except a random order, which it
    // takes as the main grid drew it.
    if (SortKey(key) != SortKey::Random)
        f.st.cls.ResetOrder();
    const int shownStudent = firstStudent;
    const QString firstName = QString::fromStdString(f.st.cls.students[firstStudent].name.str());
    ModalScript script;
    script.then("Fvxmrkctm", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Change Term Mark"));
        QCOMPARE(static_cast<TFvxmrkctm &>(d).helpTopic(), 3450);
        GridControl &g = grid(d, "GridTermMarks");
        QCOMPARE(g.maxRows(), 62);
        QCOMPARE(g.maxCols(), 5);
        QCOMPARE(g.frozenRows(), 2);
        QCOMPARE(g.frozenCols(), 3);
        // Two heading rows come before the students and three columns before the terms, so
        // position 3 with term 1 is row 5, column 4.
        QCOMPARE(g.activeRow(), (position ? position : 1) + 2);
        QCOMPARE(g.activeCol(), (term ? term : 1) + 3);
        const QStringList heads = {"STUDENT NAME", "NUMBER", "H-F", "T1", "T2"};
        for (int col = 1; col <= 5; ++col) {
            QCOMPARE(g.text(1, col), heads[col - 1]);
            QCOMPARE(g.text(2, col), QString());
            QCOMPARE(g.textColour(1, col), colour(f.st.opt.color_headings));
            QVERIFY(g.isLocked(1, col));
        }
        QCOMPARE(g.rowHeaderText(3), QString("1"));
        // The grid has a row for 60 students whatever the class size: 2 heading rows + 60 = 62.
        QCOMPARE(g.rowHeaderText(62), QString("60"));
        QCOMPARE(g.text(3, 1), firstName);
        // The same student must stand at the same position in both grids, at row p + 2 here and
        // row p + 4 in the main grid. Otherwise a click would open the dialog on someone else's
        // mark.
        for (int p = 1; p <= 4; ++p)
            QCOMPARE(g.text(p + 2, 1), f.mainGrid().grid()->text(p + 4, 1));
        QCOMPARE(g.textColour(3, 1), colour(f.st.opt.color_studinfo));
        QVERIFY(g.isLocked(3, 1));
        const studentrec &s = f.st.cls.students[shownStudent];
        for (int t = 1; t <= 2; ++t) {
            QVERIFY(!g.isLocked(3, t + 3));
            QCOMPARE(g.cellKind(3, t + 3), GridControl::CellKind::Number);
            QCOMPARE(g.alignment(3, t + 3), GridControl::Align::Right);
            QCOMPARE(g.textColour(3, t + 3), colour(f.st.opt.color_termmarks));
            // A negative mark means none and shows as an empty cell. Sorting by number brings this
            // case up: student 4 comes first and has no term 2 mark.
            QCOMPARE(g.text(3, t + 3), s.termmarks[t] < 0 ? QString() : QString::number(s.termmarks[t]));
        }
        // Past the last student nothing can be typed.
        QVERIFY(g.isLocked(7, 4));
        click(d, "BbCancel");
    });
    if (position == 0)
        f.main->action("MnChangeTermMark")->trigger();
    else
        emit f.mainGrid().grid()->clicked(position + 4, f.columns().T1 + term - 1);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.shown.empty());
    QCOMPARE(f.refreshes, 0);
}

void TstTerms::typedTermMarks_data()
{
    // stored is the value expected in the class, with -1 for a blank. A blank takes term 1 out of
    // the mean and leaves 82, while a 0 stays in it: (0 + 82) / 2 = 41.
    QTest::addColumn<bool>("decimals");
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("term1Shown");
    QTest::addColumn<QString>("finalShown");
    QTest::newRow("-1 typed is blank") << false << "-1" << -1.0 << "__"
                                       << "82";
    QTest::newRow("0 typed counts") << false << "0" << 0.0 << "0"
                                    << "41";
    QTest::newRow("Clear Mark") << false << "button" << -1.0 << "__"
                                << "82";
    QTest::newRow("Delete key") << false << "delete" << -1.0 << "__"
                                << "82";
    // The decimal must survive both storing and display: (68.4 + 82) / 2 = 75.2.
    QTest::newRow("one decimal with Decimal Marks") << true << "68.4" << 68.4 << "68.4"
                                                    << "75.2";
}

// Student 1's term 1 mark (70) changed; term 2's stays 82.
void TstTerms::typedTermMarks()
{
    QFETCH(bool, decimals);
    QFETCH(QString, how);
    QFETCH(double, stored);
    QFETCH(QString, term1Shown);
    QFETCH(QString, finalShown);
    TermsFixture f(2);
    // The flag and the format that follows from it are set together, before the dialog opens and
    // the main grid is drawn again.
    f.st.work.showdec = decimals;
    f.st.work.MarkFormat = MarkFormatFor(decimals);
    ModalScript script;
    script.then("Fvxmrkctm", [&](QDialog &d) {
        GridControl &g = grid(d, "GridTermMarks");
        // The button and the key act on the active cell. From the menu the dialog opens on row 3,
        // column 4, student 1's term 1 mark, so no cell is chosen here.
        if (how == "button") {
            click(d, "BnClearMark");
        } else if (how == "delete") {
            // Puts the focus into the cell's editor first, because the key goes to whichever
            // widget has the focus.
            g.focusEditor();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        } else {
            test::typeCell(g, 3, 4, how);
            QCOMPARE(g.textColour(3, 4), colour(f.st.opt.color_changed));
        }
        if (how == "button" || how == "delete")
            QCOMPARE(g.text(3, 4), QString());
        // Checked while the dialog is still open: the change is already in the class. The same
        // check after OK shows that the refresh does not overwrite it.
        QCOMPARE(f.st.cls.students[1].termmarks[1], stored);
        click(d, "BbOk");
    });
    f.main->action("MnChangeTermMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.refreshes, 1);
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(f.st.cls.students[1].termmarks[1], stored);
    QCOMPARE(f.termShown(1, 1), term1Shown);
    QCOMPARE(f.finalShown(1), finalShown);
    QCOMPARE(f.termShown(1, 2), QString(decimals ? "82.0" : "82"));
}

// The current term's mark typed by hand shows until the next mark is
// entered; then the calculation puts its own value back. Term 1's stays.
void TstTerms::handChangedCurrentTermMarkIsRecomputed()
{
    TermsFixture f(2);
    ModalScript script;
    script.then("Fvxmrkctm", [&](QDialog &d) {
        GridControl &g = grid(d, "GridTermMarks");
        // Column 5 is term 2, the current term, and column 4 is term 1, which no later calculation
        // replaces.
        test::typeCell(g, 3, 5, "96");
        test::typeCell(g, 3, 4, "68");
        click(d, "BbOk");
    });
    f.main->action("MnChangeTermMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.termShown(1, 2), QString("96"));
    QCOMPARE(f.finalShown(1), QString("82")); // (68 + 96) / 2

    // Student 1 has 41 out of 50 in both marks, so the calculated term mark is 82 again, and the
    // 96 cannot be mistaken for it.
    enterMark(f, "Q2", {"41", "30", "50", "20"});
    QCOMPARE(int(f.st.cls.numofmarks), 2);
    QCOMPARE(f.termShown(1, 2), QString("82"));
    QCOMPARE(f.termShown(1, 1), QString("68"));
    // The typed 68 for term 1 still counts: (68 + 82) / 2 = 75.
    QCOMPARE(f.finalShown(1), QString("75"));
}

void TstTerms::cancelPutsEverythingBack_data()
{
    QTest::addColumn<QString>("dialog");
    // The rows vary both flags because Cancel must restore what it found: a class not saved before
    // the dialog must not come out as saved, nor stale statistics as valid.
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("statsok");
    QTest::newRow("weights, saved class") << "Fvxmrkctw" << true << true;
    QTest::newRow("weights, class not saved") << "Fvxmrkctw" << false << true;
    QTest::newRow("term marks, saved class") << "Fvxmrkctm" << true << true;
    QTest::newRow("term marks, statistics stale") << "Fvxmrkctm" << false << false;
}

// Two changes, then Cancel: No stays in the dialog with the changes, Yes
// puts back the values and the flags the dialog found.
void TstTerms::cancelPutsEverythingBack()
{
    QFETCH(QString, dialog);
    QFETCH(bool, saved);
    QFETCH(bool, statsok);
    TermsFixture f(2);
    f.st.cls.saved = saved;
    f.st.cls.statsok = statsok;
    // Copied after the flags are set, so the comparisons at the end include the row's own starting
    // state.
    const classrec before = f.st.cls;
    const bool weights = dialog == "Fvxmrkctw";
    // The first Cancel is answered No and the second Yes; the order drives the two halves of the
    // script below.
    f.msgs.answers = {false, true};
    ModalScript script;
    script.then(dialog, [&](QDialog &d) {
        if (weights) {
            GridControl &g = grid(d, "GridTermWeights");
            test::typeCell(g, 1, 2, "0");
            test::typeCell(g, 2, 2, "30");
        } else {
            GridControl &g = grid(d, "GridTermMarks");
            test::typeCell(g, 3, 4, "10");
            // Clears student 2's term 2 mark, so the two changes differ in student, in term and in
            // the way they are made.
            g.setActiveCell(4, 5);
            click(d, "BnClearMark");
        }
        // Proves that the edits reached the class. Without it, the equality at the end would also
        // hold if nothing had been changed.
        QVERIFY(!(f.st.cls == before));
        click(d, "BbCancel");
        QCOMPARE(f.msgs.texts(), std::vector<std::string>{discardQuestion});
        QCOMPARE(f.msgs.shown.back().defaultButton, DefaultButton::No);
        // After No the dialog stays open and the edits stay in the class, ready for the second
        // Cancel.
        QVERIFY(d.isVisible());
        QVERIFY(!(f.st.cls == before));
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    f.main->action(weights ? "MnChangeTermWeight" : "MnChangeTermMark")->trigger();
    QCOMPARE(script.remaining(), 0);
    // One question for each Cancel and no other message.
    QCOMPARE(f.msgs.shown.size(), size_t(2));
    QCOMPARE(f.refreshes, 0);
    const classrec &c = f.st.cls;
    // The flags, weights and marks are checked one by one before the whole class, so that a
    // failure names the part, or the student, that was not restored.
    QCOMPARE(c.saved, saved);
    QCOMPARE(c.statsok, statsok);
    QVERIFY(c.termweight == before.termweight);
    for (int i = 1; i <= MaxStudents; ++i)
        QVERIFY2(c.students[i].termmarks == before.students[i].termmarks, qPrintable(QString::number(i)));
    QVERIFY(c == before);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstTerms)
#include "tst_terms.moc"
