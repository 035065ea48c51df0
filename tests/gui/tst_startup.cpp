// Start-up order, the command line, quitting and shutdown.
#include "core/classstore.h"
#include "platform/help.h"
#include "platform/keyboard.h"
#include "platform/qtmessages.h"
#include "shell/startup.h"
#include "shell/vxmain.h"
#include "support/modalscript.h"
#include "support/scriptedmessages.h"
#include "support/testprogram.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <sstream>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

using namespace vx;

// Most tests build a Shell over their own AppState, scripted messages and recorded keyboard locks,
// run startUp(), change something and look at the state, often after shutDown(). StartupHooks
// replace the loading and saving steps, so a test can log their order or count the writes. Two
// tests run the whole program instead, with an options file and a class file on disk. The last one
// talks to a real X server. No state is shared between tests, as each makes its own objects.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void startUpRunsHooksInOrder();
    void startUpEndsWithNoClassAndDefaults();
    void titleStaysUpAtLeastItsHold();
    void keyboardBackAfterShutdown_data();
    void keyboardBackAfterShutdown();
    void quitWithUnsavedClass();
    void captionsStandAlone();
    void optionsWrittenOnlyWhenChanged_data();
    void optionsWrittenOnlyWhenChanged();
    void optionsNotSavedWithoutWriter();
    void programKeepsItsOptionsInItsOptionsDirectory();
    void programAsksForClassPasswordsWithItsDialog();
    void x11LocksRoundTrip();
};

void TestStartup::commandLine_data()
{
    // expected is the whole output, line breaks included, so an empty string means that nothing
    // was printed.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("/v") << QStringList{"/v"} << "";
    QTest::newRow("/V") << QStringList{"/V"} << "";
    QTest::newRow("/x") << QStringList{"/x"} << "\nIncorrect switch /x ignored\n";
    QTest::newRow("-v is not /v") << QStringList{"-v"} << "\nIncorrect switch -v ignored\n";
    // The two-argument rows use opposite orders: a bad switch after /v goes unreported, and a good
    // one after /q doesn't stop the report on /q.
    QTest::newRow("only the first counts") << QStringList{"/v", "/x"} << "";
    QTest::newRow("second not looked at") << QStringList{"/q", "/v"} << "\nIncorrect switch /q ignored\n";
}

void TestStartup::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    std::vector<std::string> a;
    for (const auto &s : args)
        a.push_back(s.toStdString());
    // CheckCommandLine writes to the stream it is given, so its output can be compared without
    // capturing the console.
    std::ostringstream out;
    CheckCommandLine(a, out);
    QCOMPARE(QString::fromStdString(out.str()), expected);
}

