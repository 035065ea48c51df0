// veltrix-cli print individual and print fullpage: the per-student reports
// of one class, written as the print file or as PDF.
#pragma once

#include "cli/clioptions.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vx::cli
{

// "1,3,5-9" as 1-based positions, ascending and each once; none when the
// text is not such a list. Positions are not checked against a class here.
std::optional<std::vector<int>> ParseStudentList(const std::string &text);

class PrintReportsCommand
{
public:
    // Adds "individual" and "fullpage" to the "print" subcommand of app.
    explicit PrintReportsCommand(CLI::App &app);

    bool parsed() const { return m_individual->parsed() || m_fullPage->parsed(); }
    // 0 when printed; 1 when the class was refused, has no marks or the
    // output failed; 2 for a list or title the class cannot take.
    int run() const;

private:
    CLI::App *m_individual = nullptr;
    CLI::App *m_fullPage = nullptr;
    // Shared by both: only one of them is parsed in a run.
    std::string m_size, m_date, m_options, m_out, m_students, m_title = "REPORT";
    PasswordOptions m_indPassword, m_fprPassword;
    bool m_noDescriptions = false, m_noAbsences = false, m_comments = false;
    bool m_noComments = false, m_noAverage = false, m_noSignature = false, m_pdf = false;
    std::string m_class;
};

} // namespace vx::cli
