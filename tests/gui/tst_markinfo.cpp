// Change Mark Information: the editable grid of the term's marks, the
// duplicate name check, totals with and without rescaling, the category
// drop-down, deleting from inside it, Cancel's restore and the ways in.
#include "dialogs/vxmrkcmi.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "platform/qtmessages.h"
#include "shell/maingrid.h"
#include "shell/markcommands.h"
#include "support/celltyping.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;
using vx::test::typeCell;

// Lets QList<Answer> be stored as a data column of totals_data. It has to stand at global scope,
// hence the qualified name.
Q_DECLARE_METATYPE(vx::Answer)

namespace
{

const std::string discardQuestion = "Changes have been made.\rDiscard changes and exit ?";
const std::string scaleQuestion = "Scale marks to new total ?";

// Five students, four marks in two categories. Mark 1 (total 50) has a
// blank for student 3 and a 0 for student 5.
struct InfoFixture : MarkFixture {
    // Most of these tests look at the class and at the number of refreshes. Those that read or
    // click the main grid pass true, so that a refresh really fills it.
    explicit InfoFixture(bool realRefresh = false) : MarkFixture(5, realRefresh)
    {
        classrec &c = st.cls;
        c.numofcats = 2;
        c.catname[1] = "TESTS";
        c.catweight[1] = 60;
        c.catname[2] = "TASKS";
        c.catweight[2] = 40;
        test::addMark(c, "T1", 50, {40, 25, -1, 50, 0});
        test::addMark(c, "T2", 20, {11, 12, -1, 14, 15});
        test::addMark(c, "T3", 10, {1, 2, 3, 4, 5});
        test::addMark(c, "T4", 100, {91, 92, 93, 94, 95});
        c.markcat[2] = 2;
        // The loop runs past the five students to MaxStudents, so that deletingEveryMark can tell
        // whether the unused slots are cleared too.
        for (int i = 1; i <= MaxStudents; ++i)
            c.students[i].termmarks[1] = 55;
        st.opt.color_studinfo = {0, 128, 0};
        st.opt.color_changed = {200, 0, 0};
        main->updateCommands();
    }
    // Converts the option itself, so the expected colour follows the fixture's setting.
    QColor changedColour() const { return ToQColor(st.opt.color_changed); }
};

// The open drop-down of the active category cell.
QComboBox *dropDown(GridControl &g)
{
    // A cell editor that has been closed may still be waiting for its deferred deletion. Running
    // those deletions first keeps an old combo box out of the search below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QComboBox *b : g.findChildren<QComboBox *>())
        if (b->isVisible())
            return b;
    // With no list open the result is null, and the callers check for that before using it.
    return nullptr;
}

GridControl &grid(QDialog &d)
{
    return *d.findChild<GridControl *>("GridMarks");
}

void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    b->click();
}

// Covers the students in use, in student order. A blank score appears as -1.
std::vector<double> scoresOn(const classrec &c, int m)
{
    std::vector<double> v;
    for (int i = 1; i <= c.numofstudents; ++i)
        v.push_back(c.students[i].marks[m]);
    return v;
}

// Ends at numofmarks, so a deletion shows up as a shorter list.
std::vector<std::string> namesOf(const classrec &c)
{
    std::vector<std::string> v;
    for (int m = 1; m <= c.numofmarks; ++m)
        v.push_back(c.markname[m].str());
    return v;
}

} // namespace

// Each test builds its own class and dialog state, so the tests can run alone or in a different
// order.
class TstMarkInfo : public QObject
{
    Q_OBJECT

private slots:
    void opensWithEveryMark();
    void waysIn_data();
    void waysIn();
    void totals_data();
    void totals();
    void names_data();
    void names();
    void otherFields_data();
    void otherFields();
    void deleteThenCancel_data();
    void deleteThenCancel();
    void deletingEveryMark();
    void totalClickRefreshesMainGrid();
    void realQuestionBoxWhileLeavingTheCell();
};

