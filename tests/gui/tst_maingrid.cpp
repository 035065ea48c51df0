// The main window's class grid, driven through the real window and its
// commands: layout in the grid control, lazy calculation, sort keys,
// display toggles, closing the last student's class, clicks and enabling.
#include "dialogs/vxfilopn.h"
#include "dialogs/vxfilsav.h"
#include "platform/directorylist.h"
#include "platform/gridcontrol.h"
#include "shell/maingrid.h"
#include "support/modalscript.h"
#include "support/onscreen.h"
#include "support/testprogram.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace vx;

namespace
{

// Builds class records in memory, puts them into a complete program and checks what the grid,
// panels, menu items and speed buttons show. makeClass turns a ClassShape into a record whose
// results are marked stale; App::open places it in the program's state and refreshes the main
// window, which calculates where needed and fills the grid. Tests then change that shared state or
// trigger commands and read the grid again by 1-based row and column. Student rows start at row 5
// below four heading rows; columns 1 to 3 hold name, number and home form, and marks begin at
// column 4.
struct ClassShape {
    int students = 3;
    int marks = 0;
    // Serves as both the current term and the number of terms, so the current term is the last
    // one.
    int term = 1;
    // One entry per category, its size giving the number of categories. It must hold at least one
    // entry when there are marks, and no more than the ten names makeClass has.
    std::vector<double> catweights{100};
};

// Already in alphabetical order, so sorting by name gives the stored order and tests can tell any
// other key from it.
const char *const names[] = {"ADAMS, Ann", "BROWN, Bob", "CHAN, Cy", "DIAZ, Di", "EVANS, Ed", "FOX, Flo"};

// A class as a load leaves it: open, saved, results not yet calculated.
classrec makeClass(const ClassShape &s)
{
    classrec c;
    c.classname = "MATH10";
    c.classdesc = "Grade 10 Math";
    c.numofstudents = static_cast<int16_t>(s.students);
    c.numofterms = static_cast<int16_t>(std::max(s.term, 1));
    c.currentterm = static_cast<int16_t>(s.term);
    c.numofcats = static_cast<int16_t>(s.catweights.size());
    const char *const cats[] = {"Tests", "Quizzes", "Labs",  "Homework", "Projects",
                                "Orals", "Essays",  "Exams", "Journals", "Other"};
    // The record's arrays count from 1, the vector and the name table from 0, hence the k - 1.
    for (int k = 1; k <= c.numofcats; ++k) {
        c.catname[k] = cats[k - 1];
        c.catweight[k] = s.catweights[static_cast<std::size_t>(k - 1)];
    }
    c.numofmarks = static_cast<int16_t>(s.marks);
    for (int m = 1; m <= s.marks; ++m) {
        c.markname[m] = "T" + std::to_string(m);
        c.markdate[m] = "0912";
        c.markdesc[m] = "NONE";
        c.marktotal[m] = 10;
        // Deals the marks out to the categories in turn. With three categories, marks 1 to 4 go to
        // categories 1, 2, 3 and 1, whatever the weights are.
        c.markcat[m] = static_cast<int16_t>((m - 1) % c.numofcats + 1);
    }
    for (int t = 1; t <= c.numofterms; ++t)
        c.termweight[t] = 100;
    for (int i = 1; i <= s.students; ++i) {
        studentrec &st = c.students[i];
        st.name = i <= 6 ? std::string(names[i - 1]) : "STUDENT " + std::to_string(i);
        st.studnum = std::to_string(1000 + i);
        st.homeform = "10A";
        // Gives scores from 0 to 10 that differ between neighbours and can be worked out again in
        // a test: student 1 gets 4 and 5 for marks 1 and 2.
        for (int m = 1; m <= s.marks; ++m)
            st.marks[m] = (i * 3 + m) % 11;
        // Only terms before the current one get a stored mark, 61 for student 1. The current
        // term's mark is left to the calculation.
        for (int t = 1; t < s.term; ++t)
            st.termmarks[t] = 60 + i;
    }
    c.classopen = true;
    c.saved = true;
    // Both flags off make the first refresh of a class with marks calculate its results.
    c.termmarksok = false;
    c.statsok = false;
    return c;
}

// The program as main() puts it together, without showing it.
struct App : test::TestProgram {
    AppState &st = program.state();
    CommandContext *ctx = program.commands();
    // Clicks here test where they lead, not the dialogs they open: any
    // dialog no test step answers is closed again at once.
    test::ModalScript strays;

    App()
    {
        strays.rejectOthers();
        // A fixed size keeps the grid's visible part predictable. refreshAfterChangeShowsIt needs
        // thirty mark columns to run past this width so that the grid scrolls.
        main().resize(1000, 700);
    }

    TFvxmain &main() { return *program.mainWindow(); }
    MainGrid &mg() { return MainGridOf(*ctx); }
    GridControl &grid() { return *mg().grid(); }
    QString text(int r, int c) { return grid().text(r, c); }
    // Column c of the student rows, top to bottom.
    QStringList column(int c)
    {
        QStringList l;
        // Position p on screen is grid row p + 4. The count comes from the class, so the averages
        // row is never included.
        for (int p = 1; p <= st.cls.numofstudents; ++p)
            l << text(p + 4, c);
        return l;
    }
    // Both ends are included: row(2, 1, 5) gives five texts.
    QStringList row(int r, int c1, int c2)
    {
        QStringList l;
        for (int c = c1; c <= c2; ++c)
            l << text(r, c);
        return l;
    }
    void open(const classrec &c)
    {
        // The mark groups are kept aside because assigning the whole record would replace them
        // with those of the test's record. They are put back before the refresh.
        const auto groups = st.cls.mkgroups;
        const auto count = st.cls.nummkgroups;
        st.cls = c;
        st.cls.mkgroups = groups;
        st.cls.nummkgroups = count;
        main().updateCommands();
        ctx->refreshMainWindow();
    }
    void trigger(const char *name)
    {
        // A disabled action ignores trigger(), so the check makes that show as a failure instead
        // of a click without effect. A failed check returns from this helper, not from the calling
        // test.
        QAction *a = main().action(name);
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }
    QLabel *panel(const char *name) { return main().findChild<QLabel *>(name); }
};

// Gives null when no child has both this type and this name.
template <class T> T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(name);
}

