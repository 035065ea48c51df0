// What the print subcommands over classes on disk share: the common options
// (--date, --options, --password, --out, --pdf and the class paths), the
// settings and print state they give, the output channel and the loader.
#pragma once

#include "cli/clioptions.h"
#include "cli/stderrmessages.h"
#include "print/marksreport.h"
#include "print/printoutput.h"
#include "settings/options.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace vx::cli
{

struct BatchPrintArgs {
    std::string date, options, out;
    bool pdf = false;
    PasswordOptions password;
    std::vector<std::string> classes;

    void add(CLI::App *sub);
};

// A mark in percent, 0 to 100; the message of a value outside names the range.
CLI::Validator PercentRange();

class BatchPrintJob
{
public:
    BatchPrintJob();
    ~BatchPrintJob();

    // Reads the options file and the password and sets up the print state;
    // false after a message on standard error.
    bool prepare(const BatchPrintArgs &args, const CLI::App &sub, bool plainFont);
    // The print file or the PDF printer named by --out; null after a message.
    PrintSink *openSink(const BatchPrintArgs &args);
    // Loads DIR/CLASS as a batch does, its messages naming the class path.
    BatchLoader loader();
    // 0 when the job ran and no class failed, else 1.
    static int Status(const BatchResult &r, const PrintOutput &out, std::size_t skippedWithoutFault = 0);

    StderrMessages msgs;
    Options opt;
    WorkingValues work;
    PrintState state;

private:
    class Pdf;
    std::string m_password;
    std::unique_ptr<PrintSink> m_file;
    std::unique_ptr<Pdf> m_pdf;
};

} // namespace vx::cli
