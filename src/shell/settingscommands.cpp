#include "shell/settingscommands.h"

#include "dialogs/vxoption.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/startup.h"
#include "shell/vxmain.h"

namespace vx
{

namespace
{

// The screen after the settings it shows changed: the class grid when a
// class is open, else the empty grid, the commands and the status line.
void redisplay(CommandContext &ctx)
{
    if (ctx.st.cls.classopen && ctx.refreshMainWindow) {
        ctx.refreshMainWindow();
        return;
    }
    MainGridOf(ctx).redisplayEmpty();
}

void showOptions(CommandContext &ctx, TFvxoption &dialog)
{
    dialog.ShowOptions([&ctx] { redisplay(ctx); });
    WorkingValues &w = ctx.st.work;
    if (w.classdir.empty())
        w.classdir = w.startupdir;
}

} // namespace

void InstallSettingsCommands(CommandContext &ctx)
{
    // Caps Lock and Num Lock belong to the program's start-up; a main
    // window built without it has no keyboard to switch.
    if (!ctx.shell)
        return;
    auto *dialog = new TFvxoption(ctx.st, ctx.msgs, ctx.shell->keyboardLocks(), &ctx.main);
    ConnectHelp(ctx, *dialog);
    ctx.main.setCommand("MnOptions", [&ctx, dialog] { showOptions(ctx, *dialog); });
}

} // namespace vx
