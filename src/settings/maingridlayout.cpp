/*
 * Lays out the main grid as plain data and maps clicks on it back to the class record.
 * ComputeMainGridColumns fixes the column numbers; BuildMainGridLayout fills the cells by them,
 * and MainGridClick must be given the same numbers for its answers to fit the grid. Rows 1 to 4
 * are headings, the student at display position p is in row p + 4, and with N students the
 * averages are in row N + 6. PrepareMainGridRefresh decides whether the class is to be closed or
 * which calculation is due, but runs none itself.
 */
#include "settings/maingridlayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vx
{

namespace
{

constexpr const char *Blank = "__";

// printf's "%3.1f" / "%3.0f" without its dependence on the C locale: Qt
// switches the process to the user's locale, which may use a decimal comma.
std::string Format(double x, bool showdec)
{
    if (std::isnan(x))
        return "nan";
    if (std::isinf(x))
        return x < 0 ? "-inf" : "inf";
    if (x == 0.0)
        x = 0.0; // no "-0"
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, showdec ? 1 : 0);
    std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
    // Short numbers are padded on the left to three characters, so 7 without decimals gets two
    // spaces in front.
    if (s.size() < 3)
        s.insert(0, 3 - s.size(), ' ');
    return s;
}

std::string FormatAverage(double x, bool showdec)
{
    // Only the exact NoValue is blank here, while MainGridNumber blanks every negative value.
    return x == NoValue ? Blank : Format(x, showdec);
}

// A tab inside a text would push the rest of its row one cell to the right.
std::string CellText(const std::string &s)
{
    std::string t = s;
    std::replace(t.begin(), t.end(), '\t', ' ');
    return t;
}

int Clamp(int v, int lo, int hi)
{
    return std::min(std::max(v, lo), hi);
}

int StudentCount(const classrec &cls)
{
    return Clamp(cls.numofstudents, 0, MaxStudents);
}

// The student shown at display position p, or 0 when order holds no valid index.
int StudentAt(const classrec &cls, int p)
{
    // Both the position and the index read from order are checked, because BuildMainGridLayout
    // uses the result directly to index cls.students.
    if (p < 1 || p > StudentCount(cls))
        return 0;
    int i = cls.order[p];
    return i >= 1 && i <= StudentCount(cls) ? i : 0;
}

void AppendLine(std::vector<MainGridRowLine> &lines, const MainGridLayout &g, int row, int first, int last)
{
    // An empty range adds no line. Otherwise tabs stand only between cells, so field n of the
    // text, counted from 0, belongs to column first + n.
    if (last < first)
        return;
    MainGridRowLine line{row, first, {}};
    for (int c = first; c <= last; ++c) {
        if (c > first)
            line.text += '\t';
        line.text += g.cell(row, c).text;
    }
    lines.push_back(std::move(line));
}

} // namespace

DisplayState DisplayStateFrom(const WorkingValues &work)
{
    // The values are matched by position, so they must stay in the order DisplayState expects.
    return DisplayState{work.showdec, work.blanknames, work.showcats, work.gridlines};
}

int MainGridColumns::width(int col) const
{
    switch (col) {
    case NameColumn: return nameWidth;
    case NumberColumn: return 8;
    case HomeFormColumn: return homeFormWidth;
    default: return numberWidth;
    }
}

