// veltrix-cli import-csv: the students of a CSV class list appended to a
// class, which is then saved into a directory.
#pragma once

#include "cli/clioptions.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace vx::cli
{

class CsvImportCommand
{
public:
    // Adds "import-csv" to app.
    explicit CsvImportCommand(CLI::App &app);

    bool parsed() const { return m_sub->parsed(); }
    // 0 when the class was saved, 1 when it was refused or could not be
    // read or saved, 2 when the columns give no name.
    int run() const;

private:
    CLI::App *m_sub = nullptr;
    // name, surname, given name, number, home form, telephone
    std::optional<int> m_cols[6];
    bool m_header = false, m_noHeader = false;
    std::string m_separator;
    std::string m_options, m_csvfile, m_classpath, m_destdir;
    PasswordOptions m_password;
};

} // namespace vx::cli
