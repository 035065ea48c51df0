/*
 * Connects the class check and the mark needed windows to the main window, and prints or previews
 * the needed marks. WriteNeededMarks produces the text for both routes, so they cannot drift
 * apart; the print sends it to the chosen target, the preview through PreviewReport. Both run
 * inside RunPrintCommand with the same flags.
 */
#include "shell/checkcommands.h"

#include "core/markneeded.h"
#include "dialogs/vxcheck.h"
#include "dialogs/vxneeded.h"
#include "shell/previewcommands.h"
#include "shell/reportcommands.h"
#include "shell/vxmain.h"

#include <QAction>

namespace vx
{

namespace
{

void WriteNeededMarks(PrintOutput &out, const classrec &c, const TFvxneeded &dialog)
{
    out.SetPrintOrientation(PageOrientation::Portrait);
    // The caller is not told of a failed open directly; it has to ask the output whether it is
    // open.
    if (!out.OpenPrintOutput())
        return;
    out.write(c.classname.str() + "  " + c.classdesc.str());
    out.writeLn();
    out.writeLn();
    for (const std::string &line : NeededReport(c, dialog.target())) {
        out.write(line);
        out.writeLn();
    }
}

} // namespace

bool PrintNeededMarks(CommandContext &ctx, const TFvxneeded &dialog)
{
    bool printed = false;
    RunPrintCommand(ctx.print, ctx.st, ctx.msgs, true, false, [&] {
        if (!ChoosePrintTarget(ctx.st, ctx.printSetup, ctx.reports))
            return;
        PrintOutput out(ctx.print, ctx.st.work, ctx.msgs, &ctx.printSetup.sink());
        WriteNeededMarks(out, ctx.st.cls, dialog);
        // The open test comes first, so closing is tried only on an open output. The job counts as
        // printed only when the close succeeds too.
        printed = out.isOpen() && out.ClosePrintOutput();
    });
    return printed;
}

bool PreviewNeededMarks(CommandContext &ctx, TFvxneeded &dialog)
{
    // Print does nothing while the target is not a mark; so does the preview.
    if (dialog.target() < 0)
        return false;
    bool shown = false;
    // The print state (plain font, date) as the print sets it, then put back.
    const PrintState kept = ctx.print;
    RunPrintCommand(ctx.print, ctx.st, ctx.msgs, true, false, [&] {
        shown = PreviewReport(&dialog, ctx.printSetup, ctx.print, ctx.st.work, ctx.msgs,
                              [&](PrintOutput &out) { WriteNeededMarks(out, ctx.st.cls, dialog); });
    });
    // Runs whether or not a preview was shown, so the next job finds the print state as it was.
    ctx.print = kept;
    return shown;
}

void InstallCheckCommands(CommandContext &ctx)
{
    auto *check = new TFvxcheck(ctx.st, &ctx.main);
    ConnectHelp(ctx, *check);
    // The check window asks for a command by its action name; an unknown name or a disabled action
    // is passed over silently.
    QObject::connect(check, &TFvxcheck::commandRequested, check, [&ctx](const QString &name) {
        // The command runs as from its menu item, with its own rules.
        if (QAction *a = ctx.main.action(name); a && a->isEnabled())
            a->trigger();
    });
    ctx.main.setCommand(QStringLiteral("MnCheckClass"), [check] { check->exec(); });

    auto *needed = new TFvxneeded(ctx.st, &ctx.main);
    ConnectHelp(ctx, *needed);
    QObject::connect(needed, &TFvxneeded::printRequested, needed,
                     [&ctx, needed] { PrintNeededMarks(ctx, *needed); });
    // The results of printing and previewing are dropped here, so the needed marks window is not
    // told whether either worked.
    needed->setPreviewHandler([&ctx, needed] { PreviewNeededMarks(ctx, *needed); });
    ctx.main.setCommand(QStringLiteral("MnMarkNeeded"), [needed] { needed->exec(); });
}

} // namespace vx