// Picks the summary line of class name in the open dialog.
void pickLine(QDialog &d, const QString &name)
{
    auto *l = child<QListWidget>(d, "FileList");
    // The class name is read from eight characters starting at offset 4 of the line, with padding
    // trimmed off. If no line matches, nothing is clicked.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text().mid(4, 8).trimmed() == name) {
            l->setCurrentRow(i);
            QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
            // The search ends with the click, because OK may close the dialog whose list is being
            // read.
            return;
        }
}

// The program's class directory ends in a slash, and tests compare it as a whole string.
// encodeName gives the bytes the file system uses for the path.
std::string withSlash(const QString &dir)
{
    return QFile::encodeName(dir).toStdString() + "/";
}

QStringList seq(std::initializer_list<const char *> l)
{
    QStringList s;
    for (const char *x : l)
        s << x;
    return s;
}

} // namespace

// Each test builds its own App, so no class, sort key or display setting passes from one to the
// next. A slot ending in _data fills the rows for the slot of the same name without the ending.
class TestMainGrid : public QObject
{
    Q_OBJECT
private slots:
    void classWithoutMarks();
    void termColumns_data();
    void termColumns();
    void calculatesOnlyWhenStale();
    void hiddenAndAbsentCategories();
    void gridHoldsEveryCellOfTheLayout_data();
    void gridHoldsEveryCellOfTheLayout();
    void refreshAfterChangeShowsIt_data();
    void refreshAfterChangeShowsIt();
    void zeroAndBlankMarks();
    void decimalMarksToggle();
    void blankNames();
    void gridLinesWithoutRebuild();
    void coloursFromSettings();
    void sortKeys_data();
    void sortKeys();
    void finalMarkKeyInTermOne();
    void randomReshufflesEveryRefresh();
    void clicks_data();
    void clicks();
    void realMouseClickReachesDispatcher();
    void deletingLastStudentClosesClass();
    void enabling_data();
    void enabling();
    void longClassDirectory();
    void openOverUnsavedAnsweredNo();
    void openLoadsAndRefreshes();
    void saveThenReloadGivesSameRecord();
    void saveAsMovesClassAndSetsPassword();
};

void TestMainGrid::classWithoutMarks()
{
    App a;
    a.open(makeClass({.students = 3}));
    // The one category still has its place: C1 = 4, T1 = 5, F = 6, plus fifteen.
    QCOMPARE(a.grid().maxCols(), 21);
    // Four heading rows, three students in rows 5 to 7, an empty row 8 and row 9 for averages,
    // which stays blank while there are no marks.
    QCOMPARE(a.grid().maxRows(), 3 + 6);
    QCOMPARE(a.row(2, 1, 5), seq({"STUDENT NAME", "NUMBER", "H-F", "", ""}));
    QCOMPARE(a.row(1, 1, 20), QStringList(20, QString()));
    QCOMPARE(a.column(1), seq({"ADAMS, Ann", "BROWN, Bob", "CHAN, Cy"}));
    QCOMPARE(a.column(2), seq({"1001", "1002", "1003"}));
    QCOMPARE(a.column(4), QStringList(3, QString()));
    QCOMPARE(a.text(9, 1), QString()); // no averages row
    // Row headers number the students by position, starting at grid row 5. Rows above and below
    // the students have none.
    QCOMPARE(a.grid().rowHeaderText(5), QString("1"));
    QCOMPARE(a.grid().rowHeaderText(7), QString("3"));
    QCOMPARE(a.grid().rowHeaderText(4), QString());
    QCOMPARE(a.grid().rowHeaderText(8), QString());
    // A calculation announces itself with a progress message, so an empty list shows that none was
    // started. The flag checked next confirms it.
    QVERIFY(a.msgs.progress.empty());
    QVERIFY(!a.st.cls.termmarksok); // nothing was calculated
    QCOMPARE(a.grid().frozenRows(), 4);
    QCOMPARE(a.grid().frozenCols(), 3);
    QCOMPARE(a.panel("PanNumofmarks")->text(), QString("0 mark(s)"));
    QCOMPARE(a.panel("PanClassname")->text(), QString("MATH10"));
}

void TestMainGrid::termColumns_data()
{
    QTest::addColumn<int>("term");
    QTest::addColumn<QStringList>("headings"); // row 2 from the first category column on
    QTest::addColumn<int>("activeColumn");
    // Two marks: C1 = 6, one category, T1 = 7.
    QTest::newRow("term 1") << 1 << seq({"Te", "1", ""}) << 7;
    // The terms fill columns 7 to 9 and the final mark column 10, which becomes the active one. In
    // term 1 the active column is the term mark's instead.
    QTest::newRow("term 3") << 3 << seq({"Te", "1", "2", "3", "F", ""}) << 10;
}

void TestMainGrid::termColumns()
{
    QFETCH(int, term);
    QFETCH(QStringList, headings);
    QFETCH(int, activeColumn);
    App a;
    a.open(makeClass({.students = 4, .marks = 2, .term = term}));
    // The list of headings sets how many columns are read, from 6 on. Its last entry is empty: in
    // term 1 that is the unused final column, in term 3 the first spare one.
    QCOMPARE(a.row(2, 6, 6 + int(headings.size()) - 1), headings);
    QCOMPARE(a.grid().activeRow(), 5);
    QCOMPARE(a.grid().activeCol(), activeColumn);
    // Students occupy rows 5 to 8, row 9 is empty and the averages stand in row 10.
    const int avg = 4 + 6;
    QCOMPARE(a.text(avg, 1), QString("AVERAGES (%)"));
    // The final column is filled only from term 2 on.
    const int F = 7 + term;
    const bool hasFinal = term > 1;
    QCOMPARE(a.text(3, F).isEmpty(), !hasFinal);
    QCOMPARE(a.text(5, F).isEmpty(), !hasFinal);
    QCOMPARE(a.text(avg, F).isEmpty(), !hasFinal);
    // Fifteen spare columns follow the final mark's place, which is reserved in term 1 too.
    QCOMPARE(a.grid().maxCols(), F + 15);
    // Earlier terms show the stored term marks (61 for the first student).
    if (hasFinal)
        QCOMPARE(a.text(5, 7), QString(" 61"));
}

