// The program as main() builds it, for the window tests: scripted messages
// (or, with BasicTestProgram<QtMessages>, the real message boxes and password
// dialog), a recorded keyboard, the options and comments files read from (and at
// shutdown written to) a directory of its own, started without showing the
// main window or waiting on the title window.
#pragma once

#include "platform/keyboard.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "shell/vxmain.h"
#include "support/scriptedmessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <string>

namespace vx::test
{

template <class Msgs> class BasicTestProgram
{
public:
    // optionsFile, when given, is the vxwin.ini the program starts with;
    // recoveryDir, where unsaved work is kept (by default a folder of the
    // test's own home, never the user's).
    explicit BasicTestProgram(const std::string &optionsFile = {}, const std::string &recoveryDir = {})
        : program(msgs, locks, hooks(home))
    {
        program.setRecoveryDirectory(!recoveryDir.empty() ? recoveryDir : homeDir() + "state/veltrix");
        if (!optionsFile.empty()) {
            QFile f(QDir(home.path()).filePath("vxwin.ini"));
            f.open(QIODevice::WriteOnly);
            f.write(optionsFile.data(), qint64(optionsFile.size()));
        }
        program.shell().setTitleHold(0);
        program.startUp({}, console, false);
        // A command wired to a name the window lacks never runs; stop here
        // rather than let a test pass with a dead menu item.
        if (TFvxmain *w = program.mainWindow(); w && !w->unknownCommands().isEmpty())
            qFatal("commands for unknown menu items: %s", qPrintable(w->unknownCommands().join(' ')));
    }

    QTemporaryDir home; // start-up and options directory
    Msgs msgs;
    RecordingKeyboardLocks locks;
    std::ostringstream console;
    Program program;

    std::string homeDir() const { return QFile::encodeName(home.path()).toStdString() + "/"; }

private:
    static StartupHooks hooks(const QTemporaryDir &dir)
    {
        StartupHooks h = SettingsStartupHooks();
        // Where WIN.INI would send a user's run: here, away from the
        // machine's own settings and the test's working directory.
        h.loadOptionsLocation = [d = QFile::encodeName(dir.path()).toStdString() + "/"](AppState &s) {
            s.work.startupdir = d;
            s.work.optionsdir = d;
        };
        return h;
    }
};

using TestProgram = BasicTestProgram<ScriptedMessages>;

} // namespace vx::test
