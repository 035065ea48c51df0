/*
 * Types and clicks in the save-as dialog and checks what choose() hands back: a name, a directory
 * and perhaps a new password, or nothing when the user cancels. As choose() returns only after the
 * dialog has closed, the user's part is queued beforehand with ModalScript, and answers to
 * questions are put into ScriptedMessages before it starts. A Fixture supplies the directory,
 * state and messages that the dialog works on. The dialog only reports a choice: work.classdir in
 * the shared state stays as it was.
 */
#include "dialogs/vxfilsav.h"
#include "platform/directorylist.h"
#include "support/classfixture.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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

std::string native(const QString &p)
{
    return QFile::encodeName(p).toStdString();
}

// Stops the whole run and names the widget when it is missing, so callers may use the result
// without testing for null.
template <class T> T *child(QDialog &d, const char *name)
{
    T *w = d.findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// Sends key presses instead of calling setText, so that the filtering and upper-casing of the
// field act as they do for a user. With an empty text the field is just cleared.
void retype(QLineEdit *e, const QString &text)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// Copies the texts, so that one state of the list can still be compared after the filter or the
// directory has changed.
QStringList items(QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// "bio" is written in lower case to show that names are listed in capitals, and notes.txt is a
// text file that belongs to no class. The dialog is built on st and msgs, so a test declares its
// Fixture before the dialog.
struct Fixture {
    QTemporaryDir dir;
    AppState st;
    test::ScriptedMessages msgs;
    Fixture()
    {
        writeClass(dir.path(), "MATH10", "Algebra");
        writeClass(dir.path(), "bio", "Biology");
        writeFile(dir.filePath("notes.txt"), "x");
        st.work.classdir = native(dir.path()) + "/";
    }
};

} // namespace

class TstVxfilsav : public QObject
{
    Q_OBJECT

private slots:
    void nameIsUpperCasedAndFiltered();
    void fileListFollowsFilterAndDirectory();
    void emptyNameCancels_data();
    void emptyNameCancels();
    void mismatchedPasswordsKeepDialogOpen();
    void bytesFreeText();
    void replacingAnotherClassAsksFirst_data();
    void replacingAnotherClassAsksFirst();
};

void TstVxfilsav::nameIsUpperCasedAndFiltered()
{
    Fixture f;
    TFvxfilsav d(f.st, f.msgs);
    QSignalSpy help(&d, &TFvxfilsav::helpRequested);
    ModalScript script;
    script.then("Fvxfilsav", [&](QDialog &) {
        QCOMPARE(d.windowTitle(), QString("Save Class As"));
        auto *name = child<QLineEdit>(d, "Edtemp_class");
        QCOMPARE(name->text(), QString("MATH10"));
        // The state here leaves pwoptionondef alone, so the password fields stay hidden;
        // mismatchedPasswordsKeepDialogOpen turns it on and sees them.
        QVERIFY(!child<QLineEdit>(d, "Edpassword")->isVisible());
        QVERIFY(!child<QLineEdit>(d, "Edpassword2")->isVisible());
        QVERIFY(!child<QLabel>(d, "LbPassword")->isVisible());
        QVERIFY(child<QLabel>(d, "LbBytesFree")->text().endsWith('k'));
        QTest::mouseClick(child<QPushButton>(d, "BbHelp"), Qt::LeftButton);
        retype(name, "ab-1 x_9!yz"); // space, '_' and '!' are refused; 8 at most
        // The hyphen is allowed. Of the eleven characters typed three are refused, and the eight
        // that remain just fill the field.
        QCOMPARE(name->text(), QString("AB-1X9YZ"));
        QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
    });
    auto c = d.choose("MATH10", "SECRET");
    QVERIFY(c);
    QCOMPARE(c->classname, std::string("AB-1X9YZ"));
    QCOMPARE(c->directory, f.st.work.classdir);
    // No value means "leave the password as it is", which is not the same as an empty one: that
    // removes it.
    QVERIFY(!c->password); // hidden fields keep the class's password
    QCOMPARE(help.value(0).value(0).toInt(), 3150);

    // A name from an old file that no class file may carry is cleaned up.
    script.then("Fvxfilsav",
                [&](QDialog &) { QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton); });
    // The name handed to choose() passes the same filter as typed text: dots and slashes drop out
    // and the rest is put in capitals, so "../7b/x" becomes 7BX.
    c = d.choose("../7b/x", "NOPASSWORD");
    QVERIFY(c);
    QCOMPARE(c->classname, std::string("7BX"));
}

