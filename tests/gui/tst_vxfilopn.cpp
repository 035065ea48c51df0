/*
 * Drives the class-opening dialog, its directory list and the unsaved-changes question with real
 * widgets, on class files written into temporary directories. pickClass and pickClasses return
 * only when the dialog closes, so a test first queues a closure with ModalScript under the
 * dialog's name; that closure clicks in the open dialog and has to end it. What must be checked
 * after closing is carried out in local variables. The test and the dialog share one AppState:
 * work.classdir names the directory to list, and it is compared afterwards to see whether it
 * moved.
 */
#include "dialogs/vxfilopn.h"
#include "platform/directorylist.h"
#include "support/classfixture.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace vx;
using vx::test::ModalScript;
using vx::test::writeClass;
using vx::test::writeFile;

namespace
{

// Gives the path in the encoding of the file system, as the bytes that classdir holds. It adds no
// slash; a test that needs one appends it.
std::string native(const QString &p)
{
    return QFile::encodeName(p).toStdString();
}

QListWidget *fileList(TFvxfilopn &d)
{
    return d.findChild<QListWidget *>("FileList");
}

// visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to the
// list itself. The modifiers travel with the click: Control toggles one row, Shift extends from
// the row clicked before.
void clickRow(TFvxfilopn &d, int row, Qt::KeyboardModifiers mods = {})
{
    QListWidget *l = fileList(d);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, mods, l->visualItemRect(l->item(row)).center());
}

// A double-click as a user makes it: the first press selects.
void doubleClick(QAbstractItemView *v, const QRect &r)
{
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

void clickButton(TFvxfilopn &d, const char *name)
{
    QTest::mouseClick(d.findChild<QPushButton *>(name), Qt::LeftButton);
}

} // namespace

// QtTest runs the slots in the order of their declaration. Each builds its own directory, state
// and dialog, so none depends on what another left behind.
class TstVxfilopn : public QObject
{
    Q_OBJECT

private slots:
    void classWithoutTextFileLeavesBlankLine();
    void summaryColumnsLineUpWithHeadings();
    void doubleClickOpensAtOnce();
    void directoryChangeThenCancelKeepsClassDirectory();
    void multipleSelectionReturnsNamesInListOrder();
    void damagedTextFileIsListedAmongGoodOnes();
    void directoryListClimbsAndRefusesWhatItCannotEnter();
    void unsavedClassAsksBeforeOpening();
    void listingCompletesAnInterruptedSave();
};

void TstVxfilopn::classWithoutTextFileLeavesBlankLine()
{
    QTemporaryDir dir;
    writeClass(dir.path(), "MATH10", "Algebra", 28, 3, 2, 2);
    // Sorts first, but has no text file: must not take number 1.
    writeFile(dir.filePath("AAA.REC"), "");
    AppState st;
    // Given with its slash, so that the comparison with the saved copy at the end can be exact; a
    // directory without one gets it added, as doubleClickOpensAtOnce shows.
    st.work.classdir = native(dir.path()) + "/";
    const std::string before = st.work.classdir;
    test::ScriptedMessages msgs;
    TFvxfilopn d(st, msgs);
    QSignalSpy help(&d, &TFvxfilopn::helpRequested);
    bool okWithBlankStayedOpen = false;
    ModalScript script;
    script.then("Fvxfilopn", [&](QDialog &) {
        QCOMPARE(d.windowTitle(), QString("Open Class"));
        QCOMPARE(d.findChild<QLabel *>("LbInstruction")->text(), QString());
        QListWidget *l = fileList(d);
        // Both REC files get a line, but not in plain name order: MATH10, which has a summary,
        // comes first with number 1, and AAA.REC ends up as an empty line behind it.
        QCOMPARE(l->count(), 2);
        QVERIFY(l->item(0)->text().startsWith(" 1. MATH10    Algebra"));
        QCOMPARE(l->item(1)->text(), QString());
        clickButton(d, "BbHelp");
        clickButton(d, "BbOk"); // nothing selected
        clickRow(d, 1);         // the blank line is no class
        clickButton(d, "BbOk");
        // One flag covers both presses of OK, with no selection and with the blank line: had
        // either closed the dialog, it would be hidden by now. It is checked after pickClass,
        // because a failing check in here leaves only the closure.
        okWithBlankStayedOpen = d.isVisible();
        clickRow(d, 0);
        clickButton(d, "BbOk");
    });
    auto name = d.pickClass();
    QVERIFY(okWithBlankStayedOpen);
    QCOMPARE(name, std::optional<std::string>("MATH10"));
    QCOMPARE(help.count(), 1);
    // The number sent with the signal depends on the mode: 3130 when one class is picked, 8040 in
    // the test of pickClasses.
    QCOMPARE(help.at(0).at(0).toInt(), 3130);
    QCOMPARE(st.work.classdir, before);
}

