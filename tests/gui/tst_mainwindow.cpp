// The main window's menus, speed bar, enabling rules, status line and help.
#include "platform/help.h"
#include "shell/vxmain.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace vx;
using vx::test::ModalScript;

namespace
{

// Each menu as its items in order: "objectName|caption|help context", "-" for a separator.
const QList<QPair<QString, QStringList>> menuTree = {
    {"MnFile|&File|3100",
     {"MnNewClass|&New Class...|3110", "MnNewTerm|New &Term...|3120", "-", "MnOpenClass|&Open Class...|3130",
      "-", "MnSaveClass|&Save Class|3140", "MnSaveClassAs|Save Class &As...|3150",
      "MnRestoreBackup|&Restore Backup...|3155", "-", "MnCopyClasses|&Copy Classes (Backup)...|3160",
      "MnEraseClasses|&Erase Classes...|3170", "MnImportStudentInfo|&Import Student Info...|3180",
      "MnExport|Ex&port...|3185", "-", "MnPrintSetup|Print Setup...|3190", "-", "MnExit|E&xit|3195"}},
    {"MnEdit|&Edit|3200",
     {"MnUndo|&Undo|3200", "MnRedo|&Redo|3200", "-", "MnAddStudents|&Add Students...|3210",
      "MnDeleteStudents|&Delete Students...|3220", "MnImportStudentsCsv|&Import Students from CSV...|3215",
      "-", "MnEditStudentInfo|Edit &Student Info...|3230", "MnEditClassInfo|Edit &Class Info...|3240"}},
    {"MnDisplay|&Display|3300",
     {"MnStatistics|&Statistics|3310", "MnBarGraph|&Bar Graph...|3320", "MnCheckClass|Chec&k Class...|3390",
      "MnMarkNeeded|Mark N&eeded...|3392", "MnExplainMark|E&xplain Mark...|3394", "-",
      "MnSortBy|Sort &By...|3330", "-", "MnMarkCategories|Mark &Categories|3340",
      "MnDecimalMarks|&Decimal Marks|3350", "-", "MnBlankNames|Blank &Names|3360",
      "MnGridLines|&GridLines|3370", "-", "MnOptions|&Options|3380"}},
    {"MnSortBy|Sort &By...|3330",
     {"MnSortName|&Name|3330", "MnSortHomeForm|&HomeForm|3330", "MnSortStudentNumber|&Student Number|3330",
      "MnSortTermMark|&Term Mark|3330", "MnSortFinalMark|&Final Mark|3330", "MnSortRandom|&Random|3330"}},
    {"MnMarks|&Marks|3400",
     {"MnEnterMarks|&Enter Marks...|3410", "-", "MnChangeMarks|Change &Marks...|3420",
      "MnDeleteMark|&Delete Mark...|0", "-", "MnChangeMarkInfo|Change Mark &Info...|3430",
      "MnChangeMarkCategory|Change Mark &Category...|3440", "-", "MnChangeTermMark|Change &Term Mark...|3450",
      "MnChangeTermWeight|Change Term &Weight...|3460", "-", "MnDropLowestMark|Drop &Lowest Mark...|3470"}},
    {"MnPrint|&Print|3500",
     {"MnBlankAttendanceSheets|Blank &Attendance Sheets...|3510",
      "MnBlankMarkSheets|Blank &Mark Sheets...|3520", "-",
      "MnMarksMultipleClasses|Marks for Multiple Cla&sses on Disk...|3530",
      "MnMarksCurrentClass|Marks for &Current Class...|3540", "-",
      "MnIndividualReports|&Individual Reports...|3550",
      "MnFullPageReports|&Full-Page Individual Reports...|3570", "-",
      "MnRecommendedWrite|&Recommended/Write...|3560", "MnStudentInformation|&Student Information...|3580"}},
    {"MnHelp|&Help|3600",
     {"MnContents|&Contents...|3600", "MnSearch|&Search...|3600", "-", "MnAbout|&About Veltrix...|0"}},
};

// Flattens the tree to object names in menu order, so "MnNewClass|&New Class...|3110" gives
// "MnNewClass". Only the item lists are read: MnFile and the other bar menus are left out, while
// MnSortBy appears once, as an item of Display.
QStringList allItems()
{
    QStringList names;
    for (const auto &m : menuTree)
        for (const QString &i : m.second)
            if (i != "-")
                names << i.section('|', 0, 0);
    return names;
}

// Rebuilds the notation of menuTree from a live action, so that a whole menu can be compared as a
// list of strings. An action without a helpContext property yields 0 here, the same as one that
// sets 0.
QString describe(QAction *a)
{
    if (a->isSeparator())
        return "-";
    // The two-string arg() fills %1 and %2 in one pass, and the number then takes %3.
    return QString("%1|%2|%3").arg(a->objectName(), a->text()).arg(a->property("helpContext").toInt());
}

// The window is declared last and so destroyed first, while the state, messages and help window it
// was given still exist. The fixture owns the help window; TFvxmain gets a bare pointer.
struct Fixture {
    AppState st;
    test::ScriptedMessages msgs;
    std::unique_ptr<HelpWindow> help = std::make_unique<HelpWindow>();
    std::unique_ptr<TFvxmain> w;
    Fixture() { w = std::make_unique<TFvxmain>(st, msgs, help.get()); }
    // Every command as if it had its handler.
    void wireAll()
    {
        // With a handler on each item, whether it is enabled depends on the class state alone. The
        // empty handlers also cover MnExit.
        for (const QString &n : allItems())
            w->setCommand(n, [] {});
    }
    // Keeps the order of menuTree, so a caller can compare directly with a list written in menu
    // order or sort both sides first.
    QStringList enabled() const
    {
        QStringList on;
        for (const QString &n : allItems())
            if (w->action(n)->isEnabled())
                on << n;
        return on;
    }
    // Changes only the shared state and tells the window nothing. Call updateCommands() or
    // refreshStatusLine() afterwards before looking at menu items or panels.
    void openClass(int marks, int term)
    {
        st.cls.classopen = true;
        st.cls.classname = "MATH10";
        st.cls.numofstudents = 12;
        st.cls.numofmarks = marks;
        st.cls.currentterm = term;
    }
};

} // namespace

