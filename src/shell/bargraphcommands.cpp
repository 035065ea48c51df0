#include "shell/bargraphcommands.h"

#include "dialogs/vxdispbg.h"
#include "platform/bargraphgrid.h"
#include "platform/gridcontrol.h"
#include "platform/printchannel.h"
#include "platform/qtext.h"
#include "shell/commands.h"
#include "shell/reportcommands.h"
#include "shell/vxmain.h"

namespace vx
{

void MnBarGraphClick(CommandContext &ctx, TFvxdispbg &dialog)
{
    ctx.st.work.statsbasis = ctx.st.opt.statsprintdef.str();
    dialog.exec();
}

bool PrintBarGraph(CommandContext &ctx, TFvxdispbg &dialog)
{
    AppState &app = ctx.st;
    // The chart is a picture, not text: Print to File does not apply.
    if (!ChoosePrinterOrPdf(app, ctx.printSetup, ctx.reports))
        return false;
    ctx.print.PrintDate = DefaultPrintDate(app.opt.usesystemdate);
    GridControl &grid = *dialog.chartGrid();
    const QString header = ToQ(
        BarGraphHeader(app.cls, dialog.shownBasis(), ctx.print.PrintDate.str(), app.opt.teachername.str()));
    grid.setPrintSettings(BarGraphPrintSettings(dialog.chart(), header, ToQ(BarGraphJobText(app.cls))));
    const IoResult r = PrintGridControl(grid, ctx.printSetup.printer(), QStringLiteral("Veltrix"));
    if (r != IoResult::Ok) {
        ShowIoError(ctx.msgs, r);
        return false;
    }
    return true;
}

void InstallBarGraphCommands(CommandContext &ctx)
{
    auto *dialog = new TFvxdispbg(ctx.st, ctx.msgs, QString::fromStdString(ctx.print.fontName),
                                  ctx.print.fontBaseSize, &ctx.main);
    ConnectHelp(ctx, *dialog);
    QObject::connect(dialog, &TFvxdispbg::printRequested, dialog,
                     [&ctx, dialog] { PrintBarGraph(ctx, *dialog); });
    ctx.main.setCommand(QStringLiteral("MnBarGraph"), [&ctx, dialog] {
        MnBarGraphClick(ctx, *dialog);
        // The chart may have brought the results up to date.
        if (ctx.refreshMainWindow)
            ctx.refreshMainWindow();
    });
}

} // namespace vx
