// veltrix-cli print marks: the marks printout of one class or a batch,
// written as the print file or as PDF.
#pragma once

#include "cli/clioptions.h"
#include "cli/printsubcommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace vx
{
class PrintSink;
}

namespace vx::cli
{

// The PDF module beside the program, loaded (and left loaded: Qt leaves
// threads and handlers behind); null with the reason in error.
void *OpenPdfModule(std::string &error);

// The PDF sink from the module.
class PdfPrinter
{
public:
    PdfPrinter() = default;
    PdfPrinter(const PdfPrinter &) = delete;
    PdfPrinter &operator=(const PdfPrinter &) = delete;
    ~PdfPrinter();
    // A sink drawing into the PDF file out; false with the reason in error.
    bool load(const std::string &out, std::string &error);
    PrintSink *sink() const { return m_sink; }

private:
    void (*m_destroy)(PrintSink *) = nullptr;
    PrintSink *m_sink = nullptr;
};

class PrintMarksCommand
{
public:
    // Adds "print" with its "marks" subcommand to app.
    explicit PrintMarksCommand(CLI::App &app);

    bool parsed() const;
    // 0 when every class printed, 1 when a class was refused or the output
    // failed.
    int run() const;

private:
    CLI::App *m_marks = nullptr;
    std::string m_size, m_orientation = "Portrait", m_stats, m_sort, m_date, m_options, m_out;
    PasswordOptions m_password;
    bool m_noCategories = false, m_noDescriptions = false, m_blankNames = false, m_pdf = false;
    std::vector<std::string> m_classes;
    // The print subcommands kept in their own files.
    std::vector<std::unique_ptr<PrintSubcommand>> m_more;
};

} // namespace vx::cli
