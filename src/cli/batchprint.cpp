/*
 * Carries a print subcommand from its command line to its exit code. The arguments are registered
 * on the subcommand, prepare turns them into options, password and print state, openSink makes the
 * output channel, and loader supplies the function that reads each class. Prepare has to succeed
 * before classes are loaded, because the loader uses the options and password it stored. The job
 * owns the sink it hands out, so it must outlive the printing.
 */
#include "cli/batchprint.h"

#include "cli/classpath.h"
#include "cli/printcmd.h"

#include "cli/pdf/pdfmodule.h"
#include "core/classstore.h"
#include "core/password.h"
#include "print/printfile.h"
#include "settings/classfileparams.h"
#include "settings/markformat.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace vx::cli
{

// The PDF sink of the module that alone links Qt, loaded only for --pdf.
class BatchPrintJob::Pdf : public PdfPrinter
{
};

CLI::Validator PercentRange()
{
    return CLI::Validator(
        [](std::string &text) -> std::string {
            double v = 0;
            std::size_t used = 0;
            try {
                v = std::stod(text, &used);
            } catch (const std::exception &) {
                used = 0;
            }
            // The whole text must be used up: "85x" stops after 2 of 3 characters and is refused.
            // The negated comparison also refuses "nan", which stod accepts but which fails both
            // bounds.
            if (used == 0 || used != text.size() || !(v >= 0 && v <= 100))
                return text + " is not a mark in the range 0 to 100";
            return {};
        },
        "0..100");
}

void BatchPrintArgs::add(CLI::App *sub)
{
    sub->add_option("--date", date, "date text of the headers (default: today, as the options say)");
    sub->add_option("--options", options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    password.add(sub, "batch password for protected classes");
    sub->add_option("--out", out, "file to write")->required();
    sub->add_flag("--pdf", pdf, "write PDF instead of the print file");
    sub->add_option("CLASSPATH", classes, "directory and class name, without extension")->required();
}

// Constructor and destructor are defined here because the header only declares Pdf, and unique_ptr
// needs the complete type to delete it.
BatchPrintJob::BatchPrintJob() = default;
BatchPrintJob::~BatchPrintJob() = default;

bool BatchPrintJob::prepare(const BatchPrintArgs &args, const CLI::App &sub, bool plainFont)
{
    std::string error;
    if (!args.options.empty() && !ReadCliOptions(args.options, opt, error)) {
        std::cerr << error << '\n';
        return false;
    }
    if (!args.password.resolve(m_password, error)) {
        std::cerr << error << '\n';
        return false;
    }
    work.showdec = opt.showdecdef;
    work.MarkFormat = MarkFormatFor(work.showdec);
    work.pwoption = opt.pwoptionondef;
    state.PlainPrintFont = plainFont;
    state.BatchPrinting = true;
    state.BatchPassword = UpperCase(m_password);
    // Counting the option, not testing for an empty text, lets a date given as empty stand instead
    // of the default.
    state.PrintDate = sub.count("--date") ? args.date : DefaultPrintDate(opt.usesystemdate);
    return true;
}

PrintSink *BatchPrintJob::openSink(const BatchPrintArgs &args)
{
    if (!args.pdf) {
        m_file = std::make_unique<PrintFileSink>(args.out);
        return m_file.get();
    }
    m_pdf = std::make_unique<Pdf>();
    std::string error;
    if (!m_pdf->load(args.out, error)) {
        std::cerr << error << '\n';
        return nullptr;
    }
    return m_pdf->sink();
}

BatchLoader BatchPrintJob::loader()
{
    // Captures the job itself, so the job must outlive the returned function; options and password
    // are read at each call.
    return [this](const std::string &classpath, classrec &into) {
        return LoadClassAt(classpath, into, opt, m_password, msgs);
    };
}

int BatchPrintJob::Status(const BatchResult &r, const PrintOutput &out, std::size_t skippedWithoutFault)
{
    if (!r.opened || out.failed())
        return 1;
    // With 3 classes skipped and 2 of them allowed for, the result is 1; with 2 skipped it is 0.
    return r.skipped.size() > skippedWithoutFault ? 1 : 0;
}

} // namespace vx::cli
