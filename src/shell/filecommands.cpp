/*
 * Installs the class file commands and the display toggles and sort keys. Opening and saving go
 * through the shared class state in the context, with the dialogs supplying only names,
 * directories and passwords. Installation also sets refreshMainWindow, which other command groups
 * rely on, so it has to run before them.
 */
#include "shell/filecommands.h"

#include "settings/classfileparams.h"

#include "core/calculate.h"
#include "core/classstore.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxfilsav.h"
#include "shell/backupcommands.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

namespace vx
{

namespace
{

// The dialogs live as long as the main window, as every window does.
struct FileDialogs {
    TFvxfilopn *open;
    TFvxfilsav *saveAs;
};

// The open dialog is reused when the context already has one, but a save dialog is made on each
// call, so this is meant to be called once.
FileDialogs createDialogs(CommandContext &ctx)
{
    if (!ctx.openDialog)
        ctx.openDialog = new TFvxfilopn(ctx.st, ctx.msgs, &ctx.main);
    FileDialogs d{ctx.openDialog, new TFvxfilsav(ctx.st, ctx.msgs, &ctx.main)};
    ConnectHelp(ctx, *d.saveAs);
    return d;
}

void openClass(CommandContext &ctx, TFvxfilopn &dialog)
{
    // Asked before the class list appears, because loading replaces the class in memory.
    if (!ConfirmOpenOverUnsaved(ctx.st.cls, ctx.msgs))
        return;
    const std::optional<std::string> name = dialog.pickClass();
    if (!name)
        return;
    const LoadResult r = LoadClass(
        ctx.st.cls, *name, ClassLoadParams(ctx.st.opt, ctx.st.work.classdir, ctx.st.work.pwoption), ctx.msgs);
    // Commands and status line are updated whatever the outcome; the grid is refreshed only after
    // a class was really loaded.
    ctx.main.updateCommands();
    ctx.main.refreshStatusLine();
    if (r == LoadOutcome::Loaded)
        ctx.refreshMainWindow();
}

// A null dialog means a plain save: the class keeps its name, password and directory. With a
// dialog these three are the starting values, and cancelling returns before anything is backed up
// or written.
void saveClass(CommandContext &ctx, TFvxfilsav *dialog)
{
    classrec &cls = ctx.st.cls;
    std::string target = cls.classname.str();
    std::string password = PasswordToSave(cls);
    std::string directory = ctx.st.work.classdir;
    if (dialog) {
        const std::optional<SaveAsChoice> choice = dialog->choose(target, password);
        if (!choice)
            return;
        target = choice->classname;
        directory = choice->directory;
        // Without the password fields the class keeps its password.
        if (choice->password)
            password = *choice->password;
    }
    // Must come before SaveClass, which writes to the same target; afterwards the earlier contents
    // would no longer be there to back up. It uses the chosen directory and name, not the old
    // ones.
    BackupBeforeChange(ctx, directory, target);
    const bool ok = SaveClass(cls, target, password,
                              ClassSaveParams(ctx.st.opt, directory, ctx.st.work.classbackup), ctx.msgs);
    // The class now lives where it was saved; after a failure it stays
    // where it was read from.
    if (dialog && ok)
        ctx.st.work.classdir = directory;
    ctx.main.refreshStatusLine();
}

} // namespace

void InstallFileCommands(CommandContext &ctx)
{
    MainGrid &grid = MainGridOf(ctx);
    TFvxmain &w = ctx.main;
    // This is the plain refresh, which the undo commands later wrap. The toggles and sort items
    // below call the grid directly and so bypass that wrapping: changing the view is not recorded
    // as a change to the class.
    ctx.refreshMainWindow = [&grid] { grid.refresh(); };

    const FileDialogs dialogs = createDialogs(ctx);
    w.setCommand("MnOpenClass", [&ctx, d = dialogs.open] { openClass(ctx, *d); });
    w.setCommand("MnSaveClass", [&ctx] { saveClass(ctx, nullptr); });
    w.setCommand("MnSaveClassAs", [&ctx, d = dialogs.saveAs] { saveClass(ctx, d); });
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
