// veltrix-cli needed: the current term mark each student of a class needs
// for a target final mark.
#pragma once

#include "cli/clioptions.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace vx::cli
{

class NeededCommand
{
public:
    // Adds "needed" to app.
    explicit NeededCommand(CLI::App &app);

    bool parsed() const { return m_sub->parsed(); }
    // 0 when the report was printed, 1 when the class could not be read.
    int run() const;

private:
    CLI::App *m_sub = nullptr;
    std::optional<double> m_target;
    std::string m_options, m_classpath;
    PasswordOptions m_password;
};

} // namespace vx::cli
