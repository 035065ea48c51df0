// veltrix-cli import: students of a fixed-column text file appended to a
// class, which is then saved into a directory.
#pragma once

#include "cli/clioptions.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace vx::cli
{

class ImportCommand
{
public:
    // Adds "import" to app.
    explicit ImportCommand(CLI::App &app);

    bool parsed() const { return m_sub->parsed(); }
    // 0 when the class was saved, 1 when it was refused or could not be
    // read or saved, 2 when the positions do not fit together.
    int run() const;

private:
    CLI::App *m_sub = nullptr;
    std::optional<int> m_cols[4];
    std::string m_options, m_textfile, m_classpath, m_destdir;
    PasswordOptions m_password;
};

} // namespace vx::cli