// Columns run in blocks: three for the student, the marks, the categories with a non-zero weight,
// the terms up to the current one, then F. With 10 marks, weights 50, 0, 50 and current term 2,
// catAtEntry holds 1 and 3, C1 to C2 is 14 to 15, T1 to T2 is 16 to 17 and F is 18, giving 33
// columns.
MainGridColumns ComputeMainGridColumns(const classrec &cls, const Options &opt, const DisplayState &disp)
{
    MainGridColumns k;
    k.M = Clamp(cls.numofmarks, 0, MaxMarks);
    k.C1 = k.M + 4;
    const int cats = Clamp(cls.numofcats, 0, MaxCats);
    for (int c = 1; c <= cats; ++c)
        if (cls.catweight[c] != 0.0)
            k.catAtEntry[++k.shownCats] = static_cast<int16_t>(c);
    // With no category shown C2 is C1 - 1, an empty range that loops over the block skip, and the
    // terms move up to take its place.
    k.C2 = k.C1 + k.shownCats - 1;
    const int terms = Clamp(cls.currentterm, 1, MaxTerms);
    k.T1 = k.C2 + 1;
    k.T2 = k.T1 + terms - 1;
    k.F = k.T2 + 1;
    // F keeps its number in the first term too; hasFinal decides whether any text goes into it.
    k.hasFinal = terms > 1;
    k.columnCount = k.F + 15;
    k.nameWidth = (opt.uselongnames ? 20 : 14) + 1;
    k.homeFormWidth = opt.hflen + 1;
    k.numberWidth = disp.showdec ? 5 : 4;
    return k;
}

std::optional<Colour> ResolveCellColour(const Options &opt, CellColour role)
{
    switch (role) {
    case CellColour::None: return std::nullopt;
    case CellColour::Headings: return opt.color_headings;
    case CellColour::StudInfo: return opt.color_studinfo;
    case CellColour::Marks: return opt.color_marks;
    case CellColour::CatMarks: return opt.color_catmarks;
    case CellColour::TermMarks: return opt.color_termmarks;
    case CellColour::FinalMarks: return opt.color_finalmarks;
    case CellColour::Averages: return opt.color_averages;
    }
    return std::nullopt;
}

std::string MainGridNumber(double x, bool showdec)
{
    return x < 0 ? Blank : Format(x, showdec);
}

const MainGridCell &MainGridLayout::cell(int row, int col) const
{
    // Row and column count from 1 and are not checked. With 33 columns, cell(5, 1) is index 4 * 33
    // + 0 = 132.
    return cells[static_cast<std::size_t>((row - 1) * columnCount + (col - 1))];
}

MainGridCell &MainGridLayout::cell(int row, int col)
{
    return cells[static_cast<std::size_t>((row - 1) * columnCount + (col - 1))];
}

