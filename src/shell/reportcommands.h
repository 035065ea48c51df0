// The commands of the main window that show statistics and print marks:
// Display > Statistics, Print > Marks for Current Class and Print > Marks for
// Multiple Classes on Disk. The main window wires them to its menu items.
#pragma once

#include "core/messages.h"
#include "core/ordering.h"
#include "print/blanksheets.h"
#include "print/marksreport.h"
#include "print/printoutput.h"
#include "print/studentreports.h"
#include "settings/appstate.h"

#include <QString>

class QWidget;

#include <functional>
#include <string>
#include <vector>

namespace vx
{

struct CommandContext;
class PrintSetup;
class TFvxdispst;
class TFvxfilopn;
class TFvxmain;
class TFvxprncc;

// Kept for the whole run: the choices of the last marks printout (its size
// and orientation are reused by the statistics printout).
struct ReportsState {
    MarksReportOptions marks;
    // The choices of the blank mark and attendance sheets.
    BlankSheetOptions sheets;
    // The per-student reports keep only their print sizes between runs.
    IndividualReportOptions individual;
    FullPageReportOptions fullPage;
    RandomPick pick = ClockSeededPick();
    // The PDF file last chosen when the system had no printer, and the class
    // it was chosen for; the next question starts from it.
    QString pdfPath;
    std::string pdfClass;
    // Parent of the PDF file question (the main window once installed).
    QWidget *dialogParent = nullptr;
};

// Settles where the next printout goes, after the report's own dialog: the
// print file when "Print to File" is on, else the printer of Print Setup or
// the system's default printer, else a PDF file the teacher names in a save
// dialog (object name "PdfFileDialog"), as always when Print Setup chose
// "Print to PDF". The file is named after the open class or, without one,
// after the report. False when that question is cancelled.
bool ChoosePrintTarget(const AppState &app, PrintSetup &setup, ReportsState &reports,
                       const std::string &reportName = {});
// The same for a printout that has no print-file form: the printer, or a PDF file.
bool ChoosePrinterOrPdf(const AppState &app, PrintSetup &setup, ReportsState &reports,
                        const std::string &reportName = {});

// What the marks commands need from the main window and the class picker.
struct MarksCommandHooks {
    // The main window's sort key, and setting it again (which re-sorts and
    // redraws the grid). When empty, the display order is re-sorted here.
    std::function<SortKey()> sortKey;
    std::function<void(SortKey)> setSortKey;
    // The multi-select class picker: names in list order, empty when cancelled.
    std::function<std::vector<std::string>(const QString &caption)> pickClasses;
    // Loads a class of the batch into a scratch record without prompting;
    // false, after its own message, when the class is refused.
    BatchLoader loadBatch;
    // Today's date text; DefaultPrintDate when empty.
    std::function<std::string()> today;
};

// Display > Statistics: the window starts from the setting's choice; its
// Print button prints the figures on show.
void MnStatisticsClick(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                       ReportsState &reports, TFvxdispst &dialog);

// Prints the statistics block for the figures in the statistics window:
// portrait, large, no progress window.
bool PrintShownStatistics(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                          ReportsState &reports, const TFvxdispst &dialog);
// The statistics block of that printout, from opening the output on.
void WriteShownStatistics(PrintOutput &out, const AppState &app, const TFvxdispst &dialog);

// Print > Marks for Current Class. False when cancelled or nothing printed.
bool PrintMarksForCurrentClass(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                               ReportsState &reports, TFvxprncc &dialog, const MarksCommandHooks &hooks);

// Print > Marks for Multiple Classes on Disk. The open class stays in memory
// untouched; each picked class is printed from a scratch record.
BatchResult PrintMarksForMultipleClasses(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                         ReportsState &reports, TFvxprncc &dialog,
                                         const MarksCommandHooks &hooks);

// The preview of a report over classes on disk: the classes picked as its
// print picks them (with caption), then body writes the batch into out.
using BatchPreviewBody = std::function<void(PrintOutput &out, const std::vector<std::string> &names)>;
void PreviewBatch(QWidget *over, const MarksCommandHooks &hooks, const QString &caption, PrintSetup &setup,
                  PrintState &print, const WorkingValues &work, Messages &msgs, const BatchPreviewBody &body);

// Loads a picked class from the class directory as batch printing does: no
// prompt, no loading message, the batch password for a protected class.
BatchLoader ClassDirectoryBatchLoader(const AppState &app, const PrintState &print, Messages &msgs);

// Gives the main window's Statistics and marks print items their handlers;
// the main window is redrawn (grid and status line) after printing.
void InstallReportCommands(CommandContext &ctx);

} // namespace vx