void TestMainGrid::calculatesOnlyWhenStale()
{
    App a;
    a.open(makeClass({.students = 3, .marks = 2}));
    // Comparing the whole list shows that opening calculates exactly once. The message must also
    // be gone again afterwards.
    QCOMPARE(a.msgs.progress, std::vector<std::string>{"Calculating marks ..."});
    QVERIFY(!a.msgs.progressVisible);
    QVERIFY(a.st.cls.termmarksok && a.st.cls.statsok);
    // Student 1 has 4/10 and 5/10: a term mark of 45.
    QCOMPARE(a.text(5, 7), QString(" 45"));

    // With both flags set and the basis unchanged, a refresh only redraws, so the number of
    // messages stays at one.
    a.ctx->refreshMainWindow();
    QCOMPARE(a.msgs.progress.size(), std::size_t(1));

    // A statistics basis other than the setting's makes the statistics stale.
    a.st.cls.statsbasis = "Final";
    a.ctx->refreshMainWindow();
    QCOMPARE(a.msgs.progress.size(), std::size_t(2));
    // The recalculation writes the setting's basis back into the class. Otherwise each later
    // refresh would find the statistics stale again.
    QCOMPARE(a.st.cls.statsbasis.str(), std::string("Term"));
}

void TestMainGrid::hiddenAndAbsentCategories()
{
    App a;
    // Weights 60, 0, 40: the middle category gets no column.
    a.open(makeClass({.students = 2, .marks = 3, .term = 2, .catweights = {60, 0, 40}}));
    // Marks 4..6, categories 7..8, terms 9..10, final 11.
    QCOMPARE(a.row(2, 7, 11), seq({"Te", "La", "1", "2", "F"}));
    // Row 3 holds the weights. They show that the second category column is category 3 with weight
    // 40, not category 2 with weight 0.
    QCOMPARE(a.row(3, 7, 8), seq({" 60", " 40"}));
    QCOMPARE(a.grid().maxCols(), 11 + 15);
    QVERIFY(!a.grid().isColumnHidden(7));

    // The columns are shown at first, so triggering the command unchecks it and hides both
    // category columns but not the terms beside them.
    a.trigger("MnMarkCategories");
    QVERIFY(!a.main().action("MnMarkCategories")->isChecked());
    QVERIFY(a.grid().isColumnHidden(7));
    QVERIFY(a.grid().isColumnHidden(8));
    QVERIFY(!a.grid().isColumnHidden(9));
    // Hidden columns keep their places and their contents.
    QCOMPARE(a.row(2, 7, 11), seq({"Te", "La", "1", "2", "F"}));
    // The active cell stays in the final mark column. Hiding the categories shifts no column
    // number.
    QCOMPARE(a.grid().activeCol(), 11);

    // The speed button toggles back.
    a.main().findChild<QToolButton *>("SbMrkCat")->click();
    QVERIFY(a.main().action("MnMarkCategories")->isChecked());
    QVERIFY(!a.grid().isColumnHidden(7));
}

void TestMainGrid::gridHoldsEveryCellOfTheLayout_data()
{
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("term");
    QTest::newRow("30 marks") << 30 << 2;
    // The mark columns end at 33, 34 and 64 in these three rows. Here mark 31 is the last one, and
    // student 1 scores (3 + 31) % 11 = 1 in it.
    QTest::newRow("31 marks") << 31 << 1;
    QTest::newRow("61 marks") << 61 << 3;
}

// Rows are copied in blocks of tab-separated cells; every block must land
// in its own columns.
void TestMainGrid::gridHoldsEveryCellOfTheLayout()
{
    QFETCH(int, marks);
    QFETCH(int, term);
    App a;
    a.open(makeClass({.students = 5, .marks = marks, .term = term, .catweights = {50, 50}}));
    // The computed layout is the expected value and the grid is what arrived on screen. Their
    // sizes are compared first so that the loops cover both completely.
    const MainGridLayout &g = a.mg().layout();
    QCOMPARE(a.grid().maxRows(), g.rowCount);
    QCOMPARE(a.grid().maxCols(), g.columnCount);
    // Cells are compared by hand so that a failure names the row, the column and both texts.
    for (int r = 1; r <= g.rowCount; ++r)
        for (int c = 1; c <= g.columnCount; ++c)
            if (a.text(r, c) != QString::fromStdString(g.cell(r, c).text))
                QFAIL(qPrintable(QString("row %1 column %2: '%3' instead of '%4'")
                                     .arg(r)
                                     .arg(c)
                                     .arg(a.text(r, c), QString::fromStdString(g.cell(r, c).text))));
    // Mark 31 (when present) sits in column 34 with its own score.
    if (marks >= 31)
        QCOMPARE(a.text(5, 34), QString("%1").arg((3 + 31) % 11, 3));
}

// After a change and a refresh the screen shows the new figures wherever
// they are, the other cells as they were, and the grid stays where it was.
void TestMainGrid::refreshAfterChangeShowsIt_data()
{
    // 0 changes a score, 1 a name and 2 a mark name; 3 leaves the record alone and only refreshes.
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("row"); // a cell that must show a new text
    QTest::addColumn<int>("col");
    // Student 1 sorts first (row 5); mark 30 is column 33, far to the right.
    QTest::newRow("a score in view") << 0 << 5 << 33;
    // "ABBOTT, Al" still comes before the other names, so the student stays in row 5 and the
    // changed text is looked for in the right place.
    QTest::newRow("a name in the frozen columns") << 1 << 5 << 1;
    QTest::newRow("a mark name in the frozen rows") << 2 << 2 << 33;
    // Row 0 stands for no cell, and the test then skips the comparison of texts.
    QTest::newRow("nothing") << 3 << 0 << 0;
}