void TstMarkInfo::opensWithEveryMark()
{
    InfoFixture f;
    // Without decimals a total reads "20", which is the text expected below.
    f.st.work.showdec = false;
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Change Mark Information"));
        QCOMPARE(static_cast<TFvxmrkcmi &>(d).helpTopic(), 3430);
        GridControl &g = grid(d);
        QCOMPARE(g.maxCols(), 5);
        // Marks start below the two frozen rows, so mark m is in grid row m + 2: mark 2 in row 4,
        // and mark 4 in row 6.
        QCOMPARE(g.frozenRows(), 2);
        const QStringList heads = {"NAME", "TOTAL", "CATEGORY", "DATE", "DESCRIPTION"};
        for (int col = 1; col <= 5; ++col) {
            QCOMPARE(g.text(1, col), heads[col - 1]);
            QVERIFY(g.isLocked(1, col));
        }
        QCOMPARE(g.alignment(1, 2), GridControl::Align::Right);
        // The category text is built from number, name and weight, with the weight padded to three
        // characters: "2-TASKS ( 40%)".
        const QStringList second = {"T2", "20", "2-TASKS ( 40%)", "0912", "Desc T2"};
        for (int col = 1; col <= 5; ++col) {
            QCOMPARE(g.text(4, col), second[col - 1]);
            QVERIFY(!g.isLocked(4, col));
            QCOMPARE(g.textColour(4, col), QColor(0, 128, 0));
            QVERIFY(g.isLocked(7, col)); // past the last mark
        }
        QCOMPARE(g.cellKind(4, 1), GridControl::CellKind::Edit);
        QCOMPARE(g.cellKind(4, 2), GridControl::CellKind::Number);
        QCOMPARE(g.cellKind(4, 3), GridControl::CellKind::List);
        // List entries count from 0 and categories from 1, so mark 1 in category 1 gives index 0
        // and mark 2 in category 2 gives index 1.
        QCOMPARE(g.dropDownIndex(3, 3), 0);
        QCOMPARE(g.dropDownIndex(4, 3), 1);
        QCOMPARE(g.rowHeaderText(3), QString("1"));
        QCOMPARE(g.rowHeaderText(6), QString("4"));
        QCOMPARE(g.rowHeaderText(7), QString());
        QVERIFY(d.findChild<QPushButton *>("SbDeleteMark")->isEnabled());
        // The drop-down of the active category cell lists every category.
        g.setActiveCell(4, 3);
        auto *box = dropDown(g);
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("1-TESTS ( 60%)"));
        QCOMPARE(box->currentIndex(), 1);
        // Two letters at most, and only the name column's keys.
        typeCell(g, 5, 1, "A-BC");
        // The hyphen is not accepted, and C would be a third letter. What remains is a valid new
        // name, so the Cancel below has a change to ask about.
        QCOMPARE(g.text(5, 1), QString("AB"));
        click(d, "BbCancel");
        QCOMPARE(f.msgs.texts(), std::vector<std::string>{discardQuestion});
    });
    f.main->action("MnChangeMarkInfo")->trigger();
    QCOMPARE(script.remaining(), 0);
    // T3 is back in the class although the grid had already accepted AB.
    QCOMPARE(namesOf(f.st.cls), (std::vector<std::string>{"T1", "T2", "T3", "T4"}));
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.refreshes, 0);
}

// The menu opens on the first mark's name; a click on a mark heading of the
// main grid opens on that mark, on its name or (row 3) its total.
void TstMarkInfo::waysIn_data()
{
    // Row 0 stands for the menu. In the main grid mark m is in column m + 3, so a click in column
    // 5 means mark 2, which the dialog shows in row 4.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("activeRow");
    QTest::addColumn<int>("activeCol");
    QTest::newRow("menu") << 0 << 0 << 3 << 1;
    QTest::newRow("number of mark 2") << 1 << 5 << 4 << 1;
    QTest::newRow("name of mark 3") << 2 << 6 << 5 << 1;
    QTest::newRow("total of mark 4") << 3 << 7 << 6 << 2;
}

void TstMarkInfo::waysIn()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, activeRow);
    QFETCH(int, activeCol);
    InfoFixture f(true);
    // The main grid knows its cells once it has shown the class.
    f.ctx->refreshMainWindow();
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        QCOMPARE(grid(d).activeRow(), activeRow);
        QCOMPARE(grid(d).activeCol(), activeCol);
        // OK with nothing changed asks nothing, leaves the class marked saved and causes no
        // refresh.
        click(d, "BbOk");
    });
    if (row == 0)
        f.main->action("MnChangeMarkInfo")->trigger();
    else
        emit MainGridOf(*f.ctx).grid()->clicked(row, col);
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.shown.empty());
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.refreshes, 1); // only the one before
}

