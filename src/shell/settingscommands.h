// The Display menu's Options command.
#pragma once

namespace vx
{

struct CommandContext;

// Gives the main window Display > Options (and its speed button) and
// creates the Options dialog.
void InstallSettingsCommands(CommandContext &ctx);

} // namespace vx
