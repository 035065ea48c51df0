/*
 * Runs the two blank sheet commands through one template, which takes the dialog type and a job
 * that writes the batch. The menu handler finds or creates the dialog, then the template asks for
 * the choices, the classes and the target in turn, and a cancel at one of these steps ends the
 * command with a default BatchResult. Preview and print use the same job, so their pages come from
 * the same code. The choices live in ReportsState and so carry over from one run to the next.
 */
#include "shell/sheetcommands.h"

#include "dialogs/vxprnbas.h"
#include "dialogs/vxprnbms.h"
#include "platform/printchannel.h"
#include "shell/commands.h"
#include "shell/previewcommands.h"
#include "shell/vxmain.h"

#include <memory>

namespace vx
{

namespace
{

const char kMarkSheetCaption[] = "Print Blank Mark Sheets";
const char kAttendanceCaption[] = "Print Blank Attendance Sheets";

// The shape both sheets share: the dialog, the picked classes, where the
// output goes, then the job. The sheets print in regular weight.
template <class Dialog, class Job>
BatchResult RunSheetBatch(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                          ReportsState &reports, Dialog &dialog, const MarksCommandHooks &hooks,
                          const char *caption, const char *reportName, const Job &job)
{
    BatchResult result;
    RunPrintCommand(
        print, app, msgs, true, true,
        [&] {
            print.BatchPrinting = true;
            // A named local, so that it lives until the body ends and its callback can serve the
            // dialog while choose runs. The callback hands the job's pages to the preview's output
            // and drops the job's result; only a real print sets result.
            const PreviewHandler preview(dialog, [&] {
                PreviewBatch(
                    &dialog, hooks, QString::fromLatin1(caption), setup, print, app.work, msgs,
                    [&](PrintOutput &out, const std::vector<std::string> &names) {
                        job(out, names, SheetContext{app.opt, print, reports.sheets.extraLines(app.opt)});
                    });
            });
            if (!dialog.choose(reports.sheets, print))
                return;
            // Without a picker or a loader there is nothing to print from, and calling an empty
            // std::function would throw.
            if (!hooks.pickClasses || !hooks.loadBatch)
                return;
            const std::vector<std::string> names = hooks.pickClasses(QString::fromLatin1(caption));
            // The target is asked for only once at least one class is picked, so cancelling the
            // picker brings no question about a PDF file.
            if (names.empty() || !ChoosePrintTarget(app, setup, reports, reportName))
                return;
            // Built after choose, so that extraLines is worked out from the choices as the dialog
            // left them. The preview builds its own context for the same reason.
            const SheetContext ctx{app.opt, print, reports.sheets.extraLines(app.opt)};
            PrintOutput out(print, app.work, msgs, &setup.sink());
            result = job(out, names, ctx);
        },
        hooks.today);
    return result;
}

// Creates the dialog on first use and returns the same one afterwards. The name must equal the
// object name that D gives itself, since it is not set here; otherwise the search would fail and
// each call would add another dialog. The main window owns it as its parent, and help is connected
// just once, at creation.
template <class D> D &SheetDialog(CommandContext &ctx, const char *name)
{
    if (auto *d = ctx.main.findChild<D *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        return *d;
    auto *d = new D(ctx.st, &ctx.main);
    ConnectHelp(ctx, *d);
    return *d;
}

} // namespace

BatchResult PrintBlankMarkSheets(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                 ReportsState &reports, TFvxprnbms &dialog, const MarksCommandHooks &hooks)
{
    return RunSheetBatch(
        app, msgs, print, setup, reports, dialog, hooks, kMarkSheetCaption, "BlankMarkSheets",
        [&](PrintOutput &out, const std::vector<std::string> &names, const SheetContext &ctx) {
            return PrintMarkSheetBatch(out, names, hooks.loadBatch, ctx, reports.sheets.markSheet, msgs);
        });
}

BatchResult PrintBlankAttendanceSheets(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                       ReportsState &reports, TFvxprnbas &dialog,
                                       const MarksCommandHooks &hooks)
{
    return RunSheetBatch(
        app, msgs, print, setup, reports, dialog, hooks, kAttendanceCaption, "BlankAttendanceSheets",
        [&](PrintOutput &out, const std::vector<std::string> &names, const SheetContext &ctx) {
            return PrintAttendanceBatch(out, names, hooks.loadBatch, ctx, reports.sheets.attendance, msgs);
        });
}

void InstallSheetCommands(CommandContext &ctx, const MarksCommandHooks &hooks)
{
    // One copy of the hooks shared by both handlers, so the caller's object may go away after
    // installing. ctx is held by reference and must outlive the handlers.
    auto shared = std::make_shared<MarksCommandHooks>(hooks);
    // Runs after cancelled commands too, as the handlers do not look at the result.
    auto refresh = [&ctx] {
        if (ctx.refreshMainWindow)
            ctx.refreshMainWindow();
    };
    ctx.main.setCommand(QStringLiteral("MnBlankMarkSheets"), [&ctx, shared, refresh] {
        PrintBlankMarkSheets(ctx.st, ctx.msgs, ctx.print, ctx.printSetup, ctx.reports,
                             SheetDialog<TFvxprnbms>(ctx, "Fvxprnbms"), *shared);
        refresh();
    });
    ctx.main.setCommand(QStringLiteral("MnBlankAttendanceSheets"), [&ctx, shared, refresh] {
        PrintBlankAttendanceSheets(ctx.st, ctx.msgs, ctx.print, ctx.printSetup, ctx.reports,
                                   SheetDialog<TFvxprnbas>(ctx, "Fvxprnbas"), *shared);
        refresh();
    });
}

} // namespace vx
