/*
 * Prints a heading for a class and a line for each student, ending in R when the chosen term mark
 * and the final mark both reach their minimums and in W otherwise. PrintRwBatch loads the named
 * classes one after another into a single record, turns away those before the R/W term, and leaves
 * opening, page breaks and closing to PrintBatch. PrintRwClass writes to a channel that is already
 * open.
 */
#include "print/rwreport.h"

#include "print/linetext.h"

#include <algorithm>
#include <memory>

namespace vx
{

namespace
{

// Keeps the term inside the marks array: 0 reads term 1.
int TermIndex(int term)
{
    return std::clamp(term, 1, MaxTerms);
}

} // namespace

double RwCompared(double entered)
{
    // The comparison is >=, so a mark of -1 passes against -1 but would fail against 0.
    return entered == 0 ? -1 : entered;
}

bool IsRecommended(const studentrec &s, int rwterm, const RwMinimums &m)
{
    return s.termmarks[TermIndex(rwterm)] >= m.termMark && s.finalmark >= m.finalMark;
}

bool BeforeRwTerm(const classrec &c, int rwterm)
{
    return c.currentterm < rwterm;
}

std::string WrongTermMessage(const classrec &c)
{
    return "No R/W report for " + c.classname.str() + ".\rWrong Term.";
}

void PrintRwClass(PrintOutput &out, const classrec &c, const RwReportContext &ctx, Messages &msgs)
{
    const int nameWidth = ctx.opt.uselongnames ? 20 : 14;
    const int hflen = ctx.opt.hflen;
    const int rwterm = ctx.opt.rwterm;
    const std::string &fmt = ctx.work.MarkFormat;
    out.SetPrintSize(PrintSize::Medium);
    msgs.ShowProgress("Printing R/W report for " + c.classname.str() + "...");

    out.write("RECOMMENDED/WRITE REPORT", 35);
    if (!c.classdesc.empty()) {
        out.write(" (");
        out.write(c.classdesc);
        out.write(")");
        out.writeLn();
    }
    // Leaves a blank line after a description; without one, it ends the title line itself.
    out.writeLn();

    out.write(c.classname);
    out.write("      TERM");
    out.write(static_cast<int>(c.currentterm), 2);
    out.write(ctx.print.PrintDate, 25);
    out.write(ctx.opt.teachername, 25);
    out.writeLn();
    out.writeLn();

    // A negative sum would become an enormous length in the cast, hence the floor of 0.
    out.write(std::string(static_cast<std::size_t>(std::max(nameWidth + hflen + 16, 0)), ' '));
    out.write(rwterm);
    out.write("    F");
    out.writeLn();
    out.writeLn();

    // Limits the stored count to the array; students are numbered from 1.
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    for (int i = 1; i <= students && !out.failed(); ++i) {
        const studentrec &s = c.students[i];
        LineText line;
        line.studentName(i, s.name.str(), nameWidth)
            .add(s.studnum.str(), 7)
            .add(" ")
            .add(s.homeform.str(), hflen);
        line.mark(s.termmarks[TermIndex(rwterm)], fmt, 5).mark(s.finalmark, fmt, 5);
        line.add(IsRecommended(s, rwterm, ctx.minimums) ? "    R " : "    W ");
        out.write(line.str());
        out.writeLn();
        out.PrintRuleLine(PageOrientation::Portrait, PrintSize::Medium);
    }
}

RwBatchResult PrintRwBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                           const BatchLoader &load, const RwReportContext &ctx, Messages &msgs)
{
    RwBatchResult r;
    // Shared by both lambdas: loadClass fills it just before the body prints from it.
    auto scratch = std::make_unique<classrec>();
    // A class before the R/W term counts as not printed, so the page break
    // after it is left out as after a class that did not load.
    const auto loadClass = [&](const std::string &name) {
        if (!load || !load(name, *scratch))
            return false;
        if (BeforeRwTerm(*scratch, ctx.opt.rwterm)) {
            msgs.ShowMessage(MessageKind::Warning, WrongTermMessage(*scratch));
            r.wrongTerm.push_back(name);
            return false;
        }
        return true;
    };
    r.batch = PrintBatch(
        out, msgs, PageOrientation::Portrait, classNames, loadClass,
        [&](PrintOutput &o) { PrintRwClass(o, *scratch, ctx, msgs); }, {}, true);
    return r;
}

} // namespace vx
