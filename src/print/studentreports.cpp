/*
 * Prints two kinds of per-student reports for a class: a compact one with marks across the line,
 * and a full page with marks listed downwards. Both public print functions hand their page loop to
 * RunStudentJob, which opens and closes the channel around it. The rows are assembled in a Line,
 * which is emptied each time it is written and then used again. For the compact report,
 * ComputeIndividualColumns decides once per job which cells fit, and IndividualCells applies that
 * choice to each row so the columns stay aligned.
 */
#include "print/studentreports.h"

#include "core/calculate.h"
#include "settings/comments.h"
#include "settings/markformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vx
{

namespace
{

// By PrintSize: the width figure of the line and the page figure.
constexpr int kIndividualWidth[] = {62, 72, 94, 116};
// Divided by the lines of one report to give the reports per page.
constexpr int kIndividualPage[] = {60, 70, 80, 85};
// The size is cast straight to an index into these tables, so a new PrintSize choice needs an
// entry in both.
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
// Never below 1, so the result can index the term arrays, and a test for term 1 also covers a
// stored 0.
int Term(const classrec &c)
{
    return std::clamp<int>(c.currentterm, 1, MaxTerms);
}

// One line of a report put together before it is written: the channel
// then converts and draws a whole line at a time, not every cell.
class Line
{
public:
    // Only a reference to the format is kept, so the string must outlive the Line. For "%3.1f" the
    // character at index 3 is '1', giving one decimal; a precision of -1 sends the value through
    // FormatMark.
    explicit Line(const std::string &fmt) : m_fmt(fmt)
    {
        // The two mark formats are written straight into the line; any
        // other goes through FormatMark.
        if (fmt == "%3.0f" || fmt == "%3.1f")
            m_precision = fmt[3] - '0';
    }

    // Right-aligned in width; a longer item is written whole.
    Line &text(std::string_view t, int width = 0)
    {
        // An item longer than width makes the count negative, which spaces ignores, so nothing is
        // cut but the later columns move right.
        spaces(width - static_cast<int>(t.size()));
        m_s.append(t);
        return *this;
    }
    Line &num(long v, int width = 0)
    {
        // Room for any 64-bit value: at most 19 digits and a sign.
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return text(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), width);
    }
    // Left-aligned: the text, then spaces up to width.
    Line &left(std::string_view t, int width)
    {
        m_s.append(t);
        return spaces(width - static_cast<int>(t.size()));
    }
    // As the engine's WritePadded: at most 80 characters of the text.
    Line &padded(std::string_view t, int width) { return left(t.substr(0, 80), width); }
    Line &spaces(int n)
    {
        if (n > 0)
            m_s.append(static_cast<std::size_t>(n), ' ');
        return *this;
    }
    // A real through MarkFormat, or "__" for a value below 0 (no value).
    Line &cell(double v, int width)
    {
        // The finite test also turns NaN and infinity into "__", so neither reaches the formatting
        // below.
        if (v < 0 || !std::isfinite(v))
            return text("__", width);
        if (m_precision < 0)
            return text(FormatMark(v, m_fmt), width);
        // The largest double has 309 digits before the point, so fixed notation with at most one
        // decimal fits.
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, m_precision);
        if (r.ec != std::errc())
            return text(FormatMark(v, m_fmt), width);
        // Both direct formats ask for at least three places, which the max keeps when a caller
        // passes a smaller width.
        return text(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), std::max(width, 3));
    }
    // A percentage: the value in 5 and "%", or "__" in 6.
    Line &percent(double v)
    {
        // Both branches fill six places: 85 without decimals becomes three blanks and "85%", a
        // missing value four blanks and "__".
        if (v < 0 || !std::isfinite(v))
            return text("__", 6);
        return cell(v, 5).text("%");
    }
    // Writes the line so far, without ending it.
    void put(PrintOutput &out)
    {
        // The buffer is cleared after writing, so the same Line can start the next row. Text that
        // is never put or ended would run into whatever is added next.
        out.write(m_s);
        m_s.clear();
    }
    void end(PrintOutput &out)
    {
        put(out);
        out.writeLn();
    }

private:
    const std::string &m_fmt;
    int m_precision = -1;
    std::string m_s;
};