void TestStartup::startUpRunsHooksInOrder()
{
    AppState st;
    test::ScriptedMessages msgs;
    RecordingKeyboardLocks locks;
    std::vector<std::string> calls;
    StartupHooks h;
    // Each hook adds its name to calls, and the comparison below fails if one is missing, repeated
    // or out of order.
    h.loadOptionsLocation = [&](AppState &) { calls.push_back("location"); };
    h.loadOptions = [&](AppState &, const TitleText &t) {
        calls.push_back("options");
        // The text passed to t is what titleMessages() returns later, in the order of the calls.
        t("Options file not found ...");
    };
    h.loadComments = [&](AppState &, const TitleText &t) {
        calls.push_back("comments");
        t("Loading comments file ...");
    };
    h.resetToEmptyClass = [&](AppState &, KeyboardLocks &) { calls.push_back("reset"); };
    h.createWindows = [&](TFvxmain &w) {
        calls.push_back("windows");
        // The command is wired inside the hook, with no updateCommands() call in this test, so the
        // enabled check depends on start-up or setCommand() applying the rule.
        w.setCommand("MnOpenClass", [] {});
    };
    Shell shell(st, msgs, locks, h);
    // No hold, so the test doesn't wait for the title window.
    shell.setTitleHold(0);
    std::ostringstream out;
    shell.startUp({"/x"}, out, false);

    QCOMPARE(calls, (std::vector<std::string>{"location", "options", "comments", "reset", "windows"}));
    QCOMPARE(shell.titleMessages(),
             (std::vector<std::string>{"Options file not found ...", "Loading comments file ..."}));
    QCOMPARE(out.str(), std::string("\nIncorrect switch /x ignored\n"));
    QVERIFY(shell.mainWindow());
    // A command wired while the windows are created follows its rule at once.
    QVERIFY(shell.mainWindow()->action("MnOpenClass")->isEnabled());
    // An override cursor still set here would stay over the whole application after start-up.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestStartup::startUpEndsWithNoClassAndDefaults()
{
    AppState st;
    // The state is made dirty on purpose: an open, unsaved class with a name in slot 2. A fresh
    // AppState could pass the checks below even if start-up reset nothing.
    st.cls.classopen = true;
    st.cls.saved = false;
    st.cls.numofstudents = 3;
    st.cls.students[2].name = "Left Over";
    test::ScriptedMessages msgs;
    RecordingKeyboardLocks locks;
    Shell shell(st, msgs, locks);
    shell.setTitleHold(0);
    std::ostringstream out;
    shell.startUp({}, out, false);

    QVERIFY(!st.cls.classopen);
    QVERIFY(st.cls.saved);
    QCOMPARE(st.cls.numofstudents, 0);
    // Checked apart from the count, since setting numofstudents to 0 would hide an old name
    // without clearing it.
    QVERIFY(st.cls.students[2].name.empty());
    QVERIFY(!st.work.startupdir.empty());
    // With no hooks given, classes are looked for in the start-up directory until something sets
    // another.
    QCOMPARE(st.work.classdir, st.work.startupdir);
    QCOMPARE(st.work.MarkFormat, std::string("%3.0f"));
    QVERIFY(out.str().empty());
    QVERIFY(msgs.shown.empty());
}

void TestStartup::titleStaysUpAtLeastItsHold()
{
    AppState st;
    test::ScriptedMessages msgs;
    RecordingKeyboardLocks locks;
    Shell shell(st, msgs, locks);
    shell.setTitleHold(300);
    std::ostringstream out;
    QElapsedTimer t;
    t.start();
    shell.startUp({}, out, false);
    // Only the lower bound is checked, so a slow machine can't fail the test. The measured time is
    // printed on failure.
    QVERIFY2(t.elapsed() >= 300, qPrintable(QString::number(t.elapsed())));
    // The title window is gone once start-up is over.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != "Fvxtitle" || !w->isVisible());
}

void TestStartup::keyboardBackAfterShutdown_data()
{
    // caps0 and num0 are the locks before the program starts, capsOpt and numOpt what its options
    // ask for.
    QTest::addColumn<bool>("caps0");
    QTest::addColumn<bool>("num0");
    QTest::addColumn<bool>("capsOpt");
    QTest::addColumn<bool>("numOpt");
    QTest::newRow("both off, options on") << false << false << true << true;
    QTest::newRow("both on, options off") << true << true << false << false;
    QTest::newRow("mixed") << true << false << false << true;
    QTest::newRow("already as wanted") << true << true << true << true;
}

void TestStartup::keyboardBackAfterShutdown()
{
    QFETCH(bool, caps0);
    QFETCH(bool, num0);
    QFETCH(bool, capsOpt);
    QFETCH(bool, numOpt);
    AppState st;
    st.opt.capslock_on = capsOpt;
    st.opt.numlock_on = numOpt;
    test::ScriptedMessages msgs;
    // The recorder starts from the row's lock state, which stands for the keyboard as the user
    // left it.
    RecordingKeyboardLocks locks(caps0, num0);
    Shell shell(st, msgs, locks);
    shell.setTitleHold(0);
    std::ostringstream out;
    shell.startUp({}, out, false);
    QCOMPARE(locks.capsLock(), capsOpt);
    QCOMPARE(locks.numLock(), numOpt);
    // Whatever switched the locks during the run, exit gives back the start;
    // a later reset switches them again but keeps the state recorded first.
    locks.SetCapsLock(!capsOpt);
    // The option is turned round as well, so the reset has to switch Caps Lock to the new value
    // and not to the one used at start-up.
    st.opt.capslock_on = !capsOpt;
    shell.resetToEmptyClass();
    QCOMPARE(locks.capsLock(), !capsOpt);
    shell.shutDown();
    // In the row "already as wanted" Caps Lock starts on and is off after the reset, and
    // shutDown() must turn it on again. Had the reset recorded the state anew, it would stay off.
    QCOMPARE(locks.capsLock(), caps0);
    QCOMPARE(locks.numLock(), num0);
}

void TestStartup::quitWithUnsavedClass()
{
    AppState st;
    test::ScriptedMessages msgs;
    RecordingKeyboardLocks locks;
    Shell shell(st, msgs, locks);
    shell.setTitleHold(0);
    std::ostringstream out;
    shell.startUp({}, out, false);
    TFvxmain *w = shell.mainWindow();
    // The checks below tell a refused quit from an accepted one by the window's visibility, so it
    // must be shown first.
    w->show();
    st.cls.classopen = true;
    st.cls.saved = false;
    st.cls.classname = "MATH10";
    st.cls.numofstudents = 1;
    st.cls.students[1].name = "Ada Lovelace";
    // A copy taken before the question, to show that answering No leaves the whole class as it
    // was.
    const classrec before = st.cls;

    // One answer for the one question expected; shown keeps growing through the test, which is why
    // the count is 2 after the second quit.
    msgs.answers = {false};
    w->action("MnExit")->trigger();
    QCOMPARE(msgs.texts(), (std::vector<std::string>{"Class has not been saved.\rQuit anyway ?"}));
    QCOMPARE(msgs.shown[0].kind, MessageKind::Confirmation);
    QCOMPARE(msgs.shown[0].defaultButton, DefaultButton::No);
    QVERIFY(w->isVisible());
    QVERIFY(st.cls == before);

    msgs.answers = {true};
    w->action("MnExit")->trigger();
    QVERIFY(!w->isVisible());
    QCOMPARE(msgs.shown.size(), size_t(2));

    // A saved class closes without a question.
    w->show();
    st.cls.saved = true;
    // Goes through the window's own close instead of the menu item. The count of messages stays at
    // 2, so no third question was asked.
    w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(msgs.shown.size(), size_t(2));
}

void TestStartup::captionsStandAlone()
{
    AppState st;
    test::ScriptedMessages msgs;
    RecordingKeyboardLocks locks;
    Shell shell(st, msgs, locks);
    shell.setTitleHold(0);
    std::ostringstream out;
    shell.startUp({}, out, false);
    QCOMPARE(shell.mainWindow()->windowTitle(), QString("Veltrix"));
    // A display name set on the application is appended by Qt to every
    // caption the window manager shows ("Open Class — Veltrix"); without one
    // the display name follows the application name.
    const QString name = QCoreApplication::applicationName();
    // Qt returns the application name as the display name while none is set, so changing the one
    // must change the other. Had start-up set a display name, that would come back instead of
    // "probe".
    QCoreApplication::setApplicationName("probe");
    const QString display = QGuiApplication::applicationDisplayName();
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // "probe" in place for later tests.
    QCoreApplication::setApplicationName(name);
    QCOMPARE(display, QString("probe"));
}

void TestStartup::optionsWrittenOnlyWhenChanged_data()
{
    // change is a case number in the switch of the test; 0 matches no case and leaves the options
    // alone.
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("writes");
    QTest::newRow("nothing changed") << 0 << 0;
    QTest::newRow("decimal marks toggled") << 1 << 1;
    // Two toggles end at the starting value and must cause no write, so showdec has to be compared
    // with its earlier value; a flag set at each toggle would give 1.
    QTest::newRow("decimal marks toggled twice") << 2 << 0;
    QTest::newRow("headings edited") << 3 << 1;
    QTest::newRow("import columns changed") << 4 << 1;
}

void TestStartup::optionsWrittenOnlyWhenChanged()
{
    QFETCH(int, change);
    QFETCH(int, writes);
    AppState st;
    test::ScriptedMessages msgs;
    RecordingKeyboardLocks locks;
    int written = 0;
    StartupHooks h;
    // Counts the calls instead of writing a file, which also catches a shutdown that saves twice.
    h.saveShutdownOptions = [&](AppState &, Messages &) {
        ++written;
        return true;
    };
    Shell shell(st, msgs, locks, h);
    shell.setTitleHold(0);
    std::ostringstream out;
    shell.startUp({}, out, false);
    // Changes are made after startUp(), so that they count as the user's and not as part of
    // loading.
    switch (change) {
    case 1: st.work.showdec = !st.work.showdec; break;
    case 2:
        st.work.showdec = !st.work.showdec;
        st.work.showdec = !st.work.showdec;
        break;
    case 3: st.work.headingschanged = true; break;
    case 4: st.work.importchanged = true; break;
    }
    shell.shutDown();
    QCOMPARE(written, writes);
    QVERIFY(msgs.shown.empty());
}

void TestStartup::optionsNotSavedWithoutWriter()
{
    AppState st;
    test::ScriptedMessages msgs;
    RecordingKeyboardLocks locks;
    StartupHooks h;
    // Both directories point to a path that doesn't exist, so the test can't touch real options.
    h.loadOptionsLocation = [](AppState &s) {
        s.work.startupdir = "/nonexistent-veltrix-dir/";
        s.work.optionsdir = "/nonexistent-veltrix-dir/";
    };
    Shell shell(st, msgs, locks, h);
    shell.setTitleHold(0);
    std::ostringstream out;
    shell.startUp({}, out, false);
    // Without a change shutDown() would have nothing to save and no reason to warn.
    st.work.importchanged = true;
    shell.shutDown();
    QCOMPARE(msgs.texts(), (std::vector<std::string>{"Options not saved ..."}));
    QCOMPARE(msgs.shown[0].kind, MessageKind::Warning);
}

// The program as main() builds it reads the options file at start-up and
// writes back what the user changed at shutdown.
void TestStartup::programKeepsItsOptionsInItsOptionsDirectory()
{
    // The options file starts with decimal marks on, so one trigger of the menu item must leave
    // showdecdef=0 in it.
    test::TestProgram run("[misc]\r\nshowdecdef=1\r\n");
    AppState &st = run.program.state();
    QVERIFY(st.work.showdec);
    TFvxmain &w = *run.program.mainWindow();
    QVERIFY(w.action("MnDecimalMarks")->isChecked());
    w.action("MnDecimalMarks")->trigger();
    // Called here and not left to the destructor, because the file is read while run still exists.
    run.program.shutDown();
    QFile f(QDir(run.home.path()).filePath("vxwin.ini"));
    // Opened without text mode, so the \r\n line ends are compared as written.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    QVERIFY2(written.contains("showdecdef=0\r\n"), written.constData());
    QCOMPARE(run.msgs.texts(), std::vector<std::string>{});
}

// On the screen, a protected class is opened through the password dialog,
// whose Help brings up the program's help window.
void TestStartup::programAsksForClassPasswordsWithItsDialog()
{
    // Uses the program's real message class, so the password is asked for in a dialog and not
    // answered from a list.
    test::BasicTestProgram<QtMessages> run;
    AppState &st = run.program.state();
    classrec c;
    c.classname = "MATH10";
    c.classdesc = "Algebra";
    c.classopen = true;
    // Terms, categories and weights are filled from index 1, and the single category and term each
    // carry the full weight of 100.
    c.numofterms = c.currentterm = 1;
    c.numofcats = 1;
    c.catname[1] = "TESTS";
    c.catweight[1] = 100;
    c.termweight[1] = 100;
    c.students[c.AddStudent()].name = "ADA";
    c.password = "ZX9";
    SaveParams sp;
    sp.directory = run.homeDir();
    // Saving the class takes its own scripted messages, so that step opens no dialog before the
    // script is ready.
    test::ScriptedMessages quiet;
    QVERIFY(SaveClass(c, "MATH10", PasswordToSave(c), sp, quiet));
    // Points the open dialog at the directory the class was just saved in, so its list has an
    // entry.
    st.work.classdir = run.homeDir();
    st.work.pwoption = true;

    bool helpShown = false;
    test::ModalScript script;
    script
        .then("Fvxfilopn",
              [](QDialog &d) {
                  auto *list = d.findChild<QListWidget *>("FileList");
                  QVERIFY(list && list->count() > 0);
                  list->setCurrentRow(0);
                  QTest::mouseClick(d.findChild<QPushButton *>("BbOk"), Qt::LeftButton);
              })
        .then("Fvxpasswd", [&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QString("Class: MATH10"));
            QTest::mouseClick(d.findChild<QPushButton *>("BbHelp"), Qt::LeftButton);
            // Read while the password dialog is still open: the help window must appear beside it,
            // and the dialog must go on taking input.
            helpShown = run.program.mainWindow()->helpWindow()->isVisible();
            // Typed in lower case against the saved ZX9, so the class opens only if case is
            // ignored or the input is upper-cased.
            QTest::keyClicks(d.findChild<QLineEdit *>("EdPass"), "zx9");
            QTest::mouseClick(d.findChild<QPushButton *>("BbOk"), Qt::LeftButton);
        });
    run.program.mainWindow()->action("MnOpenClass")->trigger();
    // An unused step or a timeout means a dialog didn't come up as expected, which explains a
    // failure better than the state checks after it.
    QCOMPARE(script.remaining(), 0);
    QVERIFY(!script.timedOut());
    QVERIFY(helpShown);
    QVERIFY(st.cls.classopen);
    QCOMPARE(st.cls.classname.str(), std::string("MATH10"));
    QCOMPARE(st.cls.password.str(), std::string("ZX9"));
}

