/*
 * Prints a class list with personal data, attendance and stored marks, one class at a time or as a
 * batch. Each student's row is built in a LineText and written as one string; columns that are
 * switched off become blanks, so the fixed headings still fit. The batch function lends one
 * scratch record to PrintBatch through two callbacks, one loading a class into it and the other
 * printing what was loaded.
 */
#include "print/studentinforeport.h"

#include "print/linetext.h"
#include "settings/comments.h"

#include <algorithm>
#include <memory>

namespace vx
{

namespace
{

// A negative count gives an empty string; without the max, the cast to size_t would turn it into a
// huge length.
std::string Spaces(int n)
{
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

// A column that is switched off keeps its place: spaces of its width, the
// separator after it included, so the later columns stay under their headings.
void Column(LineText &line, bool shown, std::string_view text, int width, int after)
{
    if (shown)
        line.add(text, width);
    else
        line.spaces(width);
    line.spaces(after);
}

void MarkColumn(LineText &line, bool shown, double v, const std::string &format, int width, int after)
{
    if (shown)
        line.mark(v, format, width);
    else
        line.spaces(width);
    line.spaces(after);
}

} // namespace

void PrintStudentInfoClass(PrintOutput &out, const classrec &c, const StudentInfoContext &ctx, Messages &msgs)
{
    const int nameWidth = ctx.opt.uselongnames ? 20 : 14;
    const int hflen = ctx.opt.hflen;
    const StudentInfoColumns &show = ctx.columns;
    const std::string &fmt = ctx.work.MarkFormat;
    out.SetPrintSize(PrintSize::Large);
    msgs.ShowProgress("Printing student information for " + c.classname.str() + "...");

    out.write("STUDENT INFORMATION", 40);
    if (!c.classdesc.empty()) {
        out.write(" (");
        out.write(c.classdesc);
        out.write(")");
    }
    out.writeLn();
    out.writeLn();

    out.write(c.classname);
    // The width shrinks as the class name grows, so TERM ends at place 19 for names of up to 15
    // characters: a name of 6 leaves a width of 13.
    out.write("TERM", 19 - static_cast<int>(c.classname.size()));
    out.write(static_cast<int>(c.currentterm), 2);
    out.write(ctx.print.PrintDate, 25);
    out.write(ctx.opt.teachername, 25);
    out.writeLn();
    out.writeLn();

    // Blanks over the name, student number and homeform columns. Short names and an hflen of 3
    // give 14 + 3 + 14 = 31. A change to those column widths in the loop below has to be made here
    // too.
    const std::string lead = Spaces(nameWidth + hflen + 14);
    out.write(lead);
    out.write("  TELEPHONE   ABS  LATES TERM  FINAL");
    out.writeLn();
    out.write(lead);
    out.write("                           %     %");
    out.writeLn();

    const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    for (int i = 1; i <= students && !out.failed(); ++i) {
        const studentrec &s = c.students[i];
        LineText line;
        line.studentName(i, s.name.str(), nameWidth);
        Column(line, show.studentNumber, s.studnum.str(), 7, 1);
        Column(line, show.homeform, s.homeform.str(), hflen, 1);
        Column(line, show.telephone, s.telephone.str(), 12, 0);
        Column(line, show.absences, std::to_string(s.absences), 4, 2);
        Column(line, show.lates, std::to_string(s.lates), 4, 2);
        MarkColumn(line, show.termMark, s.termmarks[term], fmt, 5, 1);
        MarkColumn(line, show.finalMark, s.finalmark, fmt, 5, 2);
        out.write(line.str());
        out.writeLn();
        if (!show.comments)
            continue;
        for (int k = 1; k <= MaxComments; ++k) {
            // An unused slot (-1) or a number without a text still prints its "k-" line, so each
            // student takes MaxComments comment lines.
            const int number = s.comments[k];
            const std::string text =
                number == -1 ? std::string() : CommentText(ctx.comments, number).value_or("");
            out.write(std::to_string(k) + "-" + text);
            out.writeLn();
        }
    }
    // Reached after a channel failure too, because the loop stops early instead of returning.
    msgs.HideProgress();
}

BatchResult PrintStudentInfoBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                                  const BatchLoader &load, const StudentInfoContext &ctx, Messages &msgs)
{
    // The callbacks below hold this record by reference, so it must live until PrintBatch returns.
    // Each load writes into the same record, and an unset loader counts as a failed load.
    auto scratch = std::make_unique<classrec>();
    return PrintBatch(
        out, msgs, PageOrientation::Portrait, classNames,
        [&](const std::string &name) { return load && load(name, *scratch); },
        [&](PrintOutput &o) { PrintStudentInfoClass(o, *scratch, ctx, msgs); }, {});
}

} // namespace vx
