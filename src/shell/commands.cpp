#include "shell/commands.h"

#include "dialogs/vxdispst.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxprncc.h"
#include "platform/help.h"
#include "shell/reportcommands.h"
#include "shell/studentcommands.h"
#include "shell/vxmain.h"

namespace vx {

CommandContext::CommandContext(AppState &state, Messages &messages, TFvxmain &window)
    : st(state), msgs(messages), main(window), pick(ClockSeededPick())
{
}

CommandContext::~CommandContext() = default;

void InstallCommands(CommandContext &ctx)
{
    ctx.openDialog = std::make_unique<TFvxfilopn>(ctx.st, ctx.msgs, &ctx.main);
    ctx.statisticsDialog = std::make_unique<TFvxdispst>(ctx.st, ctx.msgs, &ctx.main);
    ctx.marksPrintDialog = std::make_unique<TFvxprncc>(ctx.st, &ctx.main);
    if (HelpWindow *help = ctx.main.helpWindow()) {
        auto show = [help](int context) { help->showContext(context); };
        QObject::connect(ctx.openDialog.get(), &TFvxfilopn::helpRequested, &ctx.main, show);
        QObject::connect(ctx.statisticsDialog.get(), &TFvxdispst::helpRequested, &ctx.main, show);
        QObject::connect(ctx.marksPrintDialog.get(), &TFvxprncc::helpRequested, &ctx.main, show);
    }

    // The grid's own refresh replaces this once the main grid is installed.
    ctx.refreshMainWindow = [&ctx] {
        ctx.main.updateCommands();
        ctx.main.refreshStatusLine();
    };

    InstallReportCommands(ctx.main, ctx.st, ctx.msgs, ctx.print, ctx.printSetup, ctx.reports,
                          *ctx.statisticsDialog, *ctx.marksPrintDialog, *ctx.openDialog,
                          [&ctx] { ctx.refreshMainWindow(); });
    InstallStudentCommands(ctx);
}

} // namespace vx
