// Drop Lowest Mark from the Marks menu: the category choice with its
// refusals, the confirmation list and the blanked scores.
#include "dialogs/vxmrkdlm.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// Four students. Tests (60%): T1..T3 out of 20; Quizzes (40%): Q1 out of 25
// and Q2 out of 20; Labs (0%): L1 and L2 out of 10.
struct DropFixture : MarkFixture {
    DropFixture() : MarkFixture(4, true)
    {
        classrec &c = st.cls;
        c.numofcats = 3;
        c.catname[1] = "Tests";
        c.catweight[1] = 60;
        c.catname[2] = "Quizzes";
        c.catweight[2] = 40;
        c.catname[3] = "Labs";
        c.catweight[3] = 0;
        test::addMark(c, "T1", 20, {12, 9, -1, 20});
        test::addMark(c, "Q1", 25, {20, 21, 22, 23});
        test::addMark(c, "T2", 20, {8, 14, 10, 19});
        test::addMark(c, "L1", 10, {1, 2, 3, 4});
        test::addMark(c, "T3", 20, {15, 9, 11, 18});
        test::addMark(c, "Q2", 20, {5, 6, 7, 8});
        test::addMark(c, "L2", 10, {5, 6, 7, 8});
        for (int m : {2, 6})
            c.markcat[m] = 2;
        for (int m : {4, 7})
            c.markcat[m] = 3;
        main->updateCommands();
    }

    std::vector<std::vector<double>> scores() const
    {
        std::vector<std::vector<double>> r;
        for (int s = 1; s <= st.cls.numofstudents; ++s) {
            std::vector<double> row;
            for (int m = 1; m <= st.cls.numofmarks; ++m)
                row.push_back(st.cls.students[s].marks[m]);
            r.push_back(row);
        }
        return r;
    }

    void run() { main->action("MnDropLowestMark")->trigger(); }
};

QComboBox &categories(QDialog &d)
{
    return *d.findChild<QComboBox *>("CbMarkCat");
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

QString label(QDialog &d, const char *name)
{
    auto *l = d.findChild<QLabel *>(name);
    return l ? l->text() : QString("(no %1)").arg(name);
}

QStringList listLines(QDialog &d)
{
    QStringList r;
    auto *l = d.findChild<QListWidget *>("LbxNames");
    for (int i = 0; l && i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

} // namespace

class TstDropLowest : public QObject
{
    Q_OBJECT

private slots:
    void menuItemNeedsMarks();
    void dialogOffersEveryCategory();
    void refusalKeepsDialogOpen_data();
    void refusalKeepsDialogOpen();
    void confirmedDropBlanksLowestAndSaysDone();
    void noOrCancelChangesNothing_data();
    void noOrCancelChangesNothing();
};

void TstDropLowest::menuItemNeedsMarks()
{
    MarkFixture empty(3);
    QAction *a = empty.main->action("MnDropLowestMark");
    QVERIFY(a);
    QVERIFY(!a->isEnabled());
    DropFixture f;
    QVERIFY(f.main->action("MnDropLowestMark")->isEnabled());
}

void TstDropLowest::dialogOffersEveryCategory()
{
    DropFixture f;
    ModalScript script;
    script.then("Fvxmrkdlm", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Drop Lowest Mark"));
        QCOMPARE(static_cast<VxDialog &>(d).helpTopic(), 3470);
        QCOMPARE(label(d, "LbChooseCat"), QString("Choose Mark Category First"));
        QComboBox &cb = categories(d);
        QStringList items;
        for (int i = 0; i < cb.count(); ++i)
            items << cb.itemText(i);
        QCOMPARE(items, QStringList({"1 - Tests  (60%)", "2 - Quizzes  (40%)", "3 - Labs  (0%)"}));
        QCOMPARE(cb.currentIndex(), 0);
        click(d, "BbCancel");
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.refreshes, 0);
}

void TstDropLowest::refusalKeepsDialogOpen_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    QTest::newRow("totals 25 and 20")
        << 1 << "Mark totals in category Quizzes are not the same.\rOperation aborted.";
    QTest::newRow("weight 0") << 2 << "Category Labs is of weight zero.\rOperation aborted.";
}

void TstDropLowest::refusalKeepsDialogOpen()
{
    QFETCH(int, index);
    QFETCH(QString, message);
    DropFixture f;
    const auto before = f.scores();
    ModalScript script;
    script.then("Fvxmrkdlm", [&](QDialog &d) {
        categories(d).setCurrentIndex(index);
        click(d, "BbOk");
        QVERIFY(d.isVisible());
        QCOMPARE(f.msgs.shown.size(), size_t(1));
        QCOMPARE(f.msgs.shown.back().kind, MessageKind::Information);
        QCOMPARE(QString::fromStdString(f.msgs.shown.back().text), message);
        // Another try gives the same answer and still does not close it.
        click(d, "BbOk");
        QVERIFY(d.isVisible());
        QCOMPARE(f.msgs.shown.size(), size_t(2));
        click(d, "BbCancel");
    });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(script.seen(), QStringList({"Fvxmrkdlm"}));
    QVERIFY(f.scores() == before);
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.refreshes, 0);
}

