#include "cli/clioptions.h"

#include "settings/optionsfile.h"
#include "settings/profilefile.h"

namespace vx::cli
{

bool ReadCliOptions(const std::string &file, Options &opt, std::string &error)
{
    ProfileFile profile(file);
    if (!profile.Load()) {
        error = "Cannot read options file " + file;
        return false;
    }
    ReadOptions(profile, opt);
    return true;
}

} // namespace vx::cli
