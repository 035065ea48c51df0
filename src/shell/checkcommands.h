// Display > Check Class and Display > Mark Needed.
#pragma once

#include "shell/commands.h"

namespace vx
{

class TFvxneeded;

// The needed marks for the window's target through the print channel.
bool PrintNeededMarks(CommandContext &ctx, const TFvxneeded &dialog);
// The same in the print preview; false when no preview opened.
bool PreviewNeededMarks(CommandContext &ctx, TFvxneeded &dialog);

// Makes both windows with the main window and gives the menu items their handlers.
void InstallCheckCommands(CommandContext &ctx);

} // namespace vx
