// The few settings the command-line tool needs, read from an options file.
// Kept apart so that the settings layer's own reader can take its place.
#pragma once

#include "settings/options.h"

#include <string>

namespace vx::cli
{

// Reads the keys the tool uses into opt (which keeps its defaults for
// missing keys). False with a message when the file cannot be read.
bool ReadCliOptions(const std::string &file, Options &opt, std::string &error);

} // namespace vx::cli