MainGridLayout BuildMainGridLayout(const classrec &cls, const Options &opt, const DisplayState &disp)
{
    MainGridLayout g;
    const MainGridColumns k = ComputeMainGridColumns(cls, opt, disp);
    const int N = StudentCount(cls);
    const int terms = k.T2 - k.T1 + 1;
    const bool marks = k.M > 0;
    const bool dec = disp.showdec;
    const int avgRow = N + 6;

    g.columns = k;
    g.rowCount = N + 6;
    g.columnCount = k.columnCount;
    g.gridlines = disp.gridlines;
    g.columnWidths.resize(static_cast<std::size_t>(g.columnCount));
    g.hiddenColumns.resize(static_cast<std::size_t>(g.columnCount));
    for (int c = 1; c <= g.columnCount; ++c) {
        g.columnWidths[static_cast<std::size_t>(c - 1)] = k.width(c);
        // A hidden category column keeps its number and its texts, so switching showcats moves no
        // other column and MainGridClick needs no correction.
        g.hiddenColumns[static_cast<std::size_t>(c - 1)] = !disp.showcats && k.isCatColumn(c);
    }
    g.rowHeaders.resize(static_cast<std::size_t>(g.rowCount));
    // Student r sits in row r + 4, which is index r + 3 in this 0-based vector.
    for (int r = 1; r <= N; ++r)
        g.rowHeaders[static_cast<std::size_t>(r + 3)] = std::to_string(r);
    g.cells.resize(static_cast<std::size_t>(g.rowCount * g.columnCount));
    for (int r = 1; r <= g.rowCount; ++r)
        g.cell(r, 1).align = CellAlign::Left;

    // header rows
    g.cell(2, 1).text = "STUDENT NAME";
    g.cell(2, 2).text = "NUMBER";
    g.cell(2, 3).text = "H-F";
    if (marks) {
        for (int m = 1; m <= k.M; ++m) {
            g.cell(1, m + 3).text = std::to_string(m);
            g.cell(2, m + 3).text = CellText(cls.markname[m]);
            g.cell(3, m + 3).text = Format(cls.marktotal[m], dec);
        }
        for (int e = 1; e <= k.shownCats; ++e) {
            const int cat = k.catAtEntry[e];
            g.cell(2, k.C1 + e - 1).text = CellText(cls.catname[cat].str().substr(0, 2));
            g.cell(3, k.C1 + e - 1).text = Format(cls.catweight[cat], dec);
        }
        for (int t = 1; t <= terms; ++t) {
            g.cell(2, k.T1 + t - 1).text = std::to_string(t);
            g.cell(3, k.T1 + t - 1).text = Format(100.0, dec);
        }
        if (k.hasFinal) {
            g.cell(2, k.F).text = "F";
            g.cell(3, k.F).text = Format(100.0, dec);
        }
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= g.columnCount; ++c)
                g.cell(r, c).colour = CellColour::Headings;
    }

    // student rows
    const bool computed = marks && cls.termmarksok;
    g.showsComputed = computed;
    const std::size_t nameLength = opt.uselongnames ? 20 : 14;
    for (int p = 1; p <= N; ++p) {
        const int row = p + 4;
        for (int c = 1; c <= 3; ++c)
            g.cell(row, c).colour = CellColour::StudInfo;
        if (marks) {
            for (int c = 4; c <= k.M + 3; ++c)
                g.cell(row, c).colour = CellColour::Marks;
            for (int c = k.C1; c <= k.C2; ++c)
                g.cell(row, c).colour = CellColour::CatMarks;
            for (int c = k.T1; c <= k.T2; ++c)
                g.cell(row, c).colour = CellColour::TermMarks;
            g.cell(row, k.F).colour = CellColour::FinalMarks;
        }
        // An invalid order entry leaves a coloured row without texts, so the students after it
        // keep their rows.
        const int i = StudentAt(cls, p);
        if (i == 0)
            continue;
        const studentrec &s = cls.students[i];
        if (!disp.blanknames)
            g.cell(row, 1).text = CellText(s.name.str().substr(0, nameLength));
        g.cell(row, 2).text = CellText(s.studnum);
        g.cell(row, 3).text = CellText(s.homeform);
        for (int m = 1; m <= k.M; ++m)
            g.cell(row, m + 3).text = MainGridNumber(s.marks[m], dec);
        if (computed) {
            for (int e = 1; e <= k.shownCats; ++e)
                g.cell(row, k.C1 + e - 1).text = MainGridNumber(s.catmarks[k.catAtEntry[e]], dec);
            for (int t = 1; t <= terms; ++t)
                g.cell(row, k.T1 + t - 1).text = MainGridNumber(s.termmarks[t], dec);
            if (k.hasFinal)
                g.cell(row, k.F).text = MainGridNumber(s.finalmark, dec);
        }
    }

    // class averages
    if (marks) {
        g.cell(avgRow, 1).text = "AVERAGES (%)";
        for (int m = 1; m <= k.M; ++m)
            g.cell(avgRow, m + 3).text = FormatAverage(cls.markavg[m], dec);
        for (int e = 1; e <= k.shownCats; ++e)
            g.cell(avgRow, k.C1 + e - 1).text = FormatAverage(cls.catavg[k.catAtEntry[e]], dec);
        for (int t = 1; t <= terms; ++t)
            g.cell(avgRow, k.T1 + t - 1).text = FormatAverage(cls.termavg[t], dec);
        if (k.hasFinal)
            g.cell(avgRow, k.F).text = FormatAverage(cls.finalavg, dec);
        for (int c = 1; c <= k.F; ++c)
            g.cell(avgRow, c).colour = CellColour::Averages;
    }

    g.activeRow = MainGridLayout::FirstStudentRow;
    g.activeColumn = k.hasFinal ? k.F : k.T2;
    // Has to come after the filling, since it reads the finished cells, the columns, rowCount and
    // showsComputed.
    g.studentLines = MainGridStudentLines(g);
    return g;
}

