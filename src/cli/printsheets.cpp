/*
 * Prints blank mark sheets or attendance sheets for the classes named on the command line. The
 * constructor binds the options of both subcommands to members, CLI11 fills those while parsing,
 * and run then picks the subcommand that was parsed. Both share one path, which settles options,
 * password, date and output before it hands a class loader to the batch printer. A failure in that
 * preparation ends with a message on standard error and status 1.
 */
#include "cli/printsheets.h"

#include "cli/classpath.h"
#include "cli/printcmd.h"
#include "cli/stderrmessages.h"
#include "core/classstore.h"
#include "core/password.h"
#include "print/printfile.h"
#include "settings/classfileparams.h"

#include <filesystem>
#include <iostream>
#include <memory>

namespace vx::cli
{

namespace
{

// Read from the same table as ChoiceFromText, so a text that IsMember accepts also has a choice.
template <typename Choice> std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    for (Choice c : AllChoices<Choice>())
        texts.emplace_back(ChoiceText(c));
    return texts;
}

// CLI11 takes an empty result as acceptance and other text as the error message. The length is
// captured by value because the validator runs after this function has returned. It is counted in
// bytes, and a text of exactly that length passes.
CLI::Validator AtMost(std::size_t length)
{
    return CLI::Validator(
        [length](std::string &s) {
            return s.size() > length ? "at most " + std::to_string(length) + " characters" : std::string();
        },
        "TEXT of at most " + std::to_string(length) + " characters");
}

} // namespace

PrintSheetsCommand::PrintSheetsCommand(CLI::App &print)
{
    m_markSheet = print.add_subcommand("marksheet", "blank mark sheets of one class or several");
    m_markSheet->add_option("--blank-lines", m_blankLines, "empty lines above the grid")
        ->check(CLI::Range(0, MaxBlankLinesAtTop));
    m_markSheet->add_option("--id-rows", m_idRows, "empty grid rows for the mark names")
        ->check(CLI::Range(0, MaxMarkIdentificationRows));
    m_markSheet->add_option("--start", m_start, "number of the first mark column")
        ->check(CLI::Range(MinStartMarkNumber, MaxStartMarkNumber));
    addCommon(m_markSheet, m_ms);

    m_attendance = print.add_subcommand("attendance", "blank attendance sheets of one class or several");
    m_attendance->add_option("--month", m_month, "month and year in the title")
        ->check(AtMost(MaxAttendanceMonth));
    addCommon(m_attendance, m_att);
}

// The options keep references into c, so it has to be a member and not a temporary. Separate
// Common objects keep the defaults of the two subcommands apart.
void PrintSheetsCommand::addCommon(CLI::App *sub, Common &c)
{
    sub->add_option("--size", c.size, "print size")->check(CLI::IsMember(Texts<PrintSize>()));
    sub->add_option("--orientation", c.orientation, "page orientation")
        ->check(CLI::IsMember(Texts<PageOrientation>()));
    // The range is checked only on a value that was given, so the default of -1 can stay as the
    // sign that none was.
    sub->add_option("--extra", c.extra,
                    "empty numbered rows after the students (default: the options' extradef)")
        ->check(CLI::Range(0, MaxExtraLines));
    sub->add_option("--date", c.date, "date text of the headers (default: today, as the options say)");
    sub->add_option("--options", c.options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    c.password.add(sub, "batch password for protected classes");
    sub->add_option("--out", c.out, "file to write")->required();
    sub->add_flag("--pdf", c.pdf, "write PDF instead of the print file");
    sub->add_option("CLASSPATH", c.classes, "directory and class name, without extension")->required();
}

// Call it only when parsed() is true: if marksheet was not parsed, attendance is taken without a
// further test.
int PrintSheetsCommand::run() const
{
    return m_markSheet->parsed() ? run(m_markSheet, m_ms, true) : run(m_attendance, m_att, false);
}

int PrintSheetsCommand::run(const CLI::App *sub, const Common &c, bool markSheet) const
{
    StderrMessages msgs;
    Options opt;
    std::string error;
    if (!c.options.empty() && !ReadCliOptions(c.options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string password;
    if (!c.password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }

    WorkingValues work;
    work.pwoption = opt.pwoptionondef;
    PrintState state;
    state.PlainPrintFont = true;
    state.BatchPrinting = true;
    state.BatchPassword = UpperCase(password);
    // Counting the option, not testing its text, tells a given date from the default.
    state.PrintDate = sub->count("--date") ? c.date : DefaultPrintDate(opt.usesystemdate);

    // file and pdf are declared before out, so they are destroyed after it; sink only points into
    // one of them and owns nothing.
    std::unique_ptr<PrintSink> file;
    PdfPrinter pdf;
    PrintSink *sink = nullptr;
    if (c.pdf) {
        if (!pdf.load(c.out, error)) {
            std::cerr << error << '\n';
            return 1;
        }
        sink = pdf.sink();
    } else {
        file = std::make_unique<PrintFileSink>(c.out);
        sink = file.get();
    }

    PrintOutput out(state, work, msgs, sink);
    // An explicit --extra 0 gives no empty rows; only the untouched -1 falls back to extradef.
    const SheetContext ctx{opt, state, c.extra >= 0 ? c.extra : opt.extradef};
    const PrintSize size = ChoiceFromText<PrintSize>(c.size).value_or(PrintSize::Medium);
    const PageOrientation orientation = OrientationFromText(c.orientation);
    // The loader refers to locals of this function, so it must not be kept beyond the batch call
    // below.
    BatchLoader load = [&](const std::string &classpath, classrec &into) {
        return LoadClassAt(classpath, into, opt, password, msgs);
    };
    BatchResult r;
    if (markSheet) {
        MarkSheetOptions o;
        o.BlankLinesAtTop = m_blankLines;
        o.MarkIdentificationRows = m_idRows;
        o.StartMarkNumber = m_start;
        o.printSize = size;
        o.orientation = orientation;
        r = PrintMarkSheetBatch(out, c.classes, load, ctx, o, msgs);
    } else {
        AttendanceOptions o;
        o.AttendanceMonth = m_month;
        o.printSize = size;
        o.orientation = orientation;
        r = PrintAttendanceBatch(out, c.classes, load, ctx, o, msgs);
    }
    // A skipped class gives 1 as well, even when the output itself did not fail.
    if (!r.opened || out.failed())
        return 1;
    return r.skipped.empty() ? 0 : 1;
}

} // namespace vx::cli
