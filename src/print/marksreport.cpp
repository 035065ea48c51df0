/*
 * Lays out a class as fixed-width text and sends it field by field to the print channel.
 * PrintMarksBody picks the table or the plain list, and both the single-class and the batch entry
 * points go through it. For the table, results are brought up to date, students are ordered, and
 * ComputeMarksColumns decides which columns fit; TableWriter then walks those same columns for the
 * headings, weights, student rows and averages. The column arithmetic and TableWriter's loops must
 * therefore agree on what is printed.
 */
#include "print/marksreport.h"

#include "core/calculate.h"
#include "print/statistics.h"

#include <algorithm>
#include <memory>

namespace vx
{

namespace
{

// Widths are in character columns; the Dec figures apply with decimals, when a cell takes five
// columns instead of three.
struct WidthRow {
    int portraitDec, landscapeDec, portrait, landscape;
};
// By PrintSize.
constexpr WidthRow kWidths[] = {
    {82, 105, 77, 98}, {94, 125, 89, 116}, {115, 146, 106, 146}, {126, 168, 121, 162}};
// The print size is used directly as the row index, so a size added without a row here must fail
// to build, not read past the table.
static_assert(std::size(kWidths) == AllChoices<PrintSize>().size());

// Counts read from a file are kept inside the arrays they index.
int Marks(const classrec &c)
{
    return std::clamp<int>(c.numofmarks, 0, MaxMarks);
}
int Cats(const classrec &c)
{
    return std::clamp<int>(c.numofcats, 0, MaxCats);
}
int Students(const classrec &c)
{
    return std::clamp<int>(c.numofstudents, 0, MaxStudents);
}
int Term(const classrec &c)
{
    return std::clamp<int>(c.currentterm, 1, MaxTerms);
}

// One table row's cells after the student or heading block.
class TableWriter
{
public:
    TableWriter(PrintOutput &out, const classrec &c, const MarksColumns &cols, const MarksReportContext &ctx)
        : m_out(out), m_c(c), m_cols(cols), m_fmt(ctx.work.MarkFormat), m_cats(ctx.options.PrintCategories)
    {
    }

