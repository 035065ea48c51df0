// Directory paths as the program keeps them: absolute where they came from
// the user, always ending in '/', never changed in case.
#pragma once

#include "core/messages.h"

#include <cstddef>
#include <string>

namespace vx
{

constexpr std::size_t PathWidth = 255;

// In place: appends '/' to a non-empty path that lacks one, when that fits
// within width. Letters are left as they are, since Linux paths are
// case-sensitive.
void NormaliseDirectory(std::string &path, std::size_t width = PathWidth);

// A leading "~" becomes the home directory and a relative path is taken
// from startupdir; an empty path stays empty.
std::string ExpandDirectory(const std::string &path, const std::string &startupdir);

// In place: completes a directory typed by the user (ExpandDirectory), checks
// that it exists and is a directory, and normalises it. When it does not
// exist the user is told so and the path keeps its completed form.
bool ValidateDirectory(std::string &path, std::size_t width, const std::string &startupdir, Messages &m);

// dir + name, or the entry of dir whose name matches name without regard to
// case when the exact name is absent (files copied from FAT media).
std::string FindPathNoCase(const std::string &dir, const std::string &name);

// $HOME, or the password database's home directory when it is unset.
std::string HomeDirectory();

} // namespace vx
