/*
 * Binds the options of one subcommand to members, which CLI11 fills while it parses, so run() has
 * meaning only after that. run() then reads the options file, the password and the class in that
 * order, and writes the report to standard output. A failure in one of these steps returns 1
 * before the first report line is written.
 */
#include "cli/neededcmd.h"

#include "cli/stderrmessages.h"
#include "core/classstore.h"
#include "core/markneeded.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"

#include <filesystem>
#include <iostream>

namespace vx::cli
{

NeededCommand::NeededCommand(CLI::App &app)
{
    m_sub = app.add_subcommand("needed", "print the term mark each student needs for a target final mark");
    m_sub->add_option("--target", m_target, "target final mark in percent (default from the options)")
        ->check(CLI::Range(0.0, 100.0));
    m_sub->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_sub, "password of a protected class");
    m_sub->add_option("CLASSPATH", m_classpath, "directory and class name, without extension")->required();
}

int NeededCommand::run() const
{
    StderrMessages err;
    Options opt;
    std::string error;
    if (!m_options.empty() && !ReadCliOptions(m_options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string password;
    if (!m_password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    // "marks/math1" splits into directory "marks" and name "math1"; a bare "math1" has no parent
    // path, so the current directory "." is used.
    const std::filesystem::path cp(m_classpath);
    const std::string name = cp.filename().string();
    const std::string dir = cp.has_parent_path() ? cp.parent_path().string() : std::string(".");
    ClassNamingMessages m(err, name, m_classpath);
    classrec c;
    if (LoadClass(c, name, BatchLoadParams(opt, dir, opt.pwoptionondef, password), m) != LoadOutcome::Loaded)
        return 1;
    // Only the stored earlier terms and the weights enter: no calculation.
    for (const std::string &line : NeededReport(c, m_target.value_or(opt.rwmark)))
        std::cout << line << '\n';
    return 0;
}

} // namespace vx::cli
