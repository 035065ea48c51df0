/*
 * Copies a class's files into a dated backup and brings such a backup back as the open class.
 * BackupOpenClass hands the working class directory and the open class's name to
 * BackupBeforeChange, which needs both the working switch and a positive keep count before it
 * copies. Restoring goes through a list check, the unsaved-work question and the chooser, then
 * loads from the backups folder.
 */
#include "shell/backupcommands.h"

#include "settings/classfileparams.h"

#include "core/classstore.h"
#include "core/classsummary.h"
#include "core/datedbackup.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxrestbk.h"
#include "shell/commands.h"
#include "shell/vxmain.h"

namespace vx
{

void BackupBeforeChange(CommandContext &ctx, const std::string &directory, const std::string &N)
{
    const AppState &st = ctx.st;
    if (!st.work.classbackup || st.opt.keepbackups <= 0)
        return;
    BackupParams p;
    p.classDirectory = directory;
    p.recext = st.opt.defrecext.str();
    p.txtext = st.opt.deftxtext.str();
    p.keep = st.opt.keepbackups;
    const BackupOutcome r = MakeDatedBackup(N, p);
    // The flag is never cleared here, so a success between two failures does not bring the warning
    // back.
    if (r.error == 0 || ctx.backupFailureShown)
        return;
    // once is enough: a folder that refuses one backup refuses them all
    ctx.backupFailureShown = true;
    ShowMessageLines(
        ctx.msgs, MessageKind::Warning,
        "No dated backup of " + UpperAscii(N) + " could be made in " + BackupsDirectory(directory),
        IoErrorText(IoResultFromErrno(r.error)), "This is not shown again until Veltrix restarts.");
}

void BackupOpenClass(CommandContext &ctx)
{
    BackupBeforeChange(ctx, ctx.st.work.classdir, ctx.st.cls.classname.str());
}

namespace
{

void restoreBackup(CommandContext &ctx, TFvxrestbk &dialog)
{
    AppState &st = ctx.st;
    // An empty folder ends the command before the user is asked about unsaved work for nothing.
    if (ListDatedBackups(BackupsDirectory(st.work.classdir), st.opt.defrecext.str(), st.opt.deftxtext.str())
            .empty()) {
        ctx.msgs.ShowMessage(MessageKind::Information,
                             "There are no backups in " + BackupsDirectory(st.work.classdir));
        return;
    }
    if (!ConfirmOpenOverUnsaved(st.cls, ctx.msgs))
        return;
    const std::optional<DatedBackup> b = dialog.chooseBackup();
    if (!b)
        return;
    // read into a scratch record, so a refused backup leaves the open class
    classrec restored;
    // The dated stem names the backup, so the load parameters point at the backups folder instead
    // of the class directory.
    const LoadResult r =
        LoadClass(restored, DatedBackupStem(b->classname, b->time),
                  ClassLoadParams(st.opt, BackupsDirectory(st.work.classdir), st.work.pwoption), ctx.msgs);
    if (r == LoadOutcome::Loaded) {
        // it is the class itself again, not yet written back
        restored.classname = b->classname;
        restored.saved = false;
        st.cls = std::move(restored);
    }
    // These two run after a refused load as well; only the main window refresh waits for success.
    ctx.main.updateCommands();
    ctx.main.refreshStatusLine();
    if (r == LoadOutcome::Loaded && ctx.refreshMainWindow)
        ctx.refreshMainWindow();
}

} // namespace

void InstallBackupCommands(CommandContext &ctx)
{
    auto *dialog = new TFvxrestbk(ctx.st, &ctx.main);
    ConnectHelp(ctx, *dialog);
    ctx.main.setCommand("MnRestoreBackup", [&ctx, dialog] { restoreBackup(ctx, *dialog); });
}

} // namespace vx
