// The commands that make a class and change its list of students: New
// Class, Add Students, Delete Students, Edit Student Info and Edit Class
// Info, with the class-name panel and the main grid's student clicks.
#pragma once

#include "shell/commands.h"

#include <string>
#include <vector>

namespace vx
{

void InstallStudentCommands(CommandContext &ctx);

void CreateNewClass(CommandContext &ctx);
void AddStudents(CommandContext &ctx);
void DeleteStudents(CommandContext &ctx);
void EditClassInfo(CommandContext &ctx);
// The edit grid on display row `position` (1 = first student) and column
// `field` (1 name, 2 number, 3 home form, ...); the main grid's clicks on a
// student's name, number or home form come here.
void OpenEditStudentInfo(CommandContext &ctx, int position, int field);

// The selection and confirmation dialogs for other commands, made once
// with the main window. Positions are in stored order, ascending; texts are
// Windows-1252.
std::vector<int> SelectStudents(CommandContext &ctx, bool f6Confirms = false);
bool ConfirmList(CommandContext &ctx, const std::string &above, const std::string &below,
                 const std::vector<std::string> &lines);

} // namespace vx
