// What loading and saving a class take from the settings, in one place for
// the windows, the batch printouts and the command-line tool.
#pragma once

#include "core/classstore.h"
#include "settings/options.h"

#include <string>

namespace vx
{

// pwoption is the password-prompt switch in force (the working value in the
// program, the setting itself in the command-line tool).
LoadParams ClassLoadParams(const Options &o, const std::string &directory, bool pwoption);
// The same for a batch: no prompt, the batch password tried instead.
LoadParams BatchLoadParams(const Options &o, const std::string &directory, bool pwoption,
                           const std::string &batchPassword);
// Saving into directory, with the lazy mark calculation before writing.
SaveParams ClassSaveParams(const Options &o, const std::string &directory, bool classbackup);

} // namespace vx