void TstVxfilsav::fileListFollowsFilterAndDirectory()
{
    Fixture f;
    QDir(f.dir.path()).mkdir("other");
    writeClass(f.dir.filePath("other"), "CHEM", "Chemistry");
    TFvxfilsav d(f.st, f.msgs);
    QStringList classes, all, afterChange;
    ModalScript script;
    script.then("Fvxfilsav", [&](QDialog &) {
        auto *files = child<QListWidget>(d, "FileList");
        classes = items(files);
        auto *filter = child<QComboBox>(d, "CoFilter");
        // Entry 0 of the filter lists classes only, entry 1 text files as well. The rows are read
        // straight after each change, so the list has to follow at once.
        filter->setCurrentIndex(1);
        all = items(files);
        filter->setCurrentIndex(0);
        // Set on the directory list directly, without a click; the file list has to follow the
        // change of directory.
        QVERIFY(child<DirectoryList>(d, "DirectoryList")->setDirectory(f.dir.filePath("other")));
        afterChange = items(files);
        QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
    });
    auto c = d.choose("MATH10", "NOPASSWORD");
    QCOMPARE(classes, (QStringList{"BIO", "MATH10"}));
    // Classes appear without an extension, text files keep theirs, and all names are in capitals,
    // whatever their case on disk.
    QCOMPARE(all, (QStringList{"BIO", "BIO.TXT", "MATH10", "MATH10.TXT", "NOTES.TXT"}));
    QCOMPARE(afterChange, QStringList{"CHEM"});
    QVERIFY(c);
    QCOMPARE(c->directory, native(f.dir.filePath("other")) + "/");
    QCOMPARE(f.st.work.classdir, native(f.dir.path()) + "/"); // the caller decides
}

// Three ways of leaving an emptied name; the number selects the branch in the test. All must
// cancel the dialog.
void TstVxfilsav::emptyNameCancels_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("tab away") << 0;
    QTest::newRow("click into file list") << 1;
    QTest::newRow("Enter on empty name") << 2;
}

void TstVxfilsav::emptyNameCancels()
{
    QFETCH(int, how);
    Fixture f;
    TFvxfilsav d(f.st, f.msgs);
    bool closedAtOnce = false;
    ModalScript script;
    script.then("Fvxfilsav", [&](QDialog &) {
        // Keyboard focus is only settled in an active window, and two of the cases rest on the
        // name field losing it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *name = child<QLineEdit>(d, "Edtemp_class");
        QCOMPARE(QApplication::focusWidget(), name);
        retype(name, "");
        if (how == 0)
            QTest::keyClick(name, Qt::Key_Tab);
        else if (how == 1) {
            auto *files = child<QListWidget>(d, "FileList");
            // The click goes to a real row in the viewport and takes the focus from the name
            // field, as Tab does in the first case.
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                              files->visualItemRect(files->item(0)).center());
        } else
            QTest::keyClick(name, Qt::Key_Return);
        // Read directly after the key or click: the dialog must close while that event is handled,
        // not some time later.
        closedAtOnce = !d.isVisible();
    });
    QCOMPARE(d.choose("MATH10", "NOPASSWORD"), std::nullopt);
    QVERIFY(closedAtOnce);
}

void TstVxfilsav::mismatchedPasswordsKeepDialogOpen()
{
    Fixture f;
    f.st.opt.pwoptionondef = true;
    TFvxfilsav d(f.st, f.msgs);
    bool stayedOpen = false;
    ModalScript script;
    script.then("Fvxfilsav", [&](QDialog &) {
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto *p1 = child<QLineEdit>(d, "Edpassword");
        auto *p2 = child<QLineEdit>(d, "Edpassword2");
        QVERIFY(p1->isVisible() && p2->isVisible());
        // Both fields start with the present password, so pressing OK without typing would not
        // count as a mismatch.
        QCOMPARE(p1->text(), QString("SECRET"));
        QCOMPARE(p2->text(), QString("SECRET"));
        QCOMPARE(p1->echoMode(), QLineEdit::Password);
        QCOMPARE(p1->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, p1), int('#'));
        retype(p1, "abc1");
        retype(p2, "abc2");
        QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
        stayedOpen = d.isVisible();
        // After a mismatch both entries are thrown away and the focus returns to the first, so the
        // user starts the pair again.
        QCOMPARE(p1->text(), QString());
        QCOMPARE(p2->text(), QString());
        QCOMPARE(QApplication::focusWidget(), p1);
        retype(p1, "new1");
        retype(p2, "NEW1"); // compared after upper-casing
        QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
    });
    auto c = d.choose("MATH10", "SECRET");
    QVERIFY(stayedOpen);
    // One warning in all: the first OK gave it, and the second, with "new1" and "NEW1", was
    // accepted without another.
    QCOMPARE(f.msgs.shown.size(), std::size_t(1));
    QCOMPARE(f.msgs.shown[0].text, std::string("Passwords do not match !"));
    QVERIFY(f.msgs.shown[0].kind == MessageKind::Warning);
    QVERIFY(c && c->password);
    QCOMPARE(*c->password, std::string("NEW1"));

    // Emptying both removes the password; a class without one shows empty edits.
    QString shownForNone;
    script.then("Fvxfilsav", [&](QDialog &) {
        // For a class without a password the word NOPASSWORD must not appear in the field; it is
        // shown empty.
        shownForNone = child<QLineEdit>(d, "Edpassword")->text();
        QTest::mouseClick(child<QPushButton>(d, "BbOk"), Qt::LeftButton);
    });
    c = d.choose("MATH10", "NOPASSWORD");
    QCOMPARE(shownForNone, QString());
    QVERIFY(c && c->password);
    // A value that is present but empty: the password is to be removed. Compare the hidden fields,
    // which return no value at all.
    QCOMPARE(*c->password, std::string());
}

