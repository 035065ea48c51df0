#include "shell/commands.h"

#include "shell/studentcommands.h"
#include "shell/vxmain.h"

namespace vx {

void InstallCommands(CommandContext &ctx)
{
    if (!ctx.refreshMainWindow)
        ctx.refreshMainWindow = [&ctx] {
            ctx.main.updateCommands();
            ctx.main.refreshStatusLine();
        };
    InstallStudentCommands(ctx);
}

} // namespace vx