void TstVxfilopn::summaryColumnsLineUpWithHeadings()
{
    QTemporaryDir dir;
    // The four numbers differ so that swapped columns would show. The row prints 28, 12 and 2, in
    // that order; the 3 has no column.
    writeClass(dir.path(), "MATH10", "Algebra Grade 9", 28, 3, 2, 12); // 15 characters
    AppState st;
    st.work.classdir = native(dir.path());
    test::ScriptedMessages msgs;
    TFvxfilopn d(st, msgs);
    ModalScript script;
    script.then("Fvxfilopn", [&](QDialog &) {
        QListWidget *l = fileList(d);
        // Counted out: 4 characters for the number, 10 for the class name, 20 for the title (15
        // and 5 blanks), 6 more blanks, then fields of 5, 6 and 4. The numbers thus end at columns
        // 45, 51 and 55, which are the end columns used below.
        QCOMPARE(l->item(0)->text(),
                 QString(" 1. MATH10    Algebra Grade 9     ") + QString(6, ' ') + "   28    12   2");
        QFontInfo fi(l->font());
        // The columns are made with blanks alone, so they line up only in a font whose characters
        // are equally wide.
        QVERIFY(fi.fixedPitch());
        QVERIFY(fi.bold());
        QCOMPARE(fi.family(), QString("DejaVu Sans Mono"));
        // Each number must end under the right edge of its heading, within half a character.
        const QFontMetrics fm(l->font());
        // Headings and rows sit in different widgets; both edges are turned into global
        // coordinates before they can be compared.
        const int textLeft = l->viewport()->mapToGlobal(l->visualItemRect(l->item(0)).topLeft()).x();
        const struct {
            const char *panel;
            int endColumn;
        } cols[] = {{"PanStudents", 45}, {"PanMarks", 51}, {"PanTerm", 55}};
        for (const auto &c : cols) {
            auto *p = d.findChild<QLabel *>(c.panel);
            QVERIFY(p);
            const int panelRight = p->mapToGlobal(QPoint(p->width(), 0)).x();
            // The width of the text up to the end column is where the number stops: left(45) ends
            // just after "28".
            const int numberRight = textLeft + fm.horizontalAdvance(l->item(0)->text().left(c.endColumn));
            QVERIFY2(std::abs(panelRight - numberRight) <= fm.horizontalAdvance('0') / 2 + 1, c.panel);
        }
        QCOMPARE(d.findChild<QLabel *>("PanNumber")->text(), QString("##"));
        // Nothing is picked here, but the dialog has to be ended or pickClass would not return.
        d.reject();
    });
    d.pickClass();
}

void TstVxfilopn::doubleClickOpensAtOnce()
{
    QTemporaryDir dir;
    writeClass(dir.path(), "BIO", "Biology");
    writeClass(dir.path(), "CHEM", "Chemistry");
    AppState st;
    st.work.classdir = native(dir.path());
    test::ScriptedMessages msgs;
    TFvxfilopn d(st, msgs);
    ModalScript script;
    script.then("Fvxfilopn", [&](QDialog &) {
        QListWidget *l = fileList(d);
        // Row 1 is CHEM, as the classes are listed by name. OK is not pressed: the double-click
        // alone must end the dialog.
        doubleClick(l, l->visualItemRect(l->item(1)));
    });
    QCOMPARE(d.pickClass(), std::optional<std::string>("CHEM"));
    // The directory went in without a slash at its end and comes back with one.
    QCOMPARE(st.work.classdir, native(dir.path()) + "/");
}

