// The grid every window is built on, driven through keys and its public calls.
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "support/onscreen.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>

using vx::CellRange;
using vx::GridControl;
using vx::test::drawnAfresh;
using vx::test::onScreen;

namespace
{

// Tests that need no painting, mouse or focus pass show = false. A window that fails to appear
// gives a warning and not a failed check, because QVERIFY returns without a value and cannot be
// used in a function that returns the grid.
std::unique_ptr<GridControl> makeGrid(int rows, int cols, GridControl::EditMode mode, bool show = true)
{
    auto g = std::make_unique<GridControl>();
    g->setMaxRows(rows);
    g->setMaxCols(cols);
    g->setEditMode(mode);
    g->resize(400, 300);
    if (show) {
        g->show();
        if (!QTest::qWaitForWindowExposed(g.get()))
            qWarning("grid window not exposed");
    }
    return g;
}

// The open cell editor, once the editors closed before it are gone.
QLineEdit *editor(GridControl &g)
{
    // Closed editors are deleted later, through the event queue. Without this flush, findChildren
    // could still return the editor of the cell just left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A cell editor is a child of a view's viewport, so its grandparent is an item view. That
    // tells it from a line edit placed directly on the grid, and it finds editors in the frozen
    // views as well as in the main one.
    for (QLineEdit *e : g.findChildren<QLineEdit *>())
        if (e->parentWidget() && qobject_cast<QAbstractItemView *>(e->parentWidget()->parentWidget()))
            return e;
    return nullptr;
}

// The open drop-down of a cell, once the ones closed before it are gone.
QComboBox *dropDown(GridControl &g)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QComboBox *b : g.findChildren<QComboBox *>())
        if (b->isVisible())
            return b;
    return nullptr;
}

// The editor is looked up once and receives the whole string, so the keys must not include one
// that closes the cell. A failed QVERIFY leaves this helper but does not stop the calling test at
// once.
void type(GridControl &g, const QString &keys)
{
    QLineEdit *e = editor(g);
    QVERIFY(e);
    QTest::keyClicks(e, keys);
}

// Goes to the open text editor if there is one, otherwise to the main view, so the same test can
// drive editable and read-only grids. An open drop-down is not looked for; tests send keys to it
// directly.
void press(GridControl &g, Qt::Key key)
{
    QLineEdit *e = editor(g);
    QTest::keyClick(e ? static_cast<QWidget *>(e) : g.mainView(), key);
}

// Installed on a viewport, it counts the paint events and joins their regions, in that viewport's
// coordinates. It returns false so that the viewport still receives the event and paints as usual.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    QRegion painted;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(e)->region();
        }
        return false;
    }
};

} // namespace

// QtTest runs the private slots as separate tests. A slot whose name ends in _data fills the table
// for the slot named before the suffix, which then runs once per row and reads its values with
// QFETCH.
class TestGridControl : public QObject
{
    Q_OBJECT
private slots:
    void addressingIsOneBasedWithoutHeaders();
    void valueReadsNumbers_data();
    void valueReadsNumbers();
    void numberCellRefusesWhileTyping_data();
    void numberCellRefusesWhileTyping();
    void keyFilterDiscardsCharacters();
    void lengthLimitHoldsOnlyWhatIsTyped_data();
    void lengthLimitHoldsOnlyWhatIsTyped();
    void enterAndTabMoves_data();
    void enterAndTabMoves();
    void cursorKeepsToOpenCells_data();
    void cursorKeepsToOpenCells();
    void typedKeyReplacesAndArrowsLeave();
    void focusReturnsToOpenEditor_data();
    void focusReturnsToOpenEditor();
    void changedAfterEveryEditBeforeLeaving();
    void lockedAndReadOnlyCellsCannotBeEdited();
    void ownerKeysReachTheDialog();
    void dropDownPicksFromItsList();
    void textSetReachesTheOpenEditor();
    void frozenPartsStayInViewWhenScrolled();
    void hiddenColumnsAreSkipped();
    void tabSeparatedRow();
    void deleteRowMovesLaterRowsUp();
    void drawingSuspendedDuringBatch();
    void batchLeavesScreenAsDrawnAfresh_data();
    void batchLeavesScreenAsDrawnAfresh();
    void cellsWithoutEditorShowTheirFormats_data();
    void cellsWithoutEditorShowTheirFormats();
    void textTooLongEndsInAnEllipsis_data();
    void textTooLongEndsInAnEllipsis();
    void rowsSelectedOneByOne();
    void gridFontAndWidthsInCharacters();
    void printHeaderNotation_data();
    void printHeaderNotation();
    void printedRangeShowsFilledCells();
};

void TestGridControl::addressingIsOneBasedWithoutHeaders()
{
    auto g = makeGrid(5, 3, GridControl::EditMode::ReadOnly);
    g->setRowHeadersVisible(true);
    g->setRowHeaderText(1, QStringLiteral("H1"));
    g->setText(1, 1, QStringLiteral("first"));
    g->setText(5, 3, QStringLiteral("last"));
    // Row 0, row 6 and column 4 lie just outside a grid of 5 by 3. Such writes are dropped: the
    // model keeps its size, and reading a cell out of range gives an empty string.
    g->setText(0, 1, QStringLiteral("nowhere"));
    g->setText(6, 1, QStringLiteral("nowhere"));
    g->setText(1, 4, QStringLiteral("nowhere"));

    QAbstractItemModel *m = g->mainView()->model();
    QCOMPARE(m->rowCount(), 5);
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("first"));
    QCOMPARE(m->index(4, 2).data().toString(), QStringLiteral("last"));
    QCOMPARE(m->headerData(0, Qt::Vertical).toString(), QStringLiteral("H1"));
    QCOMPARE(g->text(1, 1), QStringLiteral("first"));
    QCOMPARE(g->text(0, 1), QString());
    // Counts up to the last row that holds text, which is row 5 because of "last", not the number
    // of filled rows, which is two.
    QCOMPARE(g->dataRowCount(), 5);

    g->setActiveCell(4, 2);
    QCOMPARE(g->activeRow(), 4);
    QCOMPARE(g->activeCol(), 2);
    QCOMPARE(g->mainView()->currentIndex(), m->index(3, 1));

    // A click reports the cell under the mouse with the same numbering.
    QSignalSpy clicks(g.get(), &GridControl::clicked);
    // Model indexes count from 0, so index (2, 1) is the cell the signal has to report as row 3,
    // column 2.
    const QRect r = g->mainView()->visualRect(m->index(2, 1));
    QTest::mouseClick(g->mainView()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0][0].toInt(), 3);
    QCOMPARE(clicks[0][1].toInt(), 2);
}

void TestGridControl::valueReadsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("decimal") << "12.5" << 12.5 << true;
    // -1 stands for a blank mark, but to the grid it is an ordinary number and must read as valid.
    QTest::newRow("blank mark") << "-1" << -1.0 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("words") << "abc" << 0.0 << false;
    QTest::newRow("padded") << " 7 " << 7.0 << true;
}

void TestGridControl::valueReadsNumbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, ok);
    auto g = makeGrid(1, 1, GridControl::EditMode::ReadOnly, false);
    g->setText(1, 1, text);
    // Starts as the opposite of what is expected, so the test fails if value() leaves the flag
    // untouched.
    bool good = !ok;
    QCOMPARE(g->value(1, 1, &good), value);
    QCOMPARE(good, ok);
}

