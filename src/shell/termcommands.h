// The term commands: New Term (File menu and the status line's term panel),
// Change Term Weight and Change Term Mark (Marks menu and the main grid's
// term columns).
#pragma once

namespace vx
{

struct CommandContext;

// Gives the main window its term commands and creates their dialogs.
void InstallTermCommands(CommandContext &ctx);

// New Term: refreshes the main window and its commands when a term was
// started. The term panel does the same while a class is open.
void MnNewTermClick(CommandContext &ctx);
void PanTermClick(CommandContext &ctx);

// Change Term Weight on term `term` (1..numofterms); refreshes when
// weights were changed.
void OpenChangeTermWeight(CommandContext &ctx, int term);
// The menu's: on term 1.
void MnChangeTermWeightClick(CommandContext &ctx);

// Change Term Mark on display position `position` and term `term`
// (1..currentterm); refreshes when term marks were changed.
void OpenChangeTermMark(CommandContext &ctx, int position, int term);
// The menu's: on the first student, term 1.
void MnChangeTermMarkClick(CommandContext &ctx);

} // namespace vx
