/*
 * Drives the options dialog with simulated keys and clicks and checks what reaches the settings,
 * the open class, the working state and the options file. All but the last two tests build a
 * Fixture, whose run() opens the dialog, hands it to a step and then presses OK or Cancel. The
 * dialog edits the Fixture's AppState while it is open, so a step can watch changes take effect,
 * and checks after run() see what OK kept or Cancel put back. The last two tests open the dialog
 * from the main window instead, to follow the settings into a restart and into printing.
 */
#include "core/calculate.h"
#include "dialogs/vxbrwse.h"
#include "dialogs/vxoption.h"
#include "platform/directorylist.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/colours.h"
#include "settings/colourschemes.h"
#include "settings/directories.h"
#include "settings/markformat.h"
#include "settings/optionsfile.h"
#include "shell/maingrid.h"
#include "support/celltyping.h"
#include "support/markfixture.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"
#include "support/testprogram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <string>

using namespace vx;
using vx::test::ModalScript;
using vx::test::ScriptedMessages;

namespace
{

// Paths in AppState are byte strings, so the name is encoded as the file system expects it.
std::string native(const QString &p)
{
    return QFile::encodeName(p).toStdString();
}

QByteArray readBytes(const QString &path)
{
    // A file that cannot be opened reads as empty, so callers cannot tell a missing file from an
    // empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failure here is recorded but leaves only this function; the caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

template <class W> W *child(QWidget &d, const char *name)
{
    // Both the object name and the type must match, so a wrong W gives null just as a wrong name
    // does. The warning then names the child before the caller uses the pointer.
    W *w = d.findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// Brings the tab holding w to the front, as a user would before touching it.
void showTabOf(QWidget &d, QWidget *w)
{
    auto *tabs = child<QTabWidget>(d, "Notebook");
    // A widget has one chain of parents, so at most one page matches. For a widget on no page the
    // current tab stays.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(w))
            tabs->setCurrentIndex(i);
}

// Types text into a field (an empty text clears it) and leaves it by a key
// that moves on.
QLineEdit *typeField(QWidget &d, const char *name, const QString &text, int leaveKey = Qt::Key_Tab)
{
    auto *e = child<QLineEdit>(d, name);
    showTabOf(d, e);
    // The page must be in front first, since a hidden field does not take the focus.
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    // Typing replaces the selected text, but typing nothing sends no key at all and would leave
    // the old text, so clearing needs Delete.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, text);
    // Range checks and defaults apply when the field is left. The field is returned so that
    // callers can read the corrected text.
    QTest::keyClick(e, Qt::Key(leaveKey));
    return e;
}

void clickCheck(QWidget &d, const char *name)
{
    auto *c = child<QCheckBox>(d, name);
    showTabOf(d, c);
    // This toggles the box and does not set it, so the outcome depends on the state the options
    // gave it.
    c->click();
}

void click(QWidget &d, const char *name)
{
    // The common base class lets this serve push buttons and tool buttons alike.
    auto *b = child<QAbstractButton>(d, name);
    showTabOf(d, b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void chooseScheme(QWidget &d, const char *scheme)
{
    auto *c = child<QComboBox>(d, "CoColorscheme");
    showTabOf(d, c);
    const int i = c->findText(scheme);
    QVERIFY(i >= 0);
    c->setCurrentIndex(i);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so it is sent by hand.
    emit c->activated(i);
}

void clickPalette(QWidget &d, int item, Colour colour)
{
    auto *items = child<QListWidget>(d, "LstColorItems");
    showTabOf(d, items);
    // The palette colours the selected item, so the row comes first. Button names count from 1:
    // yellow has index 11 and is Colour12.
    items->setCurrentRow(item);
    QTest::mouseClick(child<QToolButton>(d, qPrintable(QString("Colour%1").arg(PaletteIndex(colour) + 1))),
                      Qt::LeftButton);
}

const Colour Red{255, 0, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0}, Teal{0, 128, 128}, White{255, 255, 255},
    Black{0, 0, 0}, Aqua{0, 255, 255};

// The dialog alone on a state read from an options file of its own.
struct Fixture {
    // Members are destroyed in reverse order, so the dialog goes before the state, messages and
    // locks it was built with, and the directory goes last of all.
    QTemporaryDir dir;
    AppState st;
    ScriptedMessages msgs;
    RecordedKeyboardLocks locks;
    std::unique_ptr<TFvxoption> dlg;
    int redisplays = 0;

    explicit Fixture(const QByteArray &ini = {})
    {
        // The directories must be set and the file written before LoadOptions reads it; the empty
        // class and the dialog are then made from loaded options. With no ini text there is no
        // file, and the defaults apply.
        const std::string d = native(dir.path()) + "/";
        st.work.startupdir = st.work.optionsdir = d;
        if (!ini.isEmpty())
            writeBytes(iniPath(), ini);
        LoadOptions(st);
        ResetToEmptyClass(st, locks);
        dlg = std::make_unique<TFvxoption>(st, msgs, locks);
    }
    QString iniPath() const { return QDir(dir.path()).filePath("vxwin.ini"); }
    QByteArray ini() const { return readBytes(iniPath()); }

    // Opens the dialog, runs step in it, then presses finish ("BbOk" or
    // "BbCancel") unless the step closed it. True after OK.
    bool run(const std::function<void(QDialog &)> &step, const char *finish = "BbOk")
    {
        // ShowOptions blocks until the dialog closes, so the script must be waiting before the
        // call.
        ModalScript s;
        s.then("Fvxoption", [&](QDialog &d) {
            step(d);
            // A step may have closed the dialog itself. OK can also be refused, and Cancel can be
            // answered with No, so a dialog still open after the press is rejected to let
            // ShowOptions return.
            if (d.isVisible() && finish)
                click(d, finish);
            if (d.isVisible())
                d.done(QDialog::Rejected);
        });
        // The callback counts how often the dialog asks for the class to be drawn again.
        return dlg->ShowOptions([this] { ++redisplays; });
    }
};

} // namespace

class TstOptions : public QObject
{
    Q_OBJECT

private slots:
    void rangeFields();
    void markFormatOfPercentFields();
    void editCases();
    void schemesColourThePreview();
    void paletteAndCustomScheme();
    void okSavesOnlyChanges();
    void cancelAsksAndRestoresEverything();
    void directoriesAreValidated();
    void browseFillsTheField();
    void resultsGoStaleAsTheSettingsSay();
    void helpFollowsTheTab();
    void roundTripThroughTheProgram();
    void printToFileReachesThePrintCommands();
};

void TstOptions::rangeFields()
{
    // Values in force: term 3, terms 6, extras 2, threshold 65, mark 70.
    Fixture f("[class]\r\nnumoftermsdef=6\r\nthreshold=65\r\nrwmark=70\r\n");
    struct Case {
        const char *field;
        const char *typed;
        const char *shown;
    };
    // The rows run in order in one dialog, so each starts from what the last left. The mark starts
    // at 70 and accepts 100, so 200 falls back to 100, not 70. An empty number of terms gives 4,
    // not the 6 in force.
    const Case cases[] = {
        {"Edrwterm", "11", "3"},        {"Edrwterm", "", "3"},        {"Edrwterm", "10", "10"},
        {"Ednumoftermsdef", "11", "6"}, {"Ednumoftermsdef", "", "4"}, {"Ednumoftermsdef", "0", "4"},
        {"Edextradef", "61", "2"},      {"Edextradef", "0", "0"},     {"Edextradef", "", "0"},
        {"Edthreshold", "101", " 65"},  {"Edthreshold", "", "  0"},   {"Edthreshold", "70", " 70"},
        {"Edrwmark", "100", "100"},     {"Edrwmark", "200", "100"},   {"Edrwmark", "", "  0"},
    };
    QVERIFY(f.run([&](QDialog &d) {
        for (const Case &c : cases) {
            // Enter moves on as Tab does; it must not press OK.
            const QLineEdit *e = typeField(d, c.field, c.typed, Qt::Key_Return);
            QVERIFY(d.isVisible());
            // Return must have moved the focus, or the field's check has not run and the text
            // below proves nothing.
            QVERIFY(!e->hasFocus());
            QVERIFY2(e->text() == c.shown,
                     qPrintable(QString("%1 typed '%2' shows '%3'").arg(c.field, c.typed, e->text())));
        }
    }));
    // OK keeps the last accepted value of each field: the mark ends at 0 because its last row
    // cleared it.
    const Options &o = f.st.opt;
    QCOMPARE(o.rwterm, int16_t(10));
    QCOMPARE(o.numoftermsdef, int16_t(4));
    QCOMPARE(o.extradef, int16_t(0));
    QCOMPARE(o.threshold, 70.0);
    QCOMPARE(o.rwmark, 0.0);
}

void TstOptions::markFormatOfPercentFields()
{
    struct Case {
        bool showdec;
        const char *threshold;
    };
    for (const Case c : {Case{false, " 65"}, Case{true, "65.0"}}) {
        Fixture f("[class]\r\nthreshold=65\r\n");
        // The format is set after the dialog is built, so the fields must be filled on opening.
        // Without decimals 65 is padded to three places.
        f.st.work.MarkFormat = MarkFormatFor(c.showdec);
        QString shown;
        f.run([&](QDialog &d) { shown = child<QLineEdit>(d, "Edthreshold")->text(); }, "BbCancel");
        QCOMPARE(shown, QString(c.threshold));
    }
}

void TstOptions::editCases()
{
    struct Case {
        const char *what;
        std::function<void(QDialog &)> step;
        std::function<bool(const AppState &)> check;
        // Tells whether OK should report a save; it is false where nothing in the options file
        // changes.
        bool saves = true;
    };
    // In the grid ssmg, row r holds group r - 2; column 1 is its start mark, column 3 its stop
    // mark and column 5 its letter. Cell (4, 1) is thus mkgroups[2].low.
    const Case cases[] = {
        {"clearing letter 3 leaves two groups, letters 4 and 5 notwithstanding",
         [](QDialog &d) {
             auto *g = child<GridControl>(d, "ssmg");
             showTabOf(d, g);
             g->setActiveCell(5, 5);
             click(d, "BnClearEntry");
         },
         [](const AppState &st) {
             // Counting stops at the first empty letter: group 3 is cleared, so the count is 2
             // although group 4 still has its D. The open class takes the same count.
             return st.opt.nummkgroupsdef == 2 && st.cls.nummkgroups == 2 &&
                    st.opt.mkgroups[3].letter.empty() && st.opt.mkgroups[4].letter == "D";
         }},
        {"Delete on the grid clears a start mark",
         [](QDialog &d) {
             auto *g = child<GridControl>(d, "ssmg");
             showTabOf(d, g);
             g->setActiveCell(4, 1);
             g->setFocus();
             // Keys go to the view inside the grid, which is the widget that handles them.
             QTest::keyClick(g->mainView(), Qt::Key_Delete);
         },
         [](const AppState &st) { return st.opt.mkgroups[2].low == -1 && st.opt.nummkgroupsdef == 6; }},
        {"a typed -1 empties a stop mark",
         [](QDialog &d) {
             auto *g = child<GridControl>(d, "ssmg");
             showTabOf(d, g);
             test::typeCell(*g, 3, 3, "-1");
             QCOMPARE(g->text(3, 3), QString());
             test::typeCell(*g, 4, 5, "B+");
             QCOMPARE(g->textColour(4, 5), QColor(255, 0, 0));
         },
         [](const AppState &st) {
             return st.opt.mkgroups[1].high == -1 && st.opt.mkgroups[2].letter == "B+";
         }},
        {"an empty record extension puts back the one at opening",
         [](QDialog &d) {
             QCOMPARE(typeField(d, "Eddefrecext", "")->text(), QString("REC"));
             // REC is back to what it was, so this second field gives OK something to save.
             typeField(d, "Eddeftxtext", "DAT");
         },
         [](const AppState &st) { return st.opt.defrecext == "REC" && st.opt.deftxtext == "DAT"; }},
        {"an empty file name gives LOG.TXT",
         [](QDialog &d) {
             clickCheck(d, "Cbprinttofile");
             QVERIFY(child<QLineEdit>(d, "Eddevicename")->isEnabled());
             // Ticking the box enables the name field and moves the focus there.
             QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "Eddevicename"));
             QCOMPARE(typeField(d, "Eddevicename", "")->text(), QString("LOG.TXT"));
         },
         // Print to File is no setting of the file, and the name is as it was.
         [](const AppState &st) { return st.work.devicename == "LOG.TXT" && st.work.PrintToFile; }, false},
        {"the file name and the print size",
         [](QDialog &d) {
             QVERIFY(!child<QLineEdit>(d, "Eddevicename")->isEnabled());
             QVERIFY(!child<QLabel>(d, "LbDevicename")->isEnabled());
             clickCheck(d, "Cbprinttofile");
             typeField(d, "Eddevicename", "OUT.TXT");
             child<QComboBox>(d, "Coprintsizedef")->setCurrentIndex(2);
         },
         [](const AppState &st) {
             return st.work.devicename == "OUT.TXT" && st.opt.devicename == "OUT.TXT" &&
                    st.opt.printsizedef == "Small" && st.work.printsize == PrintSize::Small;
         }},
        {"short names, backups and the password prompt take effect at once",
         [](QDialog &d) {
             clickCheck(d, "Cbuselongnames");
             clickCheck(d, "Cbclassbackupdef");
             clickCheck(d, "Cbpwoptionondef");
             // This box starts ticked, so the click turns caps lock off, while the three before it
             // turn their settings on.
             clickCheck(d, "Cbcapslock_on");
         },
         [](const AppState &st) {
             return st.work.namewidth == 14 && st.work.classbackup && st.work.pwoption && !st.opt.capslock_on;
         }},
    };
    for (const Case &c : cases) {
        // A new Fixture for each row keeps one row's settings out of the next.
        Fixture f;
        QVERIFY2(f.run(c.step), c.what);
        QVERIFY2(c.check(f.st), c.what);
        QVERIFY2(f.msgs.progress ==
                     (c.saves ? std::vector<std::string>{"Saving options ..."} : std::vector<std::string>{}),
                 c.what);
        // A failed check inside a step leaves only the step, so the loop must stop here by itself.
        if (QTest::currentTestFailed())
            return;
    }
}

void TstOptions::schemesColourThePreview()
{
    struct Case {
        const char *scheme;
        Colour background, studinfo, marks, catmarks, termmarks, final, changed;
    };
    const Colour Lime{0, 255, 0}, Fuchsia{255, 0, 255}, Maroon{128, 0, 0}, Navy{0, 0, 128}, Green{0, 128, 0},
        Purple{128, 0, 128};
    const Case cases[] = {
        {"Default", White, Navy, Blue, Green, Purple, Red, Red},
        {"Classic", Blue, Aqua, White, Lime, Yellow, Red, Red},
        {"Light Blue", Aqua, Black, Blue, Fuchsia, Maroon, Red, Red},
        {"Monochrome", Black, White, White, White, White, Yellow, Yellow},
    };
    // Starting from Custom makes the first row a real change. The Fixture is shared, so each later
    // row starts from the scheme before it.
    Fixture f("[colours]\r\ncolorschemestr=Custom\r\n");
    for (const Case &c : cases) {
        QColor back, stud, mark, cat, term, fin, changed;
        f.run(
            [&](QDialog &d) {
                chooseScheme(d, c.scheme);
                GridControl *ss = child<GridControl>(d, "ss");
                back = ss->backgroundColour();
                // These cells of the preview each show one kind of text: student details, a mark,
                // a category mark, a term mark, a final mark and a changed item. They are read
                // while the dialog is open and compared afterwards.
                stud = ss->textColour(5, 2);
                mark = ss->textColour(6, 5);
                cat = ss->textColour(8, 9);
                term = ss->textColour(5, 11);
                fin = ss->textColour(5, 13);
                changed = ss->textColour(7, 1);
            },
            "BbOk");
        QVERIFY2(back == ToQColor(c.background), c.scheme);
        QVERIFY2(stud == ToQColor(c.studinfo) && mark == ToQColor(c.marks) && cat == ToQColor(c.catmarks),
                 c.scheme);
        QVERIFY2(term == ToQColor(c.termmarks) && fin == ToQColor(c.final) && changed == ToQColor(c.changed),
                 c.scheme);
        QCOMPARE(f.st.opt.colorschemestr.str(), std::string(c.scheme));
        QVERIFY(f.st.opt.color_marks == c.marks);
    }
}

void TstOptions::paletteAndCustomScheme()
{
    Fixture f("[colours]\r\ncolorschemestr=Custom\r\nbackgroundcolor=clYellow\r\ncolor_marks=clTeal\r\n");
    QVERIFY(f.run([&](QDialog &d) {
        auto *scheme = child<QComboBox>(d, "CoColorscheme");
        auto *ss = child<GridControl>(d, "ss");
        QCOMPARE(scheme->currentText(), QString("Custom"));
        QCOMPARE(ss->backgroundColour(), ToQColor(Yellow));
        // The first item is selected and the palette shows its colour.
        QCOMPARE(child<QListWidget>(d, "LstColorItems")->currentRow(), 0);
        QVERIFY(child<QToolButton>(d, "Colour12")->isChecked()); // yellow

        chooseScheme(d, "Classic");
        QCOMPARE(ss->backgroundColour(), ToQColor(Blue));
        QVERIFY(child<QToolButton>(d, "Colour13")->isChecked()); // blue
        // Recolouring one item of a named scheme turns it into Custom but keeps the other colours,
        // so the background stays Classic's blue.
        clickPalette(d, 3, Red);                                 // marks
        QCOMPARE(scheme->currentText(), QString("Custom"));
        QCOMPARE(ss->textColour(5, 4), ToQColor(Red));
        QCOMPARE(ss->backgroundColour(), ToQColor(Blue));
        // Custom brings back the yellow and teal read from the file, not the mix made a moment
        // ago, and these are what OK saves.
        chooseScheme(d, "Custom");
        QCOMPARE(ss->backgroundColour(), ToQColor(Yellow));
        QCOMPARE(ss->textColour(5, 4), ToQColor(Teal));
    }));
    QVERIFY(f.st.opt.backgroundcolor == Yellow);
    QVERIFY(f.st.opt.color_marks == Teal);
    QVERIFY(f.ini().contains("color_marks=clTeal"));

    // A named scheme in force replaces colours that differ from it; Cancel
    // brings them back.
    Fixture g("[colours]\r\ncolorschemestr=Classic\r\ncolor_marks=clTeal\r\n");
    Colour shown{};
    // An answer is queued, but the last check shows no question was asked: colours replaced by the
    // scheme on opening do not count as changes by the user.
    g.msgs.answers = {true};
    QVERIFY(!g.run([&](QDialog &) { shown = g.st.opt.color_marks; }, "BbCancel"));
    QVERIFY(shown == White);
    QVERIFY(g.st.opt.color_marks == Teal);
    QVERIFY(g.msgs.shown.empty());
}

void TstOptions::okSavesOnlyChanges()
{
    // The file is compared byte for byte, so the hand-written comment and the order of the lines
    // matter too.
    const QByteArray ini = "; kept by hand\r\n[class]\r\nteachername=MS JONES\r\nrwterm=4\r\n";
    struct Case {
        const char *what;
        std::function<void(QDialog &)> step;
        bool writes;
    };
    // The dialog compares values, not keystrokes: typing 4 over 4, or 12 that falls back to 4, is
    // no change. Print to File lives only in the working state.
    const Case cases[] = {
        {"no change", [](QDialog &) {}, false},
        {"only Print to File", [](QDialog &d) { clickCheck(d, "Cbprinttofile"); }, false},
        {"a range value typed back to what it was", [](QDialog &d) { typeField(d, "Edrwterm", "4"); }, false},
        {"a field typed and put back by its range", [](QDialog &d) { typeField(d, "Edrwterm", "12"); },
         false},
        {"a scheme chosen", [](QDialog &d) { chooseScheme(d, "Default"); }, true},
        {"the teacher", [](QDialog &d) { typeField(d, "Edteachername", "MR LEE"); }, true},
        {"a check box", [](QDialog &d) { clickCheck(d, "Cbusesystemdate"); }, true},
    };
    for (const Case &c : cases) {
        Fixture f(ini);
        QVERIFY2(f.run(c.step), c.what);
        QVERIFY2((f.ini() != ini) == c.writes, c.what);
        QVERIFY2(f.msgs.progress.empty() != c.writes, c.what);
        // The saving rows here also redraw once, but a save need not: the letter row in
        // resultsGoStaleAsTheSettingsSay expects no redraw.
        QVERIFY2((f.redisplays == 1) == c.writes, c.what);
        if (c.writes)
            QVERIFY2(f.ini().startsWith("; kept by hand\r\n"), c.what);
    }
}

void TstOptions::cancelAsksAndRestoresEverything()
{
    Fixture f("[system]\r\ncapslock_on=1\r\nnumlock_on=1\r\n");
    vx::test::fillClass(f.st.cls, 3);
    // The class takes the options' groups and the copy is made after that, so every later
    // difference comes from the dialog.
    f.st.cls.mkgroups = f.st.opt.mkgroups;
    f.st.cls.nummkgroups = f.st.opt.nummkgroupsdef;
    const AppState before = f.st;
    QVERIFY(f.locks.capsLock && f.locks.numLock);

    // Nothing changed: no question.
    QVERIFY(!f.run([](QDialog &) {}, "BbCancel"));
    QVERIFY(f.msgs.shown.empty());

    // The No is used up by the Cancel pressed inside the step, and the Yes by the one run()
    // presses afterwards.
    f.msgs.answers = {false, true};
    bool stayedOpen = false;
    QVERIFY(!f.run(
        [&](QDialog &d) {
            typeField(d, "Edthreshold", "50");
            clickCheck(d, "Cbuselongnames");
            clickPalette(d, 0, Black);
            auto *g = child<GridControl>(d, "ssmg");
            showTabOf(d, g);
            test::typeCell(*g, 3, 5, "");
            clickCheck(d, "Cbcapslock_on");
            clickCheck(d, "CbNumlock_on");
            // This must come before the file name is typed, since the name field is disabled until
            // the box is ticked.
            clickCheck(d, "Cbprinttofile");
            clickCheck(d, "Cbclassbackupdef");
            typeField(d, "Eddevicename", "X.TXT");
            child<QComboBox>(d, "Coprintsizedef")->setCurrentIndex(3);
            auto *g2 = child<GridControl>(d, "ssmg");
            // The clicks since the last grid edit brought other pages to the front, so the grid's
            // page must be shown again.
            showTabOf(d, g2);
            g2->setActiveCell(4, 1);
            click(d, "BnClearEntry");
            // The focus is back in the grid after the button, on a view inside it, hence the test
            // for an ancestor.
            QVERIFY(g2->isAncestorOf(QApplication::focusWidget()));
            click(d, "BbCancel"); // answered No
            stayedOpen = d.isVisible();
            // While the question is up the locks are as the boxes say.
            QVERIFY(!f.locks.capsLock && !f.locks.numLock);
        },
        "BbCancel"));
    QVERIFY(stayedOpen);
    QCOMPARE(f.msgs.texts(),
             std::vector<std::string>(2, "Changes have been made.\rDiscard changes and exit ?"));
    // Restoring the options is not enough: the class's groups and flags, the working state, the
    // keyboard locks and the file must all be as they were.
    QVERIFY(f.st.opt == before.opt);
    QVERIFY(f.st.cls.mkgroups == before.cls.mkgroups);
    QCOMPARE(f.st.cls.nummkgroups, before.cls.nummkgroups);
    QCOMPARE(f.st.cls.saved, true);
    QCOMPARE(f.st.cls.statsok, true);
    QCOMPARE(f.st.cls.termmarksok, true);
    QCOMPARE(f.st.work.namewidth, before.work.namewidth);
    QCOMPARE(f.st.work.PrintToFile, false);
    QCOMPARE(f.st.work.classbackup, false);
    QCOMPARE(f.st.work.devicename, std::string("LOG.TXT"));
    QVERIFY(f.st.work.printsize == PrintSize::Large);
    QVERIFY(f.locks.capsLock && f.locks.numLock);
    QVERIFY(f.ini() == "[system]\r\ncapslock_on=1\r\nnumlock_on=1\r\n");
    QCOMPARE(f.redisplays, 0);
}

void TstOptions::directoriesAreValidated()
{
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir("classes"));
    const std::string home = native(f.dir.path()) + "/";
    bool stayedOpen = false;
    QString shownAfter;
    QVERIFY(f.run([&](QDialog &d) {
        typeField(d, "Eddefdatapath", "missing");
        // This OK is refused because the directory does not exist: the dialog stays open and the
        // field is emptied. run() presses OK again once the path is good.
        click(d, "BbOk");
        stayedOpen = d.isVisible();
        shownAfter = child<QLineEdit>(d, "Eddefdatapath")->text();
        typeField(d, "Eddefdatapath", "classes");
        typeField(d, "Edcommfilepath", "~");
    }));
    QVERIFY(stayedOpen);
    QCOMPARE(shownAfter, QString());
    QCOMPARE(f.msgs.texts().size(), size_t(1));
    // A relative name is completed from the startup directory, so the message shows the full path.
    QCOMPARE(f.msgs.texts()[0], "\rDirectory path " + home + "missing does not exist\r");
    QCOMPARE(f.st.opt.defdatapath.str(), home + "classes/");
    QCOMPARE(f.st.work.classdir, home + "classes/");
    // A tilde stands for the home directory. A slash is added only where the name lacks one, so a
    // home of "/" stays "/".
    QCOMPARE(f.st.opt.commfilepath.str(), HomeDirectory() + (HomeDirectory().ends_with('/') ? "" : "/"));
    QVERIFY(f.ini().contains(QByteArray::fromStdString("defdatapath=" + home + "classes/")));
}

void TstOptions::browseFillsTheField()
{
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkdir("classes"));
    const std::string home = native(f.dir.path()) + "/";
    // The browse windows open inside the step that run() is still executing, so their answers wait
    // in a script of their own.
    ModalScript browse;
    browse
        .then<TFvxbrwse>([](TFvxbrwse &b) {
            DirectoryList *l = b.directoryList();
            // The entry's text is trimmed before comparing, as it may carry spaces around the
            // name.
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->text().trimmed() == "classes")
                    l->setCurrentItem(l->item(i));
            // Return enters the selected directory; selecting it alone does not, and OK takes the
            // directory entered.
            QTest::keyClick(l, Qt::Key_Return);
            QTest::mouseClick(b.findChild<QPushButton *>("BbOk"), Qt::LeftButton);
        })
        .then<TFvxbrwse>(
            [](TFvxbrwse &b) { QTest::mouseClick(b.findChild<QPushButton *>("BbCancel"), Qt::LeftButton); });
    QString afterOk, afterCancel;
    QVERIFY(f.run([&](QDialog &d) {
        // The click returns only when the browse window has closed, so the field can be read at
        // once.
        click(d, "Bndefdatapath");
        afterOk = child<QLineEdit>(d, "Eddefdatapath")->text();
        click(d, "Bncommfilepath");
        afterCancel = child<QLineEdit>(d, "Edcommfilepath")->text();
    }));
    QCOMPARE(browse.remaining(), 0);
    QCOMPARE(afterOk, QString::fromStdString(home + "classes/"));
    QCOMPARE(afterCancel, QString());
    QCOMPARE(f.st.work.classdir, home + "classes/");
    QVERIFY(f.st.opt.commfilepath.empty());
}