void TstVxfilsav::bytesFreeText()
{
    // The number is padded to nine places before the "k" and grows when it needs more: 12,345,678
    // takes ten and is not cut. 1023 bytes are just under 1k and round up to 1. The factor 1024ull
    // keeps the largest product in 64 bits, as it would overflow an int.
    const struct {
        std::uintmax_t bytes;
        const char *text;
    } cases[] = {
        {0, "        0k"},          {1023, "        1k"}, // rounded, not cut
        {999 * 1024, "      999k"}, {1000 * 1024, "    1,000k"}, {1024ull * 12345678, "12,345,678k"},
    };
    for (const auto &c : cases)
        QCOMPARE(BytesFreeText(c.bytes), QString(c.text));
}

QTEST_MAIN(TstVxfilsav)
#include "tst_vxfilsav.moc"

void TstVxfilsav::replacingAnotherClassAsksFirst_data()
{
    QTest::addColumn<QString>("saving");    // the class being saved
    QTest::addColumn<bool>("elsewhere");    // it lives in another directory
    QTest::addColumn<QString>("typed");     // the name chosen
    QTest::addColumn<QStringList>("asked"); // the questions, in order
    QTest::addColumn<QString>("result");
    // Typed in small letters, yet recognised as the class being saved once it is in capitals, so
    // no question comes.
    QTest::newRow("its own place") << "MATH10" << false << "math10" << QStringList{} << "MATH10";
    QTest::newRow("a new name") << "MATH10" << false << "NEW1" << QStringList{} << "NEW1";
    QTest::newRow("another class, No then a new name")
        << "MATH10" << false << "bio|ok|NEW2" << QStringList{"Replace class BIO ?"} << "NEW2";
    // NEW3 has no files here, so MATH10 is another class and its replacement must be confirmed.
    QTest::newRow("another class, Yes")
        << "NEW3" << false << "MATH10|yes" << QStringList{"Replace class MATH10 ?"} << "MATH10";
    // The name alone does not make it the same class: the directory has to match too, or the
    // question is asked.
    QTest::newRow("same name from another directory")
        << "MATH10" << true << "MATH10|yes" << QStringList{"Replace class MATH10 ?"} << "MATH10";
}

void TstVxfilsav::replacingAnotherClassAsksFirst()
{
    QFETCH(QString, saving);
    QFETCH(bool, elsewhere);
    QFETCH(QString, typed);
    QFETCH(QStringList, asked);
    QFETCH(QString, result);
    Fixture f;
    QTemporaryDir other;
    // Taken before classdir may be pointed elsewhere; this is the directory with the existing
    // classes, where the save is meant to end up in each row.
    const std::string target = f.st.work.classdir;
    if (elsewhere)
        f.st.work.classdir = native(other.path()) + "/";
    // "name|yes" answers the question Yes, "name|ok" answers No and types on
    const QStringList parts = typed.split('|');
    // "MATH10|yes" queues one Yes. "bio|ok|NEW2" queues two entries of No, of which only the first
    // is used, because NEW2 raises no question.
    for (const QString &p : parts.mid(1))
        f.msgs.answers.push_back(p == "yes");
    TFvxfilsav d(f.st, f.msgs);
    bool stayedOpen = false;
    test::ModalScript script;
    script.then("Fvxfilsav", [&](QDialog &dlg) {
        // The dialog opened in the empty directory of the class, so it is first taken to the one
        // that holds MATH10.
        if (elsewhere)
            child<DirectoryList>(dlg, "DirectoryList")->setDirectory(QString::fromStdString(target));
        retype(child<QLineEdit>(dlg, "Edtemp_class"), parts[0]);
        QTest::mouseClick(child<QPushButton>(dlg, "BbOk"), Qt::LeftButton);
        // Only the row answered No has a third part. There the dialog must still be open, so that
        // another name can be typed and OK pressed again.
        if (parts.size() > 2) {
            stayedOpen = dlg.isVisible();
            retype(child<QLineEdit>(dlg, "Edtemp_class"), parts[2]);
            QTest::mouseClick(child<QPushButton>(dlg, "BbOk"), Qt::LeftButton);
        }
    });
    const auto c = d.choose(saving.toStdString(), "NOPASSWORD");
    QCOMPARE(script.remaining(), 0);
    QStringList questions;
    for (const auto &m : f.msgs.shown) {
        QVERIFY(m.kind == MessageKind::Confirmation);
        questions << QString::fromStdString(m.text);
    }
    QCOMPARE(questions, asked);
    // Ties the flag to the row: true where a third part was typed, and still false in the others.
    QCOMPARE(stayedOpen, parts.size() > 2);
    QVERIFY(c);
    QCOMPARE(QString::fromStdString(c->classname), result);
    QCOMPARE(c->directory, target);
}