    void cell(double v)
    {
        // A negative value means no mark; zero is a real mark and is printed as a number.
        if (v < 0)
            m_out.write("__", m_cols.columnWidth);
        else
            m_out.writeReal(v, m_fmt, m_cols.columnWidth);
    }
    template <class F> void marks(F f)
    {
        for (int m = m_cols.FirstPrintedMark; m <= Marks(m_c); ++m)
            f(m);
    }
    template <class F> void categories(F f)
    {
        // With categories switched off the two-space gap is left out as well, in headings and rows
        // alike.
        if (!m_cats)
            return;
        m_out.write("  ");
        for (int k = std::max(m_cols.FirstPrintedCategory, 1); k <= Cats(m_c); ++k)
            if (m_c.catweight[k] != 0)
                f(k);
    }
    // f(t) for the terms, then f(0) for the final column after term 1.
    template <class F> void terms(F f)
    {
        m_out.write("  ");
        for (int t = 1; t <= Term(m_c); ++t)
            f(t);
        // In term 1 there is no separate final column. ComputeMarksColumns counts term columns by
        // the same rule, so change both together.
        if (Term(m_c) != 1)
            f(0);
    }
    PrintOutput &out() { return m_out; }
    int width() const { return m_cols.columnWidth; }

private:
    PrintOutput &m_out;
    const classrec &m_c;
    const MarksColumns &m_cols;
    const std::string &m_fmt;
    bool m_cats;
};

std::string Spaces(int n)
{
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

// Row number, name part, student number and home form.
void WriteStudentBlock(PrintOutput &out, int r, const studentrec &s, std::string_view name, int nameWidth,
                       int hflen)
{
    out.write(r, 2);
    out.write(". ");
    out.write(name);
    // At least one space follows the name, even when a class list passes one longer than
    // nameWidth.
    out.write(Spaces(std::max(nameWidth + 1 - static_cast<int>(name.size()), 1)));
    out.write(s.studnum, 7);
    out.write(s.homeform, hflen + 1);
}

void WriteClassDesc(PrintOutput &out, const classrec &c)
{
    if (c.classdesc.empty())
        return;
    out.write(c.classdesc, 45);
    out.writeLn();
    out.writeLn();
}

void WriteClassTerm(PrintOutput &out, const classrec &c)
{
    out.write(c.classname);
    // Name and TERM together fill 19 columns as long as the name has at most 15 characters, which
    // the heading line relies on for its alignment.
    out.write("TERM", 19 - static_cast<int>(c.classname.size()));
    out.write(static_cast<int>(c.currentterm), 2);
}

} // namespace

int MarksPageWidth(PageOrientation orientation, PrintSize size, bool decimals)
{
    const WidthRow &row = kWidths[static_cast<std::size_t>(size)];
    const bool portrait = orientation == PageOrientation::Portrait;
    if (decimals)
        return portrait ? row.portraitDec : row.landscapeDec;
    return portrait ? row.portrait : row.landscape;
}

MarksColumns ComputeMarksColumns(const classrec &c, const Options &opt, bool decimals,
                                 const MarksReportOptions &o)
{
    MarksColumns m;
    m.nameWidth = opt.uselongnames ? 20 : 14;
    m.hflen = opt.hflen;
    m.columnWidth = decimals ? 5 : 3;
    const int w = MarksPageWidth(o.orientation, o.printSize, decimals);
    // With w = 106, hflen 3, 20-column names and a size other than Tiny, 73 columns are left; at 3
    // per cell that is 24 cells, less 3 held back, so fit is 21.
    m.available = w - m.hflen - m.nameWidth - (o.printSize == PrintSize::Tiny ? 3 : 10);
    m.fit = m.available / m.columnWidth - 3;
    // Term 1 needs one column; term 3 needs four, three terms and the final mark.
    m.termColumns = Term(c) == 1 ? 1 : Term(c) + 1;
    m.catColumns = 0;
    if (o.PrintCategories)
        for (int k = 1; k <= Cats(c); ++k)
            if (c.catweight[k] != 0)
                ++m.catColumns;
    const int marks = Marks(c);
    m.total = marks + m.termColumns + m.catColumns;
    if (m.fit > m.total) {
        m.FirstPrintedMark = 1;
        m.FirstPrintedCategory = 1;
    } else {
        // Columns are dropped from the left. With 25 marks, 4 categories, 3 term columns and a fit
        // of 21, total is 32 and printing starts at mark 12: 14 marks, 4 categories and 3 terms
        // make 21. When fit equals total this still gives 1.
        m.FirstPrintedMark = m.total - m.fit + 1;
        // Once no mark fits, the excess comes off the categories. With 2 marks, 6 weighted
        // categories, 3 term columns and a fit of 5, the first mark would be 7, so printing starts
        // at category 5.
        m.FirstPrintedCategory = m.FirstPrintedMark > marks ? m.FirstPrintedMark - marks : 1;
    }
    return m;
}

void PrintClassTable(PrintOutput &out, classrec &c, const MarksReportContext &ctx, Messages &msgs)
{
    const MarksReportOptions &o = ctx.options;
    // A new basis makes the stored statistics stale. The flag has to be cleared before the update
    // below, and the chosen basis stays in the class record.
    if (!(c.statsbasis == ChoiceText(o.statistics))) {
        c.statsbasis = ChoiceText(o.statistics);
        c.statsok = false;
    }
    BringResultsUpToDate(c, ctx.opt.statsprintdef, ctx.opt.threshold, msgs, true);
    // Ordering follows the update because the sort may use term or final marks.
    OrderStudents(c, CorrectSortKey(o.sortOrder, c), ctx.pick);
    msgs.ShowProgress("Printing marks for " + c.classname.str() + "...");
    const MarksColumns cols = ComputeMarksColumns(c, ctx.opt, ctx.work.showdec, o);
    out.SetPrintSize(o.printSize);

    TableWriter t(out, c, cols, ctx);
    // Equals the width of WriteStudentBlock: 2 for the number, 2 for the dot and space, nameWidth
    // + 1, 7 for the student number and hflen + 1. Headings and averages must start their cells at
    // this same column.
    const int lead = cols.nameWidth + cols.hflen + 13;

    WriteClassDesc(out, c);

    out.write("    ");
    out.write(ctx.print.PrintDate);
    out.write(ctx.opt.teachername, 55);
    out.writeLn();

    out.write(Spaces(lead));
    t.marks([&](int m) { out.write(m, t.width()); });
    out.writeLn();

    out.write("    ");
    WriteClassTerm(out, c);
    // Four spaces, 19 for name and TERM and 2 for the term number make 25, so taking off 12 lands
    // on the lead.
    out.write(Spaces(cols.nameWidth + cols.hflen - 12));
    t.marks([&](int m) { out.write(c.markname[m], t.width()); });
    t.categories([&](int k) { out.write(c.catname[k].str().substr(0, 2), t.width()); });
    t.terms([&](int term) {
        if (term)
            out.write(term, t.width());
        else
            out.write("F", t.width());
    });
    out.writeLn();

    out.write(Spaces(lead));
    t.marks([&](int m) { t.cell(c.marktotal[m]); });
    t.categories([&](int k) { t.cell(c.catweight[k]); });
    t.terms([&](int) { out.write(100, t.width()); });
    out.writeLn();

    for (int r = 1; r <= Students(c) && !out.failed(); ++r) {
        // Clamping to the array bounds keeps a bad order entry from reading outside students.
        const int i = std::clamp<int>(c.order[r], 1, MaxStudents);
        const studentrec &s = c.students[i];
        std::string_view name;
        if (!o.blankNames)
            name = std::string_view(s.name.str()).substr(0, static_cast<std::size_t>(cols.nameWidth));
        // A blanked name is passed as empty and padded to full width, so the columns after it do
        // not move.
        WriteStudentBlock(out, r, s, name, cols.nameWidth, cols.hflen);
        t.marks([&](int m) { t.cell(s.marks[m]); });
        // Without valid term marks the row ends after the marks, so no stale category or term
        // figures appear.
        if (c.termmarksok) {
            t.categories([&](int k) { t.cell(s.catmarks[k]); });
            t.terms([&](int term) { t.cell(term ? s.termmarks[term] : s.finalmark); });
        }
        out.writeLn();
    }

    out.PrintRuleLine(o.orientation, o.printSize);
    out.write("    AVERAGES (%)");
    // The label is 16 characters wide, so 3 less than the name and home form widths again gives
    // the lead.
    out.write(Spaces(cols.nameWidth + cols.hflen - 3));
    t.marks([&](int m) { t.cell(c.markavg[m]); });
    t.categories([&](int k) { t.cell(c.catavg[k]); });
    t.terms([&](int term) { t.cell(term ? c.termavg[term] : c.finalavg); });
    out.writeLn();
    out.PrintRuleLine(o.orientation, o.printSize);

    if (o.statistics != StatsBasis::None) {
        StatisticsLayout layout{ctx.opt.threshold, ctx.work.MarkFormat, o.orientation, o.printSize};
        PrintStatistics(out, c, layout, StatisticsFor(c, o.statistics));
    }

    if (o.PrintDescriptions) {
        out.SetPrintSize(PrintSize::Tiny);
        // The legend runs over all marks, including early ones the table had no room for. Portrait
        // breaks the line after marks 4, 8 and so on, landscape after 5, 10 and so on.
        const int perLine = o.orientation == PageOrientation::Portrait ? 4 : 5;
        for (int m = 1; m <= Marks(c) && !out.failed(); ++m) {
            out.write(c.markname[m], 2);
            out.write("=");
            std::string text = c.markdesc[m].str();
            if (!c.markdate[m].empty())
                text += "-" + c.markdate[m].str();
            out.writeLeft(text, 27);
            out.write("  ");
            if (m % perLine == 0)
                out.writeLn();
        }
    }
}

void PrintClassList(PrintOutput &out, const classrec &c, const MarksReportContext &ctx, Messages &msgs)
{
    const int nameWidth = ctx.opt.uselongnames ? 20 : 14;
    out.SetPrintSize(ctx.options.printSize);
    msgs.ShowProgress("Printing " + c.classname.str() + "...");
    WriteClassDesc(out, c);
    WriteClassTerm(out, c);
    out.write(ctx.print.PrintDate, 25);
    out.write(ctx.opt.teachername, 25);
    out.writeLn();
    out.writeLn();
    // Rows follow the stored index, not c.order, and the loop stops as soon as the channel fails.
    for (int i = 1; i <= Students(c) && !out.failed(); ++i) {
        const studentrec &s = c.students[i];
        WriteStudentBlock(out, i, s, s.name.str(), nameWidth, ctx.opt.hflen);
        out.writeLn();
    }
}

void PrintMarksBody(PrintOutput &out, classrec &c, const MarksReportContext &ctx, Messages &msgs)
{
    if (c.numofmarks > 0)
        PrintClassTable(out, c, ctx, msgs);
    else
        PrintClassList(out, c, ctx, msgs);
}

bool PrintMarksForClass(PrintOutput &out, classrec &c, const MarksReportContext &ctx, Messages &msgs)
{
    return PrintSingleClass(out, msgs, ctx.options.orientation,
                            [&](PrintOutput &o) { PrintMarksBody(o, c, ctx, msgs); });
}

BatchResult PrintMarksBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                            const BatchLoader &load, const MarksReportContext &ctx, Messages &msgs)
{
    // One heap record serves the whole batch: the loader fills it and the body then prints from
    // it, so each load replaces the class before. An empty loader counts as a refused class, since
    // calling it would throw.
    auto scratch = std::make_unique<classrec>();
    return PrintBatch(
        out, msgs, ctx.options.orientation, classNames,
        [&](const std::string &name) { return load && load(name, *scratch); },
        [&](PrintOutput &o) { PrintMarksBody(o, *scratch, ctx, msgs); }, {});
}

} // namespace vx