void TestGridControl::numberCellRefusesWhileTyping_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    // 100 is accepted, and the fourth key is refused because 1000 would pass 999. What was typed
    // before the refused key stays.
    QTest::newRow("above max") << 1 << 0.0 << 999.0 << ""
                               << "1000"
                               << "100";
    QTest::newRow("extra decimal") << 1 << 0.0 << 999.0 << ""
                                   << "12.34"
                                   << "12.3";
    QTest::newRow("no point in whole") << 0 << 0.0 << 999.0 << ""
                                       << "12.5"
                                       << "125";
    QTest::newRow("minus refused at min 0") << 1 << 0.0 << 999.0 << ""
                                            << "-5"
                                            << "5";
    QTest::newRow("letters") << 1 << 0.0 << 999.0 << ""
                             << "9a9"
                             << "99";
    QTest::newRow("blank allowed") << 0 << -1.0 << 999.0 << ""
                                   << "-1"
                                   << "-1";
    // A lone minus has to be accepted, since it may become -1, but -2 lies below the minimum. What
    // remains is no number, so the cell goes back to 50 on leaving.
    QTest::newRow("below min negative") << 0 << -1.0 << 999.0 << "50"
                                        << "-2"
                                        << "50";
    // 3 is below the minimum of 5 but could still grow into 30, so it cannot be refused while
    // typing. It is refused when the cell is left, and the old value 10 returns.
    QTest::newRow("below min left") << 0 << 5.0 << 50.0 << "10"
                                    << "3"
                                    << "10";
    // The first key replaces the stored text; if the keys were added to it, the result would begin
    // with 50.0.
    QTest::newRow("in range replaces") << 1 << 0.0 << 999.0 << "50.0"
                                       << "75.5"
                                       << "75.5";
}

void TestGridControl::numberCellRefusesWhileTyping()
{
    QFETCH(int, decimals);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    auto g = makeGrid(3, 2, GridControl::EditMode::Permanent);
    g->setNumber(CellRange::block(1, 1, 3, 1), decimals, min, max);
    g->setText(1, 1, before);
    g->setActiveCell(1, 1);
    type(*g, keys);
    // Return closes the editor, so the next line reads what the cell stored and not what the
    // editor showed.
    press(*g, Qt::Key_Return);
    QCOMPARE(g->text(1, 1), after);
}

void TestGridControl::keyFilterDiscardsCharacters()
{
    auto g = makeGrid(2, 2, GridControl::EditMode::Permanent);
    g->setEditText(CellRange::cell(1, 1), 5, [](QChar c) { return c.isDigit(); });
    QRegularExpressionValidator upper(QRegularExpression(QStringLiteral("[A-Z]*")));
    g->setEditText(CellRange::cell(1, 2), 3, &upper);

    g->setActiveCell(1, 1);
    // The letter, the minus and the space are discarded without using up the limit of 5. That
    // leaves 12345, with 6, 7 and 8 refused as too long, and Backspace then makes it 1234.
    type(*g, QStringLiteral("1a2-3 45678"));
    // Backspace is never filtered away.
    press(*g, Qt::Key_Backspace);
    press(*g, Qt::Key_Tab);
    QCOMPARE(g->text(1, 1), QStringLiteral("1234"));
    QCOMPARE(g->activeCol(), 2);
    // The lower-case b is refused and takes no place, so A, C and D fill the three characters and
    // E finds no room.
    type(*g, QStringLiteral("AbCDE"));
    press(*g, Qt::Key_Return);
    QCOMPARE(g->text(1, 2), QStringLiteral("ACD"));

    // A validator that takes refused characters out of pasted text leaves
    // the editor looking unedited; the paste must still reach the cell.
    vx::KeyFilterValidator digits(vx::DigitKeys);
    g->setEditText(CellRange::cell(2, 1), 10, &digits);
    g->setActiveCell(2, 1);
    // The filter removes the space and the # from the pasted text and keeps the digits on both
    // sides, giving 55512.
    QGuiApplication::clipboard()->setText(QStringLiteral("555 #12"));
    QTest::keyClick(editor(*g), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(g->commitEdit());
    QCOMPARE(g->text(2, 1), QStringLiteral("55512"));

    // A free text cell takes any key of Windows-1252 and none beyond it.
    g->setEditText(CellRange::cell(2, 2), 10);
    g->setActiveCell(2, 2);
    // keyClicks() reduces characters to Latin-1, which has neither the omega nor the euro sign, so
    // the events are sent with their text one by one. Windows-1252 does have the euro sign, so
    // only the omega is dropped.
    for (QChar c : QStringLiteral("Zo\u00eb \u03a9\u20ac!"))
        QTest::sendKeyEvent(QTest::Click, editor(*g), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QVERIFY(g->commitEdit());
    QCOMPARE(g->text(2, 2), QStringLiteral("Zo\u00eb \u20ac!"));
}

void TestGridControl::lengthLimitHoldsOnlyWhatIsTyped_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::newRow("longer stored text entered") << "1234567890" << false << ""
                                                << ""
                                                << "1234567890";
    // The stored text already has 10 characters against a limit of 7. It is kept whole, but no
    // further key is taken.
    QTest::newRow("no key added beyond it") << "1234567890" << false << "1"
                                            << ""
                                            << "1234567890";
    // Typing over the selection starts again from nothing, so the limit applies to the new text:
    // seven of the nine digits fit.
    QTest::newRow("typing over it") << "1234567890" << true << "987654321"
                                    << ""
                                    << "9876543";
    // The filter judges the new key and not the text already there, so the # survives an edit that
    // would not have let it in.
    QTest::newRow("stored text with a refused character") << "12#4" << false << "5"
                                                          << ""
                                                          << "12#45";
    // Two characters are there and the limit is 7, so the first five of the seven pasted digits
    // fit.
    QTest::newRow("paste cut at the limit") << "12" << false << ""
                                            << "3456789"
                                            << "1234567";
    // The refused characters are taken out of the paste, leaving 12.
    QTest::newRow("paste over everything") << "1234567890" << true << ""
                                           << "ab-12"
                                           << "12";
}

void TestGridControl::lengthLimitHoldsOnlyWhatIsTyped()
{
    QFETCH(QString, stored);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    auto g = makeGrid(2, 2, GridControl::EditMode::Permanent);
    vx::KeyFilterValidator digits(vx::DigitKeys);
    g->setEditText(CellRange::cell(1, 1), 7, &digits);
    g->setText(1, 1, stored);
    g->setActiveCell(1, 1);
    QLineEdit *e = editor(*g);
    QVERIFY(e);
    // The editor must open with the complete stored text. QLineEdit's own maximum length would cut
    // it to 7 characters, and the rest would be lost on leaving the cell.
    QCOMPARE(e->text(), stored);
    if (selectAll)
        e->selectAll();
    else
        e->end(false);
    QTest::keyClicks(e, typed);
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    press(*g, Qt::Key_Down);
    QCOMPARE(g->text(1, 1), after);
}

void TestGridControl::enterAndTabMoves_data()
{
    // The enum and key values travel as int, so they need no registration as column types; the
    // test casts them back.
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<int>("newCol");
    QTest::addColumn<bool>("pastEnd");
    const int down = int(GridControl::EnterAction::MoveDown);
    const int next = int(GridControl::EnterAction::NextRowFirstColumn);
    QTest::newRow("enter down") << down << int(Qt::Key_Return) << 1 << 3 << 2 << 3 << false;
    QTest::newRow("enter next row") << next << int(Qt::Key_Return) << 1 << 3 << 2 << 1 << false;
    QTest::newRow("keypad enter") << next << int(Qt::Key_Enter) << 2 << 2 << 3 << 1 << false;
    // On the last row the cursor stays where it is, and the grid reports advancedPastEnd in place
    // of a move. Tab does the same on the last cell.
    QTest::newRow("enter on last row") << down << int(Qt::Key_Return) << 3 << 2 << 3 << 2 << true;
    QTest::newRow("tab right") << down << int(Qt::Key_Tab) << 1 << 1 << 1 << 2 << false;
    // Tab goes row by row: from column 3 of row 1 it continues in column 1 of row 2, and Backtab
    // takes the same path in reverse.
    QTest::newRow("tab wraps") << down << int(Qt::Key_Tab) << 1 << 3 << 2 << 1 << false;
    QTest::newRow("tab past last cell") << down << int(Qt::Key_Tab) << 3 << 3 << 3 << 3 << true;
    QTest::newRow("backtab wraps up") << down << int(Qt::Key_Backtab) << 2 << 1 << 1 << 3 << false;
}

void TestGridControl::enterAndTabMoves()
{
    QFETCH(int, action);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, newRow);
    QFETCH(int, newCol);
    QFETCH(bool, pastEnd);
    // Both modes have to move alike although the key takes a different route: press() finds an
    // open editor in Permanent mode and falls back to the main view in ReadOnly mode.
    for (auto mode : {GridControl::EditMode::Permanent, GridControl::EditMode::ReadOnly}) {
        auto g = makeGrid(3, 3, mode);
        g->setEnterAction(GridControl::EnterAction(action));
        g->setActiveCell(row, col);
        // Created after the starting cell is set, so the spy sees just what the key press causes.
        QSignalSpy past(g.get(), &GridControl::advancedPastEnd);
        press(*g, Qt::Key(key));
        QCOMPARE(g->activeRow(), newRow);
        QCOMPARE(g->activeCol(), newCol);
        QCOMPARE(past.size(), pastEnd ? 1 : 0);
    }
}