std::vector<MainGridRowLine> MainGridStudentLines(const MainGridLayout &g, int maxMarkColumns)
{
    const MainGridColumns &k = g.columns;
    // At least 1, since a block of 0 would divide by zero below and keep the loop over the marks
    // from advancing.
    const int block = std::max(maxMarkColumns, 1);
    const int N = g.rowCount - 6;
    std::vector<MainGridRowLine> lines;
    // Two lines for the student columns and the computed marks, plus the marks divided by block,
    // rounded up: 25 marks in blocks of 10 make 5 lines per student.
    lines.reserve(static_cast<std::size_t>(N * (2 + (k.M + block - 1) / block)));
    for (int p = 1; p <= N; ++p) {
        const int row = p + 4;
        AppendLine(lines, g, row, 1, 3);
        // Cuts the marks into pieces of at most block columns: 25 marks in blocks of 10 give
        // columns 4 to 13, 14 to 23 and 24 to 28.
        for (int first = 4; first <= k.M + 3; first += block)
            AppendLine(lines, g, row, first, std::min(first + block - 1, k.M + 3));
        if (g.showsComputed)
            AppendLine(lines, g, row, k.C1, k.hasFinal ? k.F : k.T2);
    }
    return lines;
}

MainGridClickTarget MainGridClick(const MainGridColumns &k, const classrec &cls, int row, int col)
{
    MainGridClickTarget t;
    const int N = StudentCount(cls);
    const bool studentRow = row >= 5 && row <= N + 4;
    const bool headingRow = row == 2 || row == 3;
    if (studentRow) {
        t.position = row - 4;
        t.student = StudentAt(cls, t.position);
        // t already holds the position here, so a fresh, empty target is returned in its place.
        if (t.student == 0)
            return {};
    }
    if (studentRow && col >= 1 && col <= 3) {
        t.target = MainGridTarget::EditStudentInfo;
        t.field = col;
        return t;
    }
    // Without marks the grid shows nothing past the student columns.
    if (k.M == 0)
        return {};
    if (studentRow && k.isMarkColumn(col)) {
        t.target = MainGridTarget::ChangeStudentMark;
        t.mark = col - 3;
        return t;
    }
    // Categories answer in rows 2 and 3 only, whereas a mark column also takes row 1, where its
    // number stands.
    if (headingRow && k.isCatColumn(col)) {
        t.target = MainGridTarget::MarkCategories;
        t.entry = col - k.C1 + 1;
        // The entry counts displayed columns, the category counts in the record: with weights 50,
        // 0, 50 the second column is entry 2 but category 3.
        t.category = k.catAtEntry[t.entry];
        t.field = row == 2 ? 1 : 2;
        return t;
    }
    if (row >= 1 && row <= 3 && k.isMarkColumn(col)) {
        t.target = MainGridTarget::ChangeMarkInfo;
        t.mark = col - 3;
        t.field = row == 3 ? 2 : 1;
        return t;
    }
    if (k.isTermColumn(col) && (studentRow || headingRow)) {
        t.target = studentRow ? MainGridTarget::ChangeTermMark : MainGridTarget::ChangeTermWeight;
        t.term = col - k.T1 + 1;
        return t;
    }
    return {};
}

MainGridRefreshPlan PrepareMainGridRefresh(classrec &cls, const Options &opt)
{
    MainGridRefreshPlan plan;
    // A class without students returns before its statsbasis or statsok can be touched.
    if (cls.numofstudents <= 0) {
        plan.closeClass = true;
        return plan;
    }
    // A changed basis clears statsok before it is tested below, so this alone leads to
    // StatisticsOnly when termmarksok is still set.
    if (!(cls.statsbasis == opt.statsprintdef)) {
        cls.statsbasis = opt.statsprintdef;
        cls.statsok = false;
    }
    // Full is tested first, so statsok counts only when termmarksok is set. A class without marks
    // keeps the plan's initial calculation.
    if (cls.numofmarks > 0) {
        if (!cls.termmarksok)
            plan.calculation = MainGridCalculation::Full;
        else if (!cls.statsok)
            plan.calculation = MainGridCalculation::StatisticsOnly;
    }
    return plan;
}

} // namespace vx
