/*
 * Runs the commands for starting a term and for changing term weights and term marks. The menu,
 * term panel and grid clicks end in the same few functions, which check that the class allows the
 * command, run its dialog and refresh the window if it reports a change. The dialogs are found
 * again by type and object name under the main window.
 */
#include "shell/termcommands.h"

#include "core/termedit.h"
#include "dialogs/vxmrkctm.h"
#include "dialogs/vxmrkctw.h"
#include "dialogs/vxnewtrm.h"
#include "shell/backupcommands.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

namespace vx
{

namespace
{

// Made once, owned by the main window.
template <class D> D &dialog(CommandContext &ctx, const char *name, D *(*make)(CommandContext &))
{
    // The name is not set here, so the dialog's constructor must give itself exactly this name;
    // otherwise each call would make another dialog.
    if (auto *d = ctx.main.findChild<D *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        return *d;
    D *d = make(ctx);
    ConnectHelp(ctx, *d);
    return *d;
}

TFvxnewtrm &newTermDialog(CommandContext &ctx)
{
    return dialog<TFvxnewtrm>(ctx, "Fvxnewtrm", [](CommandContext &c) { return new TFvxnewtrm(&c.main); });
}

TFvxmrkctw &weightDialog(CommandContext &ctx)
{
    return dialog<TFvxmrkctw>(ctx, "Fvxmrkctw",
                              [](CommandContext &c) { return new TFvxmrkctw(c.st, c.msgs, &c.main); });
}

TFvxmrkctm &termMarkDialog(CommandContext &ctx)
{
    return dialog<TFvxmrkctm>(ctx, "Fvxmrkctm",
                              [](CommandContext &c) { return new TFvxmrkctm(c.st, c.msgs, &c.main); });
}

// The refresh comes first; updateCommands() then sets the menu states and may replace a sort key
// that the class no longer supports.
void refreshAfterChange(CommandContext &ctx)
{
    if (ctx.refreshMainWindow)
        ctx.refreshMainWindow();
    ctx.main.updateCommands();
}

} // namespace

void MnNewTermClick(CommandContext &ctx)
{
    if (!ctx.st.cls.classopen)
        return;
    TFvxnewtrm &d = newTermDialog(ctx);
    // the backup waits until the teacher has gone ahead in the Start Term window
    const auto start = [&ctx, &d](int term) {
        // Returning false here leaves before the backup, so a declined start writes none; after a
        // yes, the backup is made before this callback reports back to NewTerm.
        if (!d.confirmStart(term))
            return false;
        BackupOpenClass(ctx);
        return true;
    };
    if (NewTerm(ctx.st.cls, ctx.msgs, start))
        refreshAfterChange(ctx);
}

void PanTermClick(CommandContext &ctx)
{
    MnNewTermClick(ctx);
}

void OpenChangeTermWeight(CommandContext &ctx, int term)
{
    if (!ctx.st.cls.classopen)
        return;
    if (weightDialog(ctx).changeWeights(term))
        refreshAfterChange(ctx);
}

void MnChangeTermWeightClick(CommandContext &ctx)
{
    OpenChangeTermWeight(ctx, 1);
}

void OpenChangeTermMark(CommandContext &ctx, int position, int term)
{
    const classrec &c = ctx.st.cls;
    if (!c.classopen || c.numofmarks <= 0)
        return;
    // The position is a display row, so the dialog needs the order in use. The key is corrected
    // for this class first, because a mark sort may not apply to it.
    const SortKey key = CorrectSortKey(ctx.main.sortKey(), c);
    if (termMarkDialog(ctx).changeTermMarks(position, term, key, ctx.pick))
        refreshAfterChange(ctx);
}

void MnChangeTermMarkClick(CommandContext &ctx)
{
    OpenChangeTermMark(ctx, 1, 1);
}

void InstallTermCommands(CommandContext &ctx)
{
    // Creating the dialogs now means a later command only looks them up.
    newTermDialog(ctx);
    weightDialog(ctx);
    termMarkDialog(ctx);
    ctx.main.setCommand("MnNewTerm", [&ctx] { MnNewTermClick(ctx); });
    ctx.main.setPanelCommand("PanTerm", [&ctx] { PanTermClick(ctx); });
    ctx.main.setCommand("MnChangeTermWeight", [&ctx] { MnChangeTermWeightClick(ctx); });
    ctx.main.setCommand("MnChangeTermMark", [&ctx] { MnChangeTermMarkClick(ctx); });
    // Grid clicks bring their own term and row, while the menu items start at 1.
    const MainGridClicks *clicks = MainGridOf(ctx).clicks();
    QObject::connect(clicks, &MainGridClicks::changeTermWeight, &ctx.main,
                     [&ctx](int term) { OpenChangeTermWeight(ctx, term); });
    QObject::connect(clicks, &MainGridClicks::changeTermMark, &ctx.main,
                     [&ctx](int position, int term) { OpenChangeTermMark(ctx, position, term); });
}

} // namespace vx