// QtTest runs the private slots in the order declared here. A slot whose name ends in _data is not
// a test itself: it supplies the rows for the slot of the same name, which then runs once for each
// row.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void menuTreeAsListed();
    void speedBar();
    void onlyBuiltCommandsEnabled();
    void unknownCommandIsCaught();
    void enablingByState_data();
    void enablingByState();
    void firstMarkEnablesMarkCommands();
    void sortKeyCorrection_data();
    void sortKeyCorrection();
    void shownPath_data();
    void shownPath();
    void statusLine();
    void helpOpensAtContext();
    void helpSearch();
    void f1OpensWindowTopic();
    void f1OverMenuOpensItemTopic();
    void everyHelpContextHasItsTopic();
    void aboutIsModalWithOk();
    void panelClicks();
    void f1InMainWindowOpensContents();
};

void TestMainWindow::menuTreeAsListed()
{
    Fixture f;
    QCOMPARE(f.w->windowTitle(), QString("Veltrix"));
    QCOMPARE(f.w->property("helpContext").toInt(), 100);
    QStringList bar;
    for (QAction *a : f.w->menuBar()->actions())
        bar << describe(a);
    QStringList expectedBar;
    // Sort By hangs under Display as a submenu, so it has its own entry in menuTree but no place
    // on the bar.
    for (const auto &m : menuTree)
        if (!m.first.startsWith("MnSortBy"))
            expectedBar << m.first;
    QCOMPARE(bar, expectedBar);
    for (const auto &m : menuTree) {
        // The menu and its action on the bar must carry the same object name: describe() read it
        // from the action, and this lookup finds the menu by it.
        auto *menu = f.w->findChild<QMenu *>(m.first.section('|', 0, 0));
        // A missing menu ends the test here, before the pointer is used below.
        QVERIFY2(menu, qPrintable(m.first));
        QStringList items;
        for (QAction *a : menu->actions())
            items << describe(a);
        QCOMPARE(items, m.second);
    }
    // f1InMainWindowOpensContents depends on this shortcut.
    QCOMPARE(f.w->action("MnContents")->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(f.w->findChild<QWidget *>("GridArea"));
}

void TestMainWindow::speedBar()
{
    Fixture f;
    // Each entry is "objectName|caption|tooltip", in the order the buttons were added to the bar.
    const QStringList expected = {"SbNew|New|New Class",
                                  "SbOpen|Open|Open Class",
                                  "SbSave|Save|Save Class",
                                  "SbStudent|Student|Edit Student Info",
                                  "SbMrkCat|MrkCat|Toggle Mark Categories",
                                  "SbDecimal|Decimal|Toggle Decimal Marks",
                                  "SbSort|Sort|Sort by Name",
                                  "SbOptions|Options|Options",
                                  "SbMarks|Marks|Enter Mark",
                                  "SbPrint|Print|Print Current Class",
                                  "SbHelp|Help|Help",
                                  "SbAbout|About|About Veltrix",
                                  "SbExit|Exit|Exit Veltrix"};
    QStringList got;
    for (auto *b : f.w->speedBar()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->objectName().startsWith("Sb"))
            got << b->objectName() + "|" + b->text() + "|" + b->toolTip();
    QCOMPARE(got, expected);
    for (auto *b : f.w->speedBar()->findChildren<QToolButton *>())
        if (b->objectName().startsWith("Sb"))
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
}

// Works without wireAll(), so it shows the other half of the enabling rule: a command with no
// handler stays disabled whatever the class state is.
void TestMainWindow::onlyBuiltCommandsEnabled()
{
    Fixture f;
    // Nothing but what this window does itself may look usable.
    QCOMPARE(f.enabled(), (QStringList{"MnExit", "MnContents", "MnSearch", "MnAbout"}));
    // Three marks in term 2 meet the state conditions of all the items, as the last row of
    // enablingByState shows. What remains disabled is therefore disabled for want of a handler.
    f.openClass(3, 2);
    f.w->updateCommands();
    QCOMPARE(f.enabled(), (QStringList{"MnExit", "MnContents", "MnSearch", "MnAbout"}));
    QStringList buttons;
    for (auto *b : f.w->speedBar()->findChildren<QToolButton *>())
        if (b->objectName().startsWith("Sb") && b->isEnabled())
            buttons << b->objectName();
    // These buttons match the menu items that work without setCommand(): help, About and Exit.
    QCOMPARE(buttons, (QStringList{"SbHelp", "SbAbout", "SbExit"}));
    // A submenu is greyed through its menuAction(), so that is what has to be asked.
    QVERIFY(!f.w->findChild<QMenu *>("MnSortBy")->menuAction()->isEnabled());
}

void TestMainWindow::unknownCommandIsCaught()
{
#ifndef NDEBUG
    // QSKIP leaves the test at once, so the steps below run only where NDEBUG is defined.
    QSKIP("debug builds stop at the mistake itself");
#endif
    Fixture f;
    QVERIFY(f.w->setCommand("MnOpenClass", [] {}));
    // Must come before the call that logs. The text has to match exactly, and the test also fails
    // if the message never arrives.
    QTest::ignoreMessage(QtCriticalMsg, "TFvxmain::setCommand: no menu item MnOpenClas");
    bool ran = false;
    // The name lacks its last "s". The call must return false and must not attach the handler to
    // the item with the similar name.
    QVERIFY(!f.w->setCommand("MnOpenClas", [&ran] { ran = true; }));
    QCOMPARE(f.w->unknownCommands(), QStringList{"MnOpenClas"});
    // Triggering the real item proves that the rejected handler did not replace the one set first.
    f.w->action("MnOpenClass")->trigger();
    QVERIFY(!ran);
}

// The lists build on each other: each state offers all that the state before it did, plus its own
// additions. A new menu item must go into the list for the first state that enables it, or the
// comparison fails.
void TestMainWindow::enablingByState_data()
{
    QTest::addColumn<int>("state"); // 0 no class, 1 class without marks, 2 marks in term 1, 3 marks in term 2
    QTest::addColumn<QStringList>("on");
    const QStringList always = {"MnNewClass",         "MnOpenClass",
                                "MnCopyClasses",      "MnEraseClasses",
                                "MnPrintSetup",       "MnExit",
                                "MnDecimalMarks",     "MnGridLines",
                                "MnOptions",          "MnBlankAttendanceSheets",
                                "MnBlankMarkSheets",  "MnMarksMultipleClasses",
                                "MnRecommendedWrite", "MnContents",
                                "MnSearch",           "MnAbout",
                                "MnRestoreBackup"};
    // These need an open class but no marks. Enter Marks belongs here, since it has to be usable
    // before the first mark exists.
    const QStringList classOpen = {"MnNewTerm",
                                   "MnSaveClass",
                                   "MnSaveClassAs",
                                   "MnImportStudentInfo",
                                   "MnAddStudents",
                                   "MnDeleteStudents",
                                   "MnEditStudentInfo",
                                   "MnEditClassInfo",
                                   "MnSortBy",
                                   "MnSortName",
                                   "MnSortHomeForm",
                                   "MnSortStudentNumber",
                                   "MnSortRandom",
                                   "MnBlankNames",
                                   "MnEnterMarks",
                                   "MnChangeMarkCategory",
                                   "MnChangeTermWeight",
                                   "MnMarksCurrentClass",
                                   "MnStudentInformation",
                                   "MnImportStudentsCsv",
                                   "MnExport",
                                   "MnUndo",
                                   "MnRedo",
                                   "MnCheckClass",
                                   "MnMarkNeeded"};
    // These need at least one mark in the class, in whichever term.
    const QStringList withMarks = {"MnStatistics",        "MnBarGraph",        "MnSortTermMark",
                                   "MnMarkCategories",    "MnChangeMarks",     "MnDeleteMark",
                                   "MnChangeMarkInfo",    "MnChangeTermMark",  "MnDropLowestMark",
                                   "MnIndividualReports", "MnFullPageReports", "MnExplainMark"};
    QTest::newRow("no class") << 0 << always;
    QTest::newRow("class without marks") << 1 << always + classOpen;
    QTest::newRow("marks in term 1") << 2 << always + classOpen + withMarks;
    // Sorting by final mark needs both marks and a term after the first, so it is the only item
    // that separates the last two rows.
    QTest::newRow("marks in term 2") << 3 << always + classOpen + withMarks + QStringList{"MnSortFinalMark"};
}

void TestMainWindow::enablingByState()
{
    QFETCH(int, state);
    QFETCH(QStringList, on);
    Fixture f;
    f.wireAll();
    // State 1 gives openClass(0, 1), state 2 gives (2, 1) and state 3 gives (2, 2). State 0 leaves
    // the class closed.
    if (state > 0)
        f.openClass(state >= 2 ? 2 : 0, state == 3 ? 2 : 1);
    f.w->updateCommands();
    QStringList got = f.enabled();
    // The expected lists are grouped by rule and not by menu position, so both sides are sorted
    // before the comparison.
    got.sort();
    on.sort();
    QCOMPARE(got, on);
    // The submenu as a whole needs only an open class, although two of its items ask for more.
    QCOMPARE(f.w->findChild<QMenu *>("MnSortBy")->menuAction()->isEnabled(), state > 0);
    auto *save = f.w->findChild<QToolButton *>("SbSave");
    // The speed bar must follow the menu: Save behaves like MnSaveClass, and MrkCat below like
    // MnMarkCategories, which needs marks.
    QCOMPARE(save->isEnabled(), state > 0);
    QCOMPARE(f.w->findChild<QToolButton *>("SbMrkCat")->isEnabled(), state >= 2);
}

// Uses one window through several states, where enablingByState starts afresh for each row. This
// catches items that fail to change when the state moves on or back.
void TestMainWindow::firstMarkEnablesMarkCommands()
{
    Fixture f;
    f.wireAll();
    // Before the first update Student Information is offered.
    QVERIFY(f.w->action("MnStudentInformation")->isEnabled());
    f.openClass(0, 1);
    f.w->updateCommands();
    QVERIFY(!f.w->action("MnChangeMarks")->isEnabled());
    // One mark is the threshold; enablingByState goes straight from none to two.
    f.st.cls.numofmarks = 1;
    f.w->updateCommands();
    for (const char *n : {"MnChangeMarks", "MnDeleteMark", "MnChangeMarkInfo", "MnStatistics"})
        QVERIFY2(f.w->action(n)->isEnabled(), n);
    // A default classrec stands for a closed class. After the update Student Information must be
    // off, although it was offered before the first update.
    f.st.cls = classrec{};
    f.w->updateCommands();
    QVERIFY(!f.w->action("MnStudentInformation")->isEnabled());
}

// Having no marks outweighs the term: "Final Mark" in term 2 without marks becomes "Student Name",
// not "Term Mark". With 4 marks in term 1 it drops only one step, to "Term Mark".
void TestMainWindow::sortKeyCorrection_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("term");
    QTest::addColumn<QString>("expected");
    QTest::newRow("final, no marks") << "Final Mark" << 0 << 2 << "Student Name";
    QTest::newRow("term, no marks") << "Term Mark" << 0 << 1 << "Student Name";
    QTest::newRow("final in term 1") << "Final Mark" << 4 << 1 << "Term Mark";
    QTest::newRow("final in term 2") << "Final Mark" << 4 << 2 << "Final Mark";
    QTest::newRow("home form kept") << "Home Form" << 0 << 1 << "Home Form";
}

