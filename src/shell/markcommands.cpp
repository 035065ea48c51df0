/*
 * Runs the Marks menu's commands on the open class record. Each command returns at once without an
 * open class, lets its dialog work on the record, and refreshes the main window when something was
 * changed. Menu items and clicks on the main grid end in the same functions, the menu starting at
 * 1 where a click gives a position, mark or category. The handlers keep a reference to the
 * context, so it has to outlive the window that holds them.
 */
#include "shell/markcommands.h"

#include "core/droplowest.h"
#include "core/messages.h"
#include "dialogs/vxmrkcat.h"
#include "dialogs/vxmrkcmi.h"
#include "dialogs/vxmrkcsm.h"
#include "dialogs/vxmrkdlm.h"
#include "dialogs/vxmrkdm.h"
#include "dialogs/vxmrkemc.h"
#include "dialogs/vxmrkent.h"
#include "platform/qtext.h"
#include "shell/backupcommands.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/recoverycommands.h"
#include "shell/studentcommands.h"
#include "shell/vxmain.h"

namespace vx
{

namespace
{

// The dialogs live as long as the main window and are made once.
template <class D> D &dialog(CommandContext &ctx, const char *name)
{
    // The name must be the object name the dialog gives itself, since nothing here sets it. With
    // another name the search would fail and each call would build one more dialog. The main
    // window is the parent and so owns the dialog.
    if (auto *d = ctx.main.findChild<D *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        return *d;
    auto *d = new D(ctx.st, ctx.msgs, &ctx.main);
    ConnectHelp(ctx, *d);
    return *d;
}

void showMarkLimit(Messages &msgs)
{
    msgs.ShowMessage(MessageKind::Information, "The maximum number of marks allowed is " +
                                                   std::to_string(MaxMarks) + ".\rNo more marks allowed");
}

void refreshAfterChange(CommandContext &ctx)
{
    if (ctx.refreshMainWindow)
        ctx.refreshMainWindow();
}

} // namespace

void EnterMarks(CommandContext &ctx)
{
    classrec &c = ctx.st.cls;
    const int before = c.numofmarks;
    if (!c.classopen)
        return;
    if (c.numofmarks >= MaxMarks) {
        showMarkLimit(ctx.msgs);
        return;
    }
    TFvxmrkent &define = dialog<TFvxmrkent>(ctx, "Fvxmrkent");
    TFvxmrkemc &entry = dialog<TFvxmrkemc>(ctx, "Fvxmrkemc");
    // Scores go into the record as they are typed: each one is kept for
    // after a crash, not only the finished mark.
    RecoveryKeeper *keeper = RecoveryKeeperOf(ctx);
    QMetaObject::Connection keeping;
    if (keeper)
        keeping = QObject::connect(&entry, &TFvxmrkemc::scoreStored, keeper, &RecoveryKeeper::keepWork);
    for (;;) {
        // The slot after the last mark: with 4 marks n is 5. A cancelled score entry comes back
        // here with the same n, so the definition opens again for the same mark.
        const int n = c.numofmarks + 1;
        if (!define.defineMark(n))
            break;
        // The count goes up before any score is typed, so the record that the keeper writes during
        // typing already counts mark n.
        c.numofmarks = static_cast<int16_t>(n);
        // Clears the slot for all MaxStudents places, not just those in use, because an abandoned
        // entry may have left scores in it.
        for (int i = 1; i <= MaxStudents; ++i)
            c.students[i].marks[n] = NoValue;
        if (!entry.enterScores(n)) {
            // The scores typed stay beyond numofmarks until the slot is used again.
            c.numofmarks = static_cast<int16_t>(n - 1);
            if (keeper)
                keeper->update(); // the class is as it was before the mark
            continue;
        }
        // Reached only for a mark that was kept: the term marks no longer match the scores, and
        // the class differs from its file.
        c.termmarksok = false;
        c.saved = false;
        // Each mark is a step of its own.
        if (ctx.recordChange)
            ctx.recordChange("Enter Marks (" + c.markname[n].str() + ")");
        if (c.numofmarks >= MaxMarks) {
            showMarkLimit(ctx.msgs);
            break;
        }
    }
    // The entry dialog outlives this command, so a connection left in place would be joined by
    // another at the next Enter Marks and each score would be kept twice.
    QObject::disconnect(keeping);
    if (c.numofmarks > before) {
        refreshAfterChange(ctx);
        // Compares with the count at the start: the first mark of a class can change which
        // commands apply, further ones do not.
        if (before == 0)
            ctx.main.updateCommands();
    }
}

void OpenChangeStudentMark(CommandContext &ctx, int position, int mark)
{
    const classrec &c = ctx.st.cls;
    if (!c.classopen || c.numofmarks <= 0)
        return;
    // The dialog needs the order the grid shows, because position is a place in that order and not
    // a student's number.
    const SortKey key = CorrectSortKey(ctx.main.sortKey(), c);
    TFvxmrkcsm &d = dialog<TFvxmrkcsm>(ctx, "Fvxmrkcsm");
    if (d.changeMarks(position, mark, key, ctx.pick))
        refreshAfterChange(ctx);
}

void MnDeleteMarkClick(CommandContext &ctx)
{
    const classrec &c = ctx.st.cls;
    if (!c.classopen || c.numofmarks <= 0)
        return;
    if (dialog<TFvxmrkdm>(ctx, "Fvxmrkdm").deleteMarks()) {
        refreshAfterChange(ctx);
        ctx.main.updateCommands();
    }
}

void OpenChangeMarkInfo(CommandContext &ctx, int mark, int field)
{
    const classrec &c = ctx.st.cls;
    if (!c.classopen || c.numofmarks <= 0)
        return;
    // A field other than 2 opens the name column.
    const int col = field == 2 ? TFvxmrkcmi::TotalCol : TFvxmrkcmi::NameCol;
    if (dialog<TFvxmrkcmi>(ctx, "Fvxmrkcmi").changeMarkInfo(mark, col)) {
        refreshAfterChange(ctx);
        ctx.main.updateCommands();
    }
}

void MnChangeMarkInfoClick(CommandContext &ctx)
{
    OpenChangeMarkInfo(ctx, 1, 1);
}

void DropLowestMark(CommandContext &ctx)
{
    classrec &c = ctx.st.cls;
    if (!c.classopen || c.numofmarks <= 0)
        return;
    // Category 0 means that none was chosen; nothing has been touched up to then.
    const int cat = dialog<TFvxmrkdlm>(ctx, "Fvxmrkdlm").chooseCategory();
    if (cat == 0)
        return;
    const std::string &name = c.catname[cat].str();
    const std::string above =
        "Category " + name + " has " + std::to_string(MarksOfCategory(c, cat).count) + " marks.";
    if (!ConfirmList(ctx, above, "Drop lowest mark in category " + name,
                     DropLowestLines(c, cat, ctx.st.work.MarkFormat)))
        return;
    // The backup has to come before the scores are blanked, or it would hold the class without
    // them.
    BackupOpenClass(ctx);
    BlankLowestScores(c, cat);
    // Set before the refresh, so that what the refresh calls can already read the name of the
    // change.
    ctx.changeName = "Drop Lowest Mark (" + name + ")";
    ctx.msgs.ShowMessage(MessageKind::Information, "DONE!");
    refreshAfterChange(ctx);
}

void OpenMarkCategories(CommandContext &ctx, int row, int col)
{
    if (!ctx.st.cls.classopen)
        return;
    if (dialog<TFvxmrkcat>(ctx, "Fvxmrkcat").changeCategories(row, col)) {
        refreshAfterChange(ctx);
        ctx.main.updateCommands();
    }
}

void InstallMarkCommands(CommandContext &ctx)
{
    // Made at installation rather than at first use; the delete dialog is left to its first
    // command.
    dialog<TFvxmrkent>(ctx, "Fvxmrkent");
    dialog<TFvxmrkemc>(ctx, "Fvxmrkemc");
    dialog<TFvxmrkcsm>(ctx, "Fvxmrkcsm");
    dialog<TFvxmrkdlm>(ctx, "Fvxmrkdlm");
    dialog<TFvxmrkcmi>(ctx, "Fvxmrkcmi");
    ctx.main.setCommand("MnEnterMarks", [&ctx] { EnterMarks(ctx); });
    ctx.main.setCommand("MnChangeMarks", [&ctx] { OpenChangeStudentMark(ctx, 1, 1); });
    ctx.main.setCommand("MnDeleteMark", [&ctx] { MnDeleteMarkClick(ctx); });
    ctx.main.setCommand("MnDropLowestMark", [&ctx] { DropLowestMark(ctx); });
    dialog<TFvxmrkcat>(ctx, "Fvxmrkcat");
    ctx.main.setCommand("MnChangeMarkCategory", [&ctx] { OpenMarkCategories(ctx, 1, 1); });
    // The window is the context object of these connections, so they end with it and no click
    // reaches a handler afterwards. MainGridOf creates the grid if no other group has asked for it
    // yet.
    QObject::connect(MainGridOf(ctx).clicks(), &MainGridClicks::markCategory, &ctx.main,
                     [&ctx](int category, int field) { OpenMarkCategories(ctx, category, field); });
    ctx.main.setCommand("MnChangeMarkInfo", [&ctx] { MnChangeMarkInfoClick(ctx); });
    QObject::connect(MainGridOf(ctx).clicks(), &MainGridClicks::changeStudentMark, &ctx.main,
                     [&ctx](int position, int mark) { OpenChangeStudentMark(ctx, position, mark); });
    QObject::connect(MainGridOf(ctx).clicks(), &MainGridClicks::changeMarkInfo, &ctx.main,
                     [&ctx](int mark, int field) { OpenChangeMarkInfo(ctx, mark, field); });
}

} // namespace vx