void TstOptions::resultsGoStaleAsTheSettingsSay()
{
    // Three students: 90, 75 and 55 out of 100, calculated; the first
    // student's term mark is then made 10 by hand, which only a full
    // calculation would undo.
    auto prepare = [](AppState &st) {
        vx::test::fillClass(st.cls, 3);
        // Groups are copied from the loaded options, so prepare() must run after the Fixture is
        // built. The saved flag is set last, so that a false one afterwards is the dialog's doing.
        st.cls.mkgroups = st.opt.mkgroups;
        st.cls.nummkgroups = st.opt.nummkgroupsdef;
        vx::test::addMark(st.cls, "T1", 100, {90, 75, 55});
        CalculateMarks(st.cls, false, st.opt.threshold);
        st.cls.students[1].termmarks[1] = 10;
        st.cls.saved = true;
    };
    struct Case {
        const char *what;
        std::function<void(QDialog &)> step;
        bool statsok, termmarksok;
        int redisplays;
        int groupA, groupF; // term group counts afterwards
    };
    auto cell = [](int row, int col, const char *text) {
        // The values are copied, because the step runs long after cell() has returned.
        return [=](QDialog &d) {
            auto *g = child<GridControl>(d, "ssmg");
            showTabOf(d, g);
            test::typeCell(*g, row, col, text);
        };
    };
    // The first three rows keep the counts from prepare(): one A for the 90 and no F. Raising the
    // A start mark to 85 counts the term marks again; the 10 is now an F, which gives no A and one
    // F.
    const Case cases[] = {
        {"threshold", [](QDialog &d) { typeField(d, "Edthreshold", "50"); }, false, true, 1, 1, 0},
        {"statistics basis", [](QDialog &d) { child<QComboBox>(d, "Costatsprintdef")->setCurrentIndex(1); },
         false, true, 1, 1, 0},
        {"a letter", cell(4, 5, "B+"), true, false, 0, 1, 0},
        // Statistics only: the hand-made 10 counts, the 90 is not recalculated.
        {"a start mark", cell(3, 1, "85"), true, false, 0, 0, 1},
    };
    for (const Case &c : cases) {
        Fixture f;
        prepare(f.st);
        QVERIFY2(f.run(c.step), c.what);
        const classrec &cls = f.st.cls;
        QVERIFY2(cls.statsok == c.statsok && cls.termmarksok == c.termmarksok, c.what);
        QVERIFY2(!cls.saved, c.what);
        QVERIFY2(f.redisplays == c.redisplays, c.what);
        QVERIFY2(cls.termgroupcount[1] == c.groupA && cls.termgroupcount[6] == c.groupF, c.what);
    }
}