void TestMainWindow::sortKeyCorrection()
{
    QFETCH(QString, key);
    QFETCH(int, marks);
    QFETCH(int, term);
    QFETCH(QString, expected);
    Fixture f;
    f.openClass(marks, term);
    f.w->setSortKey(ChoiceFromText<SortKey>(key.toStdString()).value());
    // The key is read after both calls, since the correction depends on the marks and term in the
    // state as well as on the key chosen.
    f.w->updateCommands();
    QCOMPARE(QString::fromLatin1(ChoiceText(f.w->sortKey())), expected);
    const std::pair<const char *, const char *> items[] = {{"MnSortName", "Student Name"},
                                                           {"MnSortHomeForm", "Home Form"},
                                                           {"MnSortStudentNumber", "Student Number"},
                                                           {"MnSortTermMark", "Term Mark"},
                                                           {"MnSortFinalMark", "Final Mark"},
                                                           {"MnSortRandom", "Random"}};
    // The comparison inside the loop would pass unnoticed if no item were checked. The count makes
    // sure that exactly one is.
    int checked = 0;
    // This key is the text belonging to the menu item and hides the fetched key of the same name.
    for (const auto &[name, key] : items) {
        if (f.w->action(name)->isChecked()) {
            ++checked;
            QCOMPARE(QString::fromLatin1(key), expected);
        }
    }
    QCOMPARE(checked, 1);
}

