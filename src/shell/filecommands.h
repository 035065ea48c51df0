// The File menu's class commands (open, save, save as, print setup) and
// the Display menu's toggles and sort keys, all of which end in the main
// grid's refresh.
#pragma once

namespace vx
{

struct CommandContext;

// Also makes the main grid's refresh the context's refreshMainWindow.
void InstallFileCommands(CommandContext &ctx);

} // namespace vx