void TstOptions::helpFollowsTheTab()
{
    Fixture f;
    std::vector<int> topics;
    QString focused;
    QStringList firsts;
    f.run(
        [&](QDialog &d) {
            auto &dlg = static_cast<VxDialog &>(d);
            auto *tabs = child<QTabWidget>(d, "Notebook");
            // Read before any tab is touched: it equals the topic of the last tab, so that is
            // where the dialog opens. The list thus has five entries, one for the opening and four
            // for the tabs.
            topics.push_back(dlg.helpTopic());
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            for (int i = 0; i < 4; ++i) {
                tabs->setCurrentIndex(i);
                topics.push_back(dlg.helpTopic());
                // A grid's focus is on a view inside it.
                const char *expected[] = {"Cbcatprintdef", "LstColorItems", "ssmg", "Cbclassbackupdef"};
                QWidget *want = child<QWidget>(d, expected[i]);
                QWidget *fw = QApplication::focusWidget();
                firsts << (fw && (fw == want || want->isAncestorOf(fw)) ? want->objectName() : QString());
            }
        },
        "BbCancel");
    QCOMPARE(topics, (std::vector<int>{3388, 3382, 3384, 3386, 3388}));
    QCOMPARE(focused, QString("Cbclassbackupdef"));
    QCOMPARE(firsts, (QStringList{"Cbcatprintdef", "LstColorItems", "ssmg", "Cbclassbackupdef"}));
}

