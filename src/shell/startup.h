// Start-up and shutdown of the program. The settings layer plugs in through
// StartupHooks; an empty hook falls back to the built-in defaults, which are
// what a missing options file gives.
#pragma once

#include "core/messages.h"
#include "settings/appstate.h"
#include "settings/keyboardlocks.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vx
{

class HelpKeyFilter;
class HelpWindow;
class TFvxmain;

// Receives the texts for the title window's message line.
using TitleText = std::function<void(const std::string &)>;

struct StartupHooks {
    // Start-up directory and options directory (from WIN.INI).
    std::function<void(AppState &)> loadOptionsLocation;
    // vxwin.ini into st.opt, seeding the working values that depend on it.
    std::function<void(AppState &, const TitleText &)> loadOptions;
    // COMMENTS.VX into st.comments.
    std::function<void(AppState &, const TitleText &)> loadComments;
    // The settings' share of the reset to an empty class, run after the
    // class record is reset. It records the keyboard state the first time
    // it runs, then switches Caps Lock and Num Lock.
    std::function<void(AppState &, KeyboardLocks &)> resetToEmptyClass;
    // Whether the decimal marks, headings or import columns changed.
    std::function<bool(const AppState &)> shutdownOptionsChanged;
    // Writes [misc], [school info] and [import columns]; it checks the
    // options directory and tells the user itself.
    std::function<bool(AppState &, Messages &)> saveShutdownOptions;
    // Keeps where the main window stood, for the next run; called at
    // shutdown only when that changed during the run.
    std::function<bool(AppState &, const WindowPlacement &)> saveWindowPlacement;
    // Creates the dialogs and gives the main window its commands.
    std::function<void(TFvxmain &)> createWindows;
};

// Looks at the first argument only (args without the program name): any
// switch but /v or /V is reported on out and otherwise ignored.
void CheckCommandLine(const std::vector<std::string> &args, std::ostream &out);

// The unsaved-class question; true when the program may close.
bool ConfirmQuit(const classrec &cls, Messages &m);

// The built-in rule for writing options back at exit.
bool OptionsChangedDuringRun(const AppState &st);

class Shell
{
public:
    Shell(AppState &state, Messages &messages, KeyboardLocks &locks, StartupHooks hooks = {});
    ~Shell();

    // Milliseconds the title window stays up at least (0 when measuring).
    void setTitleHold(int ms) { m_titleHold = ms; }
    // Help topics folder; the resources unless a test says otherwise.
    void setHelpRoot(const std::string &root) { m_helpRoot = root; }

    // Everything up to the message loop; the main window takes the placement
    // the options file kept, and is shown (maximised when nothing was kept)
    // unless show is false.
    void startUp(const std::vector<std::string> &args, std::ostream &console, bool show = true);
    // After the main window agreed to close and the loop ended.
    void shutDown();
    // Back to no class with the start-up defaults (used when the last
    // student goes), then the no-class commands and status line.
    void resetToEmptyClass();

    TFvxmain *mainWindow() const { return m_main.get(); }
    HelpWindow *helpWindow() const { return m_help.get(); }
    KeyboardLocks &keyboardLocks() { return m_locks; }
    // The title window's message lines of this start-up, in order.
    const std::vector<std::string> &titleMessages() const { return m_titleMessages; }

private:
    void resetRecord();
    // The window where the last run left it, kept on a screen that is there.
    void placeMainWindow(bool show);
    void keepMainWindowPlacement();
    void defaultLoadOptions();
    void defaultResetToEmptyClass();

    AppState &m_state;
    Messages &m_messages;
    KeyboardLocks &m_locks;
    StartupHooks m_hooks;
    int m_titleHold = 800;
    std::string m_helpRoot;
    std::vector<std::string> m_titleMessages;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<HelpKeyFilter> m_helpKeys;
    std::unique_ptr<TFvxmain> m_main;
    bool m_shutDown = false;
};

} // namespace vx
