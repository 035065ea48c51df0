#include "shell/checkcommands.h"

#include "core/markneeded.h"
#include "dialogs/vxcheck.h"
#include "dialogs/vxneeded.h"
#include "shell/reportcommands.h"
#include "shell/vxmain.h"

#include <QAction>

namespace vx
{

bool PrintNeededMarks(CommandContext &ctx, const TFvxneeded &dialog)
{
    bool printed = false;
    RunPrintCommand(ctx.print, ctx.st, ctx.msgs, true, false, [&] {
        if (!ChoosePrintTarget(ctx.st, ctx.printSetup, ctx.reports))
            return;
        const classrec &c = ctx.st.cls;
        PrintOutput out(ctx.print, ctx.st.work, ctx.msgs, &ctx.printSetup.sink());
        out.SetPrintOrientation(PageOrientation::Portrait);
        if (!out.OpenPrintOutput())
            return;
        out.write(c.classname.str() + "  " + c.classdesc.str());
        out.writeLn();
        out.writeLn();
        for (const std::string &line : NeededReport(c, dialog.target())) {
            out.write(line);
            out.writeLn();
        }
        printed = out.ClosePrintOutput();
    });
    return printed;
}

void InstallCheckCommands(CommandContext &ctx)
{
    auto *check = new TFvxcheck(ctx.st, &ctx.main);
    ConnectHelp(ctx, *check);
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
    ctx.main.setCommand(QStringLiteral("MnMarkNeeded"), [needed] { needed->exec(); });
}

} // namespace vx