// A class average on the scale of its raw marks; no value stays no value.
double InPoints(double avg, double scale)
{
    // An average of 75 percent on a mark out of 40 becomes 30 points.
    return avg < 0 ? NoValue : avg * scale / 100.0;
}

std::string CommentFor(const Comments &comments, int number)
{
    if (number < 0)
        return {};
    return CommentText(comments, number).value_or(std::string());
}

void WriteComments(PrintOutput &out, Line &line, const studentrec &s, const Comments &comments)
{
    // Empty slots are printed as well, so the block has the same number of lines for each student.
    for (int k = 1; k <= MaxComments; ++k)
        line.num(k).text("-").text(CommentFor(comments, s.comments[k])).end(out);
}

// The cells after the titles of one individual report's lines.
class IndividualCells
{
public:
    // Holds references only; the line, class and columns must outlive it.
    IndividualCells(Line &line, const classrec &c, const IndividualColumns &cols)
        : m_line(line), m_c(c), m_cols(cols)
    {
    }
    void cell(double v) { m_line.cell(v, m_cols.columnWidth); }
    void text(std::string_view t) { m_line.text(t, m_cols.columnWidth); }
    template <class F> void marks(F f)
    {
        // Marks before FirstPrintedMark were dropped to make the row fit. Each row goes through
        // this loop, so all rows drop the same ones.
        for (int m = std::max(m_cols.FirstPrintedMark, 1); m <= Marks(m_c); ++m)
            f(m);
    }
    template <class F> void categories(F f)
    {
        // When categories are dropped their leading blank goes too. The zero-weight test must
        // match the one in ComputeIndividualColumns, or the counted width would differ from the
        // printed one.
        if (!m_cols.showCategories)
            return;
        m_line.text(" ");
        for (int k = 1; k <= Cats(m_c); ++k)
            if (m_c.catweight[k] != 0)
                f(k);
    }
    // f(t) for the terms, then f(0) for the final column after term 1.
    template <class F> void terms(F f)
    {
        m_line.text(" ");
        for (int t = 1; t <= Term(m_c); ++t)
            f(t);
        if (Term(m_c) != 1)
            f(0);
    }

private:
    Line &m_line;
    const classrec &m_c;
    const IndividualColumns &m_cols;
};

// Writes one compact report at the current print position. The five mark rows start with a title
// or blanks of 15 characters and then visit marks, categories and terms in the same order through
// IndividualCells, which lines up their cells. Descriptions switch the channel to Tiny, so a
// caller must set the size again before the next report.
void WriteIndividualReport(PrintOutput &out, const classrec &c, int position, const IndividualColumns &cols,
                           const StudentReportContext &ctx, const IndividualReportOptions &o)
{
    const studentrec &s = c.students[position];
    const int nameWidth = ctx.opt.uselongnames ? 20 : 14;
    Line line(ctx.work.MarkFormat);

    line.num(position, 2)
        .text(". ")
        .text(s.name.str())
        .spaces(nameWidth + 1 - static_cast<int>(s.name.size()));
    line.text(s.studnum.str(), 7).text(s.homeform.str(), ctx.opt.hflen + 1);
    if (o.absences)
        line.text("   ").num(s.absences, 3).text(" absences  ").num(s.lates, 3).text(" lates");
    line.end(out);
    out.writeLn();

    line.text(c.classname.str()).text("  ").text(c.classdesc.str()).text("  TERM").num(Term(c), 2);
    line.text(ctx.print.PrintDate.str(), 20).text(ctx.opt.teachername.str(), 20).end(out);
    out.writeLn();

    IndividualCells cells(line, c, cols);
    line.spaces(15);
    cells.marks([&](int m) { line.num(m, cols.columnWidth); });
    line.end(out);

    line.text("Mark Name    =>");
    cells.marks([&](int m) { cells.text(c.markname[m].str()); });
    // Cut to two characters, so that a blank remains between names even in the narrowest column of
    // three.
    cells.categories([&](int k) { cells.text(std::string_view(c.catname[k].str()).substr(0, 2)); });
    cells.terms([&](int t) {
        if (t)
            line.num(t, cols.columnWidth);
        else
            cells.text("F");
    });
    line.end(out);

    line.text("Mark Total   =>");
    cells.marks([&](int m) { cells.cell(c.marktotal[m]); });
    cells.categories([&](int k) { cells.cell(c.catweight[k]); });
    cells.terms([&](int) { line.num(100, cols.columnWidth); });
    line.end(out);

    line.text("STUDENT MARK =>");
    cells.marks([&](int m) { cells.cell(s.marks[m]); });
    cells.categories([&](int k) { cells.cell(s.catmarks[k]); });
    cells.terms([&](int t) { cells.cell(t ? s.termmarks[t] : s.finalmark); });
    line.end(out);

    line.text("Averages     =>");
    // Mark and category averages are percentages, turned here into points to compare with the
    // student's raw marks in the row above. Term averages are printed as they are.
    cells.marks([&](int m) { cells.cell(InPoints(c.markavg[m], c.marktotal[m])); });
    cells.categories([&](int k) { cells.cell(InPoints(c.catavg[k], c.catweight[k])); });
    cells.terms([&](int t) { cells.cell(t ? c.termavg[t] : c.finalavg); });
    line.end(out);

    if (o.descriptions) {
        out.SetPrintSize(PrintSize::Tiny);
        const int marks = Marks(c);
        for (int m = 1; m <= marks; ++m) {
            std::string item = c.markdesc[m].str();
            if (!c.markdate[m].empty())
                item += "-" + c.markdate[m].str();
            line.text(c.markname[m].str(), 2).text("=").left(item, 27).text("  ");
            // Four descriptions go on a line. With 8 marks the break comes after the fourth, and
            // the closing end writes the rest; without the second test an empty line would follow.
            if (m % 4 == 0 && m != marks)
                line.end(out);
        }
        line.end(out);
    }

    if (o.comments) {
        // Undoes the Tiny size that the descriptions may have left.
        out.SetPrintSize(o.printSize);
        WriteComments(out, line, s, ctx.comments);
    }
}

