/*
 * Sets up what the main window's commands share and installs the command groups on it. Each group
 * receives the same CommandContext, so dialogs and callbacks put there by one are available to the
 * others. The start of the sequence is fixed: shared dialogs first, then the file commands, then
 * the undo commands that build on them.
 */
#include "shell/commands.h"

#include "dialogs/vxdispst.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxprncc.h"
#include "platform/help.h"
#include "shell/backupcommands.h"
#include "shell/bargraphcommands.h"
#include "shell/checkcommands.h"
#include "shell/classfilecommands.h"
#include "shell/explaincommands.h"
#include "shell/exportcommands.h"
#include "shell/filecommands.h"
#include "shell/markcommands.h"
#include "shell/reportcommands.h"
#include "shell/settingscommands.h"
#include "shell/studentcommands.h"
#include "shell/studentreportcommands.h"
#include "shell/termcommands.h"
#include "shell/undocommands.h"
#include "shell/vxmain.h"

namespace vx
{

CommandContext::CommandContext(AppState &state, Messages &messages, TFvxmain &window)
    : st(state), msgs(messages), main(window), pick(ClockSeededPick())
{
}

// The dialog pointers are not deleted here, since the main window is their parent.
CommandContext::~CommandContext() = default;

void InstallCommands(CommandContext &ctx)
{
    // Set before the groups are installed: the file commands find openDialog already there and do
    // not make a second one.
    ctx.openDialog = new TFvxfilopn(ctx.st, ctx.msgs, &ctx.main);
    ctx.statisticsDialog = new TFvxdispst(ctx.st, ctx.msgs, &ctx.main);
    ctx.marksPrintDialog = new TFvxprncc(ctx.st, &ctx.main);
    for (VxDialog *d :
         std::initializer_list<VxDialog *>{ctx.openDialog, ctx.statisticsDialog, ctx.marksPrintDialog})
        ConnectHelp(ctx, *d);

    // Sets refreshMainWindow to the main grid's refresh.
    InstallFileCommands(ctx);
    // Wraps that refresh, so every change that refreshes is recorded.
    InstallUndoCommands(ctx);
    InstallReportCommands(ctx);
    InstallBarGraphCommands(ctx);
    InstallExplainCommands(ctx);
    InstallMarkCommands(ctx);
    InstallStudentCommands(ctx);
    InstallTermCommands(ctx);
    InstallClassFileCommands(ctx);
    InstallExportCommands(ctx);
    InstallStudentReportCommands(ctx);
    InstallSettingsCommands(ctx);
    InstallBackupCommands(ctx);
    InstallCheckCommands(ctx);
}

VxDialog &ConnectHelp(CommandContext &ctx, VxDialog &d)
{
    // A unique connection keeps a repeated call for the same dialog from showing the help twice
    // per request. Without a help window the dialog is returned unconnected.
    if (HelpWindow *help = ctx.main.helpWindow())
        QObject::connect(&d, &VxDialog::helpRequested, help, &HelpWindow::showContext, Qt::UniqueConnection);
    return d;
}

} // namespace vx