void TstOptions::roundTripThroughTheProgram()
{
    // The comment and the unknown key myown must both come through the save unharmed.
    const QByteArray ini = "; edited by hand\r\n[class]\r\nrwterm=5\r\nmyown=keep me\r\n";
    QByteArray written;
    {
        // The inner block ends the first program before the second starts.
        test::TestProgram run(ini.toStdString());
        TFvxmain &w = *run.program.mainWindow();
        auto *sb = w.findChild<QToolButton *>("SbOptions");
        QVERIFY(sb && sb->isEnabled());
        QVERIFY(w.action("MnOptions")->isEnabled());
        ModalScript s;
        s.then("Fvxoption", [](QDialog &d) {
            typeField(d, "Edteachername", "MR SMITH");
            // Changing a single colour also makes the scheme Custom, which the second program must
            // read back.
            clickPalette(d, 0, Teal);
            auto *g = child<GridControl>(d, "ssmg");
            showTabOf(d, g);
            test::typeCell(*g, 3, 5, "A+");
            clickCheck(d, "Cbclassbackupdef");
            click(d, "BbOk");
        });
        // The click returns after the dialog has closed, so the grid can be checked straight away.
        QTest::mouseClick(sb, Qt::LeftButton);
        QCOMPARE(s.remaining(), 0);
        // The empty grid took the new background at once.
        QCOMPARE(MainGridOf(*run.program.commands()).grid()->backgroundColour(), ToQColor(Teal));
        run.program.shutDown();
        written = readBytes(QDir(run.home.path()).filePath("vxwin.ini"));
    }
    QVERIFY(written.startsWith("; edited by hand\r\n"));
    QVERIFY(written.contains("myown=keep me\r\n"));
    // The second program starts from the bytes the first one wrote, so these checks cover saving
    // and loading together. The start of term 5 was never touched and must survive.
    test::TestProgram again(written.toStdString());
    const AppState &st = again.program.state();
    QCOMPARE(st.opt.teachername.str(), std::string("MR SMITH"));
    QVERIFY(st.opt.backgroundcolor == Teal);
    QCOMPARE(st.opt.colorschemestr.str(), std::string("Custom"));
    QCOMPARE(st.opt.mkgroups[1].letter.str(), std::string("A+"));
    QCOMPARE(st.opt.classbackupdef, true);
    QCOMPARE(st.work.classbackup, true);
    QCOMPARE(st.opt.rwterm, int16_t(5));
}