// The limit is 29 characters. A longer path keeps its first 3 and last 24 with ".." between them:
// 3 + 2 + 24 = 29.
void TestMainWindow::shownPath_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("29 kept") << "/home/teacher/classes/2026ab/"
                             << "/home/teacher/classes/2026ab/";
    // One character over the limit: "/ho" and "teacher/classes/2026abc/" remain, and "me/" gives
    // way to the dots.
    QTest::newRow("30 cut") << "/home/teacher/classes/2026abc/"
                            << "/ho..teacher/classes/2026abc/";
    QTest::newRow("40 cut") << "/home/teacher/marks/school/2026/grade10/"
                            << "/ho..rks/school/2026/grade10/";
    // Counted in characters, not in the bytes of the system's encoding.
    QTest::newRow("accented 29 kept") << QString::fromUtf8("/home/teacher/Élèves/2026abc/")
                                      << QString::fromUtf8("/home/teacher/Élèves/2026abc/");
    // 31 characters long, with accents on both sides of the cut, so a cut made by bytes would keep
    // the wrong number of letters.
    QTest::newRow("accented cut") << QString::fromUtf8("/ÉÈÊË/teacher/marks/Élèves/Zoë/")
                                  << QString::fromUtf8("/ÉÈ..eacher/marks/Élèves/Zoë/");
}

