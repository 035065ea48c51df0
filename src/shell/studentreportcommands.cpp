/*
 * Runs the two printed student reports and their previews. Both commands work inside
 * RunPrintCommand: they turn away a class without marks, show the report's dialog, let
 * ChooseStudents calculate and pick, then print. A preview starts from within the dialog and
 * calculates on a copy of the class. The main grid is refreshed after RunPrintCommand returns, and
 * only if the open class was recalculated.
 */
#include "shell/studentreportcommands.h"

#include "core/calculate.h"
#include "dialogs/vxprnfpr.h"
#include "dialogs/vxprnind.h"
#include "shell/previewcommands.h"
#include "shell/studentcommands.h"
#include "shell/vxmain.h"

#include <memory>

namespace vx
{

namespace
{

// The steps both reports share after their dialog: results brought up to
// date, students chosen and confirmed, the print target settled. Empty when
// the command ends there.
std::vector<int> ChooseStudents(CommandContext &ctx, bool &calculated)
{
    AppState &app = ctx.st;
    // Set before the first exit: the calculation changes the open class even if the user then
    // cancels, and the caller needs to know that to refresh the grid.
    calculated =
        BringResultsUpToDate(app.cls, app.opt.statsprintdef.str(), app.opt.threshold, ctx.msgs, true);
    std::vector<int> chosen = SelectStudents(ctx);
    if (chosen.empty())
        return {};
    // The confirmation list shows names, while the positions in chosen go on to the printout.
    std::vector<std::string> names;
    for (int p : chosen)
        names.push_back(app.cls.students[p].name);
    if (!ConfirmList(ctx, "", "Print reports for these students...", names)) {
        ctx.msgs.ShowMessage(MessageKind::Information, "Operation aborted");
        return {};
    }
    // The print target is asked for last, so cancelling the selection or the list never reaches
    // it.
    if (!ChoosePrintTarget(app, ctx.printSetup, ctx.reports))
        return {};
    return chosen;
}

StudentReportContext ReportContext(CommandContext &ctx)
{
    return StudentReportContext{ctx.st.opt, ctx.st.work, ctx.print, ctx.st.comments};
}

// Preview of either report: the students chosen as for the print, the
// results worked out on a copy, so the open class is left as it was.
template <class Report>
void PreviewStudentReports(CommandContext &ctx, VxDialog &dialog, const Report &report)
{
    // A copy on the heap holds the recalculated results. The selection dialog still works on the
    // open class; its positions fit the copy because both hold the same students in the same
    // stored order.
    auto copy = std::make_unique<classrec>(ctx.st.cls);
    BringResultsUpToDate(*copy, ctx.st.opt.statsprintdef.str(), ctx.st.opt.threshold, ctx.msgs, true);
    const std::vector<int> chosen = SelectStudents(ctx);
    if (chosen.empty())
        return;
    // The callback refers to the local copy and selection, so it may only be called before this
    // function returns. Unlike printing, a preview asks for no confirmation list and no print
    // target.
    PreviewReport(&dialog, ctx.printSetup, ctx.print, ctx.st.work, ctx.msgs,
                  [&](PrintOutput &out) { report(out, *copy, chosen); });
}

// The calculation changed what the main grid shows.
void RefreshAfter(CommandContext &ctx, bool calculated)
{
    if (calculated && ctx.refreshMainWindow)
        ctx.refreshMainWindow();
}

} // namespace

bool PrintIndividualReportsCommand(CommandContext &ctx, TFvxprnind &dialog)
{
    // Both flags live outside the lambda because its early returns carry no value: printed stays
    // false on each of them, and calculated still reaches the refresh below.
    bool printed = false, calculated = false;
    RunPrintCommand(ctx.print, ctx.st, ctx.msgs, false, false, [&] {
        // Only the individual reports clear this flag; the full-page command leaves it as it is.
        ctx.print.BatchPrinting = false;
        // A reference and not a copy, so the printout sees the results that ChooseStudents brings
        // up to date later.
        const classrec &c = ctx.st.cls;
        if (c.numofmarks <= 0) {
            ctx.msgs.ShowMessage(MessageKind::Information, IndividualNoMarksText(c));
            return;
        }
        // The handler object must still exist while choose() runs, since that is when a preview
        // can be asked for; it goes away when the lambda ends.
        const PreviewHandler preview(dialog, [&] {
            PreviewStudentReports(ctx, dialog,
                                  [&](PrintOutput &out, const classrec &cls, const std::vector<int> &at) {
                                      PrintIndividualReports(out, cls, at, ReportContext(ctx),
                                                             ctx.reports.individual, ctx.msgs);
                                  });
        });
        if (!dialog.choose(ctx.reports.individual, ctx.print))
            return;
        const std::vector<int> chosen = ChooseStudents(ctx, calculated);
        if (chosen.empty())
            return;
        // The output is opened only after the last question, so a cancelled command starts no
        // printout.
        PrintOutput out(ctx.print, ctx.st.work, ctx.msgs, &ctx.printSetup.sink());
        printed =
            PrintIndividualReports(out, c, chosen, ReportContext(ctx), ctx.reports.individual, ctx.msgs);
    });
    RefreshAfter(ctx, calculated);
    return printed;
}

bool PrintFullPageReportsCommand(CommandContext &ctx, TFvxprnfpr &dialog)
{
    bool printed = false, calculated = false;
    RunPrintCommand(ctx.print, ctx.st, ctx.msgs, true, false, [&] {
        const classrec &c = ctx.st.cls;
        if (c.numofmarks <= 0) {
            ctx.msgs.ShowMessage(MessageKind::Information, FullPageNoMarksText(c));
            return;
        }
        // Same scope rule as for the individual reports: the handler has to be declared before
        // choose().
        const PreviewHandler preview(dialog, [&] {
            PreviewStudentReports(
                ctx, dialog, [&](PrintOutput &out, const classrec &cls, const std::vector<int> &at) {
                    PrintFullPageReports(out, cls, at, ReportContext(ctx), ctx.reports.fullPage, ctx.msgs);
                });
        });
        if (!dialog.choose(ctx.reports.fullPage, ctx.print))
            return;
        const std::vector<int> chosen = ChooseStudents(ctx, calculated);
        if (chosen.empty())
            return;
        PrintOutput out(ctx.print, ctx.st.work, ctx.msgs, &ctx.printSetup.sink());
        printed = PrintFullPageReports(out, c, chosen, ReportContext(ctx), ctx.reports.fullPage, ctx.msgs);
    });
    RefreshAfter(ctx, calculated);
    return printed;
}

// Both dialogs are made at once and belong to the main window, which lets the handlers keep plain
// pointers to them. The handlers also refer to ctx, which must live as long as they can be
// triggered.
void InstallStudentReportCommands(CommandContext &ctx)
{
    auto *individual = new TFvxprnind(ctx.st, &ctx.main);
    auto *fullPage = new TFvxprnfpr(ctx.st, &ctx.main);
    ConnectHelp(ctx, *individual);
    ConnectHelp(ctx, *fullPage);
    ctx.main.setCommand(QStringLiteral("MnIndividualReports"),
                        [&ctx, individual] { PrintIndividualReportsCommand(ctx, *individual); });
    ctx.main.setCommand(QStringLiteral("MnFullPageReports"),
                        [&ctx, fullPage] { PrintFullPageReportsCommand(ctx, *fullPage); });
}

} // namespace vx
