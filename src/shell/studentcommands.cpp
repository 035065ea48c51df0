/*
 * Carries out the commands that create a class and edit its students, and wires them to the menu,
 * the class-name panel and the main grid. A command checks that it may run, shows its dialog, and
 * refreshes the main window if something changed. Dialogs are made on first use as children of the
 * main window and found again by type. Creating a class works on a copy that replaces the open
 * class only at the end, while adding and deleting work on the open class directly.
 */
#include "shell/studentcommands.h"

#include "shell/maingrid.h"

#include "core/messages.h"
#include "dialogs/vxcreate.h"
#include "dialogs/vxeditas.h"
#include "dialogs/vxeditci.h"
#include "dialogs/vxeditsi.h"
#include "dialogs/vxshowls.h"
#include "dialogs/vxssp.h"
#include "shell/vxmain.h"

#include <cstdio>

namespace vx
{

namespace
{

// Each dialog is made once and lives with the main window.
template <class D> D &dialog(CommandContext &ctx)
{
    // The empty name matches a direct child by its type alone, so there can be only one dialog of
    // each type D; a second one under the main window would never be picked reliably.
    if (auto *d = ctx.main.findChild<D *>(QString(), Qt::FindDirectChildrenOnly))
        return *d;
    auto *d = new D(ctx.st, ctx.msgs, &ctx.main);
    ConnectHelp(ctx, *d);
    return *d;
}

// The same lookup for dialogs whose constructor takes no message object.
template <class D> D &plainDialog(CommandContext &ctx)
{
    if (auto *d = ctx.main.findChild<D *>(QString(), Qt::FindDirectChildrenOnly))
        return *d;
    auto *d = new D(ctx.st, &ctx.main);
    ConnectHelp(ctx, *d);
    return *d;
}

// The full refresh is an optional callback; until it is set, only the status line is brought up to
// date.
void refresh(CommandContext &ctx)
{
    if (ctx.refreshMainWindow)
        ctx.refreshMainWindow();
    else
        ctx.main.refreshStatusLine();
}

// The header of a created class: the dialog's values and everything else
// as a class without marks has it.
void commitNewClass(classrec &c, const NewClassInfo &info, const Options &opt)
{
    c.ResetForLoading();
    c.ResetForNewClass();
    c.classname = info.classname;
    c.classdesc = info.classdesc;
    c.numofterms = info.numofterms;
    c.numofcats = info.numofcats;
    // Categories count from 1, so element 0 is left alone. The loop runs to MaxCats and not to
    // numofcats, so unused slots also take the dialog's values.
    for (int k = 1; k <= MaxCats; ++k) {
        c.catname[k] = info.catname[k];
        c.catweight[k] = info.catweight[k];
    }
    c.currentterm = 1;
    c.numofmarks = 0;
    // A new class starts without the password of the class it replaces,
    // and with the settings' letter grades.
    c.password = "NOPASSWORD";
    c.nummkgroups = opt.nummkgroupsdef;
    c.mkgroups = opt.mkgroups;
    c.fileversion = 4.0;
    c.classopen = true;
    c.saved = false;
    c.termmarksok = true;
    c.statsok = true;
}

} // namespace

void CreateNewClass(CommandContext &ctx)
{
    classrec &open = ctx.st.cls;
    if (!open.saved &&
        !ctx.msgs.Confirm("Current class has not been saved.\rContinue create anyway ?", DefaultButton::No))
        return;
    NewClassInfo info;
    // The default from the settings is forced into 1..MaxTerms, so a stored 0 becomes 1 before the
    // dialog sees it.
    info.Reset(static_cast<int16_t>(std::clamp<int>(ctx.st.opt.numoftermsdef, 1, MaxTerms)));
    if (!dialog<TFvxcreate>(ctx).run(info))
        return;

    // The students are typed into a copy, so an abort leaves the open
    // class exactly as it was.
    classrec fresh = open;
    fresh.ResetStudents();
    fresh.numofstudents = 0;
    fresh.numofmarks = 0;
    // Student entry runs before commitNewClass, so the copy needs the new name and sizes already
    // here.
    fresh.numofcats = info.numofcats;
    fresh.numofterms = info.numofterms;
    fresh.classname = info.classname;
    ctx.main.setCreatingClass(true);
    const bool aborted = dialog<TFvxeditas>(ctx).StudentEntry(fresh, true, "Enter Student Information");
    // The flag is cleared before the result is looked at, so neither outcome leaves it set.
    ctx.main.setCreatingClass(false);
    if (aborted) {
        ctx.main.refreshStatusLine();
        return;
    }
    commitNewClass(fresh, info, ctx.st.opt);
    open = std::move(fresh);
    // The window's key and the order asked of OrderStudents must agree, or the menu would tick a
    // sort that the list does not have.
    ctx.main.setSortKey(SortKey::StudentName);
    OrderStudents(open, SortKey::StudentName, ctx.pick);
    ctx.main.updateCommands();
    refresh(ctx);
}

void AddStudents(CommandContext &ctx)
{
    classrec &c = ctx.st.cls;
    if (c.numofstudents >= MaxStudents) {
        ctx.msgs.ShowMessage(MessageKind::Information,
                             "The maximum number of students is 60.\rNo more students allowed.");
        return;
    }
    TFvxeditas &entry = dialog<TFvxeditas>(ctx);
    entry.StudentEntry(c, false, "Add Student Information");
    // Entry worked on the open class itself; without a commit there is nothing to refresh.
    if (!entry.committed())
        return;
    if (entry.startedEmpty())
        ctx.main.setSortKey(SortKey::StudentName);
    refresh(ctx);
}

std::vector<int> SelectStudents(CommandContext &ctx, bool f6Confirms)
{
    return plainDialog<TFvxssp>(ctx).SelectStudents(f6Confirms);
}

bool ConfirmList(CommandContext &ctx, const std::string &above, const std::string &below,
                 const std::vector<std::string> &lines)
{
    return plainDialog<TFvxshowls>(ctx).ConfirmList(above, below, lines);
}

void DeleteStudents(CommandContext &ctx)
{
    classrec &c = ctx.st.cls;
    const std::vector<int> chosen = SelectStudents(ctx, true);
    if (chosen.empty())
        return;
    // The names are copied while the positions still fit the list, before anything is deleted.
    std::vector<std::string> names;
    for (int p : chosen)
        names.push_back(c.students[p].name);
    const std::string below = int(chosen.size()) == c.numofstudents
                                  ? "Deleting all students will remove this class."
                                  : "Delete these students...";
    if (!ConfirmList(ctx, "", below, names)) {
        ctx.msgs.ShowMessage(MessageKind::Information, "Operation aborted");
        return;
    }
    // Positions ascend, so going backwards removes the highest first: with 2 and 5 chosen, 5 goes
    // before 2, and closing the gap at 5 cannot shift student 2.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        c.DeleteStudent(*it);
    // The width of 2 pads small counts, so 3 gives " 3 student(s) deleted."
    char count[16];
    std::snprintf(count, sizeof count, "%2d", int(chosen.size()));
    std::string text = std::string(count) + " student(s) deleted.";
    if (c.numofstudents == 0)
        text += "\rClass " + c.classname.str() + " removed.";
    ctx.msgs.ShowMessage(MessageKind::Information, text);
    // The flags must change before the refresh, which shows the saved state.
    c.termmarksok = false;
    c.saved = false;
    refresh(ctx);
}

void EditClassInfo(CommandContext &ctx)
{
    if (!ctx.st.cls.classopen)
        return;
    if (dialog<TFvxeditci>(ctx).EditClassInfo())
        refresh(ctx);
    // Runs after a cancel too, when refresh() was skipped.
    ctx.main.refreshStatusLine();
}

void OpenEditStudentInfo(CommandContext &ctx, int position, int field)
{
    if (!ctx.st.cls.classopen || ctx.st.cls.numofstudents == 0)
        return;
    if (dialog<TFvxeditsi>(ctx).EditStudentInfo(position, field, ctx.main.sortKey(), ctx.pick))
        refresh(ctx);
}

// The handlers keep a reference to ctx, so it must outlive the main window's commands. The menu
// opens the edit grid at row 1, column 1; a grid click passes its own row and column.
void InstallStudentCommands(CommandContext &ctx)
{
    TFvxmain &main = ctx.main;
    main.setCommand("MnNewClass", [&ctx] { CreateNewClass(ctx); });
    main.setCommand("MnAddStudents", [&ctx] { AddStudents(ctx); });
    main.setCommand("MnDeleteStudents", [&ctx] { DeleteStudents(ctx); });
    main.setCommand("MnEditStudentInfo", [&ctx] { OpenEditStudentInfo(ctx, 1, 1); });
    main.setCommand("MnEditClassInfo", [&ctx] { EditClassInfo(ctx); });
    main.setPanelCommand("PanClassname", [&ctx] { EditClassInfo(ctx); });
    QObject::connect(MainGridOf(ctx).clicks(), &MainGridClicks::editStudentInfo, &main,
                     [&ctx](int position, int field) { OpenEditStudentInfo(ctx, position, field); });
}

} // namespace vx