// Totals typed into mark 1 (50), each answered as given.
void TstMarkInfo::totals_data()
{
    QTest::addColumn<QStringList>("typed");
    // One choice for each scaling question expected. An empty list means that the total is refused
    // without a question.
    QTest::addColumn<QList<Answer>>("choices");
    QTest::addColumn<QList<double>>("scores");
    QTest::addColumn<double>("total");
    const QList<double> kept = {40, 25, -1, 50, 0};
    // The factor is 100 / 50 = 2, so 40 becomes 80 and 25 becomes 50. The blank stays -1 and is
    // not multiplied, and 0 stays 0.
    QTest::newRow("Yes doubles") << QStringList{"100"} << QList<Answer>{Answer::Yes}
                                 << QList<double>{80, 50, -1, 100, 0} << 100.0;
    QTest::newRow("No keeps the scores") << QStringList{"100"} << QList<Answer>{Answer::No} << kept << 100.0;
    // Cancel rejects the total itself, unlike No, which accepts the new total and leaves the
    // scores alone.
    QTest::newRow("Cancel keeps the total")
        << QStringList{"100"} << QList<Answer>{Answer::Cancel} << kept << 50.0;
    // The second factor comes from the current total, 20 / 100 = 0.2, and applies to scores
    // already doubled: 40 becomes 80 and then 16.
    QTest::newRow("twice") << QStringList{"100", "20"} << QList<Answer>{Answer::Yes, Answer::Yes}
                           << QList<double>{16, 10, -1, 20, 0} << 20.0;
    // After No the scores are unscaled but the total is 100, so Yes now multiplies by 20 / 100 =
    // 0.2: 40 becomes 8 and 25 becomes 5.
    QTest::newRow("No, then Yes from the new total")
        << QStringList{"100", "20"} << QList<Answer>{Answer::No, Answer::Yes}
        << QList<double>{8, 5, -1, 10, 0} << 20.0;
    QTest::newRow("0 refused") << QStringList{"0"} << QList<Answer>{} << kept << 50.0;
}

void TstMarkInfo::totals()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<Answer>, choices);
    QFETCH(QList<double>, scores);
    QFETCH(double, total);
    InfoFixture f;
    f.st.work.showdec = false;
    f.msgs.choices.assign(choices.begin(), choices.end());
    // The accepted cases end on a total other than 50, so the final total alone tells whether a
    // change was kept.
    const bool changes = total != 50.0;
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        GridControl &g = grid(d);
        for (const QString &t : typed)
            typeCell(g, 3, 2, t);
        QCOMPARE(g.text(3, 2), changes ? typed.back() : QString("50"));
        // Comparing two truth values checks both directions: an accepted total takes the changed
        // colour, a rejected one does not.
        QCOMPARE(g.textColour(3, 2) == f.changedColour(), changes);
        // A new total makes the term marks stale even when the scores were left as they were.
        QCOMPARE(f.st.cls.termmarksok, !changes);
        click(d, "BbOk");
    });
    f.main->action("MnChangeMarkInfo")->trigger();
    QCOMPARE(script.remaining(), 0);
    // As many questions as choices: each accepted or cancelled total asks once, and the refused 0
    // does not ask.
    QCOMPARE(f.msgs.shown.size(), size_t(choices.size()));
    for (const auto &s : f.msgs.shown) {
        QCOMPARE(s.text, scaleQuestion);
        QCOMPARE(s.helpContext, 8030);
    }
    const classrec &c = f.st.cls;
    QCOMPARE(scoresOn(c, 1), std::vector<double>(scores.begin(), scores.end()));
    QCOMPARE(c.marktotal[1], total);
    // Scaling mark 1 must leave the scores of the mark next to it alone.
    QCOMPARE(scoresOn(c, 2), (std::vector<double>{11, 12, -1, 14, 15}));
    QCOMPARE(c.saved, !changes);
    QCOMPARE(f.refreshes, changes ? 1 : 0);
}

void TstMarkInfo::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning");
    // The typed name is upper-cased before the comparison, so "t1" collides with T1. The old name
    // T3 then returns to the cell.
    QTest::newRow("another mark's name") << "t1"
                                         << "T3"
                                         << "Mark name T1 already used";
    QTest::newRow("another mark's name, upper case") << "T4"
                                                     << "T3"
                                                     << "Mark name T4 already used";
    // A mark is not compared with itself, so typing its own name brings no warning.
    QTest::newRow("its own name, lower case") << "t3"
                                              << "T3"
                                              << "";
    QTest::newRow("its own name") << "T3"
                                  << "T3"
                                  << "";
    QTest::newRow("a new name") << "q7"
                                << "Q7"
                                << "";
    // An empty name is rejected silently: the old one returns with no message.
    QTest::newRow("emptied") << ""
                             << "T3"
                             << "";
}

