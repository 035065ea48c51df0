/*
 * Completes, checks and looks up paths, mostly by plain string work. ValidateDirectory builds on
 * ExpandDirectory, which in turn asks HomeDirectory for "~". The closing '/' matters throughout,
 * because FindPathNoCase joins directory and name without adding one.
 */
#include "settings/directories.h"

#include "core/classstore.h"
#include "core/codepage.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vx
{

void NormaliseDirectory(std::string &path, std::size_t width)
{
    if (!path.empty() && path.back() != '/' && path.size() < width)
        path += '/';
}

std::string HomeDirectory()
{
    if (const char *h = std::getenv("HOME"); h && *h)
        return h;
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string ExpandDirectory(const std::string &path, const std::string &startupdir)
{
    if (path.empty())
        return path;
    if (path[0] == '~' && (path.size() == 1 || path[1] == '/')) {
        std::string home = HomeDirectory();
        if (path.size() == 1)
            return home;
        // With a home of "/" this leaves an empty string, so "~/a" becomes "/a" and not "//a".
        if (!home.empty() && home.back() == '/')
            home.pop_back();
        return home + path.substr(1);
    }
    if (path[0] == '/')
        return path;
    std::string base = startupdir;
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + path;
}

bool ValidateDirectory(std::string &path, std::size_t width, const std::string &startupdir, Messages &m)
{
    path = ExpandDirectory(path, startupdir);
    std::error_code ec;
    std::string full = path;
    if (!full.empty() && full.back() != '/')
        full += '/';
    // The width applies with the closing '/' included, so 255 characters without one are refused
    // when width is 255. The error_code form makes a path that cannot be examined count as no
    // directory instead of throwing.
    if (path.empty() || full.size() > width || !fs::is_directory(path, ec)) {
        // Messages are in the class files' code page; paths are UTF-8 here.
        ShowMessageLines(m, MessageKind::Warning, "",
                         "Directory path " + Utf8ToCp1252(path) + " does not exist", "");
        return false;
    }
    path = full;
    return true;
}

std::string FindPathNoCase(const std::string &dir, const std::string &name)
{
    // Without a closing '/' dir is only a text prefix, not a directory to search, so the name is
    // appended as it stands.
    if (!dir.empty() && dir.back() != '/')
        return dir + name;
    auto found = FindFileNoCase(dir, name);
    return dir + (found ? *found : name);
}

} // namespace vx
