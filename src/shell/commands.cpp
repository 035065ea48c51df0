#include "shell/commands.h"

#include "dialogs/vxdispst.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxprncc.h"
#include "platform/help.h"
#include "shell/filecommands.h"
#include "shell/markcommands.h"
#include "shell/reportcommands.h"
#include "shell/studentcommands.h"
#include "shell/vxmain.h"

namespace vx
{

CommandContext::CommandContext(AppState &state, Messages &messages, TFvxmain &window)
    : st(state), msgs(messages), main(window), pick(ClockSeededPick())
{
}

CommandContext::~CommandContext() = default;

void InstallCommands(CommandContext &ctx)
{
    ctx.openDialog = new TFvxfilopn(ctx.st, ctx.msgs, &ctx.main);
    ctx.statisticsDialog = new TFvxdispst(ctx.st, ctx.msgs, &ctx.main);
    ctx.marksPrintDialog = new TFvxprncc(ctx.st, &ctx.main);
    if (HelpWindow *help = ctx.main.helpWindow()) {
        QObject::connect(ctx.openDialog, &TFvxfilopn::helpRequested, help, &HelpWindow::showContext);
        QObject::connect(ctx.statisticsDialog, &TFvxdispst::helpRequested, help, &HelpWindow::showContext);
        QObject::connect(ctx.marksPrintDialog, &TFvxprncc::helpRequested, help, &HelpWindow::showContext);
    }

    // Sets refreshMainWindow to the main grid's refresh.
    InstallFileCommands(ctx);
    InstallReportCommands(ctx.main, ctx.st, ctx.msgs, ctx.print, ctx.printSetup, ctx.reports,
                          *ctx.statisticsDialog, *ctx.marksPrintDialog, *ctx.openDialog,
                          [&ctx] { ctx.refreshMainWindow(); });
    InstallMarkCommands(ctx);
    InstallStudentCommands(ctx);
}

} // namespace vx
