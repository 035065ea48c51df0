/*
 * Runs two reports over several classes, from the dialogs to the printed batch. Within
 * RunPrintCommand each one prepares the batch state, installs a preview for its dialog, takes the
 * choices, and then asks for the classes and the print target. Preview and print call the same
 * batch routine with contexts built alike and differ in the output they are given. Both menu
 * commands share one set of hooks.
 */
#include "shell/batchreportcommands.h"

#include "dialogs/vxfilopn.h"
#include "dialogs/vxprnrw1.h"
#include "dialogs/vxprnrw2.h"
#include "dialogs/vxprnsi.h"
#include "platform/printchannel.h"
#include "shell/commands.h"
#include "shell/previewcommands.h"
#include "shell/vxmain.h"

namespace vx
{

RwBatchResult PrintRecommendedWrite(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                    ReportsState &reports, TFvxprnrw1 &explanation, TFvxprnrw2 &entry,
                                    const MarksCommandHooks &hooks)
{
    // Lives outside the lambda, whose early returns leave it default constructed; that is what the
    // caller gets after a cancel at any step.
    RwBatchResult result;
    RunPrintCommand(
        print, app, msgs, false, true,
        [&] {
            // Clears what an earlier batch may have left, so this one starts without a password.
            print.BatchPassword.clear();
            print.BatchPrinting = true;
            // Both minimums start from the same option: with rwmark at 50, the entry dialog is
            // handed 50 and 50.
            double minFinal = app.opt.rwmark, minTerm = app.opt.rwmark;
            if (!explanation.explain())
                return;
            // Installed before choose, since the preview is asked for while that dialog is up.
            // Being declared after the minimums it captures by reference, it is destroyed before
            // them.
            const PreviewHandler preview(entry, [&] {
                PreviewBatch(&entry, hooks, RwCaption(), setup, print, app.work, msgs,
                             [&](PrintOutput &out, const std::vector<std::string> &names) {
                                 // Built inside the callback, so each preview uses the minimums as
                                 // they stand then and not the starting ones.
                                 const RwReportContext ctx{
                                     app.opt, app.work, print, {RwCompared(minFinal), RwCompared(minTerm)}};
                                 PrintRwBatch(out, names, hooks.loadBatch, ctx, msgs);
                             });
            });
            if (!entry.choose(minFinal, minTerm, print))
                return;
            // A missing hook ends the command without a message, before either one is called.
            if (!hooks.pickClasses || !hooks.loadBatch)
                return;
            const std::vector<std::string> names = hooks.pickClasses(RwCaption());
            // The target is asked for only once at least one class has been picked; an empty list
            // counts as a cancel.
            if (names.empty() || !ChoosePrintTarget(app, setup, reports, "RecommendedWrite"))
                return;
            // Built after choose has returned, so the job compares against the accepted minimums,
            // the final one first and the term one second.
            const RwReportContext ctx{app.opt, app.work, print, {RwCompared(minFinal), RwCompared(minTerm)}};
            PrintOutput out(print, app.work, msgs, &setup.sink());
            result = PrintRwBatch(out, names, hooks.loadBatch, ctx, msgs);
        },
        hooks.today);
    return result;
}

// Follows the same steps as PrintRecommendedWrite, but with a single dialog and a column choice in
// place of the minimums.
BatchResult PrintStudentInformation(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                    ReportsState &reports, TFvxprnsi &dialog, const MarksCommandHooks &hooks)
{
    BatchResult result;
    RunPrintCommand(
        print, app, msgs, false, true,
        [&] {
            print.BatchPassword.clear();
            print.BatchPrinting = true;
            StudentInfoColumns columns;
            const PreviewHandler preview(dialog, [&] {
                PreviewBatch(
                    &dialog, hooks, StudentInfoCaption(), setup, print, app.work, msgs,
                    [&](PrintOutput &out, const std::vector<std::string> &names) {
                        // Refers to the columns at the time of the preview, so a preview can
                        // differ from the later job if the choice changes in between.
                        const StudentInfoContext ctx{app.opt, app.work, print, app.comments, columns};
                        PrintStudentInfoBatch(out, names, hooks.loadBatch, ctx, msgs);
                    });
            });
            if (!dialog.choose(columns, print))
                return;
            if (!hooks.pickClasses || !hooks.loadBatch)
                return;
            const std::vector<std::string> names = hooks.pickClasses(StudentInfoCaption());
            if (names.empty() || !ChoosePrintTarget(app, setup, reports, "StudentInformation"))
                return;
            const StudentInfoContext ctx{app.opt, app.work, print, app.comments, columns};
            PrintOutput out(print, app.work, msgs, &setup.sink());
            result = PrintStudentInfoBatch(out, names, hooks.loadBatch, ctx, msgs);
        },
        hooks.today);
    return result;
}

void InstallBatchReportCommands(CommandContext &ctx)
{
    TFvxmain &window = ctx.main;
    auto *rw1 = new TFvxprnrw1(ctx.st, &window);
    auto *rw2 = new TFvxprnrw2(ctx.st, &window);
    auto *si = new TFvxprnsi(ctx.st, &window);
    for (VxDialog *d : std::initializer_list<VxDialog *>{rw1, rw2, si})
        ConnectHelp(ctx, *d);
    // Each handler holds its own share of the hooks, which therefore outlive this function for as
    // long as either command is installed.
    auto hooks = std::make_shared<MarksCommandHooks>();
    // ctx.openDialog is dereferenced here, so it has to be set before this function is called, and
    // the picker must stay alive while pickClasses can run.
    TFvxfilopn &picker = *ctx.openDialog;
    hooks->pickClasses = [&picker](const QString &caption) { return picker.pickClasses(caption); };
    hooks->loadBatch = ClassDirectoryBatchLoader(ctx.st, ctx.print, ctx.msgs);
    window.setCommand(QStringLiteral("MnRecommendedWrite"), [&ctx, rw1, rw2, hooks] {
        PrintRecommendedWrite(ctx.st, ctx.msgs, ctx.print, ctx.printSetup, ctx.reports, *rw1, *rw2, *hooks);
        if (ctx.refreshMainWindow)
            ctx.refreshMainWindow();
    });
    window.setCommand(QStringLiteral("MnStudentInformation"), [&ctx, si, hooks] {
        PrintStudentInformation(ctx.st, ctx.msgs, ctx.print, ctx.printSetup, ctx.reports, *si, *hooks);
        if (ctx.refreshMainWindow)
            ctx.refreshMainWindow();
    });
}

} // namespace vx