void TestGridControl::cursorKeepsToOpenCells_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("newRow");
    QTest::addColumn<int>("newCol");
    QTest::addColumn<bool>("pastEnd");
    const int down = int(GridControl::EnterAction::MoveDown);
    const int next = int(GridControl::EnterAction::NextRowFirstColumn);
    // Column 1 is locked and row 3 lies past the last row the keys may reach.
    QTest::newRow("tab wraps over a locked cell") << down << int(Qt::Key_Tab) << 1 << 3 << 2 << 2 << false;
    // The keys can reach columns 2 and 3 of rows 1 and 2. Backtab from (2,2) would land on the
    // locked (2,1), so it goes on to (1,3).
    QTest::newRow("backtab wraps over it") << down << int(Qt::Key_Backtab) << 2 << 2 << 1 << 3 << false;
    QTest::newRow("enter to the next row's first open cell")
        << next << int(Qt::Key_Return) << 1 << 3 << 2 << 2 << false;
    // An arrow does not wrap or jump: with a locked neighbour on the left, the cursor stays and
    // the cell remains open.
    QTest::newRow("left stops at a locked cell") << down << int(Qt::Key_Left) << 1 << 2 << 1 << 2 << false;
    QTest::newRow("enter on the last row") << down << int(Qt::Key_Return) << 2 << 2 << 2 << 2 << true;
    QTest::newRow("enter next row on the last row")
        << next << int(Qt::Key_Return) << 2 << 3 << 2 << 3 << true;
    QTest::newRow("tab past the last open cell") << down << int(Qt::Key_Tab) << 2 << 3 << 2 << 3 << true;
    // Down stops here silently, whereas Enter from the same cell reports advancedPastEnd. An arrow
    // key is not an attempt to finish the grid.
    QTest::newRow("down on the last row") << down << int(Qt::Key_Down) << 2 << 2 << 2 << 2 << false;
}

void TestGridControl::cursorKeepsToOpenCells()
{
    QFETCH(int, action);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, newRow);
    QFETCH(int, newCol);
    QFETCH(bool, pastEnd);
    auto g = makeGrid(3, 3, GridControl::EditMode::Permanent);
    // rows() takes the two rows first and then the two columns, unlike block(), which takes one
    // corner and then the other. This is rows 1 to 3 of column 1.
    g->setLocked(CellRange::rows(1, 3, 1, 1), true);
    g->setLastNavigableRow(2);
    g->setEnterAction(GridControl::EnterAction(action));
    g->setActiveCell(row, col);
    QSignalSpy past(g.get(), &GridControl::advancedPastEnd);
    press(*g, Qt::Key(key));
    QCOMPARE(g->activeRow(), newRow);
    QCOMPARE(g->activeCol(), newCol);
    QCOMPARE(past.size(), pastEnd ? 1 : 0);
    // With nowhere to go the cell closes, so further keys change nothing.
    QCOMPARE(g->isEditing(), !pastEnd);
    if (pastEnd) {
        const QString kept = g->text(row, col);
        // Sent to whatever has the focus, as real keys would be, because no editor is left to
        // address.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
        QCOMPARE(g->text(row, col), kept);
        // Moving on opens the cells again.
        press(*g, Qt::Key_Up);
        QVERIFY(g->isEditing());
    }
}

void TestGridControl::typedKeyReplacesAndArrowsLeave()
{
    auto g = makeGrid(3, 3, GridControl::EditMode::Permanent);
    g->setText(2, 2, QStringLiteral("old text"));
    g->setText(2, 3, QStringLiteral("next"));
    g->setActiveCell(2, 2);
    // The cell opened with its text selected, so this one key replaces all of "old text".
    type(*g, QStringLiteral("x"));
    // The arrow ends the edit and moves on instead of moving the caret.
    press(*g, Qt::Key_Right);
    QCOMPARE(g->text(2, 2), QStringLiteral("x"));
    QCOMPARE(g->activeCol(), 3);
    QVERIFY(g->isEditing());
    QCOMPARE(editor(*g)->text(), QStringLiteral("next"));
    press(*g, Qt::Key_Up);
    QCOMPARE(g->activeRow(), 1);

    // On-key editing: the first key opens the cell and replaces its text.
    auto k = makeGrid(2, 2, GridControl::EditMode::OnKey);
    k->setText(1, 1, QStringLiteral("abc"));
    k->setActiveCell(1, 1);
    QVERIFY(!k->isEditing());
    // A key code sent without Shift produces the lower-case letter, hence the "q" expected below.
    QTest::keyClick(k->mainView(), Qt::Key_Q);
    QVERIFY(k->isEditing());
    press(*k, Qt::Key_Return);
    QCOMPARE(k->text(1, 1), QStringLiteral("q"));
    QCOMPARE(k->activeRow(), 2);
}

void TestGridControl::focusReturnsToOpenEditor_data()
{
    QTest::addColumn<int>("frozenCols");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("throughCall");
    QTest::newRow("grid focused, scrolling part") << 0 << 2 << false;
    QTest::newRow("grid focused, frozen column") << 1 << 1 << false;
    QTest::newRow("focusEditor, scrolling part") << 1 << 2 << true;
    QTest::newRow("focusEditor, frozen column") << 1 << 1 << true;
}

