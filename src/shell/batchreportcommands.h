// Print > Recommended/Write and Print > Student Information: reports over
// classes picked from disk, each class printed from a scratch record so the
// open class stays as it is.
#pragma once

#include "print/rwreport.h"
#include "print/studentinforeport.h"
#include "shell/reportcommands.h"

namespace vx
{

struct CommandContext;
class PrintSetup;
class TFvxprnrw1;
class TFvxprnrw2;
class TFvxprnsi;

// The explanation, the minimums, the class list, then the job. Only
// pickClasses, loadBatch and today of the hooks are used.
RwBatchResult PrintRecommendedWrite(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                    ReportsState &reports, TFvxprnrw1 &explanation, TFvxprnrw2 &entry,
                                    const MarksCommandHooks &hooks);

// The column choice, the class list, then the job.
BatchResult PrintStudentInformation(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                    ReportsState &reports, TFvxprnsi &dialog, const MarksCommandHooks &hooks);

// Creates the three dialogs and gives the two Print menu items their handlers.
void InstallBatchReportCommands(CommandContext &ctx);

} // namespace vx
