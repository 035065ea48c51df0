// veltrix-cli: loads a class as batch printing does and prints it as JSON
// or saves it elsewhere, without any window.
#include "cli/classjson.h"
#include "cli/classpath.h"
#include "cli/clioptions.h"
#include "cli/csvimportcmd.h"
#include "cli/explaincmd.h"
#include "cli/exportcmd.h"
#include "cli/importcmd.h"
#include "cli/neededcmd.h"
#include "cli/printcmd.h"
#include "cli/printreports.h"
#include "cli/printsheets.h"
#include "cli/stderrmessages.h"
#include "core/calculate.h"
#include "core/classstore.h"
#include "core/password.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"
#include "settings/options.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

namespace
{

// Messages go to standard error; there is nobody to answer a prompt.
struct Args {
    bool calc = false;
    std::string options;
    // One for each subcommand, because a PasswordOptions remembers a single --password option.
    // Sharing it would leave only the option of the subcommand added last to be looked at.
    vx::cli::PasswordOptions showPassword, savePassword;
    std::string classpath;
    std::string destdir;
};

// Carries out show and save, which differ only in the password options they read and in what
// happens to the loaded class. Settings come first, since loading, calculating and saving all
// depend on them.
int Run(const Args &a, bool save)
{
    vx::cli::StderrMessages err;
    vx::Options opt;
    if (!a.options.empty()) {
        std::string error;
        if (!vx::cli::ReadCliOptions(a.options, opt, error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }
    std::string password, error;
    if (!(save ? a.savePassword : a.showPassword).resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    // Used for calculating and saving; LoadClassAt makes its own wrapper around err.
    vx::ClassNamingMessages m(err, vx::cli::ClassPath(a.classpath).name, a.classpath);
    vx::classrec c;
    if (!vx::cli::LoadClassAt(a.classpath, c, opt, password, err))
        return 1;
    if (a.calc) {
        // The program's calculation after a load, with the settings'
        // statistics basis, made to run in full.
        c.termmarksok = false;
        vx::BringResultsUpToDate(c, opt.statsprintdef.str(), opt.threshold, m, false);
    }
    if (!save) {
        // With the replace handler, bytes that are not valid UTF-8 come out as the replacement
        // character; the default handler would throw.
        std::cout << vx::cli::ClassToJson(c).dump(2, ' ', false,
                                                  nlohmann::ordered_json::error_handler_t::replace)
                  << '\n';
        return 0;
    }
    const vx::SaveParams sp = vx::ClassSaveParams(opt, a.destdir, opt.classbackupdef);
    return vx::SaveClass(c, c.classname.str(), vx::PasswordToSave(c), sp, m) ? 0 : 1;
}

} // namespace

// Builds every subcommand before parsing, then runs the one that was given. The command objects
// and Args must live until the end, because the parser stores the option values in their members.
int main(int argc, char **argv)
{
    CLI::App app{"Veltrix class files from the command line"};
    app.require_subcommand(1);
    Args a;
    // The options show and save have in common, bound to the same Args members. That is harmless
    // because just one subcommand is accepted per run.
    auto common = [&a](CLI::App *sub, vx::cli::PasswordOptions &password) {
        sub->add_flag("--calc", a.calc, "run the full mark calculation first");
        sub->add_option("--options", a.options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
        password.add(sub, "password of a protected class");
        sub->add_option("CLASSPATH", a.classpath, "directory and class name, without extension")->required();
    };
    CLI::App *show = app.add_subcommand("show", "print the class as JSON");
    common(show, a.showPassword);
    CLI::App *save = app.add_subcommand("save", "save the class into another directory");
    common(save, a.savePassword);
    save->add_option("DESTDIR", a.destdir, "target directory")->required();
    vx::cli::PrintMarksCommand print(app);
    vx::cli::ImportCommand import(app);
    vx::cli::CsvImportCommand importCsv(app);
    // Extends the print subcommand, so it has to come after PrintMarksCommand, which print is
    // looked up from.
    vx::cli::PrintSheetsCommand sheets(*app.get_subcommand("print"));
    vx::cli::PrintReportsCommand reports(app);
    vx::cli::ExportCommand exportCmd(app);
    vx::cli::NeededCommand needed(app);
    vx::cli::ExplainCommand explain(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        // exit prints the help or the error text. Asking for help gives 0; every parse error
        // becomes 2, whatever code the library uses.
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    if (print.parsed())
        return print.run();
    if (import.parsed())
        return import.run();
    if (importCsv.parsed())
        return importCsv.run();
    if (sheets.parsed())
        return sheets.run();
    if (reports.parsed())
        return reports.run();
    if (exportCmd.parsed())
        return exportCmd.run();
    if (needed.parsed())
        return needed.run();
    if (explain.parsed())
        return explain.run();
    // One subcommand is required and the others have been dealt with, so this is show or save.
    return Run(a, save->parsed());
}
