/*
 * Opens the mark distribution chart and sends it to a printer or a preview. Both routes get a
 * date, let PreparedChart set up the dialog's own grid, and pass that grid to PrintGridControl.
 * The menu command, the print request and the preview handler all share one dialog and refer to
 * ctx, so both must outlast them.
 */
#include "shell/bargraphcommands.h"

#include "dialogs/vxdispbg.h"
#include "platform/bargraphgrid.h"
#include "platform/gridcontrol.h"
#include "platform/printchannel.h"
#include "platform/printpreview.h"
#include "platform/qtext.h"
#include "shell/commands.h"
#include "shell/reportcommands.h"
#include "shell/vxmain.h"

namespace vx
{

void MnBarGraphClick(CommandContext &ctx, TFvxdispbg &dialog)
{
    // Set before exec on every opening, so a basis left over in the working values does not carry
    // into the chart.
    ctx.st.work.statsbasis = ctx.st.opt.statsprintdef.str();
    dialog.exec();
}

namespace
{

// The chart's print settings for the date given, on the grid itself.
GridControl &PreparedChart(const AppState &app, TFvxdispbg &dialog, const std::string &date)
{
    // The settings stay on the dialog's grid after a job, so each job sets them again; the header
    // follows the basis shown at that moment.
    GridControl &grid = *dialog.chartGrid();
    const QString header = ToQ(BarGraphHeader(app.cls, dialog.shownBasis(), date, app.opt.teachername.str()));
    grid.setPrintSettings(BarGraphPrintSettings(dialog.chart(), header, ToQ(BarGraphJobText(app.cls))));
    return grid;
}

} // namespace

bool PreviewBarGraph(CommandContext &ctx, TFvxdispbg &dialog)
{
    // Taken once outside the callback, so every rendering of this preview bears the same date.
    // ctx.print.PrintDate is left untouched, unlike in PrintBarGraph.
    const std::string date = DefaultPrintDate(ctx.st.opt.usesystemdate);
    return ShowPrintPreview(&dialog, ctx.printSetup.printer(), [&](QPrinter &printer) {
        GridControl &grid = PreparedChart(ctx.st, dialog, date);
        const IoResult r = PrintGridControl(grid, printer, QStringLiteral("Veltrix"), PrintUse::Preview);
        if (r != IoResult::Ok)
            ShowIoError(ctx.msgs, r);
        return r == IoResult::Ok;
    });
}

bool PrintBarGraph(CommandContext &ctx, TFvxdispbg &dialog)
{
    AppState &app = ctx.st;
    // The chart is a picture, not text: Print to File does not apply.
    if (!ChoosePrinterOrPdf(app, ctx.printSetup, ctx.reports))
        return false;
    ctx.print.PrintDate = DefaultPrintDate(app.opt.usesystemdate);
    // The header takes the date back from PrintDate, so it shows the text as that field holds it.
    GridControl &grid = PreparedChart(app, dialog, ctx.print.PrintDate.str());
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
    dialog->setPreviewHandler([&ctx, dialog] { PreviewBarGraph(ctx, *dialog); });
    ctx.main.setCommand(QStringLiteral("MnBarGraph"), [&ctx, dialog] {
        MnBarGraphClick(ctx, *dialog);
        // The chart may have brought the results up to date.
        if (ctx.refreshMainWindow)
            ctx.refreshMainWindow();
    });
}

} // namespace vx