void TstVxfilopn::directoryChangeThenCancelKeepsClassDirectory()
{
    QTemporaryDir dir;
    writeClass(dir.path(), "TOP", "At the top");
    QDir(dir.path()).mkdir("term2");
    writeClass(dir.filePath("term2"), "LOW1", "Lower");
    writeClass(dir.filePath("term2"), "LOW2", "Lower too");
    AppState st;
    st.work.classdir = native(dir.path()) + "/";
    test::ScriptedMessages msgs;
    TFvxfilopn d(st, msgs);
    int linesAfterChange = -1;
    ModalScript script;
    script.then("Fvxfilopn", [&](QDialog &) {
        auto *dirs = d.findChild<DirectoryList *>("DirectoryList");
        // Rows of the directory list are padded in front, so the name is matched at the end of the
        // text. value(0) yields null when nothing matches, which the next check catches.
        QListWidgetItem *sub = dirs->findItems("term2", Qt::MatchEndsWith).value(0);
        QVERIFY(sub);
        doubleClick(dirs, dirs->visualItemRect(sub));
        // Read while the dialog is open: the file list must already have followed the directory,
        // before any button is pressed.
        linesAfterChange = fileList(d)->count();
        clickButton(d, "BbCancel");
    });
    QCOMPARE(d.pickClass(), std::nullopt);
    QCOMPARE(linesAfterChange, 2);
    // The dialog still knows the names it listed last, those of term2, while the class directory
    // in the state stays where it was: Cancel gives up the move.
    QCOMPARE(d.classNames(), (std::vector<std::string>{"LOW1", "LOW2"}));
    QCOMPARE(st.work.classdir, native(dir.path()) + "/");
}

void TstVxfilopn::multipleSelectionReturnsNamesInListOrder()
{
    QTemporaryDir dir;
    writeClass(dir.path(), "ART", "Art");
    writeClass(dir.path(), "LONGNAME9", "Long file name"); // a copied file, longer than a class name
    writeClass(dir.path(), "MUSIC", "Music");
    AppState st;
    st.work.classdir = native(dir.path());
    test::ScriptedMessages msgs;
    TFvxfilopn d(st, msgs);
    QSignalSpy help(&d, &TFvxfilopn::helpRequested);
    ModalScript script;
    script.then("Fvxfilopn", [&](QDialog &) {
        QCOMPARE(d.windowTitle(), QString("Print Student Information"));
        QCOMPARE(d.findChild<QLabel *>("LbInstruction")->text(),
                 QString("Select Multiple Classes - Use Mouse with the Control and Shift Keys"));
        clickButton(d, "BbHelp");
        // Picked from the bottom up; the result still follows the list.
        clickRow(d, 2);
        // Traced by row, the selection goes from {2} to {0, 2}, then {0, 1, 2}, and after the last
        // click {1, 2}. That leaves LONGNAME9 and MUSIC.
        clickRow(d, 0, Qt::ControlModifier);
        clickRow(d, 1, Qt::ControlModifier);
        clickRow(d, 0, Qt::ControlModifier); // and dropped again
        clickButton(d, "BbOk");
    });
    // LONGNAME9 has nine characters and comes back cut to eight, as LONGNAME.
    QCOMPARE(d.pickClasses("Print Student Information"), (std::vector<std::string>{"LONGNAME", "MUSIC"}));
    // value() gives an empty entry if no signal came, so the comparison fails with 0 instead of
    // reaching past the end of the list.
    QCOMPARE(help.value(0).value(0).toInt(), 8040);

    // Shift extends a range.
    script.then("Fvxfilopn", [&](QDialog &) {
        // The plain click drops whatever was selected and sets the row from which Shift extends,
        // so rows 0 to 2 are chosen whatever the first run left.
        clickRow(d, 0);
        clickRow(d, 2, Qt::ShiftModifier);
        clickButton(d, "BbOk");
    });
    QCOMPARE(d.pickClasses("Marks"), (std::vector<std::string>{"ART", "LONGNAME", "MUSIC"}));
}

