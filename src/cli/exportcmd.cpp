#include "cli/exportcmd.h"

#include "cli/stderrmessages.h"
#include "core/classstore.h"
#include "core/messages.h"
#include "print/export.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"
#include "xlsx/xlsxexport.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

namespace vx::cli
{

namespace fs = std::filesystem;

ExportCommand::ExportCommand(CLI::App &app)
{
    m_sub = app.add_subcommand("export", "write classes as an Excel workbook or as CSV files");
    m_sub->add_option("FORMAT", m_format, "xlsx or csv")->required()->check(CLI::IsMember({"xlsx", "csv"}));
    m_sub->add_flag("--results", m_results, "add one row per student for a school's system");
    m_sub->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_sub, "batch password of protected classes");
    m_sub->add_option("--out", m_out, "a directory (one file per class) or a .xlsx file (a sheet per class)")
        ->required();
    m_sub->add_option("CLASSPATH", m_classpaths, "directory and class name, without extension")->required();
}

int ExportCommand::run() const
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
    const ExportFormat format = m_format == "xlsx" ? ExportFormat::Xlsx : ExportFormat::Csv;
    std::error_code ec;
    const bool toDir = fs::is_directory(m_out, ec);
    const bool oneFile = !toDir && ExportFormatOf(m_out) == format &&
                         (format == ExportFormat::Xlsx || m_classpaths.size() == 1);
    if (!toDir && !oneFile) {
        std::cerr << "--out must be an existing directory"
                  << (format == ExportFormat::Xlsx ? ", or a file ending in .xlsx"
                                                   : ", or for one class a file ending in .csv")
                  << ".\n";
        return 2;
    }

    const bool showdec = opt.showdecdef;
    const RandomPick pick = ClockSeededPick();
    auto cls = std::make_unique<classrec>();
    std::vector<ExportSheet> all;
    std::set<std::string> written;
    int rc = 0;
    for (const std::string &classpath : m_classpaths) {
        const fs::path cp(classpath);
        const std::string name = cp.filename().string();
        const std::string dir = cp.has_parent_path() ? cp.parent_path().string() : std::string(".");
        ClassNamingMessages m(err, name, classpath);
        *cls = classrec{};
        if (LoadClass(*cls, name, BatchLoadParams(opt, dir, opt.pwoptionondef, password), m) !=
            LoadOutcome::Loaded) {
            rc = 1;
            continue;
        }
        PrepareLoadedClassForExport(*cls, opt, SortKey::StudentName, pick, m);
        std::vector<ExportSheet> sheets{BuildMarksSheet(*cls, opt, showdec)};
        if (m_results)
            sheets.push_back(BuildResultsSheet(*cls, showdec));
        if (oneFile) {
            for (auto &s : sheets)
                all.push_back(std::move(s));
            continue;
        }
        const std::string file =
            (fs::path(m_out) / (cls->classname.str() + (format == ExportFormat::Xlsx ? ".xlsx" : ".csv")))
                .string();
        // Two classes of one name from different directories would overwrite each other.
        if (!written.insert(file).second) {
            std::cerr << classpath << ": " << file << " is written already by another class.\n";
            rc = 1;
            continue;
        }
        std::string failed;
        if (int e = WriteExport(format, file, sheets, failed, error)) {
            std::cerr << failed << ": " << (e < 0 ? error : IoErrorText(IoResultForFile(e, failed))) << '\n';
            rc = 1;
        }
    }
    if (oneFile && !all.empty()) {
        std::string failed;
        if (int e = WriteExport(format, m_out, all, failed, error)) {
            std::cerr << failed << ": " << (e < 0 ? error : IoErrorText(IoResultForFile(e, failed))) << '\n';
            rc = 1;
        }
    }
    return rc;
}

} // namespace vx::cli
