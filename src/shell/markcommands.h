// The Marks menu's commands for entering new marks and changing scores.
#pragma once

namespace vx
{

struct CommandContext;

// Gives the main window Enter Marks (and so the Marks speed button) and
// Change Marks and Drop Lowest Mark, and creates their dialogs.
void InstallMarkCommands(CommandContext &ctx);

// Enter Marks: defines and fills in new marks until the user closes the
// definition or the class holds the most marks allowed.
void EnterMarks(CommandContext &ctx);

// Change Student Mark on display position `position` (1..numofstudents) and
// mark `mark` (1..numofmarks), as a click on the main grid's mark cell asks;
// refreshes the main window when scores were changed.
void OpenChangeStudentMark(CommandContext &ctx, int position, int mark);

// Delete Mark: refreshes the main window and its commands when marks were
// deleted and kept.
void MnDeleteMarkClick(CommandContext &ctx);

// Change Mark Information on mark `mark` (1..numofmarks), on its name
// (field 1) or its total (field 2); the menu opens it on the first mark's
// name. Refreshes the main window and its commands after a change.
void OpenChangeMarkInfo(CommandContext &ctx, int mark, int field);
void MnChangeMarkInfoClick(CommandContext &ctx);

// Drop Lowest Mark: blanks every student's lowest score in the category
// chosen, once the list of its marks is confirmed.
void DropLowestMark(CommandContext &ctx);

// Change Mark Categories on category `row` and column `col` (1 name, 2
// weight); refreshes the main window and its commands when categories were
// changed and kept.
void OpenMarkCategories(CommandContext &ctx, int row, int col);

} // namespace vx
