#include "print/studentreports.h"

#include "core/calculate.h"
#include "settings/comments.h"

#include <algorithm>
#include <cmath>

namespace vx
{

namespace
{

// By PrintSize: the width figure of the line and the page figure.
constexpr int kIndividualWidth[] = {62, 72, 94, 116};
constexpr int kIndividualPage[] = {60, 70, 80, 85};
static_assert(std::size(kIndividualWidth) == AllChoices<PrintSize>().size());
static_assert(std::size(kIndividualPage) == AllChoices<PrintSize>().size());

// Counts read from a file are kept inside the arrays they index.
int Marks(const classrec &c)
{
    return std::clamp<int>(c.numofmarks, 0, MaxMarks);
}
int Cats(const classrec &c)
{
    return std::clamp<int>(c.numofcats, 0, MaxCats);
}
int Term(const classrec &c)
{
    return std::clamp<int>(c.currentterm, 1, MaxTerms);
}

std::string Spaces(int n)
{
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

// A real through MarkFormat, or "__" for a value below 0 (no value).
void Cell(PrintOutput &out, double v, const std::string &fmt, int width)
{
    if (v < 0 || !std::isfinite(v))
        out.write("__", width);
    else
        out.writeReal(v, fmt, width);
}

// A class average on the scale of its raw marks; no value stays no value.
double InPoints(double avg, double scale)
{
    return avg < 0 ? NoValue : avg * scale / 100.0;
}

std::string CommentFor(const Comments &comments, int number)
{
    if (number < 0)
        return {};
    return CommentText(comments, number).value_or(std::string());
}

void WriteComments(PrintOutput &out, const studentrec &s, const Comments &comments)
{
    for (int k = 1; k <= MaxComments; ++k) {
        out.write(k);
        out.write("-");
        out.write(CommentFor(comments, s.comments[k]));
        out.writeLn();
    }
}

// The cells after the line titles of one individual report.
class IndividualLine
{
public:
    IndividualLine(PrintOutput &out, const classrec &c, const IndividualColumns &cols, const std::string &fmt)
        : m_out(out), m_c(c), m_cols(cols), m_fmt(fmt)
    {
    }
    void cell(double v) { Cell(m_out, v, m_fmt, m_cols.columnWidth); }
    void text(PrintText t) { m_out.write(t, m_cols.columnWidth); }
    template <class F> void marks(F f)
    {
        for (int m = std::max(m_cols.FirstPrintedMark, 1); m <= Marks(m_c); ++m)
            f(m);
    }
    template <class F> void categories(F f)
    {
        if (!m_cols.showCategories)
            return;
        m_out.write(" ");
        for (int k = 1; k <= Cats(m_c); ++k)
            if (m_c.catweight[k] != 0)
                f(k);
    }
    // f(t) for the terms, then f(0) for the final column after term 1.
    template <class F> void terms(F f)
    {
        m_out.write(" ");
        for (int t = 1; t <= Term(m_c); ++t)
            f(t);
        if (Term(m_c) != 1)
            f(0);
    }

private:
    PrintOutput &m_out;
    const classrec &m_c;
    const IndividualColumns &m_cols;
    const std::string &m_fmt;
};

void WriteIndividualReport(PrintOutput &out, const classrec &c, int position, const IndividualColumns &cols,
                           const StudentReportContext &ctx, const IndividualReportOptions &o)
{
    const studentrec &s = c.students[position];
    const std::string &fmt = ctx.work.MarkFormat;
    const int nameWidth = ctx.opt.uselongnames ? 20 : 14;

    out.write(position, 2);
    out.write(". ");
    out.write(s.name);
    out.write(Spaces(nameWidth + 1 - static_cast<int>(s.name.size())));
    out.write(s.studnum, 7);
    out.write(s.homeform, ctx.opt.hflen + 1);
    if (o.absences) {
        out.write("   ");
        out.write(static_cast<int>(s.absences), 3);
        out.write(" absences  ");
        out.write(static_cast<int>(s.lates), 3);
        out.write(" lates");
    }
    out.writeLn();
    out.writeLn();

    out.write(c.classname);
    out.write("  ");
    out.write(c.classdesc);
    out.write("  TERM");
    out.write(Term(c), 2);
    out.write(ctx.print.PrintDate, 20);
    out.write(ctx.opt.teachername, 20);
    out.writeLn();
    out.writeLn();

    IndividualLine line(out, c, cols, fmt);
    out.write(Spaces(15));
    line.marks([&](int m) { out.write(m, cols.columnWidth); });
    out.writeLn();

    out.write("Mark Name    =>");
    line.marks([&](int m) { line.text(c.markname[m]); });
    line.categories([&](int k) { line.text(c.catname[k].str().substr(0, 2)); });
    line.terms([&](int t) { line.text(t ? std::to_string(t) : std::string("F")); });
    out.writeLn();

    out.write("Mark Total   =>");
    line.marks([&](int m) { line.cell(c.marktotal[m]); });
    line.categories([&](int k) { line.cell(c.catweight[k]); });
    line.terms([&](int) { out.write(100, cols.columnWidth); });
    out.writeLn();

    out.write("STUDENT MARK =>");
    line.marks([&](int m) { line.cell(s.marks[m]); });
    line.categories([&](int k) { line.cell(s.catmarks[k]); });
    line.terms([&](int t) { line.cell(t ? s.termmarks[t] : s.finalmark); });
    out.writeLn();

    out.write("Averages     =>");
    line.marks([&](int m) { line.cell(InPoints(c.markavg[m], c.marktotal[m])); });
    line.categories([&](int k) { line.cell(InPoints(c.catavg[k], c.catweight[k])); });
    line.terms([&](int t) { line.cell(t ? c.termavg[t] : c.finalavg); });
    out.writeLn();

    if (o.descriptions) {
        out.SetPrintSize(PrintSize::Tiny);
        const int marks = Marks(c);
        for (int m = 1; m <= marks; ++m) {
            out.write(c.markname[m], 2);
            out.write("=");
            std::string text = c.markdesc[m].str();
            if (!c.markdate[m].empty())
                text += "-" + c.markdate[m].str();
            out.writeLeft(text, 27);
            out.write("  ");
            if (m % 4 == 0 && m != marks)
                out.writeLn();
        }
        out.writeLn();
    }

    if (o.comments) {
        out.SetPrintSize(o.printSize);
        WriteComments(out, s, ctx.comments);
    }
}

// A percentage: the value in 5 and "%", or "__" in 6.
void Percent(PrintOutput &out, double v, const std::string &fmt)
{
    if (v < 0 || !std::isfinite(v)) {
        out.write("__", 6);
    } else {
        out.writeReal(v, fmt, 5);
        out.write("%");
    }
}

// The page is laid out for the portrait large rule whatever the size.
void Rule(PrintOutput &out)
{
    out.PrintRuleLine(PageOrientation::Portrait, PrintSize::Large);
}

void BoxEdge(PrintOutput &out)
{
    out.writeBoxText(std::string(1, LineCharCross) + std::string(46, LineCharHorizontal) + LineCharCross);
    out.writeLn();
}

void WriteFullPage(PrintOutput &out, const classrec &c, int position, const StudentReportContext &ctx,
                   const FullPageReportOptions &o)
{
    const studentrec &s = c.students[position];
    const std::string &fmt = ctx.work.MarkFormat;
    const Options &opt = ctx.opt;
    const int term = Term(c);

    out.write("Term ");
    out.write(term);
    out.write(o.ReportTitle, 36);
    out.write(ctx.print.PrintDate, 31);
    out.writeLn();
    Rule(out);

    out.WritePadded(s.name.str() + "  " + s.studnum.str() + "  " + s.homeform.str(), 40);
    out.write(opt.heading[1], 33);
    out.writeLn();
    out.WritePadded("Teacher: " + opt.teachername.str(), 29);
    out.write(opt.heading[2], 44);
    out.writeLn();
    out.WritePadded("Class: " + c.classname.str(), 15);
    out.write(opt.heading[3], 58);
    out.writeLn();
    out.WritePadded(c.classdesc, 20);
    out.write(opt.heading[4], 53);
    out.writeLn();
    out.WritePadded(s.telephone, 10);
    out.write(opt.heading[5], 63);
    out.writeLn();
    out.writeLn();

    out.write(" #  DATE    MARK DESCRIPTION           TOTAL    MARK    MARK(%)");
    if (o.classAverage)
        out.write(" CLASS AVE");
    out.writeLn();
    Rule(out);

    for (int m = 1; m <= Marks(c) && !out.failed(); ++m) {
        out.write(m, 2);
        out.write(". ");
        out.WritePadded(c.markdate[m], 8);
        out.WritePadded(c.markdesc[m], 22);
        Cell(out, c.marktotal[m], fmt, 9);
        Cell(out, s.marks[m], fmt, 9);
        // A mark out of no total has no percentage.
        const double pct =
            s.marks[m] < 0 || c.marktotal[m] <= 0 ? NoValue : s.marks[m] * 100.0 / c.marktotal[m];
        Cell(out, pct, fmt, 9);
        out.write("%");
        if (o.classAverage) {
            if (c.markavg[m] < 0) {
                out.write("__", 10);
            } else {
                out.writeReal(c.markavg[m], fmt, 9);
                out.write("%");
            }
        }
        out.writeLn();
    }
    Rule(out);

    const auto weighted = [&](auto f) {
        for (int k = 1; k <= Cats(c); ++k)
            if (c.catweight[k] != 0)
                f(k);
    };
    out.write("CATEGORIES");
    out.writeLn();
    out.writeBoxText(std::string(10, LineCharHorizontal));
    out.writeLn();
    out.write("Cat   : ");
    weighted([&](int k) {
        out.write(c.catname[k].str().substr(0, 5), 5);
        out.write("   ");
    });
    out.writeLn();
    out.write("Weight: ");
    weighted([&](int k) {
        Cell(out, c.catweight[k], fmt, 5);
        out.write("%  ");
    });
    out.writeLn();
    out.write("Mark  : ");
    weighted([&](int k) {
        Cell(out, s.catmarks[k], fmt, 5);
        out.write("   ");
    });
    out.writeLn();
    if (o.classAverage) {
        out.write("Ave   : ");
        weighted([&](int k) {
            Cell(out, InPoints(c.catavg[k], c.catweight[k]), fmt, 5);
            out.write("   ");
        });
    }
    out.writeLn();
    out.writeLn();

    out.write("TERMS");
    out.writeLn();
    out.writeBoxText(std::string(5, LineCharHorizontal));
    out.writeLn();
    out.write("Term  :");
    for (int t = 1; t <= term; ++t) {
        out.write(t, 6);
        out.write("  ");
    }
    if (term != 1)
        out.write("FINAL", 7);
    out.writeLn();
    const auto termRow = [&](const auto &value, double final) {
        for (int t = 1; t <= term; ++t) {
            Percent(out, value(t), fmt);
            out.write("  ");
        }
        if (term != 1)
            Percent(out, final, fmt);
        out.writeLn();
    };
    out.write("Mark  : ");
    termRow([&](int t) { return s.termmarks[t]; }, s.finalmark);
    if (o.classAverage) {
        out.write("Ave   : ");
        termRow([&](int t) { return c.termavg[t]; }, c.finalavg);
    } else {
        out.writeLn();
    }
    out.writeLn();

    BoxEdge(out);
    out.writeBoxText(std::string(1, LineCharVertical));
    if (term == 1) {
        out.write("             TERM ");
        out.write(term);
        out.write(" MARK = ");
        Percent(out, s.termmarks[term], fmt);
        out.write(Spaces(13));
    } else {
        out.write(" TERM ");
        out.write(term);
        out.write(" MARK = ");
        Percent(out, s.termmarks[term], fmt);
        out.write("   OVERALL MARK = ");
        Percent(out, s.finalmark, fmt);
        out.write(" ");
    }
    out.writeBoxText(std::string(1, LineCharVertical));
    out.writeLn();
    BoxEdge(out);
    out.writeLn();

    if (o.comments)
        WriteComments(out, s, ctx.comments);
    out.writeLn();

    if (o.absences) {
        out.write(static_cast<int>(s.absences), 50);
        out.write(" absences");
        out.write(static_cast<int>(s.lates), 6);
        out.write(" lates");
    }
    out.writeLn();

    if (o.signature) {
        out.write(std::string(31, '_'));
        out.writeLn();
        out.write("Signature of Parent or Guardian");
        out.writeLn();
    }
}

// Progress, open in portrait, the pages, close; the progress window is
// hidden whatever happens.
template <class Body>
bool RunStudentJob(PrintOutput &out, Messages &msgs, const std::string &progress, const Body &body)
{
    msgs.ShowProgress(progress);
    out.SetPrintOrientation(PageOrientation::Portrait);
    if (!out.OpenPrintOutput()) {
        msgs.HideProgress();
        return false;
    }
    body();
    const bool ok = out.ClosePrintOutput();
    msgs.HideProgress();
    return ok;
}

bool ValidPosition(const classrec &c, int p)
{
    return p >= 1 && p <= std::min<int>(c.numofstudents, MaxStudents);
}

} // namespace

IndividualColumns ComputeIndividualColumns(const classrec &c, bool decimals, PrintSize size)
{
    IndividualColumns r;
    r.columnWidth = decimals ? 5 : 3;
    r.fit = kIndividualWidth[static_cast<std::size_t>(size)] / r.columnWidth - 1;
    r.termColumns = Term(c) == 1 ? 1 : Term(c) + 1;
    for (int k = 1; k <= Cats(c); ++k)
        if (c.catweight[k] != 0)
            ++r.catColumns;
    r.total = Marks(c) + r.termColumns + r.catColumns;
    if (r.fit > r.total)
        return r;
    r.showCategories = false;
    r.total = Marks(c) + r.termColumns;
    r.FirstPrintedMark = r.fit > r.total ? 1 : r.total - r.fit + 1;
    return r;
}

int IndividualReportLines(const classrec &c, const IndividualReportOptions &o)
{
    int lines = 11;
    if (o.descriptions)
        lines += static_cast<int>(RoundMark((Marks(c) + 3) / 4 * 1.5));
    if (o.comments)
        lines += 5;
    return lines;
}

int IndividualReportsPerPage(const classrec &c, const IndividualReportOptions &o)
{
    return std::max(kIndividualPage[static_cast<std::size_t>(o.printSize)] / IndividualReportLines(c, o), 1);
}

std::string IndividualNoMarksText(const classrec &c)
{
    return "Class " + c.classname.str() + " has no marks\rOperation aborted";
}

std::string FullPageNoMarksText(const classrec &c)
{
    return "Class " + c.classname.str() + " has no marks.\rOperation aborted.";
}

bool PrintIndividualReports(PrintOutput &out, const classrec &c, const std::vector<int> &positions,
                            const StudentReportContext &ctx, const IndividualReportOptions &o, Messages &msgs)
{
    return RunStudentJob(out, msgs, "Printing individual reports for " + c.classname.str() + "...", [&] {
        const IndividualColumns cols = ComputeIndividualColumns(c, ctx.work.showdec, o.printSize);
        const int perPage = IndividualReportsPerPage(c, o);
        const int count = static_cast<int>(positions.size());
        for (int i = 1; i <= count && !out.failed(); ++i) {
            const int p = positions[static_cast<std::size_t>(i - 1)];
            if (!ValidPosition(c, p))
                continue;
            out.SetPrintSize(o.printSize);
            WriteIndividualReport(out, c, p, cols, ctx, o);
            out.writeLn();
            out.writeLn();
            if (i % perPage == 0 && i != count)
                out.NewPrintPage();
        }
    });
}

bool PrintFullPageReports(PrintOutput &out, const classrec &c, const std::vector<int> &positions,
                          const StudentReportContext &ctx, const FullPageReportOptions &o, Messages &msgs)
{
    return RunStudentJob(out, msgs, "Printing full-page reports for " + c.classname.str() + "...", [&] {
        out.SetPrintSize(o.printSize);
        const std::size_t count = positions.size();
        for (std::size_t i = 0; i < count && !out.failed(); ++i) {
            if (!ValidPosition(c, positions[i]))
                continue;
            WriteFullPage(out, c, positions[i], ctx, o);
            if (i + 1 != count)
                out.NewPrintPage();
        }
    });
}

} // namespace vx