void TestGridControl::focusReturnsToOpenEditor()
{
    // The table combines two choices: whether the cell lies in a frozen column or in the scrolling
    // part, and whether the focus comes through focusEditor() or through plain setFocus() on the
    // grid.
    QFETCH(int, frozenCols);
    QFETCH(int, col);
    QFETCH(bool, throughCall);
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *g = new GridControl(&window);
    g->setGeometry(0, 30, 400, 250);
    g->setMaxRows(3);
    g->setMaxCols(3);
    g->setFrozenCols(frozenCols);
    g->setEditMode(GridControl::EditMode::Permanent);
    g->setText(1, col, QStringLiteral("7"));
    // As in a dialog: the editor opens before the window is shown, and the
    // window starts with the keyboard elsewhere.
    g->setActiveCell(1, col);
    other->setFocus();
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(QApplication::focusWidget(), other);
    // The editor is already open while another widget has the keyboard. This is the state the test
    // is about: nothing is left to open, only the focus has to be passed on.
    QVERIFY(g->isEditing());
    if (throughCall)
        g->focusEditor();
    else
        g->setFocus();
    // Waits, since the focus may be handed on through the event loop. The keys that follow go to
    // the focused widget and not to an editor found by search, so they arrive only if the focus
    // really did.
    QTRY_VERIFY(QApplication::focusWidget() != other);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    QVERIFY(g->commitEdit());
    QCOMPARE(g->text(1, col), QStringLiteral("42")); // replaced, not appended to

    // Moving on closes that editor; the keyboard must follow to the next one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return has opened the cell below, with a new editor. The digits typed next show that the
    // focus went along and did not stay with the closed one.
    QCOMPARE(g->activeRow(), 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QVERIFY(g->commitEdit());
    QCOMPARE(g->text(2, col), QStringLiteral("5"));
}

void TestGridControl::changedAfterEveryEditBeforeLeaving()
{
    auto g = makeGrid(3, 2, GridControl::EditMode::Permanent);
    g->setNumber(CellRange::block(1, 1, 3, 2), 0, 0, 999);
    QStringList events;
    connect(g.get(), &GridControl::changed, g.get(), [&](int r, int c) {
        // By the time changed() is emitted the cell already holds the new text. The handler then
        // writes into the same cell, which must not set off another changed().
        events << QStringLiteral("changed %1,%2 %3").arg(r).arg(c).arg(g->text(r, c));
        g->setText(r, c, QString::number(g->value(r, c), 'f', 1)); // callers write back a format
    });
    connect(g.get(), &GridControl::leaveCell, g.get(), [&](int r, int c, int nr, int nc) {
        events << QStringLiteral("leave %1,%2>%3,%4").arg(r).arg(c).arg(nr).arg(nc);
    });

    g->setActiveCell(1, 1);
    // Moving the cursor to the start cell may record a leave event, which is no part of what is
    // tested.
    events.clear();
    type(*g, QStringLiteral("42"));
    press(*g, Qt::Key_Return);
    // The order matters: a handler of leaveCell can rely on changed() having run for the cell, so
    // it sees the reformatted 42.0.
    QCOMPARE(events, QStringList({"changed 1,1 42", "leave 1,1>2,1"}));
    QCOMPARE(g->text(1, 1), QStringLiteral("42.0"));

    // Passing through a cell without typing is no edit.
    events.clear();
    press(*g, Qt::Key_Up);
    press(*g, Qt::Key_Down);
    QCOMPARE(events, QStringList({"leave 2,1>1,1", "leave 1,1>2,1"}));

    // Typing the value the cell already had is still an edit.
    g->setActiveCell(1, 1);
    events.clear();
    type(*g, QStringLiteral("42"));
    QVERIFY(g->commitEdit());
    // The cell held 42.0 and the text typed over it was 42. The edit is reported because keys were
    // typed, not because the value differs.
    QCOMPARE(events, QStringList({"changed 1,1 42"}));

    // The edit is reported when the focus goes to another widget (an OK button, say).
    auto *other = new QLineEdit(g.get());
    other->move(0, 250);
    other->show();
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.get()));
    g->setActiveCell(2, 2);
    // The editor must really have the focus first, otherwise moving it to the other widget would
    // take nothing away and report nothing.
    editor(*g)->setFocus();
    QTRY_VERIFY(editor(*g)->hasFocus());
    events.clear();
    type(*g, QStringLiteral("7"));
    other->setFocus();
    // Checked without waiting: the edit is committed as part of losing the focus, so an OK button
    // that takes the focus finds the value stored.
    QCOMPARE(events, QStringList({"changed 2,2 7"}));
    QCOMPARE(g->text(2, 2), QStringLiteral("7.0"));
}

void TestGridControl::lockedAndReadOnlyCellsCannotBeEdited()
{
    auto g = makeGrid(2, 3, GridControl::EditMode::Permanent);
    g->setLocked(CellRange::cell(1, 1), true);
    g->setStaticText(CellRange::cell(1, 2));
    g->setText(1, 1, QStringLiteral("head"));
    g->setText(1, 2, QStringLiteral("fixed"));
    QSignalSpy changed(g.get(), &GridControl::changed);
    for (int col : {1, 2}) {
        // A cell that cannot be edited can still be made active from code; it just opens no
        // editor, and keys sent to the view leave its text alone.
        g->setActiveCell(1, col);
        QVERIFY(!g->isEditing());
        QTest::keyClicks(g->mainView(), QStringLiteral("zz"));
    }
    QCOMPARE(g->text(1, 1), QStringLiteral("head"));
    QCOMPARE(g->text(1, 2), QStringLiteral("fixed"));
    g->setActiveCell(1, 3);
    QVERIFY(g->isEditing());

    g->setEditMode(GridControl::EditMode::ReadOnly);
    QVERIFY(!g->isEditing());
    // Bait for the item view's own keyboard search, which looks for an entry starting with the
    // typed letters in the current column. Without the grid's handling, the z would move the
    // cursor to row 2.
    g->setText(2, 3, QStringLiteral("zebra"));
    QTest::keyClicks(g->mainView(), QStringLiteral("zz"));
    QCOMPARE(g->text(1, 3), QString());
    QCOMPARE(g->activeRow(), 1); // typing is not a search for a cell
    // Covers the setText() calls above as well: changed() reports edits by the user and not texts
    // set by the program.
    QCOMPARE(changed.size(), 0);
}

void TestGridControl::ownerKeysReachTheDialog()
{
    auto g = makeGrid(2, 2, GridControl::EditMode::Permanent);
    // These keys are passed on through keyPressed() and are not acted on by the grid or its
    // editor, so the owner decides what they do.
    g->setOwnerKeys({Qt::Key_Delete, Qt::Key_F6});
    g->setText(1, 1, QStringLiteral("12"));
    g->setActiveCell(1, 1);
    QSignalSpy keys(g.get(), &GridControl::keyPressed);
    QLineEdit *e = editor(*g);
    QVERIFY(e);
    // With the caret in front of "12", a Delete that reached the editor would remove the 1, so the
    // text check below can detect it.
    e->setCursorPosition(0);
    QTest::keyClick(e, Qt::Key_Delete); // an editor would otherwise eat it
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys[0][0].toInt(), int(Qt::Key_Delete));
    QCOMPARE(e->text(), QStringLiteral("12"));
    g->setLocked(CellRange::cell(1, 1), true);
    // Sent to the main view this time, to show that owner keys are reported from there as well as
    // from an editor.
    QTest::keyClick(g->mainView(), Qt::Key_F6);
    QCOMPARE(keys.size(), 2);
}

