// Print > Blank Mark Sheets and Print > Blank Attendance Sheets: batch
// commands over classes picked from the class directory.
#pragma once

#include "print/blanksheets.h"
#include "print/printoutput.h"
#include "settings/appstate.h"
#include "shell/reportcommands.h"

namespace vx
{

struct CommandContext;
class PrintSetup;
class TFvxprnbas;
class TFvxprnbms;

// Each runs the dialog, the class picker and one print job; the class in
// memory is left as it was. Uses hooks.pickClasses, loadBatch and today.
BatchResult PrintBlankMarkSheets(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                 ReportsState &reports, TFvxprnbms &dialog, const MarksCommandHooks &hooks);
BatchResult PrintBlankAttendanceSheets(AppState &app, Messages &msgs, PrintState &print, PrintSetup &setup,
                                       ReportsState &reports, TFvxprnbas &dialog,
                                       const MarksCommandHooks &hooks);

// Gives the two Print menu items their handlers.
void InstallSheetCommands(CommandContext &ctx, const MarksCommandHooks &hooks);

} // namespace vx