void TstVxfilopn::damagedTextFileIsListedAmongGoodOnes()
{
    QTemporaryDir dir;
    writeClass(dir.path(), "GOOD1", "First good");
    writeClass(dir.path(), "HALF", "Cut short");
    // Replaces the good text file with one that stops after its fifth line; the REC file stays as
    // it was.
    writeFile(dir.filePath("HALF.TXT"), "4.0\r\nKQJP\r\nHALF\r\nCut short\r\n28\r\n");
    writeClass(dir.path(), "ZGOOD2", "Second good");
    AppState st;
    st.work.classdir = native(dir.path());
    test::ScriptedMessages msgs;
    TFvxfilopn d(st, msgs);
    ModalScript script;
    script.then("Fvxfilopn", [&](QDialog &) {
        QListWidget *l = fileList(d);
        QCOMPARE(l->count(), 3);
        QVERIFY(l->item(0)->text().contains("First good"));
        // A text file that cannot be read in full still earns a number and a place in name order,
        // unlike a missing one, which gives a blank line without a number.
        QCOMPARE(l->item(1)->text(), QString(" 2. HALF      (damaged)"));
        QVERIFY(l->item(2)->text().startsWith(" 3. ZGOOD2    Second good"));
        // Mended on disk while the dialog is open: Refresh reads it again.
        writeClass(dir.path(), "HALF", "Mended");
        clickButton(d, "BnRefresh");
        QVERIFY(l->item(1)->text().startsWith(" 2. HALF      Mended"));
        clickRow(d, 1);
        clickButton(d, "BbOk");
    });
    // Still chosen by name: the loader then reports what is wrong with it.
    QCOMPARE(d.pickClass(), std::optional<std::string>("HALF"));
}

