// Display > Explain Mark and Shift+double-click on a student's term or final
// mark: the working behind that student's figures.
#pragma once

namespace vx
{

struct CommandContext;
class TFvxexplain;

// Shows the explanation for students[student] after bringing the results up
// to date; false when there is nothing to explain.
bool ExplainStudent(CommandContext &ctx, TFvxexplain &dialog, int student);
// Prints the lines on show, to the print file or the printer or a PDF.
bool PrintExplanation(CommandContext &ctx, const TFvxexplain &dialog);

void InstallExplainCommands(CommandContext &ctx);

} // namespace vx