// Renaming mark 3, then OK.
void TstMarkInfo::names()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, warning);
    InfoFixture f;
    // Retyping the mark's own name counts as accepted too: the cell takes the changed colour, the
    // class becomes unsaved and OK refreshes.
    const bool accepted = warning.isEmpty() && !typed.isEmpty();
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        GridControl &g = grid(d);
        typeCell(g, 5, 1, typed);
        QCOMPARE(g.text(5, 1), name);
        QCOMPARE(g.textColour(5, 1) == f.changedColour(), accepted);
        click(d, "BbOk");
    });
    f.main->action("MnChangeMarkInfo")->trigger();
    QCOMPARE(script.remaining(), 0);
    if (warning.isEmpty()) {
        QVERIFY(f.msgs.shown.empty());
    } else {
        QCOMPARE(f.msgs.shown.size(), size_t(1));
        QCOMPARE(f.msgs.shown[0].kind, MessageKind::Warning);
        QCOMPARE(QString::fromStdString(f.msgs.shown[0].text), warning);
    }
    QCOMPARE(namesOf(f.st.cls), (std::vector<std::string>{"T1", "T2", name.toStdString(), "T4"}));
    QCOMPARE(f.st.cls.saved, !accepted);
    // A mark's name has no part in the term marks, so they stay valid after a rename.
    QVERIFY(f.st.cls.termmarksok);
    QCOMPARE(f.refreshes, accepted ? 1 : 0);
}

// The category, date and description of mark 1; only the category makes
// the marks stale, every one marks the class unsaved.
void TstMarkInfo::otherFields_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stale");
    QTest::newRow("category") << 3 << "2" << true;
    // The typed text has eight characters, but the date keeps the first six, "12/01/", as checked
    // at the end of otherFields.
    QTest::newRow("date") << 4 << "12/01/26" << false;
    QTest::newRow("description") << 5 << "Quiz (ch. 2)" << false;
}

void TstMarkInfo::otherFields()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, stale);
    InfoFixture f;
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        GridControl &g = grid(d);
        if (col == 3) {
            // The category is chosen from a list and not typed as text, so this case goes through
            // the open drop-down instead of typeCell.
            g.setActiveCell(3, 3);
            auto *box = dropDown(g);
            QVERIFY(box && box->isVisible());
            // A typed key picks the entry it starts.
            QTest::keyClicks(box, typed);
            QCOMPARE(g.text(3, 3), QString("2-TASKS ( 40%)"));
        } else {
            typeCell(g, 3, col, typed);
        }
        QCOMPARE(g.textColour(3, col), f.changedColour());
        // The colour belongs to the changed cell alone; the name in the same row keeps the
        // ordinary one.
        QCOMPARE(g.textColour(3, 1), QColor(0, 128, 0));
        click(d, "BbOk");
    });
    f.main->action("MnChangeMarkInfo")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.shown.empty());
    const classrec &c = f.st.cls;
    // Each case changes one field, so these three lines also check that the other two keep the
    // values they started with.
    QCOMPARE(c.markcat[1], int16_t(col == 3 ? 2 : 1));
    QCOMPARE(c.markdate[1].str(), col == 4 ? std::string("12/01/") : std::string("0911"));
    QCOMPARE(c.markdesc[1].str(), col == 5 ? typed.toStdString() : std::string("Desc T1"));
    QCOMPARE(c.termmarksok, !stale);
    QVERIFY(!c.saved);
    QCOMPARE(f.refreshes, 1);
}

void TstMarkInfo::deleteThenCancel_data()
{
    QTest::addColumn<QString>("how");
    // Starting once from saved and once from unsaved shows that Cancel puts the earlier flag back
    // and does not simply mark the class saved.
    QTest::addColumn<bool>("saved");
    QTest::newRow("F6, class saved") << "F6" << true;
    QTest::newRow("button, class not saved") << "button" << false;
}

