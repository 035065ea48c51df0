/*
 * Prints mark sheets and attendance sheets with empty ruled boxes: one row for each student, then
 * numbered spare rows. The batch functions build the line templates once from the options and give
 * PrintBatch two callbacks, one to load a class into a shared record and one to print that record.
 * A row is a text block of fixed width followed by the template's boxes, so the block must be as
 * wide as the one built into the rule line. The row loops stop once the output has failed.
 */
#include "print/blanksheets.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vx
{

namespace
{

// Per size (Large, Medium, Small, Tiny): portrait and landscape.
struct PerOrientation {
    int portrait, landscape;
    int pick(PageOrientation o) const { return o == PageOrientation::Portrait ? portrait : landscape; }
};
// A column takes four characters. With a home form length of 3, Large portrait gives a block of
// 29, 11 columns of 4 and the closing edge: 74 characters.
constexpr std::array<PerOrientation, 4> kMarkColumnsHf3{{{11, 17}, {15, 22}, {20, 30}, {25, 36}}};
constexpr std::array<PerOrientation, 4> kMarkColumnsOther{{{10, 16}, {14, 21}, {19, 29}, {24, 35}}};
// A week takes ten characters, two for each day, so Large portrait is 28 + 5 * 10 + 1 = 79
// characters wide.
constexpr std::array<PerOrientation, 4> kWeeks{{{5, 7}, {6, 9}, {8, 12}, {9, 12}}};
// The print size is used directly as the index. A new size stops the build here, and the two mark
// tables need a row for it as well.
static_assert(kWeeks.size() == AllChoices<PrintSize>().size());

// This width stays the same for every home form length; the name column gives up the difference.
constexpr int kAttendanceBlock = 28;
constexpr char kWeekdays[] = "MTWRF";

// Limits the stored count to 0 to MaxStudents before the loops use it as an index. Students are
// numbered from 1.
int Students(const classrec &c)
{
    return std::clamp<int>(c.numofstudents, 0, MaxStudents);
}

std::string Repeat(char c, int n)
{
    // A negative count gives an empty string; cast unchanged it would become a huge length.
    return std::string(static_cast<std::size_t>(std::max(n, 0)), c);
}

// The text of a row, put together first so that it reaches the printer as
// one piece: a PDF of a batch has tens of thousands of these rows.
struct RowText {
    std::string s;
    // Pads on the left. Text longer than width is not cut and pushes the rest of the row along:
    // "7" in 2 columns gives " 7", but "123" stays "123".
    RowText &right(std::string_view t, int width)
    {
        if (static_cast<int>(t.size()) < width)
            s.append(static_cast<std::size_t>(width) - t.size(), ' ');
        s += t;
        return *this;
    }
    RowText &right(int v, int width) { return right(std::to_string(v), width); }
    RowText &left(std::string_view t, int width)
    {
        s += t;
        if (static_cast<int>(t.size()) < width)
            s.append(static_cast<std::size_t>(width) - t.size(), ' ');
        return *this;
    }
    // The name cut to width, then at least one space: width + 1 columns.
    RowText &name(const studentrec &st, int width)
    {
        const std::string_view n = st.name.str();
        return left(n.substr(0, std::min(n.size(), static_cast<std::size_t>(std::max(width, 0)))), width + 1);
    }
};

void WriteDateAndTeacher(PrintOutput &out, const SheetContext &ctx)
{
    out.write(ctx.print.PrintDate, 25);
    out.write(ctx.opt.teachername, 25);
}

} // namespace

int MarkSheetColumns(PrintSize size, PageOrientation orientation, int hflen)
{
    const auto &table = hflen == 3 ? kMarkColumnsHf3 : kMarkColumnsOther;
    return table[static_cast<std::size_t>(size)].pick(orientation);
}

int AttendanceWeeks(PrintSize size, PageOrientation orientation)
{
    return kWeeks[static_cast<std::size_t>(size)].pick(orientation);
}

MarkSheetTemplates BuildMarkSheetTemplates(const MarkSheetOptions &o, int hflen)
{
    MarkSheetTemplates t;
    // The 26 are 2 for the number, 1 for the dot, 15 for the name, 7 for the student number and 1
    // more for the home form column. PrintMarkSheet must fill exactly this width.
    t.block = hflen + 26;
    const int columns = MarkSheetColumns(o.printSize, o.orientation, hflen);
    // The rule includes the block because it is printed as a whole line. The number and cell lines
    // leave it out, and the caller writes the block before them.
    t.ruleLine = Repeat(LineCharHorizontal, t.block);
    for (int k = 0; k < columns; ++k) {
        const std::string number = std::to_string(o.StartMarkNumber + k);
        // Right-aligned in four characters, so each number ends at the last column of its box:
        // starting at 9, the line begins "   9  10". A number of five digits or more gets no
        // padding.
        t.numberLine += Repeat(' ', 4 - static_cast<int>(number.size())) + number;
        t.ruleLine += LineCharCross + Repeat(LineCharHorizontal, 3);
        t.cellLine += LineCharVertical + std::string(3, ' ');
    }
    // Each column brings its left edge; these two lines add the right edge of the last one.
    t.ruleLine += LineCharCross;
    t.cellLine += LineCharVertical;
    return t;
}

AttendanceTemplates BuildAttendanceTemplates(const AttendanceOptions &o)
{
    AttendanceTemplates t;
    const int weeks = AttendanceWeeks(o.printSize, o.orientation);
    t.ruleLine = Repeat(LineCharHorizontal, kAttendanceBlock);
    for (int w = 0; w < weeks; ++w) {
        t.ruleLine += LineCharCross + Repeat(LineCharHorizontal, 9);
        for (int d = 0; d < 5; ++d) {
            // The braces make a string of these two characters; with parentheses the first would
            // be taken as a repeat count.
            t.weekdayLine += std::string{LineCharVertical, kWeekdays[d]};
            t.boxLine += std::string{LineCharVertical, ' '};
        }
    }
    t.ruleLine += LineCharCross;
    t.weekdayLine += LineCharVertical;
    t.boxLine += LineCharVertical;
    return t;
}

// The templates must come from the same options and the same home form length as ctx.opt, or the
// boxes will not line up with the rules.
void PrintMarkSheet(PrintOutput &out, const classrec &c, const SheetContext &ctx, const MarkSheetOptions &o,
                    const MarkSheetTemplates &t, Messages &msgs)
{
    const Options &opt = ctx.opt;
    out.SetPrintSize(o.printSize);
    msgs.ShowProgress("Printing marksheet for " + c.classname.str() + "...");
    // Finishes a row whose block is already written, then draws the rule beneath it. That rule is
    // also the top edge of the next row.
    auto gridRow = [&](const std::string &line) {
        out.writeBoxText(line);
        out.writeLn();
        out.writeBoxText(t.ruleLine);
        out.writeLn();
    };

    out.write("MARK SHEET", 35);
    if (!c.classdesc.empty())
        out.write(" (" + c.classdesc.str() + ")");
    out.writeLn();
    out.writeLn();
    out.write(c.classname);
    out.write("      TERM");
    out.write(static_cast<int>(c.currentterm), 2);
    WriteDateAndTeacher(out, ctx);
    out.writeLn();
    for (int i = 0; i < o.BlankLinesAtTop; ++i)
        out.writeLn();

    out.write(Repeat(' ', t.block));
    out.write(t.numberLine);
    out.writeLn();
    // The top edge of the grid, as gridRow draws just the edge below a row.
    out.writeBoxText(t.ruleLine);
    out.writeLn();
    for (int i = 0; i < o.MarkIdentificationRows && !out.failed(); ++i) {
        out.write(Repeat(' ', t.block));
        gridRow(t.cellLine);
    }

    const int students = Students(c);
    for (int i = 1; i <= students && !out.failed(); ++i) {
        const studentrec &s = c.students[i];
        RowText row;
        // Both layouts use 22 columns here: a long name takes 21 and one space, a short one 15 and
        // the student number's 7.
        row.right(i, 2).right(".", 1).name(s, opt.uselongnames ? 20 : 14);
        if (opt.uselongnames)
            row.right(" ", 1);
        else
            row.right(s.studnum.str(), 7);
        row.right(s.homeform.str(), opt.hflen + 1);
        out.write(row.s);
        gridRow(t.cellLine);
    }
    // Spare rows continue the numbering: 28 students and 4 extra lines give rows 29 to 32.
    for (int i = students + 1; i <= students + ctx.ExtraLines && !out.failed(); ++i) {
        RowText row;
        row.right(i, 2).left(". ", t.block - 2);
        out.write(row.s);
        gridRow(t.cellLine);
    }
    // The loops end on a failure instead of returning, so the progress window is hidden in that
    // case too.
    msgs.HideProgress();
}

void PrintAttendanceSheet(PrintOutput &out, const classrec &c, const SheetContext &ctx,
                          const AttendanceOptions &o, const AttendanceTemplates &t, Messages &msgs)
{
    const Options &opt = ctx.opt;
    out.SetPrintSize(o.printSize);
    msgs.ShowProgress("Printing attendance sheet for " + c.classname.str() + "...");
    auto gridRow = [&](const std::string &line) {
        out.writeBoxText(line);
        out.writeLn();
        out.writeBoxText(t.ruleLine);
        out.writeLn();
    };

    out.write(o.AttendanceMonth, 15);
    out.write("                 ATTENDANCE");
    if (!c.classdesc.empty()) {
        out.write(" (" + c.classdesc.str() + ")");
        out.writeLn();
    }
    out.writeLn();
    out.writeLn();
    out.write(c.classname);
    // The width shrinks as the class name grows: a name of 8 characters leaves 11, which makes 19
    // together.
    out.write("TERM", 19 - static_cast<int>(c.classname.size()));
    out.write(static_cast<int>(c.currentterm), 2);
    WriteDateAndTeacher(out, ctx);
    out.writeLn();
    out.writeLn();
    out.writeLn();

    const std::string block = Repeat(' ', kAttendanceBlock);
    out.write(block);
    // A row of empty boxes stands above the weekday letters, both beside a blank block.
    gridRow(t.boxLine);
    out.write(block);
    gridRow(t.weekdayLine);

    // The name takes what the number and home form leave of the block.
    const int homeform = opt.hflen + 1;
    // Long names leave out 4 columns for number, dot and space, short ones 7 more for the student
    // number. With a home form length of 3 the name gets 20 or 13, and the whole row comes to 28
    // either way.
    const int nameWidth =
        opt.uselongnames ? kAttendanceBlock - 4 - homeform : kAttendanceBlock - 11 - homeform;
    const int students = Students(c);
    for (int i = 1; i <= students && !out.failed(); ++i) {
        const studentrec &s = c.students[i];
        RowText row;
        row.right(i, 2).right(".", 1).name(s, nameWidth);
        if (!opt.uselongnames)
            row.right(s.studnum.str(), 7);
        row.right(s.homeform.str(), homeform);
        out.write(row.s);
        gridRow(t.boxLine);
    }
    for (int i = students + 1; i <= students + ctx.ExtraLines && !out.failed(); ++i) {
        RowText row;
        // The 2 columns of the number and these 26 fill the block of 28.
        row.right(i, 2).left(".", kAttendanceBlock - 2);
        out.write(row.s);
        gridRow(t.boxLine);
    }
    msgs.HideProgress();
}

BatchResult PrintMarkSheetBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                                const BatchLoader &load, const SheetContext &ctx, const MarkSheetOptions &o,
                                Messages &msgs)
{
    // The lines depend on the options and the home form length, not on the class, so one set
    // serves the whole batch.
    const MarkSheetTemplates t = BuildMarkSheetTemplates(o, ctx.opt.hflen);
    // Both callbacks use this record by reference. The print callback gets no class name and
    // prints what the record holds, so each class must be loaded before it is printed.
    auto scratch = std::make_unique<classrec>();
    // An empty load function makes the first callback report false for each class instead of
    // throwing.
    return PrintBatch(
        out, msgs, o.orientation, classNames,
        [&](const std::string &name) { return load && load(name, *scratch); },
        [&](PrintOutput &p) { PrintMarkSheet(p, *scratch, ctx, o, t, msgs); }, {});
}

BatchResult PrintAttendanceBatch(PrintOutput &out, const std::vector<std::string> &classNames,
                                 const BatchLoader &load, const SheetContext &ctx, const AttendanceOptions &o,
                                 Messages &msgs)
{
    // No home form length is passed, because the attendance block has a fixed width.
    const AttendanceTemplates t = BuildAttendanceTemplates(o);
    auto scratch = std::make_unique<classrec>();
    return PrintBatch(
        out, msgs, o.orientation, classNames,
        [&](const std::string &name) { return load && load(name, *scratch); },
        [&](PrintOutput &p) { PrintAttendanceSheet(p, *scratch, ctx, o, t, msgs); }, {});
}

} // namespace vx