void TestMainGrid::refreshAfterChangeShowsIt()
{
    QFETCH(int, change);
    QFETCH(int, row);
    QFETCH(int, col);
    App a;
    a.main().show();
    // The test compares drawn pictures and scroll positions, so the window has to be on screen
    // before the class is opened.
    QVERIFY(QTest::qWaitForWindowExposed(&a.main()));
    a.open(makeClass({.students = 40, .marks = 30, .term = 2, .catweights = {50, 50}}));
    test::settlePainting();
    GridControl &g = a.grid();
    QScrollBar *h = g.mainView()->horizontalScrollBar(), *v = g.mainView()->verticalScrollBar();
    // Taken before the change, so that the last checks can tell whether the refresh moved the
    // active cell or either scroll bar.
    const int activeRow = g.activeRow(), activeCol = g.activeCol(), hPos = h->value(), vPos = v->value();
    QVERIFY(hPos > 0); // the final mark column is far to the right
    // The screen must already match a fresh drawing before the change. Otherwise a mismatch later
    // would say nothing about the refresh.
    QVERIFY(test::onScreen(g) == test::drawnAfresh(g));
    const QString before = row > 0 ? a.text(row, col) : QString();

    test::settlePainting(); // what drawing afresh left queued
    classrec &c = a.st.cls;
    // Student 1 has (3 + 30) % 11 = 0 for mark 30, so setting 7 is sure to alter the cell's text.
    if (change == 0)
        c.students[1].marks[30] = 7;
    else if (change == 1)
        c.students[1].name = "ABBOTT, Al";
    else if (change == 2)
        c.markname[30] = "QZ";
    // The record is written directly, so its results have to be marked stale by hand. This is done
    // for case 3 as well, where the recalculation yields the same figures.
    c.termmarksok = false;
    a.ctx->refreshMainWindow();
    test::settlePainting(1);

    // If the refresh repainted too little, old pixels would remain and differ from a drawing made
    // from scratch.
    QVERIFY(test::onScreen(g) == test::drawnAfresh(g));
    if (row > 0)
        QVERIFY2(a.text(row, col) != before, qPrintable(before));
    QCOMPARE(g.activeRow(), activeRow);
    QCOMPARE(g.activeCol(), activeCol);
    QCOMPARE(h->value(), hPos);
    QCOMPARE(v->value(), vPos);
}

void TestMainGrid::zeroAndBlankMarks()
{
    App a;
    classrec c = makeClass({.students = 2, .marks = 2});
    // A score of zero and a missing score must look different: student 1 gets one of each, student
    // 2 gets no score at all.
    c.students[1].marks[1] = 0;
    c.students[1].marks[2] = NoValue;
    c.students[2].marks[1] = NoValue;
    c.students[2].marks[2] = NoValue;
    a.open(c);
    // Zero goes through the mark format, padded to three places, while a missing value shows as
    // underscores. After the switch to decimals only the zero changes.
    QCOMPARE(a.row(5, 4, 5), seq({"  0", "__"}));
    // The second student has no mark at all: no category or term mark.
    QCOMPARE(a.row(6, 6, 7), seq({"__", "__"}));
    a.trigger("MnDecimalMarks");
    QCOMPARE(a.row(5, 4, 5), seq({"0.0", "__"}));
}

void TestMainGrid::decimalMarksToggle()
{
    App a;
    QCOMPARE(a.st.work.MarkFormat, std::string("%3.0f"));
    // With no class open it still switches the format and its check mark.
    a.trigger("MnDecimalMarks");
    QCOMPARE(a.st.work.MarkFormat, std::string("%3.1f"));
    QVERIFY(a.st.work.showdec);
    QVERIFY(a.main().action("MnDecimalMarks")->isChecked());
    // Switches back to whole numbers, so that the class opens with the narrow columns the widths
    // are compared against.
    a.trigger("MnDecimalMarks");

    a.open(makeClass({.students = 2, .marks = 2, .term = 2}));
    const int nameWidth = a.grid().columnWidthPixels(1);
    const int markWidth = a.grid().columnWidthPixels(4);
    QCOMPARE(a.text(3, 4), QString(" 10"));
    a.main().findChild<QToolButton *>("SbDecimal")->click();
    QVERIFY(a.main().action("MnDecimalMarks")->isChecked());
    QCOMPARE(a.st.work.MarkFormat, std::string("%3.1f"));
    QCOMPARE(a.text(3, 4), QString("10.0"));
    // Column 7 is term 1, whose stored mark for the first student is 60 + 1.
    QCOMPARE(a.text(5, 7), QString("61.0"));
    // Only columns with marks need room for the decimal. A name column that changed its width
    // would shift everything beside it.
    QCOMPARE(a.grid().columnWidthPixels(1), nameWidth);
    QVERIFY(a.grid().columnWidthPixels(4) > markWidth);
    QVERIFY(a.grid().columnWidthPixels(9) > markWidth);
}

void TestMainGrid::blankNames()
{
    App a;
    a.open(makeClass({.students = 3, .marks = 1}));
    // Taken before the names are blanked, to show that the neighbouring columns are left as they
    // were.
    const QStringList numbers = a.column(2), marks = a.column(4);
    a.trigger("MnBlankNames");
    QVERIFY(a.main().action("MnBlankNames")->isChecked());
    QCOMPARE(a.column(1), QStringList(3, QString()));
    QCOMPARE(a.column(2), numbers);
    QCOMPARE(a.column(3), QStringList(3, "10A"));
    QCOMPARE(a.column(4), marks);
    // The averages label stands in the name column too, but is not a name and has to stay.
    QCOMPARE(a.text(3 + 6, 1), QString("AVERAGES (%)"));
    a.trigger("MnBlankNames");
    QCOMPARE(a.column(1), seq({"ADAMS, Ann", "BROWN, Bob", "CHAN, Cy"}));
}

void TestMainGrid::gridLinesWithoutRebuild()
{
    App a;
    a.open(makeClass({.students = 2, .marks = 1}));
    const int rebuilds = a.mg().rebuildCount();
    QVERIFY(a.grid().gridLines());
    a.trigger("MnGridLines");
    QVERIFY(!a.grid().gridLines());
    QVERIFY(!a.main().action("MnGridLines")->isChecked());
    // Switching the lines acts on the grid directly. An unchanged count shows that the class was
    // not laid out again for it.
    QCOMPARE(a.mg().rebuildCount(), rebuilds);
    // The next rebuild keeps the lines off.
    a.ctx->refreshMainWindow();
    QVERIFY(!a.grid().gridLines());
    // Asks the Qt view as well, since the grid control's own answer would not show that the
    // setting reached the table.
    QVERIFY(!a.grid().mainView()->showGrid());
}