// Mark 2 of 4 deleted after a total was rescaled; Cancel, No stays; Cancel,
// Yes brings back every mark and score and the flags as they were.
void TstMarkInfo::deleteThenCancel()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);
    InfoFixture f;
    f.st.cls.saved = saved;
    // The copy has to be taken after saved is set, because the flag is part of the comparison at
    // the end.
    const auto before = std::make_unique<classrec>(f.st.cls);
    // The scaling question has three possible answers and draws on choices. The questions answered
    // Yes or No draw on answers: delete, discard refused, discard accepted.
    f.msgs.choices = {Answer::Yes};
    f.msgs.answers = {true, false, true};
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        GridControl &g = grid(d);
        typeCell(g, 6, 2, "50"); // mark 4: 100 -> 50, scores halved
        // The cursor is put on mark 2's date, so the deletion goes by the active row and does not
        // need the name column.
        g.setActiveCell(4, 4);
        if (how == "F6") {
            // F6 is sent to the widget that has the focus, as a real key would be. It has to lie
            // inside the grid, or the test would prove nothing about the shortcut there.
            QWidget *w = QApplication::focusWidget();
            QVERIFY2(w && g.isAncestorOf(w), "the grid does not have the focus");
            QTest::keyClick(w, Qt::Key_F6);
        } else {
            click(d, "SbDeleteMark");
        }
        // The total is padded to three characters, which accounts for the two spaces before 20.
        QCOMPARE(f.msgs.shown.back().text, std::string("Mark T2 is out of  20.\rDelete mark T2 ?"));
        QCOMPARE(f.msgs.shown.back().defaultButton, DefaultButton::No);
        const classrec &c = f.st.cls;
        // T3 and T4 each move down by one number, and their scores, totals and categories have to
        // move with them. T4 is now mark 3 and still has its halved scores, such as 91 to 45.5.
        QCOMPARE(namesOf(c), (std::vector<std::string>{"T1", "T3", "T4"}));
        QCOMPARE(scoresOn(c, 2), (std::vector<double>{1, 2, 3, 4, 5}));
        QCOMPARE(scoresOn(c, 3), (std::vector<double>{45.5, 46, 46.5, 47, 47.5}));
        QCOMPARE(c.marktotal[3], 50.0);
        // Slot 2 held T2's category 2 and now holds T3's category 1.
        QCOMPARE(c.markcat[2], int16_t(1));
        QVERIFY(!c.saved);
        QVERIFY(!c.termmarksok);
        QCOMPARE(g.text(4, 1), QString("T3"));
        QCOMPARE(g.text(5, 1), QString("T4"));
        // The row that showed the last mark has to be emptied and locked, as it now lies past the
        // end of the list.
        QCOMPARE(g.text(6, 1), QString());
        QVERIFY(g.isLocked(6, 1));
        QCOMPARE(g.rowHeaderText(5), QString("3"));
        QCOMPARE(g.rowHeaderText(6), QString());
        // The cursor stays in row 4, which now shows T3.
        QCOMPARE(g.activeRow(), 4);
        click(d, "BbCancel");
        QCOMPARE(f.msgs.shown.back().text, discardQuestion);
        QVERIFY(d.isVisible());
        click(d, "BbCancel");
        QVERIFY(!d.isVisible());
    });
    f.main->action("MnChangeMarkInfo")->trigger();
    QCOMPARE(script.remaining(), 0);
    // One scaling question, one delete question and two discard questions.
    QCOMPARE(f.msgs.shown.size(), size_t(4));
    QVERIFY(f.st.cls == *before);
    QCOMPARE(f.refreshes, 0);
}

void TstMarkInfo::deletingEveryMark()
{
    InfoFixture f;
    f.msgs.defaultAnswer = true;
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        auto *button = d.findChild<QPushButton *>("SbDeleteMark");
        // No cell is chosen between the clicks, so after each deletion the cursor has to rest on a
        // mark that is still there.
        for (int k = 0; k < 4; ++k)
            button->click();
        QCOMPARE(f.st.cls.numofmarks, int16_t(0));
        QVERIFY(!button->isEnabled());
        // With no marks left there can be no term mark, so the 55 set by the fixture has to become
        // NoValue in the unused student slots as well.
        for (int i = 1; i <= MaxStudents; ++i)
            QCOMPARE(f.st.cls.students[i].termmarks[1], NoValue);
        QVERIFY(grid(d).isLocked(3, 1));
        click(d, "BbOk");
    });
    f.main->action("MnChangeMarkInfo")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.shown.size(), size_t(4));
    QVERIFY(!f.st.cls.saved);
    QCOMPARE(f.refreshes, 1);
    // With no marks to change, the command that opens this dialog is disabled.
    QVERIFY(!f.main->action("MnChangeMarkInfo")->isEnabled());
}