// The page is laid out for the portrait large rule whatever the size.
void Rule(PrintOutput &out)
{
    out.PrintRuleLine(PageOrientation::Portrait, PrintSize::Large);
}

void BoxEdge(PrintOutput &out)
{
    // 48 characters wide: two corners and 46 between them, which the text inside the box has to
    // fill exactly.
    out.writeBoxText(std::string(1, LineCharCross) + std::string(46, LineCharHorizontal) + LineCharCross);
    out.writeLn();
}

// Writes one full page at the size already set. The blocks follow each other without any page
// break of their own. Options mostly leave out text within a line or replace a row with an empty
// one, so that later blocks keep their height on the page.
void WriteFullPage(PrintOutput &out, const classrec &c, int position, const StudentReportContext &ctx,
                   const FullPageReportOptions &o)
{
    const studentrec &s = c.students[position];
    const Options &opt = ctx.opt;
    const int term = Term(c);
    Line line(ctx.work.MarkFormat);

    line.text("Term ").num(term).text(o.ReportTitle.str(), 36).text(ctx.print.PrintDate.str(), 31).end(out);
    Rule(out);

    // In each heading line the left and right widths add up to 73, as 40 + 33 here and 29 + 44
    // below, so the school heading lines end at the same right edge. A left text longer than its
    // width pushes its heading to the right.
    line.padded(s.name.str() + "  " + s.studnum.str() + "  " + s.homeform.str(), 40);
    line.text(opt.heading[1].str(), 33).end(out);
    line.padded("Teacher: " + opt.teachername.str(), 29).text(opt.heading[2].str(), 44).end(out);
    line.padded("Class: " + c.classname.str(), 15).text(opt.heading[3].str(), 58).end(out);
    line.padded(c.classdesc.str(), 20).text(opt.heading[4].str(), 53).end(out);
    line.padded(s.telephone.str(), 10).text(opt.heading[5].str(), 63).end(out);
    out.writeLn();

    line.text(" #  DATE    MARK DESCRIPTION           TOTAL    MARK    MARK(%)");
    if (o.classAverage)
        line.text(" CLASS AVE");
    line.end(out);
    Rule(out);

    for (int m = 1; m <= Marks(c) && !out.failed(); ++m) {
        line.num(m, 2).text(". ").padded(c.markdate[m].str(), 8).padded(c.markdesc[m].str(), 22);
        line.cell(c.marktotal[m], 9).cell(s.marks[m], 9);
        // A mark out of no total has no percentage.
        const double pct =
            s.marks[m] < 0 || c.marktotal[m] <= 0 ? NoValue : s.marks[m] * 100.0 / c.marktotal[m];
        line.cell(pct, 9).text("%");
        if (o.classAverage) {
            // A missing average takes all ten places, the same as nine for a number and one for
            // the sign.
            if (c.markavg[m] < 0)
                line.text("__", 10);
            else
                line.cell(c.markavg[m], 9).text("%");
        }
        line.end(out);
    }
    Rule(out);

    // Visits the weighted categories only. Every row below writes eight places per category, five
    // for the value and three after it, which keeps names, weights and marks in the same columns.
    const auto weighted = [&](auto f) {
        for (int k = 1; k <= Cats(c); ++k)
            if (c.catweight[k] != 0)
                f(k);
    };
    line.text("CATEGORIES").end(out);
    out.writeBoxText(std::string(10, LineCharHorizontal));
    out.writeLn();
    line.text("Cat   : ");
    weighted([&](int k) { line.text(std::string_view(c.catname[k].str()).substr(0, 5), 5).text("   "); });
    line.end(out);
    line.text("Weight: ");
    weighted([&](int k) { line.cell(c.catweight[k], 5).text("%  "); });
    line.end(out);
    line.text("Mark  : ");
    weighted([&](int k) { line.cell(s.catmarks[k], 5).text("   "); });
    line.end(out);
    if (o.classAverage) {
        line.text("Ave   : ");
        weighted([&](int k) { line.cell(InPoints(c.catavg[k], c.catweight[k]), 5).text("   "); });
    }
    // Without class averages this ends an empty line, keeping the height of the block.
    line.end(out);
    out.writeLn();

    line.text("TERMS").end(out);
    out.writeBoxText(std::string(5, LineCharHorizontal));
    out.writeLn();
    line.text("Term  :");
    // The title here is one character shorter than those of the rows below, so term numbers end
    // over the last digit of the percentages and not over the sign. FINAL in seven places then
    // ends level with the final percent sign.
    for (int t = 1; t <= term; ++t)
        line.num(t, 6).text("  ");
    if (term != 1)
        line.text("FINAL", 7);
    line.end(out);
    // The final result is passed separately because it is stored outside the term arrays. In term
    // 1 it is left out, as in the heading.
    const auto termRow = [&](const char *title, const auto &value, double final) {
        line.text(title);
        for (int t = 1; t <= term; ++t)
            line.percent(value(t)).text("  ");
        if (term != 1)
            line.percent(final);
        line.end(out);
    };
    termRow(
        "Mark  : ", [&](int t) { return s.termmarks[t]; }, s.finalmark);
    if (o.classAverage)
        termRow(
            "Ave   : ", [&](int t) { return c.termavg[t]; }, c.finalavg);
    else
        out.writeLn();
    out.writeLn();

    BoxEdge(out);
    out.writeBoxText(std::string(1, LineCharVertical));
    // Both forms must come to 46 characters. Term 1 gives 18 + 1 + 8 + 6 + 13; later terms give 6
    // + 1 + 8 + 6 + 18, then 6 + 1 for the overall mark.
    if (term == 1)
        line.text("             TERM ").num(term).text(" MARK = ").percent(s.termmarks[term]).spaces(13);
    else
        line.text(" TERM ").num(term).text(" MARK = ").percent(s.termmarks[term]).text("   OVERALL MARK = ");
    if (term != 1)
        line.percent(s.finalmark).text(" ");
    // Written without ending the line, because the closing edge goes out through writeBoxText and
    // must follow on the same line.
    line.put(out);
    out.writeBoxText(std::string(1, LineCharVertical));
    out.writeLn();
    BoxEdge(out);
    out.writeLn();

    if (o.comments)
        WriteComments(out, line, s, ctx.comments);
    out.writeLn();

    if (o.absences)
        line.num(s.absences, 50).text(" absences").num(s.lates, 6).text(" lates");
    line.end(out);

    if (o.signature) {
        line.text(std::string(31, '_')).end(out);
        line.text("Signature of Parent or Guardian").end(out);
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
        // The job ends here without a close, as the channel did not open.
        msgs.HideProgress();
        return false;
    }
    body();
    // The body returns nothing and just stops early when the channel fails; the job's result is
    // what the close reports.
    const bool ok = out.ClosePrintOutput();
    msgs.HideProgress();
    return ok;
}