void TestMainGrid::coloursFromSettings()
{
    App a;
    // Each group gets its own three numbers, so a cell coloured from the wrong setting cannot
    // match by chance. They are set before open, whose refresh applies them.
    a.st.opt.color_marks = {1, 2, 3};
    a.st.opt.color_termmarks = {4, 5, 6};
    a.st.opt.color_finalmarks = {7, 8, 9};
    a.st.opt.color_headings = {10, 11, 12};
    a.st.opt.color_averages = {13, 14, 15};
    a.st.opt.color_studinfo = {16, 17, 18};
    a.st.opt.color_catmarks = {19, 20, 21};
    a.st.opt.backgroundcolor = {255, 255, 192};
    a.open(makeClass({.students = 2, .marks = 2, .term = 2}));
    // Marks 4..5, category 6, terms 7..8, final 9, averages in row 8.
    const struct {
        int row, col;
        QColor colour;
    } cases[] = {
        {1, 4, QColor(10, 11, 12)}, {2, 1, QColor(10, 11, 12)}, {3, 9, QColor(10, 11, 12)},
        {5, 1, QColor(16, 17, 18)}, {6, 3, QColor(16, 17, 18)}, {5, 4, QColor(1, 2, 3)},
        {6, 5, QColor(1, 2, 3)},    {5, 6, QColor(19, 20, 21)}, {5, 7, QColor(4, 5, 6)},
        {6, 8, QColor(4, 5, 6)},    {6, 9, QColor(7, 8, 9)},    {8, 1, QColor(13, 14, 15)},
        {8, 9, QColor(13, 14, 15)},
    };
    // The cells at the crossings matter most: row 3 of the final column takes the heading colour
    // and row 8 of it the averages colour, not that of final marks.
    for (const auto &k : cases)
        QVERIFY2(a.grid().textColour(k.row, k.col) == k.colour,
                 qPrintable(QString("%1,%2").arg(k.row).arg(k.col)));
    QCOMPARE(a.grid().backgroundColour(), QColor(255, 255, 192));
    QCOMPARE(a.grid().alignment(5, 1), GridControl::Align::Left);
    QCOMPARE(a.grid().alignment(5, 2), GridControl::Align::Centre);
    QCOMPARE(a.grid().alignment(2, 4), GridControl::Align::Centre);
    QCOMPARE(a.grid().cellKind(5, 4), GridControl::CellKind::Static);
}

void TestMainGrid::sortKeys_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("names");
    // Five students: home forms 9B, 10A, 10B, 10A, 9A; numbers 305, 1204, 30, 12, 1203;
    // term marks 70, 85, none, 70, 91; final marks 80, 80, 75, none, 60.
    QTest::newRow("name") << "MnSortName"
                          << seq({"ADAMS, Ann", "BROWN, Bob", "CHAN, Cy", "DIAZ, Di", "EVANS, Ed"});
    // Home forms compare as text, so 10A and 10B come before 9A and 9B. BROWN and DIAZ share 10A
    // and keep their stored order.
    QTest::newRow("home form") << "MnSortHomeForm"
                               << seq({"BROWN, Bob", "DIAZ, Di", "CHAN, Cy", "EVANS, Ed", "ADAMS, Ann"});
    // Numbers compare as text too: 12, 1203, 1204, 30, 305.
    QTest::newRow("student number") << "MnSortStudentNumber"
                                    << seq({"DIAZ, Di", "EVANS, Ed", "BROWN, Bob", "CHAN, Cy", "ADAMS, Ann"});
    // Marks run from high to low: 91, 85, 70, 70, then the missing one. ADAMS and DIAZ tie at 70
    // and stay in stored order.
    QTest::newRow("term mark") << "MnSortTermMark"
                               << seq({"EVANS, Ed", "BROWN, Bob", "ADAMS, Ann", "DIAZ, Di", "CHAN, Cy"});
    // The two marks of 80 keep their stored order, and DIAZ comes last for having no final mark,
    // behind the 60 of EVANS.
    QTest::newRow("final mark") << "MnSortFinalMark"
                                << seq({"ADAMS, Ann", "BROWN, Bob", "CHAN, Cy", "EVANS, Ed", "DIAZ, Di"});
}

// Results are set by hand and marked up to date, so the order depends on
// these figures alone.
void TestMainGrid::sortKeys()
{
    QFETCH(QString, item);
    QFETCH(QStringList, names);
    App a;
    classrec c = makeClass({.students = 5, .marks = 1, .term = 2});
    const char *forms[] = {"9B", "10A", "10B", "10A", "9A"};
    const char *nums[] = {"305", "1204", "30", "12", "1203"};
    const double terms[] = {70, 85, NoValue, 70, 91}, finals[] = {80, 80, 75, NoValue, 60};
    for (int i = 1; i <= 5; ++i) {
        c.students[i].homeform = forms[i - 1];
        c.students[i].studnum = nums[i - 1];
        // Term 2 is the current term, the one the term mark key sorts by.
        c.students[i].termmarks[2] = terms[i - 1];
        c.students[i].finalmark = finals[i - 1];
    }
    // With both flags set the refresh leaves these figures alone. The check for an empty progress
    // list below proves that it did.
    c.termmarksok = c.statsok = true;
    a.open(c);
    a.trigger(qPrintable(item));
    QVERIFY(a.main().action(item)->isChecked());
    QCOMPARE(a.column(1), names);
    // The row follows its student: the number column moves with the name.
    for (int p = 1; p <= 5; ++p)
        QCOMPARE(a.text(p + 4, 2).toStdString(), a.st.cls.students[a.st.cls.order[p]].studnum.str());
    QVERIFY(a.msgs.progress.empty());
    // "Sort" on the speed bar goes back to the stored order.
    a.main().findChild<QToolButton *>("SbSort")->click();
    // The speed button resets the sort key itself, not just the order on screen.
    QVERIFY(a.main().sortKey() == SortKey::StudentName);
    QCOMPARE(a.column(1), seq({"ADAMS, Ann", "BROWN, Bob", "CHAN, Cy", "DIAZ, Di", "EVANS, Ed"}));
}

void TestMainGrid::finalMarkKeyInTermOne()
{
    App a;
    classrec c = makeClass({.students = 3, .marks = 1, .term = 2});
    a.open(c);
    // Possible only because this class is in term 2; the key then stays chosen while other classes
    // are opened.
    a.trigger("MnSortFinalMark");
    // Reopened in term 1 the key falls back to the term mark.
    classrec t1 = makeClass({.students = 3, .marks = 1, .term = 1});
    // Scores of 2, 9 and 5 out of ten make term marks of 20, 90 and 50, so the order expected
    // below differs from the order by name.
    t1.students[1].marks[1] = 2;
    t1.students[2].marks[1] = 9;
    t1.students[3].marks[1] = 5;
    a.open(t1);
    QVERIFY(a.main().sortKey() == SortKey::TermMark);
    QVERIFY(a.main().action("MnSortTermMark")->isChecked());
    QVERIFY(!a.main().action("MnSortFinalMark")->isEnabled());
    QCOMPARE(a.column(1), seq({"BROWN, Bob", "CHAN, Cy", "ADAMS, Ann"}));
    // Without marks it falls back to the name.
    a.open(makeClass({.students = 3}));
    // A class without marks has no term mark to sort by either, so the key falls back one step
    // further.
    QVERIFY(a.main().sortKey() == SortKey::StudentName);
}

