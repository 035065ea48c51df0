// DIR/CLASS, as every command of the tool names a class, and loading it.
#pragma once

#include "core/classrec.h"
#include "core/messages.h"
#include "settings/options.h"

#include <string>

namespace vx::cli
{

struct ClassPath {
    explicit ClassPath(const std::string &path);
    std::string dir;  // "." when the path names no directory
    std::string name; // as given; the loader upper-cases it
};

// Loads DIR/CLASS into `into` as batch printing does: no prompt, the given
// password for a protected class, each message naming the class path.
// False after its message.
bool LoadClassAt(const std::string &classpath, classrec &into, const Options &opt,
                 const std::string &password, Messages &msgs);

} // namespace vx::cli
