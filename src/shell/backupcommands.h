// Dated backups around the commands that change a class for good, and
// File > Restore Backup.
#pragma once

#include <string>

namespace vx
{

struct CommandContext;

// Copies class N's files in directory as they are on disk into the
// backups folder, when backups are on. A backup that cannot be made is
// reported once per run and never stops the command.
void BackupBeforeChange(CommandContext &ctx, const std::string &directory, const std::string &N);
// The same for the open class in the class directory.
void BackupOpenClass(CommandContext &ctx);

void InstallBackupCommands(CommandContext &ctx);

} // namespace vx