void TestMainGrid::randomReshufflesEveryRefresh()
{
    App a;
    int calls = 0;
    // Always the first place: 1 2 3 4 becomes 4 1 2 3.
    a.ctx->pick = [&calls](int) {
        ++calls;
        return 1;
    };
    a.open(makeClass({.students = 4, .marks = 1}));
    a.trigger("MnSortRandom");
    // Four picks for four students, and none of them from open, which still sorted by name.
    QCOMPARE(calls, 4);
    QCOMPARE(a.column(1), seq({"DIAZ, Di", "ADAMS, Ann", "BROWN, Bob", "CHAN, Cy"}));
    a.ctx->refreshMainWindow();
    QCOMPARE(calls, 8);
    // The same picks give the same order again, so each shuffle starts from the stored order.
    // Shuffling the previous result would have given 3 4 1 2.
    QCOMPARE(a.column(1), seq({"DIAZ, Di", "ADAMS, Ann", "BROWN, Bob", "CHAN, Cy"}));
}

void TestMainGrid::clicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("signal"); // empty: nothing opens
    QTest::addColumn<QList<int>>("args");
    // Three students sorted by home form (order 2, 3, 1); two marks; categories
    // of weight 50, 0, 50 in columns 6..7; terms 8..9; final 10.
    QTest::newRow("name") << 5 << 1 << "editStudentInfo" << QList<int>{1, 1};
    // The first number is the position on screen, not the student's number in the record: row 7
    // gives 3 although student 1 stands there. The second is the column, 3 for the home form.
    QTest::newRow("home form") << 7 << 3 << "editStudentInfo" << QList<int>{3, 3};
    // Row 6 is the second position, column 5 the second mark.
    QTest::newRow("mark") << 6 << 5 << "changeStudentMark" << QList<int>{2, 2};
    QTest::newRow("mark number") << 1 << 4 << "changeMarkInfo" << QList<int>{1, 1};
    QTest::newRow("mark name") << 2 << 5 << "changeMarkInfo" << QList<int>{2, 1};
    // For a mark the first number is the mark and the second the part clicked: 1 from its number
    // or name, 2 from its total.
    QTest::newRow("mark total") << 3 << 5 << "changeMarkInfo" << QList<int>{2, 2};
    // the second shown column is category 3: category 2 weighs 0 and is not shown
    QTest::newRow("category name") << 2 << 7 << "markCategory" << QList<int>{3, 1};
    // The first shown column is category 1. The 2 stands for the weight row, where the name row
    // gives 1.
    QTest::newRow("category weight") << 3 << 6 << "markCategory" << QList<int>{1, 2};
    // Position 3 and term 2, since the terms start at column 8.
    QTest::newRow("term mark") << 7 << 9 << "changeTermMark" << QList<int>{3, 2};
    QTest::newRow("term weight") << 3 << 8 << "changeTermWeight" << QList<int>{1};
    QTest::newRow("term heading") << 2 << 9 << "changeTermWeight" << QList<int>{2};
    QTest::newRow("term number row") << 1 << 9 << "" << QList<int>{};
    // Category and final marks are results of the calculation, so a click on them has nothing to
    // edit.
    QTest::newRow("category mark") << 5 << 6 << "" << QList<int>{};
    QTest::newRow("final mark") << 5 << 10 << "" << QList<int>{};
    QTest::newRow("empty row") << 4 << 4 << "" << QList<int>{};
    // Three students put the averages in row 3 + 6.
    QTest::newRow("averages") << 9 << 4 << "" << QList<int>{};
    QTest::newRow("past the final") << 5 << 11 << "" << QList<int>{};
}

void TestMainGrid::clicks()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, signal);
    QFETCH(QList<int>, args);
    App a;
    classrec c = makeClass({.students = 3, .marks = 2, .term = 2, .catweights = {50, 0, 50}});
    // As text, 10A, 10B and 9C put students 2, 3 and 1 in rows 5 to 7, so position and student
    // number differ in each row.
    c.students[1].homeform = "9C";
    c.students[2].homeform = "10A";
    c.students[3].homeform = "10B";
    a.open(c);
    a.trigger("MnSortHomeForm");
    MainGridClicks *clicks = a.mg().clicks();
    const QStringList all = {"editStudentInfo", "changeStudentMark", "changeMarkInfo",
                             "markCategory",    "changeTermMark",    "changeTermWeight"};
    // A QSignalSpy cannot be copied, so the map holds pointers to them.
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (const QString &s : all) {
        // The leading "2" is what Qt's SIGNAL macro puts before a signature. It is added by hand
        // because the signal's name is known only at run time.
        const QByteArray sig = "2" + s.toLatin1() + (s == "changeTermWeight" ? "(int)" : "(int,int)");
        spies[s] = std::make_unique<QSignalSpy>(clicks, sig.constData());
    }
    // Sends the grid's own signal and so tests only how a cell is mapped to an action.
    // realMouseClickReachesDispatcher covers the way from the mouse to this signal.
    emit a.grid().clicked(row, col);
    for (const QString &s : all) {
        QSignalSpy &spy = *spies[s];
        // Signals other than the expected one must stay silent. Where the expected name is empty,
        // that goes for the whole list.
        if (s != signal) {
            QVERIFY2(spy.isEmpty(), qPrintable(s));
            continue;
        }
        QCOMPARE(spy.count(), 1);
        QList<int> got;
        for (const QVariant &v : spy.first())
            got << v.toInt();
        QCOMPARE(got, args);
    }
}

void TestMainGrid::realMouseClickReachesDispatcher()
{
    App a;
    a.main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&a.main()));
    a.open(makeClass({.students = 3, .marks = 2}));
    QSignalSpy spy(a.mg().clicks(), &MainGridClicks::changeStudentMark);
    QTableView *v = a.grid().mainView();
    // The Qt model counts from 0 and the grid from 1, so index 5, 4 is the cell of the second
    // student's second mark.
    const QRect cell = v->visualRect(v->model()->index(5, 4)); // row 6, column 5
    // The click goes to the viewport because visualRect gives its coordinates relative to that,
    // not to the table with its headers.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 2);
    QCOMPARE(spy.first().at(1).toInt(), 2);
}

