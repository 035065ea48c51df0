#include "print/studentinforeport.h"

#include "settings/comments.h"

#include <algorithm>
#include <memory>

namespace vx
{

namespace
{

std::string Spaces(int n)
{
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

// A column that is switched off keeps its place: spaces of its width, the
// separator after it included, so the later columns stay under their headings.
class ColumnWriter
{
public:
    explicit ColumnWriter(PrintOutput &out) : m_out(out) {}
    template <typename T> void text(bool shown, const T &value, int width, int after)
    {
        if (shown)
            m_out.write(value, width);
        else
            m_out.write(Spaces(width));
        m_out.write(Spaces(after));
    }
    void mark(bool shown, double v, const std::string &format, int width, int after)
    {
        if (!shown)
            m_out.write(Spaces(width));
        else if (v < 0)
            m_out.write("__", width);
        else
            m_out.writeReal(v, format, width);
        m_out.write(Spaces(after));
    }

private:
    PrintOutput &m_out;
};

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
    out.write("TERM", 19 - static_cast<int>(c.classname.size()));
    out.write(static_cast<int>(c.currentterm), 2);
    out.write(ctx.print.PrintDate, 25);
    out.write(ctx.opt.teachername, 25);
    out.writeLn();
    out.writeLn();

    const std::string lead = Spaces(nameWidth + hflen + 14);
    out.write(lead);
    out.write("  TELEPHONE   ABS  LATES TERM  FINAL");
    out.writeLn();
    out.write(lead);
    out.write("                           %     %");
    out.writeLn();

    const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    ColumnWriter col(out);
    for (int i = 1; i <= students && !out.failed(); ++i) {
        const studentrec &s = c.students[i];
        const std::string_view name =
            std::string_view(s.name.str()).substr(0, static_cast<std::size_t>(nameWidth));
        out.write(i, 2);
        out.write(". ");
        out.write(name);
        out.write(Spaces(std::max(nameWidth + 1 - static_cast<int>(name.size()), 1)));
        col.text(show.studentNumber, s.studnum, 7, 1);
        col.text(show.homeform, s.homeform, hflen, 1);
        col.text(show.telephone, s.telephone, 12, 0);
        col.text(show.absences, static_cast<int>(s.absences), 4, 2);
        col.text(show.lates, static_cast<int>(s.lates), 4, 2);
        col.mark(show.termMark, s.termmarks[term], fmt, 5, 1);
        col.mark(show.finalMark, s.finalmark, fmt, 5, 2);
        out.writeLn();
        if (!show.comments)
            continue;
        for (int k = 1; k <= MaxComments; ++k) {
            out.write(k);
            out.write("-");
            const int number = s.comments[k];
            if (number != -1)
                out.write(CommentText(ctx.comments, number).value_or(std::string()));
            out.writeLn();
        }
    }
    msgs.HideProgress();
}

BatchResult PrintStudentInfoBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                                  const BatchLoader &load, const StudentInfoContext &ctx, Messages &msgs)
{
    auto scratch = std::make_unique<classrec>();
    return PrintBatch(
        out, msgs, PageOrientation::Portrait, classNames,
        [&](const std::string &name) { return load && load(name, *scratch); },
        [&](PrintOutput &o) { PrintStudentInfoClass(o, *scratch, ctx, msgs); }, {});
}

} // namespace vx
