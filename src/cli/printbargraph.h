// veltrix-cli print bargraph: the printed bar chart of one class, as PDF.
#pragma once

#include "cli/clioptions.h"

#include <CLI/CLI.hpp>

#include <string>

namespace vx::cli
{

class PrintBarGraphCommand
{
public:
    // Adds "bargraph" to the print command.
    explicit PrintBarGraphCommand(CLI::App &print);

    bool parsed() const { return m_cmd->parsed(); }
    // 0 when printed, 1 when the class or the output failed, 2 without --pdf.
    int run() const;

private:
    CLI::App *m_cmd = nullptr;
    std::string m_basis, m_date, m_options, m_out, m_class;
    PasswordOptions m_password;
    bool m_pdf = false;
};

} // namespace vx::cli
