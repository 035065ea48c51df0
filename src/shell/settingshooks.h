#pragma once

#include "shell/startup.h"

namespace vx
{

// The start-up hooks that read and write the real options and comments files.
StartupHooks SettingsStartupHooks();

} // namespace vx
