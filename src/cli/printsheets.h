// veltrix-cli print marksheet and print attendance: the blank sheets of one
// class or a batch, written as the print file or as PDF.
#pragma once

#include "cli/clioptions.h"
#include "print/blanksheets.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace vx::cli
{

class PrintSheetsCommand
{
public:
    // Adds "marksheet" and "attendance" to the "print" subcommand.
    explicit PrintSheetsCommand(CLI::App &print);

    bool parsed() const { return m_markSheet->parsed() || m_attendance->parsed(); }
    // 0 when every class printed, 1 when a class was refused or the output
    // failed.
    int run() const;

private:
    // What both subcommands take besides their own fields.
    struct Common {
        std::string size = "Medium", orientation = "Portrait", date, options, out;
        int extra = -1; // the options' extradef when not given
        PasswordOptions password;
        bool pdf = false;
        std::vector<std::string> classes;
    };
    void addCommon(CLI::App *sub, Common &c);
    int run(const CLI::App *sub, const Common &c, bool markSheet) const;

    CLI::App *m_markSheet = nullptr, *m_attendance = nullptr;
    Common m_ms, m_att;
    int m_blankLines = 1, m_idRows = 3, m_start = 1;
    std::string m_month;
};

} // namespace vx::cli