// Positions count from 1. The upper bound is also held to MaxStudents, so a student count too
// large for the array lets no position past its end.
bool ValidPosition(const classrec &c, int p)
{
    return p >= 1 && p <= std::min<int>(c.numofstudents, MaxStudents);
}

} // namespace

// With a width figure of 94 and decimals, 94 / 5 - 1 gives 17 cells. For 12 marks, 2 categories
// and term 3 the total is 12 + 4 + 2 = 18, so the categories go and 16 cells remain. With 20 marks
// 24 would remain, so printing starts at mark 24 - 17 + 1 = 8, and marks 8 to 20 plus 4 term cells
// make 17.
IndividualColumns ComputeIndividualColumns(const classrec &c, bool decimals, PrintSize size)
{
    IndividualColumns r;
    r.columnWidth = decimals ? 5 : 3;
    r.fit = kIndividualWidth[static_cast<std::size_t>(size)] / r.columnWidth - 1;
    // Terms up to the current one plus the final column, which term 1 does not have. This must
    // agree with IndividualCells::terms.
    r.termColumns = Term(c) == 1 ? 1 : Term(c) + 1;
    for (int k = 1; k <= Cats(c); ++k)
        if (c.catweight[k] != 0)
            ++r.catColumns;
    r.total = Marks(c) + r.termColumns + r.catColumns;
    // An exact fit is not enough to keep the categories.
    if (r.fit > r.total)
        return r;
    r.showCategories = false;
    r.total = Marks(c) + r.termColumns;
    r.FirstPrintedMark = r.fit > r.total ? 1 : r.total - r.fit + 1;
    return r;
}

