// veltrix-cli print bargraph: the printed bar chart of one class, as PDF.
#include "cli/classpath.h"
#include "cli/clioptions.h"
#include "cli/pdf/pdfmodule.h"
#include "cli/printcmd.h"
#include "cli/printsubcommand.h"
#include "cli/stderrmessages.h"
#include "core/calculate.h"
#include "core/classstore.h"
#include "core/password.h"
#include "print/printoutput.h"

#include <dlfcn.h>

#include <iostream>
#include <memory>

namespace vx::cli
{

namespace
{

// Prints the chart by handing the loaded class to the PDF module, which starts Qt, draws and
// finishes the file within a single call.
class PrintBarGraph : public PrintSubcommand
{
public:
    explicit PrintBarGraph(CLI::App &print);
    bool parsed() const override { return m_cmd->parsed(); }
    // 0 when printed, 1 when the class or the output failed, 2 without --pdf.
    int run() const override;

private:
    CLI::App *m_cmd = nullptr;
    // An empty m_basis means that --basis was not given.
    std::string m_basis, m_date, m_options, m_out, m_class;
    PasswordOptions m_password;
    bool m_pdf = false;
};

PrintBarGraph::PrintBarGraph(CLI::App &print)
{
    m_cmd = print.add_subcommand("bargraph", "the bar chart of the mark distribution of one class, as PDF");
    m_cmd->add_option("--basis", m_basis, "Term or Final (default: the options' statsprintdef; None is Term)")
        ->check(CLI::IsMember({"Term", "Final"}));
    m_cmd->add_option("--date", m_date, "date text of the header (default: today, as the options say)");
    m_cmd->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_cmd, "password of a protected class");
    m_cmd->add_option("--out", m_out, "PDF file to write")->required();
    m_cmd->add_flag("--pdf", m_pdf, "write PDF (the chart has no print-file form)");
    m_cmd->add_option("CLASSPATH", m_class, "directory and class name, without extension")->required();
}

int PrintBarGraph::run() const
{
    // Checked before anything is read, so a call without --pdf ends with 2 whatever the state of
    // the options file or the class.
    if (!m_pdf) {
        std::cerr << "print bargraph: the bar graph prints only as PDF; give --pdf\n";
        return 2;
    }
    StderrMessages msgs;
    Options opt;
    std::string error;
    if (!m_options.empty() && !ReadCliOptions(m_options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string password;
    if (!m_password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }

    ClassNamingMessages named(msgs, ClassPath(m_class).name, m_class);
    auto c = std::make_unique<classrec>();
    if (!LoadClassAt(m_class, *c, opt, password, msgs))
        return 1;
    // As the chart window does: the results brought up to date only when stale.
    if (c->numofstudents > 0 && (!c->termmarksok || !c->statsok))
        BringResultsUpToDate(*c, opt.statsprintdef.str(), opt.threshold, named, true);

    // Only a text that names Final selects the final marks. None, or a setting that names no
    // basis, compares unequal and gives the term marks.
    const std::string basisText = m_basis.empty() ? opt.statsprintdef.str() : m_basis;
    const bool final = ChoiceFromText<StatsBasis>(basisText) == StatsBasis::Final;
    // The count is tested and not the text, so --date with an empty text prints an empty date
    // instead of today's.
    const std::string date = m_cmd->count("--date") ? m_date : DefaultPrintDate(opt.usesystemdate);

    // A successful load leaves error empty, so a module that loads but lacks the function falls
    // through to the general message below; a failed load reports its own reason.
    void *module = OpenPdfModule(error);
    auto draw = module ? reinterpret_cast<BarGraphPdf>(dlsym(module, "vx_bargraph_pdf")) : nullptr;
    if (!draw) {
        std::cerr << (error.empty() ? std::string("the PDF printer cannot start") : error) << '\n';
        return 1;
    }
    // The class and the texts are only lent to the module, and stay alive here until the call
    // returns.
    const int r = draw(m_out.c_str(), c.get(), final ? 1 : 0, date.c_str(), opt.teachername.c_str());
    if (r < 0) {
        std::cerr << "the PDF printer cannot start\n";
        return 1;
    }
    // A negative result was the module's own sign that Qt did not start and is no IoResult; only
    // the values above 0 may be cast back and shown as an output error.
    if (r != 0) {
        ShowIoError(msgs, static_cast<IoResult>(r));
        return 1;
    }
    return 0;
}

} // namespace

// The options refer to the members of the object they were added from, so it must stay at one
// address. On the heap it does, even when the list that holds the pointer grows.
std::unique_ptr<PrintSubcommand> AddPrintBarGraph(CLI::App &print)
{
    return std::make_unique<PrintBarGraph>(print);
}

} // namespace vx::cli
