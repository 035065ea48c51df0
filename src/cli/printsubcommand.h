// A subcommand of "veltrix-cli print" that lives in its own file.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>

namespace vx::cli
{

class PrintSubcommand
{
public:
    virtual ~PrintSubcommand() = default;
    virtual bool parsed() const = 0;
    // The exit status.
    virtual int run() const = 0;
};

// "print rw" and "print studentinfo", added to the "print" command.
std::unique_ptr<PrintSubcommand> AddPrintRw(CLI::App &print);
std::unique_ptr<PrintSubcommand> AddPrintStudentInfo(CLI::App &print);
// "print bargraph": the chart as PDF.
std::unique_ptr<PrintSubcommand> AddPrintBarGraph(CLI::App &print);

} // namespace vx::cli
