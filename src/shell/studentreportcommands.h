// Print > Individual Reports and Print > Full-Page Individual Reports: the
// report's dialog, the calculation when results are stale, the choice of
// students and the confirmation list, then the printout.
#pragma once

#include "shell/commands.h"

namespace vx
{

class TFvxprnind;
class TFvxprnfpr;

// False when the command ended before printing or nothing printed.
bool PrintIndividualReportsCommand(CommandContext &ctx, TFvxprnind &dialog);
bool PrintFullPageReportsCommand(CommandContext &ctx, TFvxprnfpr &dialog);

// Makes both dialogs with the main window and gives the menu items their handlers.
void InstallStudentReportCommands(CommandContext &ctx);

} // namespace vx