void TestGridControl::dropDownPicksFromItsList()
{
    auto g = makeGrid(3, 2, GridControl::EditMode::Permanent);
    g->setDropDown(CellRange::block(1, 2, 3, 2), {"1-A", "2-B", "3-C"});
    g->setText(1, 2, QStringLiteral("2-B"));
    g->setText(2, 2, QStringLiteral("9-Z"));
    QCOMPARE(g->cellKind(1, 2), GridControl::CellKind::List);
    // The index is found by comparing the cell's text with the items, counted from 0. The text is
    // kept even if no item matches, as with 9-Z.
    QCOMPARE(g->dropDownIndex(1, 2), 1);
    QCOMPARE(g->dropDownIndex(2, 2), -1); // not one of the items
    QCOMPARE(g->dropDownIndex(1, 1), -1); // no drop-down
    QStringList events;
    connect(g.get(), &GridControl::changed, g.get(), [&](int r, int c) {
        events << QStringLiteral("changed %1,%2 %3").arg(r).arg(c).arg(g->text(r, c));
    });
    g->setActiveCell(1, 2);
    auto *box = dropDown(*g);
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(!editor(*g)); // no text to type into
    // A typed key picks the item it starts, reported at once.
    QTest::keyClicks(box, QStringLiteral("3"));
    // Reported when the item is picked. A text cell, by contrast, reports its edit when it is
    // committed.
    QCOMPARE(events, QStringList{"changed 1,2 3-C"});
    QCOMPARE(g->dropDownIndex(1, 2), 2);
    // Arrows and Enter move between cells; leaving is no further change.
    QTest::keyClick(box, Qt::Key_Down);
    // Down went to the next cell instead of the next item of the list, which is what an ordinary
    // combo box would have chosen.
    QCOMPARE(g->activeRow(), 2);
    QCOMPARE(g->text(1, 2), QStringLiteral("3-C"));
    QCOMPARE(events.size(), 1);
    box = dropDown(*g);
    QVERIFY(box);
    // Cell (2,2) holds 9-Z, which is not in the list, so nothing is selected; showing the first
    // item would misstate the cell.
    QCOMPARE(box->currentIndex(), -1);
    // What the program sets shows in the open list.
    g->setText(2, 2, QStringLiteral("1-A"));
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(events.size(), 1);
}

void TestGridControl::textSetReachesTheOpenEditor()
{
    auto g = makeGrid(2, 2, GridControl::EditMode::Permanent);
    g->setActiveCell(1, 1);
    // Leaves an edit pending, so that the following setText() meets an editor with typed text in
    // it.
    type(*g, QStringLiteral("typed"));
    // A value the owner refuses is put back while the cell is still open.
    g->setText(1, 1, QStringLiteral("kept"));
    QCOMPARE(editor(*g)->text(), QStringLiteral("kept"));
    QSignalSpy changed(g.get(), &GridControl::changed);
    // Setting the text has discarded the pending edit: the commit succeeds, but there is nothing
    // to report, and "typed" must not come back.
    QVERIFY(g->commitEdit());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(g->text(1, 1), QStringLiteral("kept"));
}

void TestGridControl::frozenPartsStayInViewWhenScrolled()
{
    // Far larger than the 400 by 300 window, so that both directions have to scroll.
    auto g = makeGrid(64, 130, GridControl::EditMode::ReadOnly);
    g->setRowHeadersVisible(true);
    g->setFrozenRows(4);
    g->setFrozenCols(3);
    g->setColumnWidths(1, 130, 5);
    g->setText(1, 1, QStringLiteral("corner"));
    QTableView *main = g->mainView(), *top = g->frozenRowsView(), *left = g->frozenColsView();
    QTableView *corner = g->frozenCornerView();

    g->setActiveCell(64, 130);
    QVERIFY(main->verticalScrollBar()->value() > 0);
    QVERIFY(main->horizontalScrollBar()->value() > 0);
    QVERIFY(top->isVisible() && left->isVisible() && corner->isVisible());

    int frozenH = 0, frozenW = 0;
    for (int r = 0; r < 4; ++r)
        frozenH += main->rowHeight(r);
    for (int c = 0; c < 3; ++c)
        frozenW += main->columnWidth(c);
    // The overlays on the left cover the row headers too, so their width is the header's plus that
    // of the frozen columns, whereas their height counts the frozen rows alone.
    const int vhw = main->verticalHeader()->width();
    QCOMPARE(top->geometry().height(), frozenH);
    QCOMPARE(left->geometry().width(), vhw + frozenW);
    QCOMPARE(corner->geometry().size(), QSize(vhw + frozenW, frozenH));
    // Overlays sit exactly over the main view's cell area.
    QCOMPARE(top->geometry().topLeft(), QPoint(main->frameWidth(), main->frameWidth()));

    // The frozen rows still show rows 1..4 while the main view shows the bottom.
    const QPoint inside(frozenW + 5, 3);
    QCOMPARE(top->indexAt(inside).row(), 0);
    QVERIFY(main->indexAt(inside).row() > 4);
    QCOMPARE(corner->indexAt(QPoint(3, 3)), main->model()->index(0, 0));
    // ...and follow the main view in the other direction.
    QCOMPARE(top->horizontalScrollBar()->value(), main->horizontalScrollBar()->value());
    QCOMPARE(left->verticalScrollBar()->value(), main->verticalScrollBar()->value());
    QCOMPARE(left->indexAt(QPoint(3, main->viewport()->height() - 3)).row(),
             main->indexAt(QPoint(frozenW + 5, main->viewport()->height() - 3)).row());

    // Moving up to the first scrolling row brings it out from under the frozen rows.
    g->setActiveCell(5, 50);
    // Row 5 has index 4. Scrolling it to the very top of the main view would make it visible to Qt
    // but leave it covered by the overlay, so its position has to be at least the height of the
    // frozen rows.
    QVERIFY(main->rowViewportPosition(4) >= frozenH);
    g->setActiveCell(5, 4);
    QVERIFY(main->columnViewportPosition(3) >= frozenW);

    // A given row first below the frozen rows, as when a window opens on it.
    g->setTopRow(20);
    QCOMPARE(g->topRow(), 20);
    // One pixel below the frozen rows lies index 19, which is row 20.
    QCOMPARE(main->rowAt(frozenH + 1), 19);
    QCOMPARE(top->indexAt(inside).row(), 0);
}

void TestGridControl::hiddenColumnsAreSkipped()
{
    auto g = makeGrid(2, 4, GridControl::EditMode::Permanent);
    g->setFrozenCols(2);
    g->setColumnHidden(2, true);
    QVERIFY(g->isColumnHidden(2));
    QVERIFY(g->frozenColsView()->isColumnHidden(1));
    // Two columns are frozen but one is hidden, so the overlay is just the header plus column 1
    // wide. If the hidden column were counted, the overlay would cover part of the scrolling
    // cells.
    QCOMPARE(g->frozenColsView()->width(),
             g->mainView()->verticalHeader()->width() + g->columnWidthPixels(1));
    g->setActiveCell(1, 1);
    press(*g, Qt::Key_Tab);
    // Skipping column 2 takes the cursor out of the frozen part into the scrolling one, and Left
    // brings it back the same way.
    QCOMPARE(g->activeCol(), 3);
    press(*g, Qt::Key_Left);
    QCOMPARE(g->activeCol(), 1);
    g->setColumnHidden(2, false);
    press(*g, Qt::Key_Right);
    QCOMPARE(g->activeCol(), 2);
}

