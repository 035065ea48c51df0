#include "shell/filecommands.h"

#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

namespace vx
{

void InstallFileCommands(CommandContext &ctx)
{
    MainGrid &grid = MainGridOf(ctx);
    TFvxmain &w = ctx.main;
    ctx.refreshMainWindow = [&grid] { grid.refresh(); };

    w.setCommand("MnPrintSetup", [&ctx] { ctx.printSetup.exec(&ctx.main); });

    w.setCommand("MnDecimalMarks", [&grid] { grid.toggleDecimalMarks(); });
    w.setCommand("MnBlankNames", [&grid] { grid.toggleBlankNames(); });
    w.setCommand("MnMarkCategories", [&grid] { grid.toggleMarkCategories(); });
    w.setCommand("MnGridLines", [&grid] { grid.toggleGridLines(); });

    // The main window sets the key before the handler runs.
    for (const char *item : {"MnSortName", "MnSortHomeForm", "MnSortStudentNumber", "MnSortTermMark",
                             "MnSortFinalMark", "MnSortRandom"})
        w.setCommand(item, [&grid] { grid.refresh(); });
}

} // namespace vx