void TstOptions::printToFileReachesThePrintCommands()
{
    test::MarkFixture run(3, true);
    vx::test::addMark(run.st.cls, "T1", 100, {90, 75, 55});
    run.st.cls.termmarksok = false;
    // The class was changed directly, so the main window is told to bring its commands up to date.
    run.main->updateCommands();
    ModalScript s;
    s.then("Fvxoption", [](QDialog &d) {
         clickCheck(d, "Cbprinttofile");
         typeField(d, "Eddevicename", "MARKS.TXT");
         click(d, "BbOk");
     }).then("Fvxprncc", [](QDialog &d) {
        // The helper click() would first look for the options dialog's Notebook, so the button is
        // pressed directly.
        QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
    });
    run.main->action("MnOptions")->trigger();
    QVERIFY(run.st.work.PrintToFile);
    const QString printFile = QDir(PathToQ(run.st.work.classdir)).filePath("MARKS.TXT");
    // Choosing the file in the options must not create it; only the print command below does. A
    // bare name lands in the class directory.
    QVERIFY(!QFile::exists(printFile));
    run.main->action("MnMarksCurrentClass")->trigger();
    QCOMPARE(s.remaining(), 0);
    const QByteArray text = readBytes(printFile);
    QVERIFY(text.contains("MATH10"));
    QVERIFY(text.contains("\r\n"));
    // The file name is a setting of the options file.
    QVERIFY(readBytes(QDir(run.home.path()).filePath("vxwin.ini")).contains("devicename=MARKS.TXT\r\n"));
}

QTEST_MAIN(TstOptions)
#include "tst_options.moc"