void TstDropLowest::confirmedDropBlanksLowestAndSaysDone()
{
    DropFixture f;
    ModalScript script;
    script
        .then("Fvxmrkdlm",
              [&](QDialog &d) {
                  // A refused choice first: the dialog waits for another.
                  categories(d).setCurrentIndex(1);
                  click(d, "BbOk");
                  QVERIFY(d.isVisible());
                  categories(d).setCurrentIndex(0);
                  click(d, "BbOk");
              })
        .then("Fvxshowls", [&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QString("Confirmation"));
            QCOMPARE(label(d, "Lbinstr1"), QString("Category Tests has 3 marks."));
            QCOMPARE(label(d, "Lbinstr2"), QString("Drop lowest mark in category Tests"));
            QCOMPARE(listLines(d),
                     QStringList({" 1. T1   20  Desc T1", " 2. T2   20  Desc T2", " 3. T3   20  Desc T3"}));
            QVERIFY(f.st.cls.saved); // nothing changes before Yes
            click(d, "BbYes");
        });
    f.run();
    QCOMPARE(script.remaining(), 0);
    // T1, T2, T3 are marks 1, 3, 5: 12 8 15 loses the 8; 9 14 9 the first 9;
    // the blank T1 of student 3 is dropped again; 20 19 18 loses the 18.
    const std::vector<std::vector<double>> expected = {{12, 20, -1, 1, 15, 5, 5},
                                                       {-1, 21, 14, 2, 9, 6, 6},
                                                       {-1, 22, 10, 3, 11, 7, 7},
                                                       {20, 23, 19, 4, -1, 8, 8}};
    QVERIFY(f.scores() == expected);
    QCOMPARE(QString::fromStdString(f.msgs.shown.back().text), QString("DONE!"));
    QCOMPARE(f.msgs.shown.back().kind, MessageKind::Information);
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(f.refreshes, 1);
    // The refresh recalculated: student 1's Tests score is (12 + 15) / 40 of 60.
    QCOMPARE(f.st.cls.students[1].catmarks[1], 40.5);
}

void TstDropLowest::noOrCancelChangesNothing_data()
{
    QTest::addColumn<bool>("atList");
    QTest::newRow("Cancel") << false;
    QTest::newRow("No on the list") << true;
}

void TstDropLowest::noOrCancelChangesNothing()
{
    QFETCH(bool, atList);
    DropFixture f;
    const auto before = f.scores();
    ModalScript script;
    script.then("Fvxmrkdlm", [&](QDialog &d) { click(d, atList ? "BbOk" : "BbCancel"); });
    if (atList)
        script.then("Fvxshowls", [&](QDialog &d) { click(d, "BbNo"); });
    f.run();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.scores() == before);
    QVERIFY(f.st.cls.saved);
    QVERIFY(f.msgs.shown.empty());
    QCOMPARE(f.refreshes, 0);
}

QTEST_MAIN(TstDropLowest)
#include "tst_droplowest.moc"
