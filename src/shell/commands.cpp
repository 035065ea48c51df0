#include "shell/commands.h"

#include "shell/filecommands.h"
#include "shell/vxmain.h"

namespace vx {

void InstallCommands(CommandContext &ctx)
{
    InstallFileCommands(ctx);
    if (!ctx.refreshMainWindow)
        ctx.refreshMainWindow = [&ctx] {
            ctx.main.updateCommands();
            ctx.main.refreshStatusLine();
        };
}

} // namespace vx
