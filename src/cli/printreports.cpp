/*
 * Prints reports for chosen students of one class, either several to a page or one page each. Both
 * subcommands share most of their option members, and run() finds out which one was parsed and
 * follows that branch. It settles the student positions against the loaded class, brings the
 * results up to date, and only then opens the output, so a bad list or a class without marks
 * leaves the output file untouched. Unusable command-line values end with 2, other failures with
 * 1.
 */
#include "cli/printreports.h"

#include "cli/classpath.h"
#include "cli/printcmd.h"
#include "cli/stderrmessages.h"
#include "core/calculate.h"
#include "core/classstore.h"
#include "core/password.h"
#include "print/printfile.h"
#include "print/studentreports.h"
#include "settings/classfileparams.h"
#include "settings/comments.h"
#include "settings/markformat.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>

namespace vx::cli
{

namespace
{

std::vector<std::string> SizeTexts()
{
    std::vector<std::string> texts;
    for (PrintSize s : AllChoices<PrintSize>())
        texts.emplace_back(ChoiceText(s));
    return texts;
}

// A whole number of at most four digits; -1 otherwise.
int Position(const std::string &s)
{
    // The length limit keeps std::stoi within range, the largest value being 9999. The digit test
    // also refuses signs and blanks, so " 3" gives -1, while "007" gives 7.
    if (s.empty() || s.size() > 4 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoi(s);
}

} // namespace

// Returns the positions in ascending order without duplicates, or nothing if one item is
// malformed: "5-7,1,6" gives 1, 5, 6, 7. Position 0 passes here, as the size of the class is not
// known yet; run() refuses it later.
std::optional<std::vector<int>> ParseStudentList(const std::string &text)
{
    std::set<int> chosen;
    std::size_t at = 0;
    // The comparison includes the end of the text so that a trailing comma is noticed: for "1,"
    // the second round starts at 2, the size, finds an empty item and rejects the list. An empty
    // text is rejected in the same way.
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(at, end - at);
        const std::size_t dash = item.find('-');
        // Without a dash, substr takes the whole item, and the single number becomes a range of
        // length one.
        const int first = Position(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : Position(item.substr(dash + 1));
        // Also catches a bad upper end, since -1 is below every valid first: "5-" and "1-2-3" fail
        // here, as does the backward range "9-5".
        if (first < 0 || last < first)
            return std::nullopt;
        for (int p = first; p <= last; ++p)
            chosen.insert(p);
        at = end + 1;
    }
    return std::vector<int>(chosen.begin(), chosen.end());
}

PrintReportsCommand::PrintReportsCommand(CLI::App &app)
{
    // The print command must already exist, so PrintMarksCommand has to be constructed on the same
    // app first; get_subcommand throws if it is not there.
    CLI::App *print = app.get_subcommand("print");
    // Both subcommands write to the same members. They cannot collide, because print accepts
    // exactly one subcommand per call. Only the password object is separate for each.
    auto common = [this](CLI::App *sub, PasswordOptions &password) {
        sub->add_option("--size", m_size, "print size (default Medium)")->check(CLI::IsMember(SizeTexts()));
        sub->add_option("--students", m_students,
                        "1-based positions in stored order, like 1,3,5-9 (default: all)");
        sub->add_option("--date", m_date, "date text of the headers (default: today, as the options say)");
        sub->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
        password.add(sub, "batch password for a protected class");
        sub->add_option("--out", m_out, "file to write")->required();
        sub->add_flag("--pdf", m_pdf, "write PDF instead of the print file");
        sub->add_option("CLASSPATH", m_class, "directory and class name, without extension")->required();
    };
    m_individual =
        print->add_subcommand("individual", "compact reports of chosen students, several to a page");
    m_individual->add_flag("--no-descriptions", m_noDescriptions,
                           "leave out the legend of mark descriptions");
    m_individual->add_flag("--no-absences", m_noAbsences, "leave out absences and lates");
    m_individual->add_flag("--comments", m_comments, "print the teacher comments");
    common(m_individual, m_indPassword);
    m_fullPage = print->add_subcommand("fullpage", "a report card page for each chosen student");
    m_fullPage->add_option("--title", m_title, "report title, at most 20 characters (default REPORT)");
    m_fullPage->add_flag("--no-comments", m_noComments, "leave out the teacher comments");
    m_fullPage->add_flag("--no-average", m_noAverage, "leave out the class averages");
    m_fullPage->add_flag("--no-absences", m_noAbsences, "leave out absences and lates");
    m_fullPage->add_flag("--no-signature", m_noSignature, "leave out the parent signature line");
    common(m_fullPage, m_fprPassword);
}

int PrintReportsCommand::run() const
{
    const bool fullPage = m_fullPage->parsed();
    // Option counts must be asked of the subcommand that was parsed; the other one has seen none.
    CLI::App *sub = fullPage ? m_fullPage : m_individual;
    // The size is counted in bytes, so a letter stored in more than one byte uses up more of the
    // limit.
    if (fullPage && m_title.size() > ShortString<20>::width()) {
        std::cerr << "The report title is longer than 20 characters.\n";
        return 2;
    }
    std::optional<std::vector<int>> listed;
    // A given but empty --students is an error, while a missing one means all students.
    if (sub->count("--students")) {
        listed = ParseStudentList(m_students);
        if (!listed) {
            std::cerr << "--students: not a list of positions such as 1,3,5-9: " << m_students << '\n';
            return 2;
        }
    }

    StderrMessages msgs;
    Options opt;
    std::string error;
    if (!m_options.empty() && !ReadCliOptions(m_options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string password;
    if (!(fullPage ? m_fprPassword : m_indPassword).resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }

    ClassNamingMessages named(msgs, ClassPath(m_class).name, m_class);
    auto c = std::make_unique<classrec>();
    if (!LoadClassAt(m_class, *c, opt, password, msgs))
        return 1;
    // Without marks there is nothing to report. The text differs for the two kinds of report, and
    // the check comes before the positions are examined.
    if (c->numofmarks <= 0) {
        msgs.ShowMessage(MessageKind::Information,
                         fullPage ? FullPageNoMarksText(*c) : IndividualNoMarksText(*c));
        return 1;
    }
    std::vector<int> positions;
    if (listed) {
        // One position outside the class stops the whole run instead of being dropped: with 25
        // students, both 0 and 26 end with 2.
        for (int p : *listed)
            if (p < 1 || p > c->numofstudents) {
                std::cerr << "--students: " << m_class << " has no student " << p << " (it has "
                          << c->numofstudents << ")\n";
                return 2;
            }
        positions = *listed;
    } else {
        // Positions count from 1, so the last student is included; a class without students leaves
        // the list empty.
        for (int p = 1; p <= c->numofstudents; ++p)
            positions.push_back(p);
    }

    WorkingValues work;
    work.showdec = opt.showdecdef;
    work.MarkFormat = MarkFormatFor(work.showdec);
    PrintState state;
    state.PlainPrintFont = fullPage;
    state.PrintDate = sub->count("--date") ? m_date : DefaultPrintDate(opt.usesystemdate);
    Comments comments;
    LoadComments(comments, opt.commfilepath.str(), std::filesystem::current_path().string());

    // Has to come before the reports are printed, since they are given this same class record and
    // would otherwise show stale results.
    BringResultsUpToDate(*c, opt.statsprintdef.str(), opt.threshold, msgs, true);

    // The owners of the sink are declared ahead of the PrintOutput, so that they are destroyed
    // after it.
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
    PrintOutput out(state, work, named, sink);
    const StudentReportContext ctx{opt, work, state, comments};
    // Without --size the reports print at Medium; the options' printsizedef plays no part here.
    const PrintSize size = ChoiceFromText<PrintSize>(m_size).value_or(PrintSize::Medium);
    bool ok;
    if (fullPage) {
        FullPageReportOptions o;
        o.ReportTitle = m_title;
        o.printSize = size;
        // The command line states what to leave out and the report options what to include, hence
        // the negations.
        o.comments = !m_noComments;
        o.classAverage = !m_noAverage;
        o.absences = !m_noAbsences;
        o.signature = !m_noSignature;
        ok = PrintFullPageReports(out, *c, positions, ctx, o, named);
    } else {
        IndividualReportOptions o;
        o.printSize = size;
        o.descriptions = !m_noDescriptions;
        // Not negated like its neighbours: here comments are printed only on request, whereas the
        // full page prints them unless told not to.
        o.comments = m_comments;
        o.absences = !m_noAbsences;
        ok = PrintIndividualReports(out, *c, positions, ctx, o, named);
    }
    return ok ? 0 : 1;
}

} // namespace vx::cli