void TestGridControl::tabSeparatedRow()
{
    auto g = makeGrid(3, 5, GridControl::EditMode::ReadOnly, false);
    g->setText(2, 1, QStringLiteral("keep"));
    g->setText(2, 4, QStringLiteral("overwritten"));
    // Starting at column 2, the fields go to columns 2 to 5: a, b, an empty one and c. The empty
    // field clears "overwritten", and the two fields beyond column 5 are dropped and do not run on
    // into row 3.
    g->setRowText(2, 2, QStringLiteral("a\tb\t\tc\textra\tmore"));
    const QStringList row = {g->text(2, 1), g->text(2, 2), g->text(2, 3), g->text(2, 4), g->text(2, 5)};
    QCOMPARE(row, QStringList({"keep", "a", "b", "", "c"}));
    QCOMPARE(g->text(1, 2), QString());
    QCOMPARE(g->text(3, 2), QString());
}

void TestGridControl::deleteRowMovesLaterRowsUp()
{
    auto g = makeGrid(4, 2, GridControl::EditMode::Permanent, false);
    for (int r = 1; r <= 4; ++r) {
        g->setText(r, 1, QStringLiteral("r%1").arg(r));
        g->setRowHeaderText(r, QString::number(r));
    }
    // Row 4 is both red and locked and row 3 is just red, so after the deletion it can be told
    // which row each format came from.
    g->setTextColour(CellRange::block(3, 1, 4, 2), Qt::red);
    g->setLocked(CellRange::block(4, 1, 4, 2), true);
    g->deleteRow(2);
    const QStringList col = {g->text(1, 1), g->text(2, 1), g->text(3, 1), g->text(4, 1)};
    // With row 2 gone, r3 and r4 move up by one and an empty row fills the end; the grid keeps its
    // four rows.
    QCOMPARE(col, QStringList({"r1", "r3", "r4", ""}));
    QCOMPARE(g->textColour(2, 1), QColor(Qt::red)); // formats travel with their rows
    QVERIFY(g->isLocked(3, 1));
    QVERIFY(g->isLocked(4, 1)); // the empty last row takes the format of the row above it
    QCOMPARE(g->rowHeaderText(2), QStringLiteral("2")); // headers number positions

    // Row 4 is the empty one left by the first deletion, so removing it must not disturb r4 in row
    // 3.
    g->deleteRow(4);
    QCOMPARE(g->text(3, 1), QStringLiteral("r4"));
    g->deleteRow(3);
    // Deleting row 3 removed r4, although that row was locked. The lock keeps out typing, not
    // deletion by the program.
    QCOMPARE(g->dataRowCount(), 2);
}

void TestGridControl::drawingSuspendedDuringBatch()
{
    auto g = makeGrid(64, 130, GridControl::EditMode::ReadOnly);
    // Lets the paint events from showing the window pass, so they are not counted.
    QTest::qWait(20);
    PaintCounter counter;
    g->mainView()->viewport()->installEventFilter(&counter);
    {
        // Blockers nest: drawing resumes when the outermost one is destroyed, so a function using
        // its own blocker can be called from within a larger batch.
        GridControl::UpdateBlocker outer(*g);
        {
            GridControl::UpdateBlocker inner(*g);
            for (int r = 1; r <= 64; ++r)
                for (int c = 1; c <= 130; ++c)
                    g->setText(r, c, QStringLiteral("%1").arg(r * c));
        }
        g->setTextColour(CellRange::block(1, 1, 64, 130), Qt::blue);
        // A rebuild also resizes and hides columns; that must not show either.
        g->setColumnWidths(1, 130, 6);
        g->setColumnHidden(2, true);
        // Runs the event loop while still blocked, giving a paint request that slipped through the
        // chance to arrive and be counted.
        QTest::qWait(30);
        QCOMPARE(counter.paints, 0); // the inner pair ending does not resume drawing
    }
    QTRY_VERIFY(counter.paints > 0);
    // 64 times 130 is 8320, so the last cell took its text although nothing was drawn at the time.
    QCOMPARE(g->mainView()->model()->index(63, 129).data().toString(), QStringLiteral("8320"));
}

// A batch sets every cell again, as a window's refresh does, with one
// change among them. After it the screen must show the change, the current
// cell and scroll position must be kept, and a change of a cell's contents
// alone repaints no more than that cell.
void TestGridControl::batchLeavesScreenAsDrawnAfresh_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("contentsOnly"); // shown after one round of events
    QTest::addColumn<bool>("cellOnly");     // the main view repaints only the changed cell
    QTest::newRow("nothing") << "nothing" << true << true;
    QTest::newRow("text of a scrolled cell") << "text" << true << true;
    QTest::newRow("text colour") << "colour" << true << true;
    QTest::newRow("alignment") << "align" << true << true;
    // The watched viewport is the main view's, and the changed cell is shown by an overlay, so no
    // claim is made about what the main view repaints.
    QTest::newRow("cell of the frozen rows") << "frozen row" << true << false;
    QTest::newRow("cell of the frozen columns") << "frozen column" << true << false;
    QTest::newRow("row header of the same width") << "header" << true << false;
    // A wider header moves the cells sideways, so the layout must settle first and more than one
    // round of events is allowed.
    QTest::newRow("wider row header") << "wide header" << false << false;
    QTest::newRow("column width") << "width" << false << false;
    QTest::newRow("hidden column") << "hide" << false << false;
}