// A click on mark 2's total in the real program, the total doubled with
// its scores, and the main grid showing both afterwards.
void TstMarkInfo::totalClickRefreshesMainGrid()
{
    InfoFixture f(true);
    f.st.work.showdec = false;
    f.ctx->refreshMainWindow();
    GridControl &main = *MainGridOf(*f.ctx).grid();
    // Row 3 of the main grid holds the totals and column 5 belongs to mark 2. The text is trimmed
    // because the grid may pad its numbers.
    QCOMPARE(main.text(3, 5).trimmed(), QString("20"));
    f.msgs.choices = {Answer::Yes};
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &d) {
        QCOMPARE(grid(d).activeRow(), 4);
        QCOMPARE(grid(d).activeCol(), 2);
        typeCell(grid(d), 4, 2, "40");
        click(d, "BbOk");
    });
    // The handler opens the dialog, so the script step has finished by the time the emit returns.
    emit main.clicked(3, 5);
    QCOMPARE(script.remaining(), 0);
    // The first refresh is the test's own call, the second follows OK.
    QCOMPARE(f.refreshes, 2);
    QCOMPARE(main.text(3, 5).trimmed(), QString("40"));
    for (int r = 5; r <= 9; ++r) {
        // Students are listed from row 5 in the order given by order[], which counts from 1, so
        // row 5 shows student order[1].
        const int student = f.st.cls.order[r - 4];
        const double score = f.st.cls.students[student].marks[2];
        // A blank score is stored as a negative number and shown as two underscores.
        QCOMPARE(main.text(r, 5).trimmed(), score < 0 ? QString("__") : QString::number(score));
    }
    // The loop compares the grid with the class, so it would pass even if neither had been scaled.
    // This line fixes the value itself: 11 x 2 = 22.
    QCOMPARE(f.st.cls.students[1].marks[2], 22.0);
}

// The question as the program shows it: a real box opened while Enter
// leaves the total's cell, answered with the mouse; the cursor then goes on.
void TstMarkInfo::realQuestionBoxWhileLeavingTheCell()
{
    AppState st;
    test::fillClass(st.cls, 3);
    test::addMark(st.cls, "T1", 50, {40, -1, 10});
    test::addMark(st.cls, "T2", 20, {1, 2, 3});
    st.work.showdec = false;
    // The real message class is used here in place of the fixture's recorded answers, so an actual
    // box opens.
    QtMessages messages;
    TFvxmrkcmi d(st, messages);
    QString asked;
    ModalScript script;
    script.then("Fvxmrkcmi", [&](QDialog &dlg) {
        GridControl &g = grid(dlg);
        g.setActiveCell(3, 2);
        QLineEdit *e = test::cellEditor(g);
        QVERIFY(e);
        // Selects the old total so that the typed 100 replaces it instead of being added to it.
        e->selectAll();
        QTest::keyClicks(e, "100");
        // The question box opens and is answered within this key press. When the call returns the
        // total is settled and the cursor has moved down to row 4.
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(g.activeRow(), 4);
        QCOMPARE(g.text(3, 2), QString("100"));
        click(dlg, "BbOk");
    });
    // This step runs while the first one is still waiting inside keyClick, so both have to be
    // queued before the dialog opens.
    script.then(QtMessages::boxName, [&](QDialog &box) {
        // The text is saved and compared once both windows have closed, so a wrong text cannot
        // keep the box from being answered.
        asked = static_cast<QMessageBox &>(box).text();
        static_cast<QMessageBox &>(box).button(QMessageBox::Yes)->click();
    });
    // The dialog is called directly, without the main window, and returns true here after OK with
    // a change made.
    QVERIFY(d.changeMarkInfo(1, 2));
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(asked, QString("Scale marks to new total ?"));
    // The factor is 100 / 50 = 2: 40 becomes 80, 10 becomes 20, and the blank stays -1.
    QCOMPARE(scoresOn(st.cls, 1), (std::vector<double>{80, -1, 20}));
    QCOMPARE(st.cls.marktotal[1], 100.0);
    QVERIFY(!st.cls.saved);
}

QTEST_MAIN(TstMarkInfo)
#include "tst_markinfo.moc"