void TestMainWindow::shownPath()
{
    QFETCH(QString, dir);
    QFETCH(QString, shown);
    // ShownPath takes and returns bytes in the encoding of the file system. Encoding before and
    // decoding after lets the row be compared as text.
    const std::string s = ShownPath(QFile::encodeName(dir).toStdString());
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(s)), shown);
    // Counts whole code points, where QString::size() would count UTF-16 units. The result equals
    // shown by now, so the limit holds for it too.
    QVERIFY(shown.toStdU32String().size() <= 29);
}

void TestMainWindow::statusLine()
{
    Fixture f;
    f.st.work.classdir = "/home/teacher/marks/school/2026/grade10/";
    // An unusual colour, so that finding it on the panel later proves it came from the options.
    f.st.opt.color_changed = Colour{0, 160, 32};
    auto text = [&](const char *n) { return f.w->findChild<QLabel *>(n)->text(); };
    auto colour = [&](const char *n) {
        return f.w->findChild<QLabel *>(n)->palette().color(QPalette::WindowText);
    };
    // No class is open yet: the path panel is filled all the same, while the five class panels
    // stay empty.
    f.w->refreshStatusLine();
    QCOMPARE(text("PanShowPath"), QString("/ho..rks/school/2026/grade10/"));
    // A directory as Open Class stores it: the system's encoding, not the class files' code page.
    f.st.work.classdir = QFile::encodeName(QString::fromUtf8("/home/prof/Élèves/")).toStdString();
    f.w->refreshStatusLine();
    QCOMPARE(text("PanShowPath"), QString::fromUtf8("/home/prof/Élèves/"));
    f.st.work.classdir = "/home/teacher/marks/school/2026/grade10/";
    for (const char *n : {"PanClassname", "PanTerm", "PanNumofstud", "PanNumofmarks", "PanSaved"})
        QVERIFY2(text(n).isEmpty(), n);

    f.openClass(7, 3);
    // Set by hand because openClass() does not touch the saved flag.
    f.st.cls.saved = false;
    f.w->refreshStatusLine();
    QCOMPARE(text("PanClassname"), QString("MATH10"));
    QCOMPARE(text("PanTerm"), QString("Term 3"));
    QCOMPARE(text("PanNumofstud"), QString("12 student(s)"));
    QCOMPARE(text("PanNumofmarks"), QString("7 mark(s)"));
    QCOMPARE(text("PanSaved"), QString("Not Saved"));
    QCOMPARE(colour("PanSaved"), QColor(0, 160, 32));

    f.st.cls.saved = true;
    f.w->refreshStatusLine();
    QCOMPARE(text("PanSaved"), QString("Saved"));
    // The colour has to go back to black as well as the text change, or the panel would keep the
    // colour for unsaved work.
    QCOMPARE(colour("PanSaved"), QColor(Qt::black));

    // Closing the class empties the five panels again.
    f.st.cls = classrec{};
    f.w->refreshStatusLine();
    QVERIFY(text("PanSaved").isEmpty());
    QVERIFY(text("PanClassname").isEmpty());
}

