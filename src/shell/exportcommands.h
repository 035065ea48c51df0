// File > Export...: the open class as an Excel workbook or as CSV files,
// chosen in a save dialog by the file's type.
#pragma once

#include "shell/commands.h"

#include <string>

namespace vx
{

void InstallExportCommands(CommandContext &ctx);

// Writes the open class to path (.xlsx: the marks and the results as two
// sheets; .csv: the marks there and the results beside it), asking before
// replacing a file. False when nothing or not all was written.
bool ExportOpenClass(CommandContext &ctx, const std::string &path);

} // namespace vx