void TestMainGrid::deletingLastStudentClosesClass()
{
    App a;
    a.open(makeClass({.students = 1, .marks = 3, .term = 2}));
    QVERIFY(a.main().action("MnSaveClass")->isEnabled());
    a.st.cls.DeleteStudent(1);
    // Marks the change as unsaved, to show that closing the emptied class resets this too.
    // Otherwise the next open would ask about changes to a class that is gone.
    a.st.cls.saved = false;
    a.ctx->refreshMainWindow();
    QVERIFY(!a.st.cls.classopen);
    QCOMPARE(a.st.cls.numofmarks, int16_t(0));
    QVERIFY(a.st.cls.saved);
    // Goes over the whole grid, so headings, averages or marks left behind from the closed class
    // would be found.
    for (int r = 1; r <= a.grid().maxRows(); ++r)
        for (int c = 1; c <= a.grid().maxCols(); ++c)
            QVERIFY(a.text(r, c).isEmpty());
    QVERIFY(a.grid().rowHeaderText(5).isEmpty());
    QVERIFY(!a.main().action("MnSaveClass")->isEnabled());
    QVERIFY(!a.main().action("MnBlankNames")->isEnabled());
    QVERIFY(a.panel("PanClassname")->text().isEmpty());
    QVERIFY(a.panel("PanSaved")->text().isEmpty());
    // A click on the emptied grid opens nothing.
    QSignalSpy spy(a.mg().clicks(), &MainGridClicks::editStudentInfo);
    // Row 5, column 1 was the student's name before, a cell that would have opened the student
    // dialog.
    emit a.grid().clicked(5, 1);
    QVERIFY(spy.isEmpty());
}

void TestMainGrid::enabling_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<bool>>("on"); // no class, class without marks, class with marks
    const QList<bool> always{true, true, true}, open{false, true, true}, marks{false, false, true};
    QTest::newRow("Open Class") << "MnOpenClass" << always;
    QTest::newRow("Print Setup") << "MnPrintSetup" << always;
    QTest::newRow("Save Class") << "MnSaveClass" << open;
    QTest::newRow("Save Class As") << "MnSaveClassAs" << open;
    QTest::newRow("Decimal Marks") << "MnDecimalMarks" << always;
    QTest::newRow("GridLines") << "MnGridLines" << always;
    QTest::newRow("Blank Names") << "MnBlankNames" << open;
    QTest::newRow("Mark Categories") << "MnMarkCategories" << marks;
    QTest::newRow("Sort By") << "MnSortBy" << open;
    QTest::newRow("by Name") << "MnSortName" << open;
    QTest::newRow("by Random") << "MnSortRandom" << open;
    QTest::newRow("by Term Mark") << "MnSortTermMark" << marks;
    // Off in each state because the classes opened by the test are in term 1, where there is no
    // final mark to sort by.
    QTest::newRow("by Final Mark, term 1") << "MnSortFinalMark" << QList<bool>{false, false, false};
    QTest::newRow("speed Save") << "SbSave" << open;
    QTest::newRow("speed MrkCat") << "SbMrkCat" << marks;
    QTest::newRow("speed Decimal") << "SbDecimal" << always;
    QTest::newRow("speed Sort") << "SbSort" << open;
}

// The three states reached the way the program reaches them: start-up,
// a refresh after a load, and the refresh after the last student goes.
void TestMainGrid::enabling()
{
    QFETCH(QString, item);
    QFETCH(QList<bool>, on);
    App a;
    // Names starting with Sb are speed buttons and are looked up as widgets; the others are menu
    // actions.
    auto enabled = [&] {
        if (item.startsWith("Sb"))
            return a.main().findChild<QToolButton *>(item)->isEnabled();
        return a.main().action(item)->isEnabled();
    };
    QCOMPARE(enabled(), on[0]);
    a.open(makeClass({.students = 2}));
    QCOMPARE(enabled(), on[1]);
    a.open(makeClass({.students = 2, .marks = 1}));
    QCOMPARE(enabled(), on[2]);
    // The higher number goes first, so that number 1 still means the same student whether or not a
    // deletion moves the others up.
    a.st.cls.DeleteStudent(2);
    a.st.cls.DeleteStudent(1);
    a.ctx->refreshMainWindow();
    // After the last student is gone the item must be back in the state it had at start-up.
    QCOMPARE(enabled(), on[0]);
}

void TestMainGrid::longClassDirectory()
{
    App a;
    const std::string dir = "/home/teacher/markbooks/2026/fall/maths/"; // 40 characters
    // Guards the literal: the expected text cuts at a fixed offset that is right only for this
    // length.
    QCOMPARE(dir.size(), std::size_t(40));
    a.st.work.classdir = dir;
    a.open(makeClass({.students = 1}));
    QCOMPARE(a.panel("PanShowPath")->text(), QString("/ho..") + QString::fromStdString(dir.substr(16)));
    // The first three characters and two dots are followed by the last 24 of the path: 3 + 2 + 24
    // = 29. Characters 3 to 15 are left out.
    QCOMPARE(a.panel("PanShowPath")->text().size(), 29);
}

void TestMainGrid::openOverUnsavedAnsweredNo()
{
    App a;
    classrec c = makeClass({.students = 3, .marks = 2});
    a.open(c);
    a.st.cls.saved = false;
    // A full copy of the record, so that any field the refused open had touched would show up.
    const classrec before = a.st.cls;
    const QStringList names = a.column(1);
    // The one question expected is answered with No.
    a.msgs.answers = {false};
    test::ModalScript picker;
    picker.rejectOthers();
    a.trigger("MnOpenClass");
    QCOMPARE(a.msgs.texts().back(),
             std::string("Changes to class have not been saved.\rContinue open anyway ?"));
    QCOMPARE(picker.seen(), QStringList()); // the picker never came up
    QVERIFY(a.st.cls == before);
    QCOMPARE(a.column(1), names);
}

