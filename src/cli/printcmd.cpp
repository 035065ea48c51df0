/*
 * Builds the print command and runs the marks printout, or passes control to whichever other print
 * subcommand was parsed. For the marks, command-line choices are laid over the options file, a
 * sink is chosen (print file or PDF), and the classes go through one PrintOutput as a batch. The
 * PDF sink comes from a module opened at run time, so Qt is loaded only when PDF is asked for.
 * Options are bound to members in the constructor, and run() relies on parsing having filled them.
 */
#include "cli/printcmd.h"

#include "cli/classpath.h"
#include "cli/clioptions.h"
#include "cli/pdf/pdfmodule.h"
#include "cli/stderrmessages.h"
#include "core/classstore.h"
#include "core/password.h"
#include "print/marksreport.h"
#include "print/printfile.h"
#include "settings/classfileparams.h"
#include "settings/markformat.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

namespace vx::cli
{

namespace
{

// The directory of the running program, where the PDF module lies.
std::string ProgramDirectory()
{
    // The error code keeps read_symlink from throwing; without a readable link the search starts
    // from the current directory.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// The texts of the choices, as the options accept them.
template <typename Choice, std::size_t N> std::vector<std::string> Texts(const std::array<Choice, N> &choices)
{
    std::vector<std::string> texts;
    for (Choice c : choices)
        texts.emplace_back(ChoiceText(c));
    return texts;
}

} // namespace

// Tries each place in turn and returns the first handle that opens. The handle is never closed
// here, and callers look up their functions in it with dlsym.
void *OpenPdfModule(std::string &error)
{
    // Next to the program in the build tree; in the package's own library
    // directory once installed, found from the program so any prefix works.
    const std::string dir = ProgramDirectory();
    for (const std::string &path :
         {dir + "/" + VELTRIX_PDF_MODULE, dir + "/" + VELTRIX_PDF_MODULE_RELDIR + "/" + VELTRIX_PDF_MODULE}) {
        if (void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            error.clear(); // the place not taken is no error
            return handle;
        }
        // dlerror() describes only the latest failure, so its text is taken at once. When both
        // places fail, the caller gets both reasons joined by "; ".
        error += (error.empty() ? "" : "; ") + std::string(dlerror());
    }
    return nullptr;
}

// Meant to be called once for each object: a second successful call would overwrite m_sink without
// destroying the first sink.
bool PdfPrinter::load(const std::string &out, std::string &error)
{
    void *handle = OpenPdfModule(error);
    if (!handle)
        return false;
    auto create = reinterpret_cast<PdfSinkCreate>(dlsym(handle, "vx_pdf_sink_create"));
    m_destroy = reinterpret_cast<PdfSinkDestroy>(dlsym(handle, "vx_pdf_sink_destroy"));
    // The order of the tests matters: create runs only after both functions were found, so there
    // is never a sink without the function that destroys it.
    if (!create || !m_destroy || !(m_sink = create(out.c_str()))) {
        error = "the PDF printer cannot start";
        return false;
    }
    return true;
}

PdfPrinter::~PdfPrinter()
{
    // After a failed load m_sink is null, and m_destroy may be null too, so nothing is called.
    if (m_sink)
        m_destroy(m_sink);
}

// Choice texts are checked while parsing, against the same lists that run() converts from. The
// command object must not move afterwards, since the options write into its members.
PrintMarksCommand::PrintMarksCommand(CLI::App &app)
{
    CLI::App *print = app.add_subcommand("print", "print a report");
    // Exactly one report must be named: print alone, or with two subcommands, is a parse error.
    // run() depends on this when it takes the first parsed one.
    print->require_subcommand(1);
    m_marks = print->add_subcommand("marks", "the marks printout of one class or several");
    m_marks->add_option("--size", m_size, "print size (default: the options' printsizedef)")
        ->check(CLI::IsMember(Texts(AllChoices<PrintSize>())));
    m_marks->add_option("--orientation", m_orientation, "page orientation")
        ->check(CLI::IsMember(Texts(AllChoices<PageOrientation>())));
    m_marks->add_option("--stats", m_stats, "statistics block (default: the options' statsprintdef)")
        ->check(CLI::IsMember(Texts(AllChoices<StatsBasis>())));
    m_marks->add_flag("--no-categories", m_noCategories, "leave out the category columns");
    m_marks->add_flag("--no-descriptions", m_noDescriptions, "leave out the legend of mark descriptions");
    m_marks->add_flag("--blank-names", m_blankNames, "print an empty name column");
    m_marks
        ->add_option("--sort", m_sort,
                     "Student Name, Student Number, Home Form, Term Mark, Final Mark or Random")
        ->check(CLI::IsMember(Texts(MarksSortOrders)));
    m_marks->add_option("--date", m_date, "date text of the headers (default: today, as the options say)");
    m_marks->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_marks, "batch password for protected classes");
    m_marks->add_option("--out", m_out, "file to write")->required();
    m_marks->add_flag("--pdf", m_pdf, "write PDF instead of the print file");
    m_marks->add_option("CLASSPATH", m_classes, "directory and class name, without extension")->required();
    // These subcommands hang under the same print command but keep their own options and their own
    // run().
    m_more.push_back(AddPrintRw(*print));
    m_more.push_back(AddPrintStudentInfo(*print));
    m_more.push_back(AddPrintBarGraph(*print));
}

bool PrintMarksCommand::parsed() const
{
    return m_marks->parsed() ||
           std::any_of(m_more.begin(), m_more.end(), [](const auto &m) { return m->parsed(); });
}

int PrintMarksCommand::run() const
{
    // A parsed subcommand handles everything itself, so none of the marks options below are read
    // for it.
    for (const auto &m : m_more)
        if (m->parsed())
            return m->run();
    StderrMessages msgs;
    Options opt;
    std::string error;
    if (!m_options.empty()) {
        if (!ReadCliOptions(m_options, opt, error)) {
            std::cerr << error << '\n';
            return 1;
        }
    }

    std::string password;
    if (!m_password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }

    WorkingValues work;
    work.showdec = opt.showdecdef;
    work.MarkFormat = MarkFormatFor(work.showdec);
    work.pwoption = opt.pwoptionondef;

    PrintState state;
    state.PlainPrintFont = false;
    state.BatchPrinting = true;
    // The state holds the password in upper case, while the loader below passes it on as it was
    // resolved.
    state.BatchPassword = UpperCase(password);
    // Counting the option keeps an empty --date as a blank date text; only a missing one falls
    // back to the default.
    state.PrintDate = m_marks->count("--date") ? m_date : DefaultPrintDate(opt.usesystemdate);

    MarksReportOptions options;
    options.blankNames = m_blankNames;
    // Without --sort the text names no order and the students are sorted by name.
    options.sortOrder = ChoiceFromText<SortKey>(m_sort).value_or(SortKey::StudentName);
    // The flags can only take away: a part that the options switch off stays off, as no flag here
    // turns it on.
    options.PrintCategories = opt.catprintdef && !m_noCategories;
    options.PrintDescriptions = opt.markdescprintdef && !m_noDescriptions;
    // A setting that names no basis prints no block; one that names no size
    // prints large.
    options.statistics = ChoiceFromText<StatsBasis>(m_stats.empty() ? opt.statsprintdef.str() : m_stats)
                             .value_or(StatsBasis::None);
    options.printSize = ChoiceFromText<PrintSize>(m_size.empty() ? opt.printsizedef.str() : m_size)
                            .value_or(PrintSize::Large);
    options.orientation = OrientationFromText(m_orientation);

    // Both possible owners of the sink are declared before the PrintOutput that uses it. Locals
    // are destroyed in reverse order, so the sink outlives it.
    std::unique_ptr<PrintSink> file;
    PdfPrinter pdf;
    PrintSink *sink = nullptr;
    if (m_pdf) {
        if (!pdf.load(m_out, error)) {
            std::cerr << error << '\n';
            return 1;
        }
        sink = pdf.sink();
    } else {
        file = std::make_unique<PrintFileSink>(m_out);
        sink = file.get();
    }

    PrintOutput out(state, work, msgs, sink);
    const MarksReportContext ctx{opt, work, state, options, ClockSeededPick()};
    // Captures by reference, which is sound because the loader is used only during the batch call
    // below, while opt, password and msgs still exist.
    BatchLoader load = [&](const std::string &classpath, classrec &into) {
        return LoadClassAt(classpath, into, opt, password, msgs);
    };
    BatchResult r = PrintMarksBatch(out, m_classes, load, ctx, msgs);
    if (!r.opened || out.failed())
        return 1;
    // A skipped class makes the exit code 1 even though the others were printed: three classes
    // with one skipped leave one entry in skipped, so a calling script can tell that the output is
    // incomplete.
    return r.skipped.empty() ? 0 : 1;
}

} // namespace vx::cli
