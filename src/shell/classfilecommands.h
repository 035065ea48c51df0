// The File menu's commands on class files as they lie on disk: Import
// Student Info, Copy Classes and Erase Classes.
#pragma once

#include "core/classcopy.h"
#include "shell/commands.h"

namespace vx
{

void InstallClassFileCommands(CommandContext &ctx);

void ImportStudentInfo(CommandContext &ctx);
// Edit > Import Students from CSV: a CSV class list appended after a preview.
void ImportStudentsCsv(CommandContext &ctx);
void EraseClasses(CommandContext &ctx);
void CopyClassFiles(CommandContext &ctx);

// Moves a file to the desktop's trash, or deletes it through the file
// writer where there is no trash to take it.
RemoveOutcome TrashOrDelete(const std::string &path);

} // namespace vx
