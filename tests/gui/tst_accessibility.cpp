// What a screen reader finds: every control of every window the menus open
// has a name, and the main grid's cells say whose mark they hold.
#include "dialogs/vxrecover.h"
#include "platform/accessiblenames.h"
#include "platform/gridcontrol.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QtTest>

using namespace vx;

namespace
{

// Gives class name and object name, as in "vx::TFvxrecover Fvxrecover". The text serves both as
// the key of WindowWatcher::seen and as the line shown on failure.
QString describe(const QObject *o)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName());
}

// Focusable controls without a name, below iface. Cells and list items
// are read by their texts, so tables and lists are checked as a whole.
void collectUnnamed(QAccessibleInterface *iface, QStringList &out)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *c = iface->child(i);
        if (!c || !c->object())
            continue;
        // A widget hidden itself is skipped together with its children, since the walk does not go
        // below it.
        if (auto *w = qobject_cast<QWidget *>(c->object()); w && w->isHidden())
            continue;
        // A name of blanks counts as no name.
        if (c->state().focusable && c->text(QAccessible::Name).trimmed().isEmpty())
            out << describe(c->object());
        // The table, list or tree has had its own name checked above; just the walk into its cells
        // or items stops here.
        const QAccessible::Role r = c->role();
        if (r != QAccessible::Table && r != QAccessible::List && r != QAccessible::Tree)
            collectUnnamed(c, out);
    }
}

// Looks at each dialog the moment it is shown, before a script closes it.
class WindowWatcher : public QObject
{
public:
    // A filter on the application object sees the events of all widgets of the GUI thread, so
    // dialogs need not be known beforehand. It works for as long as the watcher lives.
    WindowWatcher() { qApp->installEventFilter(this); }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }
    QStringList unnamed;
    QStringList seen;
    QHash<QString, QString> names; // dialog/control: its name

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            // Qt's own dialogs (the print dialog) name their controls themselves.
            if (auto *d = qobject_cast<QDialog *>(o);
                d && QByteArray(d->metaObject()->className()).startsWith("vx::") &&
                !seen.contains(describe(d))) {
                // Class and object name together mark a dialog as done, so one that opens from
                // several commands is examined at its first showing.
                seen << describe(d);
                // Stores the accessibleName property itself, under keys such as
                // "Fvxeditci/BbCancel". collectUnnamed asks the accessibility interface instead,
                // which may fall back on a widget's own text.
                for (QWidget *w : d->findChildren<QWidget *>())
                    if (!w->objectName().isEmpty())
                        names.insert(d->objectName() + '/' + w->objectName(), w->accessibleName());
                QStringList missing;
                collectUnnamed(QAccessible::queryAccessibleInterface(d), missing);
                for (const QString &m : missing)
                    unnamed << describe(d) + QStringLiteral(": ") + m;
            }
        // False lets the event go on to the dialog, which is watched but not altered.
        return false;
    }
};

} // namespace

class TstAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowNamesItsControls();
    void mainGridCellsSayWhatTheyHold_data();
    void mainGridCellsSayWhatTheyHold();
    void readableTexts_data();
    void readableTexts();
};

// Checks the main window first, then triggers the enabled menu commands one by one while a
// WindowWatcher collects what opens. The collected lists are judged after the loop, so one run
// reports the unnamed controls of many windows together.
void TstAccessibility::everyWindowNamesItsControls()
{
    test::MarkFixture f(3, true);
    // Three students with one mark out of 50; -1 stands for a score not entered.
    test::addMark(f.st.cls, "T1", 50, {41, 38, -1});
    f.main->updateCommands();
    MainGridOf(*f.ctx).refresh();

    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(f.main), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));

    WindowWatcher watch;
    // Exit is left out because the loop goes on using the main window.
    const QStringList skipped{"MnExit"};
    int triggered = 0;
    for (QAction *a : f.main->findChildren<QAction *>()) {
        // An action that holds a submenu runs no command itself. Whether an action is enabled is
        // asked at its turn, as an earlier command may have changed it.
        if (!a->objectName().startsWith("Mn") || a->menu() || skipped.contains(a->objectName()) ||
            !a->isEnabled())
            continue;
        test::ModalScript s;
        // Set before the trigger, which does not return while a modal dialog is open.
        s.rejectOthers();
        a->trigger();
        ++triggered;
        // Windows that stay open beside the main one close before the next.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != f.main && w->isVisible() && !qobject_cast<QMenu *>(w))
                w->close();
    }
    // Keeps the test from passing because hardly any command was run; the count of windows seen
    // below does the same for the watcher.
    QVERIFY(triggered > 30);
    {
        // Asked at start-up, not from a menu.
        test::ModalScript s;
        s.rejectOthers();
        TFvxrecover recover(f.main);
        recover.ask("MATH10", "Algebra", "/tmp", QDateTime::currentDateTime(), true);
    }
    QVERIFY(watch.seen.contains("vx::TFvxrecover Fvxrecover"));
    QVERIFY2(watch.seen.size() > 25, qPrintable(watch.seen.join('\n')));
    QVERIFY2(watch.unnamed.isEmpty(), qPrintable(watch.unnamed.join('\n')));

    // Names come from the right label: the one beside the field, not a neighbour's.
    const struct {
        const char *control, *name;
    } expected[] = {
        {"Fvxeditci/Edclassname", "Name of Class"},
        {"Fvxeditci/Edclassdesc", "Class Description"},
        {"Fvxeditci/Ednumofterms", "Number of Terms (1-10)"},
        {"Fvxeditci/BbCancel", "Cancel"},
        {"Fvxoption/Notebook", "Options"},
        {"Fvxdispst/SsDistribution", "Mark distribution"},
    };
    // The default text tells a control that was not met from one whose name is empty.
    for (const auto &e : expected)
        QCOMPARE(watch.names.value(e.control, "(not seen)"), QString(e.name));
}

