// Display > Bar Graph: the chart window of the mark distribution and the
// printing of its chart.
#pragma once

namespace vx
{

struct CommandContext;
class TFvxdispbg;

// Creates the chart window and gives the main window its command.
void InstallBarGraphCommands(CommandContext &ctx);

// The chart window, opened on the setting's choice of term or final marks.
void MnBarGraphClick(CommandContext &ctx, TFvxdispbg &dialog);

// Prints the chart on show to the printer, or to a PDF file when the system
// has none; false when cancelled or it failed (after its message).
bool PrintBarGraph(CommandContext &ctx, TFvxdispbg &dialog);
// The same chart in the print preview; false when no preview opened.
bool PreviewBarGraph(CommandContext &ctx, TFvxdispbg &dialog);

} // namespace vx
