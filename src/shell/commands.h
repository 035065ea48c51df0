// What the main window's commands share, and the one place where every
// group of commands is given to the main window.
#pragma once

#include "core/ordering.h"
#include "platform/printchannel.h"
#include "print/printoutput.h"
#include "settings/appstate.h"
#include "shell/reportcommands.h"

#include <functional>
#include <memory>

namespace vx
{

class Messages;
class TFvxmain;
class Shell;
class TFvxfilopn;
class TFvxdispst;
class TFvxprncc;
class VxDialog;

struct CommandContext {
    CommandContext(AppState &state, Messages &messages, TFvxmain &window);
    ~CommandContext();

    AppState &st;
    Messages &msgs;
    TFvxmain &main;
    // Start-up owner; null in tests that build a main window alone.
    Shell *shell = nullptr;
    PrintState print;
    PrintSetup printSetup;
    RandomPick pick;
    ReportsState reports;
    // Dialogs shared by several commands, created once; the main window
    // owns them, as it owns every window.
    TFvxfilopn *openDialog = nullptr;
    TFvxdispst *statisticsDialog = nullptr;
    TFvxprncc *marksPrintDialog = nullptr;
    // Brings results up to date, re-sorts, rebuilds the main grid and the
    // status line; closes the class when it has no students left.
    std::function<void()> refreshMainWindow;
    // A dated backup that failed has been reported in this run.
    bool backupFailureShown = false;
    // Records the class as it is now as one undo step called name; for a
    // command that makes several changes in one run. Set by the undo
    // commands, null without them.
    std::function<void(const std::string &name)> recordChange;
    // A name for the next step that says more than the command's menu
    // text; used and cleared by the next recording.
    std::string changeName;
};

// Each group installs its handlers on the main window by object name.
void InstallCommands(CommandContext &ctx);

// The one connection of a dialog's help requests to the help window; every
// dialog a command makes goes through here. Returns d.
VxDialog &ConnectHelp(CommandContext &ctx, VxDialog &d);

} // namespace vx