void TestGridControl::batchLeavesScreenAsDrawnAfresh()
{
    QFETCH(QString, change);
    QFETCH(bool, contentsOnly);
    QFETCH(bool, cellOnly);
    constexpr int Rows = 40, Cols = 30;
    auto g = makeGrid(Rows, Cols, GridControl::EditMode::ReadOnly);
    g->setSelection(GridControl::Selection::ActiveCell);
    g->setRowHeadersVisible(true);
    g->setFrozenRows(2);
    g->setFrozenCols(2);
    // Clears the grid and sets it up again from nothing, then makes the one named change. An empty
    // name matches no branch and gives the plain grid. Since the other values are repeated
    // exactly, a repaint elsewhere would be caused by the rewriting and not by a difference.
    auto fill = [&](const QString &changed) {
        g->clearAll();
        for (int r = 1; r <= Rows; ++r) {
            g->setRowHeaderText(r, QString::number(r));
            for (int c = 1; c <= Cols; ++c)
                g->setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
        g->setColumnWidths(1, Cols, 5);
        g->setTextColour(CellRange::block(1, 1, Rows, Cols), Qt::darkBlue);
        g->setAlignment(CellRange::block(1, 1, Rows, Cols), GridControl::Align::Centre);
        if (changed == "text")
            g->setText(20, 15, QStringLiteral("NEW"));
        else if (changed == "colour")
            g->setTextColour(CellRange::cell(20, 15), Qt::red);
        else if (changed == "align")
            g->setAlignment(CellRange::cell(20, 15), GridControl::Align::Left);
        else if (changed == "frozen row")
            g->setText(1, 15, QStringLiteral("NEW"));
        else if (changed == "frozen column")
            g->setText(20, 1, QStringLiteral("NEW"));
        else if (changed == "header")
            g->setRowHeaderText(20, QStringLiteral("X"));
        else if (changed == "wide header")
            g->setRowHeaderText(20, QStringLiteral("WIDER HEADER"));
        else if (changed == "width")
            g->setColumnWidths(15, 15, 9);
        else if (changed == "hide")
            g->setColumnHidden(14, true);
    };
    {
        GridControl::UpdateBlocker block(*g);
        fill(QString());
    }
    g->setActiveCell(20, 15);
    // Puts the cell in the middle, clear of the frozen parts that could cover it.
    g->mainView()->scrollTo(g->mainView()->model()->index(19, 14), QAbstractItemView::PositionAtCenter);
    vx::test::settlePainting();
    const int top = g->topRow();
    const int h = g->mainView()->horizontalScrollBar()->value();
    // Makes sure the view has scrolled both ways. At the origin, a batch that reset the scroll
    // position would go unnoticed.
    QVERIFY(top > 3 && h > 0);
    // The two pictures must agree before the batch, so that a difference found afterwards is due
    // to the batch.
    QVERIFY(onScreen(*g) == drawnAfresh(*g));

    // Drawing afresh sends paint events of its own: counted only before it.
    PaintCounter counter;
    vx::test::settlePainting(); // what drawing afresh left queued
    g->mainView()->viewport()->installEventFilter(&counter);
    {
        GridControl::UpdateBlocker block(*g);
        fill(change);
    }
    vx::test::settlePainting(contentsOnly ? 1 : 4);
    // Taken off before the next comparison, because drawing afresh sends paint events that would
    // be added to the count.
    g->mainView()->viewport()->removeEventFilter(&counter);
    QVERIFY(onScreen(*g) == drawnAfresh(*g));
    QCOMPARE(g->activeRow(), 20);
    QCOMPARE(g->activeCol(), 15);
    QCOMPARE(g->topRow(), top);
    QCOMPARE(g->mainView()->horizontalScrollBar()->value(), h);
    if (cellOnly) {
        const QRect cell = g->mainView()->visualRect(g->mainView()->model()->index(19, 14));
        // One pixel of margin is allowed around the cell. The empty region is tested separately
        // because QRect::contains() is false for an empty rectangle, which is the result when
        // nothing was repainted.
        QVERIFY2(cell.adjusted(-1, -1, 1, 1).contains(counter.painted.boundingRect()) ||
                     counter.painted.isEmpty(),
                 qPrintable(QStringLiteral("repainted %1 paints over %2,%3 %4x%5")
                                .arg(counter.paints)
                                .arg(counter.painted.boundingRect().x())
                                .arg(counter.painted.boundingRect().y())
                                .arg(counter.painted.boundingRect().width())
                                .arg(counter.painted.boundingRect().height())));
        // Works in both directions: a real change must repaint, and a batch that ends with the
        // same contents must cause no paint at all.
        QCOMPARE(counter.paints > 0, change != "nothing");
    }
}

void TestGridControl::cellsWithoutEditorShowTheirFormats_data()
{
    QTest::addColumn<bool>("compact");
    // The number also serves as the index of the third of the cell that should hold the text, so
    // the test relies on Left, Centre and Right being 0, 1 and 2.
    QTest::addColumn<int>("align");
    QTest::newRow("left") << false << int(GridControl::Align::Left);
    QTest::newRow("centre") << false << int(GridControl::Align::Centre);
    QTest::newRow("right") << false << int(GridControl::Align::Right);
    QTest::newRow("compact, left") << true << int(GridControl::Align::Left);
    QTest::newRow("compact, right") << true << int(GridControl::Align::Right);
}

void TestGridControl::cellsWithoutEditorShowTheirFormats()
{
    QFETCH(bool, compact);
    QFETCH(int, align);
    const QColor ink(255, 0, 0), paper(200, 230, 255);
    auto g = makeGrid(4, 3, GridControl::EditMode::ReadOnly);
    g->setCompactText(compact);
    g->setColumnWidths(1, 3, 12);
    g->setText(2, 2, QStringLiteral("88"));
    g->setTextColour(CellRange::cell(2, 2), ink);
    g->setBackColour(CellRange::cell(2, 2), paper);
    g->setAlignment(CellRange::cell(2, 2), GridControl::Align(align));
    g->setText(3, 3, QStringLiteral("x"));
    // Keeps the frame of the active cell away from cell (2,2), whose pixels are counted.
    g->setActiveCell(3, 3);
    QTableView *v = g->mainView();
    const QImage img = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = v->visualRect(v->model()->index(1, 1));
    auto count = [&](const QRect &r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pred(QColor(img.pixel(x, y))) ? 1 : 0;
        return n;
    };
    // Smoothed edges blend the red ink with the background, so a range of reds is accepted. The
    // background itself is compared exactly.
    auto inked = [](const QColor &c) { return c.red() > 200 && c.green() < 120 && c.blue() < 120; };
    auto papered = [&](const QColor &c) { return c == paper; };
    // The text sits in the third of the cell its alignment names.
    const int third = cell.width() / 3;
    // In a cell 90 pixels wide a third is 30, so right-aligned text, number 2, has to lie in the
    // third starting 60 pixels from the left edge.
    const int x0 = cell.left() + third * align;
    for (int part = 0; part < 3; ++part) {
        const QRect r(cell.left() + third * part, cell.top(), third, cell.height());
        if (cell.left() + third * part == x0)
            QVERIFY2(count(r, inked) > 0, "no text where it is aligned");
        else
            QCOMPARE(count(r, inked), 0);
    }
    // The outer 2 pixels are left out because of the cell borders. More than half of the area must
    // have the exact background colour, which leaves room for the digits.
    QVERIFY(count(cell.adjusted(2, 2, -2, -2), papered) > cell.width() * cell.height() / 2);
    // The active cell is framed in black; a cell away from it is not.
    auto black = [](const QColor &c) { return c.lightness() < 40; };
    const QRect active = v->visualRect(v->model()->index(2, 2));
    // A strip 2 pixels high just inside the top edge. Black pixels amounting to one full line of
    // it are enough, so the exact position of the frame does not matter.
    const QRect edge(active.left() + 1, active.top() + 1, active.width() - 2, 2);
    QVERIFY(count(edge, black) >= edge.width());
    const QRect plain = v->visualRect(v->model()->index(0, 0));
    QCOMPARE(count(QRect(plain.left() + 1, plain.top() + 1, plain.width() - 2, 2), black), 0);
}

void TestGridControl::textTooLongEndsInAnEllipsis_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("align");
    QTest::newRow("compact, centred") << true << int(GridControl::Align::Centre);
    QTest::newRow("compact, right") << true << int(GridControl::Align::Right);
    QTest::newRow("compact, left") << true << int(GridControl::Align::Left);
    QTest::newRow("centred") << false << int(GridControl::Align::Centre);
}

