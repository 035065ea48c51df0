/*
 * Turns a class record into tables of cells, and those tables into CSV text. The marks sheet is
 * read off the grid layout built for the class, while the results sheet reads the student records
 * directly. Both follow cls.order and neither sorts nor recalculates, so results and order must be
 * current beforehand; PrepareLoadedClassForExport does that for a class read from disk. Figures on
 * both sheets pass through GridFigure, which parses the grid's text back into a number, so text
 * and number agree.
 */
#include "print/export.h"

#include "core/calculate.h"
#include "core/codepage.h"
#include "settings/maingridlayout.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace vx
{

namespace
{

std::string Trimmed(const std::string &s)
{
    // A string of nothing but spaces gives npos, which substr would answer with an exception, so
    // it becomes an empty string here.
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// A cell of the grid's number columns; "__" and nothing are both blanks.
ExportCell GridFigure(const std::string &gridText, bool showdec)
{
    const std::string t = Trimmed(gridText);
    ExportCell c;
    double v = 0.0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text has to parse: "__" fails at once and "85x" stops before the end, so both stay
    // empty cells. from_chars does not skip leading spaces, which is why the padding is removed
    // first.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        return c;
    c.kind = ExportCell::Kind::Number;
    c.text = t;
    c.number = v;
    c.decimals = showdec ? 1 : 0;
    return c;
}

bool NeedsQuotes(const std::string &s)
{
    return s.find_first_of(",\"\r\n") != std::string::npos;
}

} // namespace

ExportCell ExportCell::Text(std::string s)
{
    ExportCell c;
    if (!s.empty()) {
        c.kind = Kind::Text;
        c.text = std::move(s);
    }
    return c;
}

ExportCell ExportCell::Figure(double x, bool showdec)
{
    // Formatting and then parsing leaves number holding the rounded value, not the full precision
    // of x.
    return GridFigure(MainGridNumber(x, showdec), showdec);
}

void PrepareLoadedClassForExport(classrec &cls, const Options &opt, SortKey key, const RandomPick &pick,
                                 Messages &m)
{
    // Clearing the flag keeps stored term marks from being taken as current. The calculation runs
    // before the ordering because the sort key may be a mark.
    cls.termmarksok = false;
    BringResultsUpToDate(cls, opt.statsprintdef.str(), opt.threshold, m, false);
    OrderStudents(cls, CorrectSortKey(key, cls), pick);
}

ExportSheet BuildMarksSheet(const classrec &cls, const Options &opt, bool showdec)
{
    // Every column, whatever the window hides at the moment.
    DisplayState disp;
    disp.showdec = showdec;
    disp.showcats = true;
    disp.blanknames = false;
    const MainGridLayout g = BuildMainGridLayout(cls, opt, disp);
    const MainGridColumns &k = g.columns;
    // Without marks only the three student columns are exported; otherwise the last column is the
    // final mark or, where the grid has none, the last term column.
    const int last = k.M == 0 ? 3 : (k.hasFinal ? k.F : k.T2);
    // Six grid rows are not students: four above them and two below. With 20 students rowCount is
    // 26, the students fill rows 5 to 24 and the averages are in row 26.
    const int students = g.rowCount - 6;

    ExportSheet sheet;
    sheet.name = Cp1252ToUtf8(cls.classname.str());
    std::vector<ExportCell> header{ExportCell::Text("STUDENT NAME"), ExportCell::Text("NUMBER"),
                                   ExportCell::Text("H-F")};
    std::vector<ExportCell> totals(3);
    for (int c = 4; c <= last; ++c) {
        // The grid labels a category with two letters; a sheet has room for the name.
        const std::string label =
            k.isCatColumn(c) ? cls.catname[k.catAtEntry[c - k.C1 + 1]].str() : g.cell(2, c).text;
        header.push_back(ExportCell::Text(Cp1252ToUtf8(label)));
        totals.push_back(GridFigure(g.cell(3, c).text, showdec));
    }
    sheet.rows.push_back(std::move(header));
    if (k.M > 0)
        sheet.rows.push_back(std::move(totals));
    for (int p = 1; p <= students; ++p) {
        const int row = p + 4;
        std::vector<ExportCell> r;
        const int i = cls.order[p];
        // The full name: the grid may cut it to its column.
        const bool valid = i >= 1 && i <= cls.numofstudents;
        // An order entry out of range keeps its row but gets an empty name, so the rows stay in
        // step with the grid.
        r.push_back(ExportCell::Text(valid ? Cp1252ToUtf8(cls.students[i].name.str()) : std::string()));
        r.push_back(ExportCell::Text(Cp1252ToUtf8(g.cell(row, 2).text)));
        r.push_back(ExportCell::Text(Cp1252ToUtf8(g.cell(row, 3).text)));
        for (int c = 4; c <= last; ++c)
            r.push_back(GridFigure(g.cell(row, c).text, showdec));
        sheet.rows.push_back(std::move(r));
    }
    if (k.M > 0) {
        const int avgRow = students + 6;
        std::vector<ExportCell> r{ExportCell::Text(g.cell(avgRow, 1).text), {}, {}};
        for (int c = 4; c <= last; ++c)
            r.push_back(GridFigure(g.cell(avgRow, c).text, showdec));
        sheet.rows.push_back(std::move(r));
    }
    return sheet;
}

std::string LetterGrade(const classrec &cls, double mark)
{
    if (mark < 0)
        return {};
    // Compared unrounded, 79.6 would miss both a 70 to 79 and an 80 to 100 group. If groups
    // overlap, the lowest-numbered one wins.
    const double v = RoundMark(mark);
    const int groups = std::clamp<int>(cls.nummkgroups, 0, MaxGroups);
    for (int g = 1; g <= groups; ++g)
        if (cls.mkgroups[g].low <= v && v <= cls.mkgroups[g].high)
            return Cp1252ToUtf8(cls.mkgroups[g].letter.str());
    return {};
}

ExportSheet BuildResultsSheet(const classrec &cls, bool showdec)
{
    ExportSheet sheet;
    sheet.name = Cp1252ToUtf8(cls.classname.str()) + "-results";
    sheet.rows.push_back({ExportCell::Text("STUDENT NUMBER"), ExportCell::Text("STUDENT NAME"),
                          ExportCell::Text("HOME FORM"), ExportCell::Text("TERM MARK"),
                          ExportCell::Text("FINAL MARK"), ExportCell::Text("LETTER GRADE")});
    const int n = std::clamp<int>(cls.numofstudents, 0, MaxStudents);
    const int term = std::clamp<int>(cls.currentterm, 1, MaxTerms);
    const bool computed = cls.numofmarks > 0 && cls.termmarksok;
    for (int p = 1; p <= n; ++p) {
        const int i = cls.order[p];
        // Unlike the marks sheet, this one drops a row whose order entry points at no student.
        if (i < 1 || i > n)
            continue;
        const studentrec &s = cls.students[i];
        std::vector<ExportCell> r{ExportCell::Text(Cp1252ToUtf8(s.studnum.str())),
                                  ExportCell::Text(Cp1252ToUtf8(s.name.str())),
                                  ExportCell::Text(Cp1252ToUtf8(s.homeform.str()))};
        if (computed) {
            r.push_back(ExportCell::Figure(s.termmarks[term], showdec));
            r.push_back(ExportCell::Figure(s.finalmark, showdec));
            r.push_back(ExportCell::Text(LetterGrade(cls, s.finalmark)));
        } else {
            // Three empty cells stand in for the marks and the letter, so the row is as long as
            // the header.
            r.resize(6);
        }
        sheet.rows.push_back(std::move(r));
    }
    return sheet;
}

std::string SheetToCsv(const ExportSheet &sheet)
{
    std::string out;
    for (const auto &row : sheet.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ',';
            const std::string &t = row[c].text;
            if (!NeedsQuotes(t)) {
                out += t;
                continue;
            }
            out += '"';
            for (char ch : t) {
                // A quote inside a quoted field is doubled: say "hi" becomes "say ""hi""". An
                // empty cell writes nothing, leaving its commas side by side.
                if (ch == '"')
                    out += '"';
                out += ch;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

std::string ResultsCsvPath(const std::string &path)
{
    std::filesystem::path p(path);
    // Only the last extension is split off: marks.v2.csv becomes marks.v2-results.csv.
    const std::string stem = p.stem().string() + "-results" + p.extension().string();
    return (p.parent_path() / stem).string();
}

} // namespace vx