void TestMainWindow::helpOpensAtContext()
{
    HelpWindow help;
    // Every number the menus name has a topic.
    QSet<int> have;
    for (const auto &t : help.topics())
        have.insert(t.context);
    Fixture f;
    // The search is recursive, so items inside submenus are covered. Context 0, as on Delete Mark
    // and About, means no topic and is passed over.
    for (QAction *a : f.w->findChildren<QAction *>()) {
        int n = a->property("helpContext").toInt();
        if (n > 0)
            QVERIFY2(have.contains(n), qPrintable(QString::number(n)));
    }
    // 100 is the context of the main window itself, which no menu item carries.
    for (int n : {100, 4000})
        QVERIFY(have.contains(n));

    help.showContext(3140);
    QCOMPARE(help.currentContext(), 3140);
    QVERIFY(help.browser()->toPlainText().contains("Save Class"));
    // An unknown number must not leave the previous topic standing: the window goes to the
    // contents page and reports context 0.
    help.showContext(9999);
    QCOMPARE(help.currentContext(), 0);
    QVERIFY(help.browser()->toPlainText().contains("Drop Lowest Mark"));
    // The contents page lists every topic.
    for (const auto &t : help.topics())
        QVERIFY2(help.browser()->toPlainText().contains(t.title), qPrintable(t.title));
}

