// veltrix-cli export: classes as an Excel workbook or CSV files, the marks
// as the main grid shows them and, with --results, one row per student.
#pragma once

#include "cli/clioptions.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace vx::cli
{

class ExportCommand
{
public:
    // Adds "export" to app.
    explicit ExportCommand(CLI::App &app);

    bool parsed() const { return m_sub->parsed(); }
    // 0 when every file was written, 1 when a class was refused or a file
    // could not be written, 2 when --out does not fit the classes.
    int run() const;

private:
    CLI::App *m_sub = nullptr;
    std::string m_format, m_options, m_out;
    bool m_results = false;
    std::vector<std::string> m_classpaths;
    PasswordOptions m_password;
};

} // namespace vx::cli