// Tests the list alone, without a dialog and without showing it. Activation is therefore sent as a
// signal and not as a double-click.
void TstVxfilopn::directoryListClimbsAndRefusesWhatItCannotEnter()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a/b");
    QDir(dir.path()).mkpath("a/gone");
    DirectoryList l;
    QSignalSpy changed(&l, &DirectoryList::directoryChanged);
    const QString a = QDir(dir.path()).filePath("a");
    QVERIFY(l.setDirectory(a));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(l.item(0)->text(), QString("/"));
    // Ancestors down to a, then its two subdirectories.
    const int depth = a.count('/');
    // For a path such as /tmp/x/a the depth is 3: rows 0 to 3 hold "/", "tmp", "x" and "a", and
    // rows 4 and 5 hold "b" and "gone", six in all. The row of the directory itself is therefore
    // found at index depth.
    QCOMPARE(l.count(), depth + 1 + 2);
    QCOMPARE(l.item(depth)->text().trimmed(), QString("a"));
    QCOMPARE(l.item(depth + 1)->text().trimmed(), QString("b"));

    // Removed after it was listed: activating it changes nothing.
    QDir(a).rmdir("gone");
    QListWidgetItem *gone = l.findItems("gone", Qt::MatchEndsWith).value(0);
    QVERIFY(gone);
    emit l.itemActivated(gone);
    // A failed entry leaves the directory alone and sends no signal, yet the list is read again:
    // the row for the removed directory is gone.
    QCOMPARE(l.directory(), a);
    QCOMPARE(changed.count(), 1);
    QVERIFY(l.findItems("gone", Qt::MatchEndsWith).isEmpty());

    // Refusal is reported by the return value, for a path that does not exist and for an empty one
    // alike.
    QVERIFY(!l.setDirectory(QDir(a).filePath("b/missing")));
    QVERIFY(!l.setDirectory(QString()));

    if (::geteuid() != 0) { // root may enter anything
        QDir(a).mkdir("locked");
        // An empty set of permissions: the directory can be listed in its parent but not entered.
        QFile::setPermissions(QDir(a).filePath("locked"), QFileDevice::Permissions());
        // "locked" was made after the last reading, so the list must be refreshed before its row
        // can be found.
        l.refresh();
        QListWidgetItem *locked = l.findItems("locked", Qt::MatchEndsWith).value(0);
        QVERIFY(locked);
        emit l.itemActivated(locked);
        QCOMPARE(l.directory(), a);
        // Given back before the temporary directory is cleaned up, since that walks into its
        // subdirectories.
        QFile::setPermissions(QDir(a).filePath("locked"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Climbing to the root.
    emit l.itemActivated(l.item(0));
    QCOMPARE(l.directory(), QString("/"));
    // The root already ends in a slash, so no second one is added.
    QCOMPARE(l.directoryWithSlash(), QString("/"));
    QCOMPARE(l.count() > 1, true);
}

void TstVxfilopn::unsavedClassAsksBeforeOpening()
{
    classrec cls;
    test::ScriptedMessages msgs;
    QVERIFY(ConfirmOpenOverUnsaved(cls, msgs)); // saved: no question
    QVERIFY(msgs.shown.empty());
    cls.saved = false;
    // Taken in order, one for each question: the first call is answered No and returns false, the
    // second Yes and returns true.
    msgs.answers = {false, true};
    QVERIFY(!ConfirmOpenOverUnsaved(cls, msgs));
    QVERIFY(ConfirmOpenOverUnsaved(cls, msgs));
    QCOMPARE(msgs.shown.size(), std::size_t(2));
    QCOMPARE(msgs.shown[0].text,
             std::string("Changes to class have not been saved.\rContinue open anyway ?"));
    QVERIFY(msgs.shown[0].kind == MessageKind::Confirmation);
}

// The class is declared in this source file, so its moc output has to be included here. A slot
// defined further down still runs, because only its declaration in the class counts.
QTEST_MAIN(TstVxfilopn)
#include "tst_vxfilopn.moc"

void TstVxfilopn::listingCompletesAnInterruptedSave()
{
    QTemporaryDir dir;
    writeClass(dir.path(), "MATH10", "Algebra");
    // a save that stopped after its journal was in place: the new text
    // file is still a temporary; and one that stopped before it, whose
    // temporary is only in the way
    writeFile(dir.filePath(".MATH10.TXT.4242-1.vxtmp"), test::classText("MATH10", "Geometry", 3, 1, 1, 0));
    // The journal names a move that was not carried out. Listing has to finish it before reading
    // the summaries, so MATH10 shows "Geometry" and not the "Algebra" still in its text file.
    writeFile(dir.filePath(".MATH10.vxjournal"),
              "VELTRIX SAVE 2\r\nMOVE .MATH10.TXT.4242-1.vxtmp MATH10.TXT\r\nEND\r\n");
    writeClass(dir.path(), "BIO", "Biology");
    // No journal belongs to this temporary, so it must not replace anything: BIO keeps its files
    // and only the leftover goes.
    writeFile(dir.filePath(".BIO.REC.4243-1.vxtmp"), "half");
    AppState st;
    st.work.classdir = native(dir.path()) + "/";
    test::ScriptedMessages msgs;
    TFvxfilopn d(st, msgs);
    QStringList shown;
    test::ModalScript script;
    script.then("Fvxfilopn", [&](QDialog &dlg) {
        QListWidget *l = fileList(d);
        for (int i = 0; i < l->count(); ++i)
            shown << l->item(i)->text();
        // Cancelled on purpose: the repair belongs to the listing, not to picking a class.
        dlg.reject();
    });
    QCOMPARE(d.pickClass(), std::nullopt);
    // Shows that the closure really ran; otherwise the list of shown rows would simply be empty.
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].startsWith(" 1. BIO       Biology"));
    QVERIFY2(shown[1].startsWith(" 2. MATH10    Geometry"), qPrintable(shown[1]));
    // The leftovers begin with a dot and are seen only with QDir::Hidden. Exactly four files may
    // remain, so both temporaries and the journal must be gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"BIO.REC", "BIO.TXT", "MATH10.REC", "MATH10.TXT"}));
}
