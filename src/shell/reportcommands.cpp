/*
 * Prints and previews class statistics and marks, for the open class or for several on disk. A
 * command shows its dialog with a preview handler in place, then chooses the target, writes
 * through a PrintOutput and finally puts the students back in their former order. The choices made
 * in the dialogs live in ReportsState and carry over to later commands. MarksCommandHooks links
 * the print functions to the window's sort key, class picker and loader, so they can also run
 * without a window. InstallReportCommands fills the hooks and binds the menu.
 */
#include "shell/reportcommands.h"

#include "settings/classfileparams.h"

#include "core/classstore.h"
#include "core/password.h"
#include "dialogs/vxdispst.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxprncc.h"
#include "platform/printchannel.h"
#include "print/statistics.h"
#include "shell/batchreportcommands.h"
#include "shell/commands.h"
#include "shell/previewcommands.h"
#include "shell/sheetcommands.h"
#include "shell/vxmain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace vx
{

namespace
{

const char kMultipleCaption[] = "Print Marks for Multiple Classes on Disk";

// Printing may re-sort the open class. With a hook the window's key and display follow along;
// without one only the students are ordered, by the key corrected for this class.
void RestoreOrder(AppState &app, ReportsState &reports, const MarksCommandHooks &hooks, SortKey key)
{
    if (hooks.setSortKey)
        hooks.setSortKey(key);
    else
        OrderStudents(app.cls, CorrectSortKey(key, app.cls), reports.pick);
}

// The save dialog for the PDF file; empty when cancelled.
QString AskPdfFile(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Print to PDF"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    // Qt's own dialog, like every other dialog of the program.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
    // A name typed without an extension gets this one.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo at(suggested);
    dialog.setDirectory(at.absolutePath());
    dialog.selectFile(at.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

bool ChoosePrintTarget(const AppState &app, PrintSetup &setup, ReportsState &reports,
                       const std::string &reportName)
{
    // Printing to a file needs no printer, so nothing is asked in that case.
    return app.work.PrintToFile || ChoosePrinterOrPdf(app, setup, reports, reportName);
}

bool ChoosePrinterOrPdf(const AppState &app, PrintSetup &setup, ReportsState &reports,
                        const std::string &reportName)
{
    // The PDF dialog is the fallback when this gives no printer.
    if (setup.choosePrinter())
        return true;
    // An open class names the file; with none open the report name comes first, then the name left
    // in the record, then a fixed one.
    const std::string name = app.cls.classopen && !app.cls.classname.empty() ? app.cls.classname.str()
                             : !reportName.empty()                           ? reportName
                             : !app.cls.classname.empty()                    ? app.cls.classname.str()
                                                                             : std::string("Veltrix");
    QString suggested;
    // The same name gets its last PDF path again. Another name keeps only the folder: after
    // /tmp/8B.pdf for 8B, class 9C is offered /tmp/9C.pdf. Before the first PDF the class
    // directory is used.
    if (!reports.pdfPath.isEmpty() && reports.pdfClass == name) {
        suggested = reports.pdfPath;
    } else {
        const QString dir = reports.pdfPath.isEmpty()
                                ? QFile::decodeName(QByteArray::fromStdString(app.work.classdir))
                                : QFileInfo(reports.pdfPath).absolutePath();
        suggested = QDir(dir).filePath(QString::fromStdString(name) + QStringLiteral(".pdf"));
    }
    const QString path = AskPdfFile(reports.dialogParent, suggested);
    if (path.isEmpty())
        return false;
    // Remembered only once a path was chosen, so cancelling leaves the earlier suggestion as it
    // was.
    reports.pdfPath = path;
    reports.pdfClass = name;
    setup.printToPdf(path);
    return true;
}

void MnStatisticsClick(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                       ReportsState &reports, TFvxdispst &dialog)
{
    const std::string &setting = app.opt.statsprintdef.str();
    // Statistics worked out on another basis no longer hold, so they are marked stale before the
    // dialog shows them.
    if (app.work.statsbasis != setting)
        app.cls.statsok = false;
    app.work.statsbasis = setting;
    // Must be in place before exec, because the Preview button works while the dialog is open. It
    // draws the figures the dialog shows at that moment.
    const PreviewHandler preview(dialog, [&] {
        PreviewReport(&dialog, setup, print, app.work, msgs,
                      [&](PrintOutput &out) { WriteShownStatistics(out, app, dialog); });
    });
    if (dialog.exec() == TFvxdispst::PrintChosen)
        PrintShownStatistics(app, msgs, print, setup, reports, dialog);
}

// Serves both the preview and the print, so the two cannot differ. If the output does not open it
// returns without a result, and callers ask out.isOpen().
void WriteShownStatistics(PrintOutput &out, const AppState &app, const TFvxdispst &dialog)
{
    // Always portrait and large, whatever the marks printout chose.
    out.SetPrintOrientation(PageOrientation::Portrait);
    if (!out.OpenPrintOutput())
        return;
    const StatisticsLayout layout{app.opt.threshold, app.work.MarkFormat, PageOrientation::Portrait,
                                  PrintSize::Large};
    PrintStatistics(out, app.cls, layout, dialog.figures());
}

bool PrintShownStatistics(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                          ReportsState &reports, const TFvxdispst &dialog)
{
    // The target is settled before setup.sink() is taken below, since the choice decides where the
    // output goes.
    if (!ChoosePrintTarget(app, setup, reports))
        return false;
    // These are the same choices the marks print dialog is given, so they stay in force after this
    // printout.
    reports.marks.orientation = PageOrientation::Portrait;
    reports.marks.printSize = PrintSize::Large;
    PrintOutput out(print, app.work, msgs, &setup.sink());
    WriteShownStatistics(out, app, dialog);
    // True needs both an output that opened and a close that succeeded.
    return out.isOpen() && out.ClosePrintOutput();
}

bool PrintMarksForCurrentClass(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                               ReportsState &reports, TFvxprncc &dialog, const MarksCommandHooks &hooks)
{
    // Stays false on each early return inside the command, so a cancelled dialog or target reports
    // as not printed.
    bool printed = false;
    RunPrintCommand(
        print, app, msgs, false, false,
        [&] {
            // The preview prints a copy, so the open class keeps its order and results.
            const PreviewHandler preview(dialog, [&] {
                PreviewReport(&dialog, setup, print, app.work, msgs, [&](PrintOutput &out) {
                    auto copy = std::make_unique<classrec>(app.cls);
                    // The statistics choice is read when Preview is pressed, so the copy follows
                    // what the dialog holds then.
                    ApplyStatisticsChoice(*copy, app.opt, reports.marks.statistics);
                    const MarksReportContext ctx{app.opt, app.work, print, reports.marks, reports.pick};
                    PrintMarksForClass(out, *copy, ctx, msgs);
                });
            });
            if (!dialog.choose(CurrentClassPrintCaption(app.cls), TFvxprncc::helpCurrentClass, reports.marks,
                               print))
                return;
            if (!ChoosePrintTarget(app, setup, reports))
                return;
            // Read before printing, because the print works on the open class itself and may leave
            // it in another order. Without a hook the order goes back to student name.
            const SortKey before = hooks.sortKey ? hooks.sortKey() : SortKey::StudentName;
            const MarksReportContext ctx{app.opt, app.work, print, reports.marks, reports.pick};
            PrintOutput out(print, app.work, msgs, &setup.sink());
            printed = PrintMarksForClass(out, app.cls, ctx, msgs);
            RestoreOrder(app, reports, hooks, before);
        },
        hooks.today);
    return printed;
}

BatchResult PrintMarksForMultipleClasses(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                         ReportsState &reports, TFvxprncc &dialog,
                                         const MarksCommandHooks &hooks)
{
    BatchResult result;
    RunPrintCommand(
        print, app, msgs, false, true,
        [&] {
            // Set before the dialog opens, so the choice, the preview and the printing all run in
            // batch mode.
            print.BatchPrinting = true;
            const QString caption = QString::fromLatin1(kMultipleCaption);
            // The batch to preview is picked as the print picks it.
            const PreviewHandler preview(dialog, [&] {
                PreviewBatch(
                    &dialog, hooks, caption, setup, print, app.work, msgs,
                    [&](PrintOutput &out, const std::vector<std::string> &names) {
                        const MarksReportContext ctx{app.opt, app.work, print, reports.marks, reports.pick};
                        PrintMarksBatch(out, names, hooks.loadBatch, ctx, msgs);
                    });
            });
            if (!dialog.choose(caption, TFvxprncc::helpMultipleClasses, reports.marks, print))
                return;
            if (!hooks.pickClasses || !hooks.loadBatch)
                return;
            // An empty list means that no class was picked, and the empty result is returned.
            const std::vector<std::string> names = hooks.pickClasses(caption);
            if (names.empty())
                return;
            // With no class open the PDF is suggested as Marks.pdf, unless an earlier PDF under
            // that name is remembered.
            if (!ChoosePrintTarget(app, setup, reports, "Marks"))
                return;
            // Whether a class was open is noted before the batch runs, as it decides how the
            // display is put back.
            const bool hadClass = app.cls.classopen;
            const SortKey before = hooks.sortKey ? hooks.sortKey() : SortKey::StudentName;
            const MarksReportContext ctx{app.opt, app.work, print, reports.marks, reports.pick};
            PrintOutput out(print, app.work, msgs, &setup.sink());
            result = PrintMarksBatch(out, names, hooks.loadBatch, ctx, msgs);
            if (hadClass) {
                RestoreOrder(app, reports, hooks, before);
            } else {
                // Cleared before the order is restored, because the window's sort hook copies this
                // flag to the menu's check mark.
                app.work.blanknames = false;
                RestoreOrder(app, reports, hooks, SortKey::StudentName);
            }
        },
        hooks.today);
    return result;
}

void PreviewBatch(QWidget *over, const MarksCommandHooks &hooks, const QString &caption, PrintSetup &setup,
                  PrintState &print, const WorkingValues &work, Messages &msgs, const BatchPreviewBody &body)
{
    // Both hooks are needed: one to pick the names, the other to load them while the report is
    // drawn.
    if (!hooks.pickClasses || !hooks.loadBatch)
        return;
    const std::vector<std::string> names = hooks.pickClasses(caption);
    if (names.empty())
        return;
    PreviewReport(over, setup, print, work, msgs, [&](PrintOutput &out) { body(out, names); });
}

// The loader keeps references, so state, print state and messages must outlive it. Its parameters
// are built anew at each call, so a directory or batch password set after installation is used.
BatchLoader ClassDirectoryBatchLoader(const AppState &app, const PrintState &print, Messages &msgs)
{
    return [&app, &print, &msgs](const std::string &name, classrec &into) {
        const LoadParams p =
            BatchLoadParams(app.opt, app.work.classdir, app.work.pwoption, print.BatchPassword.str());
        ClassNamingMessages named(msgs, name);
        // Any outcome other than Loaded tells the batch that this class is not available.
        return LoadClass(into, name, p, named) == LoadOutcome::Loaded;
    };
}

void InstallReportCommands(CommandContext &ctx)
{
    TFvxmain &window = ctx.main;
    AppState &app = ctx.st;
    Messages &msgs = ctx.msgs;
    PrintState &print = ctx.print;
    PrintSetup &setup = ctx.printSetup;
    ReportsState &reports = ctx.reports;
    TFvxdispst &statistics = *ctx.statisticsDialog;
    TFvxprncc &marks = *ctx.marksPrintDialog;
    TFvxfilopn &picker = *ctx.openDialog;
    // Looks up the context's refresh function when called, so that function may be assigned after
    // installation, but it must be set before the first use.
    const std::function<void()> refresh = [&ctx] { ctx.refreshMainWindow(); };
    reports.dialogParent = &window;
    ConnectHelp(ctx, statistics);
    ConnectHelp(ctx, marks);
    // Shared by the two marks commands, whose handlers keep it alive after this function returns.
    auto hooks = std::make_shared<MarksCommandHooks>();
    hooks->sortKey = [&window] { return window.sortKey(); };
    hooks->setSortKey = [&window, &app, &reports, refresh](SortKey key) {
        // The window keeps the key as given, while the sorting below uses the corrected one, so
        // the chosen key is not lost when it does not suit the class.
        window.setSortKey(key);
        if (QAction *names = window.action(QStringLiteral("MnBlankNames")))
            names->setChecked(app.work.blanknames);
        OrderStudents(app.cls, CorrectSortKey(key, app.cls), reports.pick);
        if (refresh)
            refresh();
    };
    hooks->pickClasses = [&picker](const QString &caption) { return picker.pickClasses(caption); };
    hooks->loadBatch = ClassDirectoryBatchLoader(app, print, msgs);

    // The references captured here name objects outside this function and stay valid after it.
    // refresh is a local object and therefore has to be copied. The window is refreshed even if
    // nothing was printed, since the command may have marked the statistics stale.
    window.setCommand(QStringLiteral("MnStatistics"), [&, refresh] {
        MnStatisticsClick(app, msgs, print, setup, reports, statistics);
        if (refresh)
            refresh();
    });
    window.setCommand(QStringLiteral("MnMarksCurrentClass"), [&, hooks] {
        PrintMarksForCurrentClass(app, msgs, print, setup, reports, marks, *hooks);
    });
    window.setCommand(QStringLiteral("MnMarksMultipleClasses"), [&, hooks] {
        PrintMarksForMultipleClasses(app, msgs, print, setup, reports, marks, *hooks);
    });
    InstallBatchReportCommands(ctx);
    InstallSheetCommands(ctx, *hooks);
}

} // namespace vx
