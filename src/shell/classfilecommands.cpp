/*
 * Carries out the menu commands that add students to the open class and those that erase or copy
 * class files. The handlers share one pattern: check that the command can run, let a dialog gather
 * the choices, stop if it is cancelled, then pass the choices on to the core routine that does the
 * work. The two imports change the class in memory, so they finish with a refresh of the main
 * window and the status line. Erasing and copying are given names, directories and extensions, not
 * the open class.
 */
#include "shell/classfilecommands.h"

#include "core/csvimport.h"
#include "core/filewriter.h"
#include "core/messages.h"
#include "core/studentimport.h"
#include "dialogs/vxcsvimp.h"
#include "dialogs/vxfilcop.h"
#include "dialogs/vxfilimp.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxopntxt.h"
#include "platform/qtext.h"
#include "shell/studentcommands.h"
#include "shell/vxmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace vx
{

namespace
{

// Made once with the main window, as every window is.
template <class D, class... Args> D &dialog(CommandContext &ctx, Args &...args)
{
    // The dialog is looked up by its type among the main window's direct children, so the first
    // call makes it and later calls return the same one. The extra arguments count only when it is
    // made; a later call with different ones changes nothing.
    if (auto *d = ctx.main.findChild<D *>(QString(), Qt::FindDirectChildrenOnly))
        return *d;
    auto *d = new D(ctx.st, args..., &ctx.main);
    ConnectHelp(ctx, *d);
    return *d;
}

// The values are placed by position, so their order must match the order of the fields in
// ImportColumns.
ImportColumns ColumnsOf(const Options &o)
{
    return {o.namecol, o.studnocol, o.hfcol, o.telnocol};
}

} // namespace

RemoveOutcome TrashOrDelete(const std::string &path)
{
    // Qt makes the trash inside the data directory but not that directory
    // itself, and without it puts "files" and "info" in the working
    // directory instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile file(PathToQ(path));
    if (file.moveToTrash()) {
        // After a successful move QFile holds the file's new name inside the trash. An absolute
        // path means a real trash took it; a relative one such as files/a.txt means it landed
        // under the working directory.
        const QString moved = file.fileName();
        if (QFileInfo(moved).isAbsolute())
            return {0, true};
        // no trash after all: put the file back and delete it
        QFile::rename(moved, PathToQ(path));
        // Each trashed file has a record beside it: files/a.txt goes with info/a.txt.trashinfo.
        // The record is removed first because rmdir takes only empty directories, which also means
        // that a files or info directory with other contents stays.
        QFile::remove(QStringLiteral("info/") + QFileInfo(moved).fileName() + QStringLiteral(".trashinfo"));
        QDir().rmdir(QStringLiteral("files"));
        QDir().rmdir(QStringLiteral("info"));
    }
    // lstat looks at the name itself and not at what a link points to, so a dangling link still
    // counts as present and is removed. A name that does not exist returns its errno here, before
    // RemoveFile is called.
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return {errno, false};
    return {RemoveFile(path, {}), false};
}

void ImportStudentInfo(CommandContext &ctx)
{
    classrec &c = ctx.st.cls;
    if (!c.classopen)
        return;
    // Checked before any dialog opens, so that nobody makes choices for an import that has no
    // room.
    if (c.numofstudents >= MaxStudents) {
        ShowStudentLimit(ctx.msgs);
        return;
    }
    Options &o = ctx.st.opt;
    // Taken before the options are overwritten below; it is both the dialog's starting point and
    // what the new choice is compared with.
    const ImportColumns before = ColumnsOf(o);
    // A change an earlier import used is still to be kept at shutdown,
    // whatever this one does.
    const bool changedBefore = ctx.st.work.importchanged;
    const std::optional<ImportColumns> cols = dialog<TFvxfilimp>(ctx, ctx.msgs).choosePositions(before);
    if (!cols)
        return;
    o.namecol = static_cast<int16_t>(cols->namecol);
    o.studnocol = static_cast<int16_t>(cols->studnocol);
    o.hfcol = static_cast<int16_t>(cols->hfcol);
    o.telnocol = static_cast<int16_t>(cols->telnocol);
    // Moving the name column from 1 to 5 makes the positions differ and sets the flag. If the file
    // dialog is then cancelled, the flag goes back to changedBefore, while the options keep 5.
    ctx.st.work.importchanged = changedBefore || *cols != before;

    const std::optional<std::string> file = dialog<TFvxopntxt>(ctx).chooseFile();
    if (!file) {
        // positions no import used stay in force for this run only
        ctx.st.work.importchanged = changedBefore;
        return;
    }
    ImportStudents(c, *file, ImportLayout{*cols, ctx.st.work.namewidth, o.hflen}, ctx.msgs);
    if (ctx.refreshMainWindow)
        ctx.refreshMainWindow();
    ctx.main.refreshStatusLine();
}

void ImportStudentsCsv(CommandContext &ctx)
{
    classrec &c = ctx.st.cls;
    if (!c.classopen)
        return;
    if (c.numofstudents >= MaxStudents) {
        ShowStudentLimit(ctx.msgs);
        return;
    }
    const std::optional<std::string> file = dialog<TFvxopntxt>(ctx).chooseFile();
    if (!file)
        return;
    std::string bytes;
    if (!ReadCsvFile(*file, bytes, ctx.msgs))
        return;
    const CsvWidths widths{ctx.st.work.namewidth, ctx.st.opt.hflen};
    // The preview works on the bytes already read and on the room left in the class. Nothing is
    // appended until AppendCsvStudents below, so cancelling adds no students.
    const auto mapped = dialog<TFvxcsvimp>(ctx, ctx.msgs).chooseRows(bytes, CsvRoom(c), widths);
    if (!mapped)
        return;
    AppendCsvStudents(c, *mapped, ctx.msgs);
    if (ctx.refreshMainWindow)
        ctx.refreshMainWindow();
    ctx.main.refreshStatusLine();
}

void EraseClasses(CommandContext &ctx)
{
    if (!ctx.openDialog)
        return;
    const std::vector<std::string> names = ctx.openDialog->pickClasses(QStringLiteral("Erase Classes"));
    if (names.empty())
        return;
    // Refusing here is answered with a message, whereas picking no names above ends silently.
    if (!ConfirmList(ctx, "", "Erase these classes...", names)) {
        ShowMessageLines(ctx.msgs, MessageKind::Warning, "", "Operation aborted", "");
        return;
    }
    EraseParams p;
    p.directory = ctx.st.work.classdir;
    p.recext = ctx.st.opt.defrecext.str();
    p.txtext = ctx.st.opt.deftxtext.str();
    // EraseClassFiles is handed the way to remove a file, which is how erased class files reach
    // the trash when there is one.
    p.remove = TrashOrDelete;
    EraseClassFiles(names, p, ctx.msgs);
}

void CopyClassFiles(CommandContext &ctx)
{
    TFvxfilcop &d = dialog<TFvxfilcop>(ctx, ctx.msgs);
    const std::optional<CopyChoice> choice = d.chooseClasses();
    if (!choice)
        return;
    CopyParams p;
    p.source = choice->source;
    p.destination = choice->destination;
    p.recext = ctx.st.opt.defrecext.str();
    p.txtext = ctx.st.opt.deftxtext.str();
    // The free-space query comes from the dialog, which is why the dialog is kept in d and not
    // used for the choice alone.
    p.freeSpace = d.freeSpaceQuery();
    CopyClasses(choice->names, p, ctx.msgs);
}

void InstallClassFileCommands(CommandContext &ctx)
{
    // The handlers hold ctx by reference, so the context must outlive any use of these menu items.
    TFvxmain &w = ctx.main;
    w.setCommand("MnImportStudentInfo", [&ctx] { ImportStudentInfo(ctx); });
    w.setCommand("MnImportStudentsCsv", [&ctx] { ImportStudentsCsv(ctx); });
    w.setCommand("MnEraseClasses", [&ctx] { EraseClasses(ctx); });
    w.setCommand("MnCopyClasses", [&ctx] { CopyClassFiles(ctx); });
}

} // namespace vx