// Needs an X server (run under xvfb-run); skipped on the offscreen platform.
void TestStartup::x11LocksRoundTrip()
{
    auto locks = MakeX11KeyboardLocks();
    if (!locks)
        QSKIP("no X11 display");
    // A second connection, apart from the one under test, so the locks are read from the server
    // and not from what the locks object believes.
    Display *dpy = XOpenDisplay(nullptr);
    QVERIFY(dpy);
    // Caps Lock has the fixed LockMask, but the modifier for Num Lock depends on the keyboard map
    // and must be looked up. With a mask of 0, num0 would read as off and the check for it
    // switched on could never hold.
    const unsigned numMask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    QVERIFY(numMask != 0);
    // Asks the server at each call and returns the locked modifiers as bits, so keys merely held
    // down don't count.
    auto mods = [&] {
        XkbStateRec st{};
        XkbGetState(dpy, XkbUseCoreKbd, &st);
        return unsigned(st.locked_mods);
    };
    const unsigned start = mods();
    const bool caps0 = start & LockMask, num0 = start & numMask;
    // Must come before the two switches, since RestoreState() goes back to what was recorded here.
    locks->RecordState();
    locks->SetCapsLock(!caps0);
    locks->SetNumLock(!num0);
    XSync(dpy, False);
    QCOMPARE(bool(mods() & LockMask), !caps0);
    QCOMPARE(bool(mods() & numMask), !num0);
    locks->RestoreState();
    XSync(dpy, False);
    // Only the two lock bits are compared; other locked modifiers are not this object's concern.
    QCOMPARE(mods() & (LockMask | numMask), start & (LockMask | numMask));
    XCloseDisplay(dpy);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