void TestMainGrid::openLoadsAndRefreshes()
{
    QTemporaryDir tmp;
    // Works on copies, so the test data stays as it is. The record and its text file both belong
    // to the class, as saving writes both.
    for (const char *f : {"MATH10.REC", "MATH10.TXT"})
        QVERIFY(QFile::copy(QString(VELTRIX_TEST_DATA "/classes/") + f, tmp.filePath(f)));
    App a;
    a.st.work.classdir = withSlash(tmp.path());
    // Cancelling the picker reads nothing.
    {
        test::ModalScript cancel;
        cancel.rejectOthers();
        a.trigger("MnOpenClass");
        // The picker did appear and was cancelled, so the class is still closed because of the
        // cancelling and not because the command did nothing.
        QCOMPARE(cancel.seen(), QStringList{"Fvxfilopn"});
        QVERIFY(!a.st.cls.classopen);
    }
    test::ModalScript pick;
    pick.then("Fvxfilopn", [](QDialog &d) { pickLine(d, "MATH10"); }).rejectOthers();
    a.trigger("MnOpenClass");
    QCOMPARE(pick.seen(), QStringList{"Fvxfilopn"});
    QVERIFY(a.st.cls.classopen);
    QCOMPARE(a.st.cls.classname.str(), std::string("MATH10"));
    QCOMPARE(a.panel("PanClassname")->text(), QString("MATH10"));
    QVERIFY(a.main().action("MnSaveClass")->isEnabled());
    QVERIFY(a.main().action("MnMarkCategories")->isEnabled());
    const int N = a.st.cls.numofstudents, M = a.st.cls.numofmarks;
    // Needed before the checks below, which read the first mark's name and expect an averages row.
    QVERIFY(N > 0 && M > 0);
    QCOMPARE(a.grid().maxRows(), N + 6);
    QCOMPARE(a.text(2, 1), QString("STUDENT NAME"));
    QCOMPARE(a.text(2, 4).toStdString(), a.st.cls.markname[1].str());
    QCOMPARE(a.text(N + 6, 1), QString("AVERAGES (%)"));
    // Loading is announced first. The calculation that follows adds its own message, so only the
    // front of the list is compared.
    QCOMPARE(a.msgs.progress.front(), std::string("Loading class MATH10 . . ."));
    QVERIFY(a.st.cls.termmarksok && a.st.cls.statsok);
}

void TestMainGrid::saveThenReloadGivesSameRecord()
{
    QTemporaryDir tmp;
    App a;
    a.st.work.classdir = withSlash(tmp.path());
    classrec c = makeClass({.students = 6, .marks = 5, .term = 2, .catweights = {70, 30}});
    // A blank score, a telephone number and a comment number are set so that the round trip covers
    // more than the plain values makeClass fills in.
    c.students[2].marks[3] = NoValue;
    c.students[4].telephone = "555-0101";
    c.students[4].comments[1] = 12;
    a.open(c);
    a.st.cls.saved = false;
    a.trigger("MnSaveClass");
    QVERIFY(a.st.cls.saved);
    QCOMPARE(a.panel("PanSaved")->text(), QString("Saved"));
    QVERIFY(QFileInfo::exists(tmp.filePath("MATH10.REC")));
    QVERIFY(QFileInfo::exists(tmp.filePath("MATH10.TXT")));
    // Copied after saving, so it holds the calculated results and the saved flag that the reloaded
    // class is compared against.
    const classrec saved = a.st.cls;
    QStringList cells;
    for (int r = 1; r <= a.grid().maxRows(); ++r)
        cells << a.row(r, 1, a.grid().maxCols()).join('|');

    // Empties the class in memory, so that what is compared afterwards can only have come from the
    // files.
    a.st.cls.ResetToNoClass();
    test::ModalScript pick;
    pick.then("Fvxfilopn", [](QDialog &d) { pickLine(d, "MATH10"); });
    a.trigger("MnOpenClass");
    QCOMPARE(pick.remaining(), 0);
    // Covers the whole record, while the cell texts compared below also catch a difference that
    // arises only in showing it.
    QVERIFY(a.st.cls == saved);
    QStringList again;
    for (int r = 1; r <= a.grid().maxRows(); ++r)
        again << a.row(r, 1, a.grid().maxCols()).join('|');
    QCOMPARE(again, cells);
}

void TestMainGrid::saveAsMovesClassAndSetsPassword()
{
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("other"));
    App a;
    a.st.work.classdir = withSlash(tmp.path());
    // Turns the password option on in both the working state and the settings before the dialog
    // opens, as the test goes on to enter a password there.
    a.st.work.pwoption = a.st.opt.pwoptionondef = true;
    a.open(makeClass({.students = 2, .marks = 1}));
    const std::string other = withSlash(tmp.filePath("other"));
    test::ModalScript saveAs;
    saveAs.rejectOthers().then("Fvxfilsav", [&](QDialog &d) {
        // If the directory cannot be chosen, this leaves the step before OK is clicked, so nothing
        // is saved to the wrong place.
        QVERIFY(child<DirectoryList>(d, "DirectoryList")->setDirectory(tmp.filePath("other")));
        // Typed in lower case on purpose: the file, the record and the panel are all expected to
        // carry AB-1.
        child<QLineEdit>(d, "Edtemp_class")->setText("ab-1");
        child<QLineEdit>(d, "Edpassword")->setText("ZX9");
        child<QLineEdit>(d, "Edpassword2")->setText("ZX9");
        QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
    });
    a.trigger("MnSaveClassAs");
    QCOMPARE(saveAs.seen(), QStringList{"Fvxfilsav"});
    QVERIFY(QFileInfo::exists(tmp.filePath("other/AB-1.REC")));
    // The class existed only in memory, and saving under a new name must not write the old name as
    // well.
    QVERIFY(!QFileInfo::exists(tmp.filePath("MATH10.REC")));
    QCOMPARE(a.st.work.classdir, other);
    QCOMPARE(a.st.cls.classname.str(), std::string("AB-1"));
    QCOMPARE(a.panel("PanClassname")->text(), QString("AB-1"));
    // The temporary path differs from run to run, so the expected text comes from the program's
    // own shortening function.
    QCOMPARE(a.panel("PanShowPath")->text().toStdString(), ShownPath(other));

    // A plain save keeps the password: reopening asks for it.
    a.trigger("MnSaveClass");
    a.st.cls.ResetToNoClass();
    // Lower case must open a class whose password is ZX9, so letter case does not count here.
    a.msgs.passwords = {std::string("zx9")};
    test::ModalScript pick;
    pick.then("Fvxfilopn", [](QDialog &d) { pickLine(d, "AB-1"); });
    a.trigger("MnOpenClass");
    QCOMPARE(pick.remaining(), 0);
    // One prompt, naming the class. The password then has to be in the record again, so that the
    // next save can keep it.
    QCOMPARE(a.msgs.passwordPrompts, std::vector<std::string>{"AB-1"});
    QVERIFY(a.st.cls.classopen);
    QCOMPARE(a.st.cls.password.str(), std::string("ZX9"));
}

QTEST_MAIN(TestMainGrid)
#include "tst_maingrid.moc"