void TestMainWindow::helpSearch()
{
    HelpWindow help;
    // Reduces the hits to their context numbers, in the order search() returns them.
    auto contexts = [&](const QString &words) {
        QList<int> c;
        for (const auto &t : help.search(words))
            c << t.context;
        return c;
    };
    QVERIFY(contexts("password").contains(3130));
    // Upper case must find topics just as lower case does.
    QVERIFY(contexts("PASSWORD").contains(3150));
    // Every word must be in the topic.
    QCOMPARE(contexts("password removable"), QList<int>{});
    QCOMPARE(contexts("removable backup"), QList<int>{3160});
    // An empty search finds nothing, rather than matching all topics.
    QVERIFY(contexts("").isEmpty());

    help.showSearch("letter-grade");
    auto *list = help.findChild<QListWidget *>("LbResults");
    QVERIFY(list->count() >= 2);
    // A child counts as visible only when its window is shown, so this also proves that
    // showSearch() opened the help window.
    QVERIFY(help.findChild<QLineEdit *>("EdSearch")->isVisible());
}

void TestMainWindow::f1OpensWindowTopic()
{
    HelpWindow help;
    HelpKeyFilter filter(&help);
    // Installed on the application, the filter sees key events for any widget, so the dialog needs
    // no help code of its own.
    qApp->installEventFilter(&filter);
    QDialog dlg;
    dlg.setProperty("helpContext", 3410);
    auto *edit = new QLineEdit(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    edit->setFocus();
    // The key goes to the line edit, which has no helpContext. The number 3410 has to be found on
    // the dialog around it.
    QTest::keyClick(edit, Qt::Key_F1);
    QCOMPARE(help.currentContext(), 3410);
    QVERIFY(help.isVisible());
    qApp->removeEventFilter(&filter);
}

void TestMainWindow::f1OverMenuOpensItemTopic()
{
    Fixture f;
    HelpKeyFilter filter(f.help.get());
    qApp->installEventFilter(&filter);
    f.wireAll();
    // Save Class needs an open class to be enabled, along with the handler from wireAll().
    f.openClass(1, 1);
    f.w->updateCommands();
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    auto *file = f.w->findChild<QMenu *>("MnFile");
    // popup() returns at once, where exec() would wait for the menu to close and the key could not
    // be sent.
    file->popup(f.w->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    // Highlights the item as the mouse or arrow keys would. The File menu has context 3100, so
    // getting 3140 shows that the highlighted item decides.
    file->setActiveAction(f.w->action("MnSaveClass"));
    QTest::keyClick(file, Qt::Key_F1);
    QCOMPARE(f.help->currentContext(), 3140);
    // Opening help must also close the menu.
    QVERIFY(!file->isVisible());
    qApp->removeEventFilter(&filter);
}

// A context without its page would fall back to the contents unnoticed.
void TestMainWindow::everyHelpContextHasItsTopic()
{
    Fixture f;
    QSet<int> pages;
    for (const HelpTopic &t : f.help->topics())
        pages.insert(t.context);
    // Gathers all the gaps, so that one failing run names each item, as in "MnExplainMark=3394".
    QStringList missing;
    for (const QAction *a : f.w->findChildren<QAction *>()) {
        const int ctx = a->property("helpContext").toInt();
        if (ctx > 0 && !pages.contains(ctx))
            missing << a->objectName() + "=" + QString::number(ctx);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    QVERIFY(pages.contains(3394));
}

void TestMainWindow::f1InMainWindowOpensContents()
{
    Fixture f;
    HelpKeyFilter filter(f.help.get());
    qApp->installEventFilter(&filter);
    f.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.w->activateWindow();
    // A window shortcut works only while its window is active, so being visible is not enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    // The window has helpContext 100 and the filter is installed, so a result of 0 shows that the
    // shortcut was served and not the filter's lookup.
    QTest::keyClick(f.w.get(), Qt::Key_F1);
    // The Contents item owns F1 in the main window.
    QCOMPARE(f.help->currentContext(), 0);
    // Checks the page itself, since context 0 alone does not say what the browser has loaded.
    QVERIFY(f.help->browser()->source().toString().endsWith("index.html"));
    qApp->removeEventFilter(&filter);
}

void TestMainWindow::aboutIsModalWithOk()
{
    Fixture f;
    f.w->show();
    bool okShown = false;
    QString name, version;
    ModalScript script;
    // The step has to be registered before the trigger, because a modal dialog holds up the caller
    // until it closes. Clicking OK at the end lets trigger() return.
    script.then("Fvxtitle", [&](QDialog &modal) {
        QDialog *dlg = &modal;
        auto *ok = dlg->findChild<QPushButton *>("BbOk");
        // The findings are stored and checked later. A failed QVERIFY in here would leave only the
        // lambda, with the dialog still open.
        okShown = ok && ok->isVisible();
        name = dlg->findChild<QLabel *>("LbProgram")->text();
        version = dlg->findChild<QLabel *>("LbVersion")->text();
        ok->click();
    });
    f.w->action("MnAbout")->trigger();
    // Also fails if the step never ran, since okShown starts as false.
    QVERIFY(okShown);
    QCOMPARE(name, QString("Veltrix"));
    QVERIFY(version.contains("4.0"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindow::panelClicks()
{
    Fixture f;
    int edits = 0, terms = 0;
    f.w->setPanelCommand("PanClassname", [&] {
        // Changes the name in the state only, so the new text on the panel later can come only
        // from a refresh by the window.
        ++edits;
        f.st.cls.classname = "NEWNAME";
    });
    f.w->setPanelCommand("PanTerm", [&] { ++terms; });
    f.w->show();
    auto *cn = f.w->findChild<QLabel *>("PanClassname");
    auto *tm = f.w->findChild<QLabel *>("PanTerm");
    // No class: the panels do nothing.
    QTest::mouseClick(cn, Qt::LeftButton);
    QTest::mouseClick(tm, Qt::LeftButton);
    // Both handlers are set, so it is the missing class that keeps the clicks from having an
    // effect.
    QCOMPARE(edits + terms, 0);
    // While a class is being created only the name panel answers.
    f.w->setCreatingClass(true);
    QTest::mouseClick(cn, Qt::LeftButton);
    QTest::mouseClick(tm, Qt::LeftButton);
    QCOMPARE(edits, 1);
    QCOMPARE(terms, 0);
    QCOMPARE(cn->text(), QString("NEWNAME")); // status line refreshed after the edit
    f.w->setCreatingClass(false);
    f.openClass(0, 1);
    // No update is called after openClass(), so the click must be judged by the state at that
    // moment.
    QTest::mouseClick(tm, Qt::LeftButton);
    QCOMPARE(terms, 1);
}

// Supplies main() with an application object and runs the class. The moc include below is needed
// because a Q_OBJECT class defined in a .cpp file has its generated code compiled along with it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