// Rows and columns count from 1 here, as in the grid; the test subtracts 1 for the accessibility
// interface.
void TstAccessibility::mainGridCellsSayWhatTheyHold_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("name");
    // Sorted by name: ADAMS in row 5, BAKER in row 6, the averages in row 9.
    QTest::newRow("a mark") << 6 << 4 << "BAKER, Noah, T1, 38 out of 50";
    QTest::newRow("another mark") << 5 << 5 << "ADAMS, Zoe, Q1, 15 out of 20";
    // BAKER's score for Q1 is entered as -1 and has to be read as words, not as a number.
    QTest::newRow("no mark") << 6 << 5 << "BAKER, Noah, Q1, no mark";
    QTest::newRow("the name") << 5 << 1 << "ADAMS, Zoe";
    QTest::newRow("the number") << 6 << 2 << "BAKER, Noah, NUMBER, 898";
    // Scores of 41 and 38 out of 50 average 39.5, which is 79 percent; the student without a score
    // does not count.
    QTest::newRow("a class average") << 9 << 4 << "AVERAGES (%), T1, 79";
    QTest::newRow("a heading reads its text") << 2 << 4 << "T1";
}

void TstAccessibility::mainGridCellsSayWhatTheyHold()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, name);
    test::MarkFixture f(3, true);
    classrec &c = f.st.cls;
    // Students are numbered from 1. The names are set in alphabetical order, so the scores given
    // below keep their places.
    c.students[1].name = "ADAMS, Zoe";
    c.students[2].name = "BAKER, Noah";
    c.students[3].name = "CHEN, Li";
    test::addMark(c, "T1", 50, {41, 38, -1});
    test::addMark(c, "Q1", 20, {15, -1, 10});
    // Both flags are cleared because the scores have changed, so the average read from the grid
    // must come from the new ones.
    c.termmarksok = false;
    c.statsok = false;
    f.main->updateCommands();
    MainGridOf(*f.ctx).refresh();

    GridControl &grid = *f.main->findChild<GridControl *>("MainGridControl");
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid.mainView());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->text(QAccessible::Name), QString("Class marks"));
    // cellAt() counts from 0: row 6, column 4 of the data is cell (5, 3) here.
    QAccessibleInterface *cell = table->tableInterface()->cellAt(row - 1, col - 1);
    QVERIFY(cell && cell->tableCellInterface());
    QCOMPARE(cell->text(QAccessible::Name), name);
    QCOMPARE(cell->tableCellInterface()->rowIndex(), row - 1);
    QCOMPARE(cell->tableCellInterface()->columnIndex(), col - 1);
    // The description is meant to be heard, so it counts from 1 while the interface's own indexes
    // count from 0.
    QCOMPARE(cell->text(QAccessible::Description), QString("row %1, column %2").arg(row).arg(col));
}

void TstAccessibility::readableTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readable");
    QTest::newRow("access key") << "&Cancel"
                                << "Cancel";
    // A doubled ampersand stands for one real character, while a single one marks the access key
    // and goes.
    QTest::newRow("a literal ampersand") << "Save && E&xit"
                                         << "Save & Exit";
    QTest::newRow("a label's colon") << "Class &Name:"
                                     << "Class Name";
    // The line break becomes a space, and the space before the colon goes along with the colon.
    QTest::newRow("two lines") << "Minimum\nfinal mark :"
                               << "Minimum final mark";
    QTest::newRow("rich text") << "<b>Term</b> weight"
                               << "Term weight";
}

void TstAccessibility::readableTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, readable);
    QCOMPARE(ReadableText(text), readable);
}

// The Q_OBJECT class is defined in a .cpp, so moc's output is included after it, at the end.
QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