int IndividualReportLines(const classrec &c, const IndividualReportOptions &o)
{
    // Nine lines written by WriteIndividualReport, blank ones included, and the two blank lines
    // its caller adds after each report. Keep this in step with both.
    int lines = 11;
    if (o.descriptions)
        lines += static_cast<int>(RoundMark((Marks(c) + 3) / 4 * 1.5));
    if (o.comments)
        lines += 5;
    return lines;
}

int IndividualReportsPerPage(const classrec &c, const IndividualReportOptions &o)
{
    // A page figure of 80 holds 7 reports of 11 lines. The minimum of 1 also keeps the remainder
    // test in PrintIndividualReports from dividing by zero.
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
        // Columns and reports per page depend on the class and options, not on the student, so
        // they are worked out once for the job.
        const IndividualColumns cols = ComputeIndividualColumns(c, ctx.work.showdec, o.printSize);
        const int perPage = IndividualReportsPerPage(c, o);
        const int count = static_cast<int>(positions.size());
        for (int i = 1; i <= count && !out.failed(); ++i) {
            const int p = positions[static_cast<std::size_t>(i - 1)];
            if (!ValidPosition(c, p))
                continue;
            // Set for each report, since the previous one may have ended in Tiny.
            out.SetPrintSize(o.printSize);
            WriteIndividualReport(out, c, p, cols, ctx, o);
            out.writeLn();
            out.writeLn();
            // Breaks after each full page but not after the last report: 10 reports at 5 to a page
            // give one break, after the fifth.
            if (i % perPage == 0 && i != count)
                out.NewPrintPage();
        }
    });
}

bool PrintFullPageReports(PrintOutput &out, const classrec &c, const std::vector<int> &positions,
                          const StudentReportContext &ctx, const FullPageReportOptions &o, Messages &msgs)
{
    return RunStudentJob(out, msgs, "Printing full-page reports for " + c.classname.str() + "...", [&] {
        // Once is enough here, because WriteFullPage does not change the size.
        out.SetPrintSize(o.printSize);
        const std::size_t count = positions.size();
        for (std::size_t i = 0; i < count && !out.failed(); ++i) {
            if (!ValidPosition(c, positions[i]))
                continue;
            WriteFullPage(out, c, positions[i], ctx, o);
            // No break after the last entry, which would otherwise leave an empty page.
            if (i + 1 != count)
                out.NewPrintPage();
        }
    });
}

} // namespace vx