void TestGridControl::textTooLongEndsInAnEllipsis()
{
    QFETCH(bool, compact);
    QFETCH(int, align);
    const QColor ink(255, 0, 0);
    auto g = makeGrid(3, 3, GridControl::EditMode::ReadOnly);
    g->setCompactText(compact);
    // Six characters wide: the ten digits have to be cut, and "12" fits.
    g->setColumnWidth(1, 6);
    const QString fits = QStringLiteral("12"), full = QStringLiteral("1234567890");
    g->setText(1, 1, full);
    g->setText(2, 1, fits);
    g->setTextColour(CellRange::block(1, 1, 2, 1), ink);
    g->setAlignment(CellRange::block(1, 1, 2, 1), GridControl::Align(align));
    QTableView *v = g->mainView();
    const QImage img = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = v->visualRect(v->model()->index(0, 0));
    // Counts the inked pixels, not the columns, between x0 and x1 over the full height of the
    // cell.
    auto inkedColumns = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor c(img.pixel(x, y));
                n += c.red() > 200 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
            }
        return n;
    };
    // Cut at its end, the text starts inside the cell and the ellipsis ends
    // inside it: nothing is cut at either edge.
    QVERIFY(inkedColumns(cell.left(), cell.right()) > 0);
    // Ink touching either edge would mean that a character was sliced off there. The risk is
    // greatest with centred or right-aligned text, which would stick out on the left if it were
    // not shortened first.
    QCOMPARE(inkedColumns(cell.left(), cell.left() + 1), 0);
    QCOMPARE(inkedColumns(cell.right() - 1, cell.right()), 0);
    // Three dots after the start of the value: the last fifth of the text
    // is three short marks on the base line, far less ink than digits.
    const int fifth = cell.width() / 5;
    // The ink at the end must be less than half of that at the start, so dots pass and digits in
    // their place would not.
    QVERIFY(2 * inkedColumns(cell.right() - fifth, cell.right()) <
            inkedColumns(cell.left(), cell.left() + fifth));

    // The full value is the tooltip of the cell that cuts it, and only of it.
    auto tipAt = [&](int row0) {
        const QPoint at = v->visualRect(v->model()->index(row0, 0)).center();
        // Sent straight to the viewport in place of waiting for the mouse to rest, so the answer
        // does not depend on timing or on where the pointer is.
        QHelpEvent help(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(v->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The cell that fits is asked first. The tooltip is shared by the whole application, so one
    // still showing from the cut cell would be taken for this cell's.
    QCOMPARE(tipAt(1), QString());
    QCOMPARE(tipAt(0), full);
}

void TestGridControl::rowsSelectedOneByOne()
{
    auto g = makeGrid(5, 3, GridControl::EditMode::ReadOnly);
    g->setSelection(GridControl::Selection::Rows);
    QAbstractItemModel *m = g->mainView()->model();
    // Takes a row counted from 1 and clicks in its second column, with no modifier key held.
    auto clickRow = [&](int row) {
        const QRect r = g->mainView()->visualRect(m->index(row - 1, 1));
        QTest::mouseClick(g->mainView()->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickRow(2);
    clickRow(4);
    QCOMPARE(g->selectedRows(), QList<int>({2, 4}));
    clickRow(2);
    // A second click on row 2 takes it out again and leaves row 4 selected. In an ordinary item
    // view a plain click would have replaced the selection.
    QCOMPARE(g->selectedRows(), QList<int>({4}));
    QVERIFY(g->isRowSelected(4) && !g->isRowSelected(2));
    g->selectAllRows();
    QCOMPARE(g->selectedRows().size(), 5);
    g->clearRowSelection();
    QVERIFY(g->selectedRows().isEmpty());
}

void TestGridControl::gridFontAndWidthsInCharacters()
{
    auto g = makeGrid(2, 3, GridControl::EditMode::ReadOnly, false);
    QCOMPARE(g->gridFont().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(g->gridFont().pointSize(), 9);
    QVERIFY(g->gridFont().bold());
    // QFont repeats the name that was asked for, while QFontInfo names the font really used, so
    // this fails on a machine where the font is not installed.
    QCOMPARE(QFontInfo(g->gridFont()).family(), QStringLiteral("Liberation Sans"));

    g->setColumnWidth(1, 8);
    const int narrow = g->columnWidthPixels(1);
    // Eight characters of width must hold eight zeros in the grid's font.
    QVERIFY(QFontMetrics(g->gridFont()).horizontalAdvance(QStringLiteral("00000000")) <= narrow);
    // A width in characters follows the font.
    g->setGridFont(QStringLiteral("Arial"), 18, true);
    // Asking for Arial gives Liberation Sans, whose characters have the same widths, so layouts
    // measured for Arial still fit.
    QCOMPARE(g->gridFont().family(), QStringLiteral("Liberation Sans"));
    QVERIFY(g->columnWidthPixels(1) > narrow);
    QVERIFY(QFontMetrics(g->gridFont()).horizontalAdvance(QStringLiteral("00000000")) <=
            g->columnWidthPixels(1));
}

void TestGridControl::printHeaderNotation_data()
{
    using Lines = QList<GridControl::HeaderLine>;
    QTest::addColumn<QString>("header");
    QTest::addColumn<Lines>("lines");
    // /l, /c and /r choose the part that the following text belongs to, and /n ends the line. The
    // second /n in a row ends an empty line, while the last one opens no further line, so four /n
    // give four lines.
    QTest::newRow("two lines each with a blank after")
        << "/lMATH10 - Grade 10/cMARK DISTRIBUTION - Term/n/n/lJan 5/cTerm 2/rMs Smith/n/n"
        << Lines{{"MATH10 - Grade 10", "MARK DISTRIBUTION - Term", ""},
                 {},
                 {"Jan 5", "Term 2", "Ms Smith"},
                 {}};
    QTest::newRow("text without a part starts left") << "Title/rPage" << Lines{{"Title", "", "Page"}};
    // The slash in 1/2 is followed by no known letter, so it is kept as text.
    QTest::newRow("a slash that starts no part stays") << "/l1/2 done" << Lines{{"1/2 done", "", ""}};
    // An empty header has no lines at all, as opposed to one blank line, so it takes up no room.
    QTest::newRow("empty") << "" << Lines{};
}

void TestGridControl::printHeaderNotation()
{
    QFETCH(QString, header);
    QFETCH(QList<GridControl::HeaderLine>, lines);
    const auto got = GridControl::parseHeader(header);
    // Compared first because a failure ends the test here, before the loop could read past the end
    // of the expected lines.
    QCOMPARE(got.size(), lines.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].left, lines[i].left);
        QCOMPARE(got[i].centre, lines[i].centre);
        QCOMPARE(got[i].right, lines[i].right);
    }
}

void TestGridControl::printedRangeShowsFilledCells()
{
    auto g = makeGrid(60, 27, GridControl::EditMode::ReadOnly, false);
    g->setColumnWidths(1, 27, 2.9);
    g->setRowHeights(16);
    // Cells with a background and no text, as in a bar chart: they must be printed although they
    // hold nothing to read. The single cell in row 10 serves to tell one printed range from
    // another.
    g->setBackColour(CellRange::block(55, 6, 59, 6), QColor(0, 0, 128));
    g->setBackColour(CellRange::cell(10, 10), QColor(0, 0, 128));

    // Draws one page of the given range into an image and counts the pixels of the exact navy
    // colour used above. The page size is the same for each range, so the counts can be compared.
    auto navyPixels = [&](const CellRange &range) {
        GridControl::PrintSettings p;
        p.header = QStringLiteral("/cTitle/n/n");
        p.range = range;
        g->setPrintSettings(p);
        QImage img(800, 1000, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        g->renderPage(painter, QRectF(0, 0, 800, 1000));
        // Drawing has to be finished before the image is read.
        painter.end();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == qRgb(0, 0, 128);
        return n;
    };
    const int bars = navyPixels(CellRange::block(40, 1, 60, 27));
    QVERIFY(bars > 0);
    // The range ends at row 54, one row above the bars, so a single navy pixel would mean that
    // cells outside the range are printed.
    QCOMPARE(navyPixels(CellRange::block(40, 1, 54, 27)), 0);
    QVERIFY(navyPixels(CellRange::block(1, 1, 60, 27)) > bars); // the cell in row 10 too

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF file runs the real print path without needing a printer on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("graph.pdf")));
    QVERIFY(g->print(printer));
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);
}

QTEST_MAIN(TestGridControl)
#include "tst_gridcontrol.moc"
