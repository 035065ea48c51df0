/*
 * Splits DIR/CLASS into its two parts and loads the class with the batch settings.
 */
#include "cli/classpath.h"

#include "core/classstore.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"

#include <filesystem>

namespace vx::cli
{

ClassPath::ClassPath(const std::string &path)
{
    const std::filesystem::path p(path);
    // "data/MATH" gives dir "data" and name "MATH"; a bare "MATH" gives ".", the current
    // directory.
    dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    name = p.filename().string();
}

bool LoadClassAt(const std::string &classpath, classrec &into, const Options &opt,
                 const std::string &password, Messages &msgs)
{
    const ClassPath at(classpath);
    // Wraps msgs here, so callers pass their plain Messages.
    ClassNamingMessages named(msgs, at.name, classpath);
    return LoadClass(into, at.name, BatchLoadParams(opt, at.dir, opt.pwoptionondef, password), named) ==
           LoadOutcome::Loaded;
}

} // namespace vx::cli
