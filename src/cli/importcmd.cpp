/*
 * Reads students from fixed positions of a text file into a loaded class and saves it into another
 * directory. The positions come from the settings unless given on the command line, and are
 * checked together before the password is resolved or the class is loaded. A failure at any step
 * returns before the save.
 */
#include "cli/importcmd.h"

#include "cli/classpath.h"
#include "cli/stderrmessages.h"
#include "core/classstore.h"
#include "core/studentimport.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"

#include <filesystem>
#include <iostream>

namespace vx::cli
{

ImportCommand::ImportCommand(CLI::App &app)
{
    m_sub = app.add_subcommand("import", "append the students of a text file to a class and save it");
    const char *flags[4] = {"--name-col", "--number-col", "--homeform-col", "--telephone-col"};
    const char *what[4] = {"student name", "student number", "home form", "telephone number"};
    for (int i = 0; i < 4; ++i)
        m_sub
            ->add_option(flags[i], m_cols[i],
                         std::string("start of the ") + what[i] +
                             " (0 leaves it out; default from the options)")
            ->check(CLI::Range(0, MaxImportColumn));
    m_sub->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_sub, "password of a protected class");
    m_sub->add_option("TEXTFILE", m_textfile, "one student a line, fields at fixed positions")->required();
    m_sub->add_option("CLASSPATH", m_classpath, "directory and class name, without extension")->required();
    m_sub->add_option("DESTDIR", m_destdir, "directory the class is saved into")->required();
}

int ImportCommand::run() const
{
    StderrMessages err;
    Options opt;
    std::string error;
    if (!m_options.empty() && !ReadCliOptions(m_options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    ImportColumns cols{opt.namecol, opt.studnocol, opt.hfcol, opt.telnocol};
    int *fields[4] = {&cols.namecol, &cols.studnocol, &cols.hfcol, &cols.telnocol};
    // Tests whether the option was given, not its value, so an explicit 0 replaces the position
    // from the settings and leaves the field out.
    for (int i = 0; i < 4; ++i)
        if (m_cols[i])
            *fields[i] = *m_cols[i];
    if (const auto refusal = CheckImportColumns(cols)) {
        std::cerr << *refusal << '\n';
        return 2;
    }
    std::string password;
    if (!m_password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    // Serves the save below. LoadClassAt gets the plain err because it adds the class path to the
    // messages itself.
    ClassNamingMessages m(err, ClassPath(m_classpath).name, m_classpath);
    classrec c;
    if (!LoadClassAt(m_classpath, c, opt, password, err))
        return 1;
    // Checked before the text file is opened, as a full class can take no student.
    if (c.numofstudents >= MaxStudents) {
        ShowStudentLimit(err);
        return 1;
    }
    // Names get 20 characters with long names switched on, otherwise 14.
    const ImportLayout layout{cols, opt.uselongnames ? 20 : 14, opt.hflen};
    if (!ImportStudents(c, m_textfile, layout, err).read)
        return 1;
    const SaveParams sp = ClassSaveParams(opt, m_destdir, opt.classbackupdef);
    return SaveClass(c, c.classname.str(), PasswordToSave(c), sp, m) ? 0 : 1;
}

} // namespace vx::cli
