/*
 * Carries report text to one sink, either the printer handed in or a print file made for the job.
 * OpenPrintOutput chooses and opens the sink; the write methods pad their text and send it through
 * emitText, which blanks control bytes and converts Windows-1252 to UTF-8. A failed write drops
 * the sink, so later writes do nothing and ClosePrintOutput returns false. PrintSingleClass and
 * PrintBatch put a report body between that open and close, and the remaining functions prepare a
 * print command: its date, batch password and unsaved-class question.
 */
#include "print/printoutput.h"

#include "core/codepage.h"
#include "core/password.h"
#include "print/printfile.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

namespace vx
{

namespace
{

// WritePadded cuts to this length before it pads: 100 characters at width 90 become 80 characters
// and 10 spaces.
constexpr int kPaddedCut = 80;

// The rule-line lengths are in characters and grow as the type shrinks: 74 portrait at 12 points,
// 125 at 7.
struct SizeRow {
    int points;
    int portrait;
    int landscape;
};
// By PrintSize.
constexpr SizeRow kSizes[] = {{12, 74, 98}, {10, 88, 115}, {8, 105, 140}, {7, 125, 163}};
// The enum value is the row index, so a size without a row would read past the table. Only the
// count is checked here; the rows must also stay in enum order.
static_assert(std::size(kSizes) == AllChoices<PrintSize>().size());

const SizeRow &FindSize(PrintSize size)
{
    return kSizes[static_cast<std::size_t>(size)];
}

std::string BoxToUtf8(std::string_view text)
{
    std::string out;
    std::size_t start = 0;
    // Runs one step past the end so that the text after the last line code is converted too. For
    // "A", 0xB3, "B": i = 1 adds "A" and the vertical line, i = 3 adds "B" with no glyph. An
    // ordinary byte continues the loop and just lengthens the run.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char *glyph = nullptr;
        if (i < text.size()) {
            switch (text[i]) {
            case LineCharVertical: glyph = "\u2502"; break;
            case LineCharHorizontal: glyph = "\u2500"; break;
            case LineCharCross: glyph = "\u253C"; break;
            default: continue;
            }
        }
        out += Cp1252ToUtf8(text.substr(start, i - start));
        if (glyph)
            out += glyph;
        start = i + 1;
    }
    return out;
}

// Accepts only "%[W][.P]f" so an edited format can never reach printf as anything else.
bool ParseRealFormat(std::string_view f, int &width, int &precision)
{
    // The values printf itself uses for a plain "%f".
    width = 0;
    precision = 6;
    if (f.size() < 2 || f.front() != '%' || f.back() != 'f')
        return false;
    std::string_view body = f.substr(1, f.size() - 2);
    auto digits = [](std::string_view s, int &v) {
        // Two digits at most keep width and precision to 99.
        if (s.empty() || s.size() > 2)
            return false;
        v = 0;
        for (char c : s) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    auto dot = body.find('.');
    if (dot == std::string_view::npos)
        return body.empty() || digits(body, width);
    // "%5.1f" gives 5 and 1, and "%.0f" leaves the width 0. "%5.f" is refused because digits()
    // takes no empty text, though width is already 5 by then.
    return (dot == 0 || digits(body.substr(0, dot), width)) && digits(body.substr(dot + 1), precision);
}

// A byte that is no character: every text the channel writes shows it as a
// space. Line ends and page breaks come only from writeLn and NewPrintPage.
bool IsControlByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // C0, DEL, and the Windows-1252 bytes that have no character and would
    // come out as C1 controls
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

int PrintSizePoints(PrintSize size)
{
    return FindSize(size).points;
}

int RuleLineLength(PageOrientation orientation, PrintSize size)
{
    const SizeRow &r = FindSize(size);
    return orientation == PageOrientation::Portrait ? r.portrait : r.landscape;
}

} // namespace

PageOrientation OrientationFromText(std::string_view orientation)
{
    return ChoiceFromText<PageOrientation>(orientation).value_or(PageOrientation::Landscape);
}

PrintOutput::PrintOutput(PrintState &state, const WorkingValues &work, Messages &msgs, PrintSink *printer)
    : m_state(state), m_work(work), m_msgs(msgs), m_printer(printer)
{
}

// A channel destroyed while open drops its document instead of closing it, so half a report is not
// handed over.
PrintOutput::~PrintOutput()
{
    if (m_sink)
        m_sink->abort();
}

bool PrintOutput::OpenPrintOutput()
{
    // Must come before m_file is replaced below: m_sink may point to that very object.
    if (m_sink)
        m_sink->abort();
    m_sink = nullptr;
    m_failed = false;
    PrintSink *target = m_printer;
    IoResult result = IoResult::Ok;
    if (m_work.PrintToFile) {
        // The device name is a file name in the class directory, never a path.
        const std::string &name = m_work.devicename;
        // A zero byte would end the name early where the system reads it as a C string.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
            name.find('\0') != std::string::npos) {
            result = IoResult::PathNotFound;
        } else {
            std::string dir = m_work.classdir;
            if (!dir.empty() && dir.back() != '/')
                dir += '/';
            m_file = std::make_unique<PrintFileSink>(dir + name);
            target = m_file.get();
        }
    } else if (!target) {
        result = IoResult::FileNotAssigned;
    }
    m_font = PrintFont{m_state.fontName, m_state.fontBaseSize, !m_state.PlainPrintFont};
    if (result == IoResult::Ok)
        result = target->open(m_orientation, m_font, "Veltrix");
    if (result != IoResult::Ok) {
        // failed() stays false here, so the caller has to go by the returned false.
        ShowIoError(m_msgs, result);
        return false;
    }
    // Set only after a successful open, so a non-null m_sink means a sink that accepts writes.
    m_sink = target;
    return true;
}

// OpenPrintOutput builds its font anew from fontBaseSize, so a size has to be set after opening to
// last.
void PrintOutput::applyFont(int points)
{
    m_font = PrintFont{m_state.fontName, points, !m_state.PlainPrintFont};
    if (m_sink)
        m_sink->setFont(m_font);
}

void PrintOutput::SetPrintSize(PrintSize size)
{
    applyFont(PrintSizePoints(size));
}

// Reports the first failure only: with the sink aborted and dropped, the writes a report still
// makes are ignored without another error box.
void PrintOutput::check(IoResult result)
{
    if (result == IoResult::Ok || !m_sink)
        return;
    m_sink->abort();
    m_sink = nullptr;
    m_failed = true;
    ShowIoError(m_msgs, result);
}

void PrintOutput::emitText(std::string_view text, bool box)
{
    if (!m_sink || text.empty())
        return;
    // Texts come from files and typing: a form feed, escape or line end in
    // a name must not move the page or reach the printer as a command.
    std::string clean;
    // Copies the text only when it holds a control byte. Each one becomes a single space, so
    // padding worked out from the length still fits: "Ann", form feed, "Lee" prints as "Ann Lee".
    // The line codes are not control bytes and pass through.
    if (std::any_of(text.begin(), text.end(), IsControlByte)) {
        clean.assign(text);
        std::replace_if(clean.begin(), clean.end(), IsControlByte, ' ');
        text = clean;
    }
    check(m_sink->writeText(box ? BoxToUtf8(text) : Cp1252ToUtf8(text)));
}

void PrintOutput::write(PrintText t, int width)
{
    std::string_view text = t.v;
    // One byte is one character in Windows-1252, so the size counts columns: "7" at width 3 gets
    // two spaces in front. Comparing as int keeps a negative width from turning into a huge
    // unsigned one.
    if (static_cast<int>(text.size()) < width)
        emitText(std::string(static_cast<std::size_t>(width) - text.size(), ' '), false);
    emitText(text, false);
}

void PrintOutput::write(int value, int width)
{
    write(std::to_string(value), width);
}

void PrintOutput::write(long value, int width)
{
    write(std::to_string(value), width);
}

void PrintOutput::write(char c, int width)
{
    write(PrintText(std::string_view(&c, 1)), width);
}

void PrintOutput::writeReal(double value, std::string_view format, int width)
{
    int w = 0, p = 0;
    // A refused format may have changed one of the two values, so both are set again; 72.4 then
    // prints as " 72".
    if (!ParseRealFormat(format, w, p)) {
        w = 3;
        p = 0;
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%*.*f", w, p, value);
    // The format's width is applied first, this one on top: 72.5 through "%5.1f" is five
    // characters, and width 8 puts three more spaces in front.
    write(buf, width);
}

void PrintOutput::writeLeft(PrintText t, int width)
{
    std::string_view text = t.v;
    emitText(text, false);
    if (static_cast<int>(text.size()) < width)
        emitText(std::string(static_cast<std::size_t>(width) - text.size(), ' '), false);
}

void PrintOutput::writeBoxText(PrintText text)
{
    emitText(text.v, true);
}

void PrintOutput::writeLn()
{
    if (m_sink)
        check(m_sink->endLine());
}

void PrintOutput::WritePadded(PrintText text, int width)
{
    writeLeft(text.v.substr(0, kPaddedCut), width);
}

// The length follows the arguments, not the channel's own orientation or font, so callers pass the
// ones they print with.
void PrintOutput::PrintRuleLine(PageOrientation orientation, PrintSize size)
{
    writeBoxText(
        std::string(static_cast<std::size_t>(RuleLineLength(orientation, size)), LineCharHorizontal));
    writeLn();
}

void PrintOutput::NewPrintPage()
{
    if (m_sink)
        check(m_sink->formFeed());
}

bool PrintOutput::ClosePrintOutput()
{
    // After a failed write the sink is already gone and its error shown; only the result is left
    // to return.
    if (!m_sink)
        return !m_failed;
    PrintSink *sink = m_sink;
    // Cleared before closing, so the destructor cannot abort a sink that has been closed. For a
    // print file, the reset below also destroys the object that sink points to.
    m_sink = nullptr;
    const IoResult result = sink->close();
    m_file.reset();
    if (result != IoResult::Ok) {
        m_failed = true;
        ShowIoError(m_msgs, result);
    }
    return !m_failed;
}

bool ConfirmPrintUnsaved(Messages &msgs)
{
    return ConfirmLines(msgs, DefaultButton::No, "Current class has not been saved",
                        "Continue print anyway ?", "");
}

std::string DefaultPrintDate(bool usesystemdate, const std::tm &today)
{
    if (!usesystemdate)
        return {};
    // English names: the print text is single-byte and the same on every machine.
    static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The clamps keep odd values in the struct from indexing outside the name tables. tm_mon
    // counts from 0, so 2 is "Mar".
    int wd = std::clamp(today.tm_wday, 0, 6);
    int mon = std::clamp(today.tm_mon, 0, 11);
    std::string s = std::string(days[wd]) + " " + std::to_string(today.tm_mday) + " " + months[mon] + " " +
                    std::to_string(today.tm_year + 1900);
    return s.substr(0, 20);
}

std::string DefaultPrintDate(bool usesystemdate)
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return DefaultPrintDate(usesystemdate, local);
}

bool PasswordFieldVisible(const PrintState &state, const WorkingValues &work)
{
    return state.BatchPrinting && work.pwoption;
}

void AcceptBatchPassword(PrintState &state, std::string_view typed)
{
    std::string up(typed);
    // toupper is undefined for negative values, which letters above 127 would be where char is
    // signed.
    for (char &c : up)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    state.BatchPassword = up;
}

bool RunPrintCommand(PrintState &state, const AppState &app, Messages &msgs, bool plainFont, bool asksUnsaved,
                     const std::function<void()> &report, const std::function<std::string()> &today)
{
    // Font choice and date are set before the question, so they stay changed even when the answer
    // is No.
    state.PlainPrintFont = plainFont;
    state.PrintDate = today ? today() : DefaultPrintDate(app.opt.usesystemdate);
    // The box appears only when the command asks for it and a class is open and unsaved; otherwise
    // the test ends before the call.
    bool go = !asksUnsaved || !app.cls.classopen || app.cls.saved || ConfirmPrintUnsaved(msgs);
    if (go && report)
        report();
    // Batch mode ends with the command, also after a No.
    state.BatchPrinting = false;
    return go;
}

// Looks for the name as a whole word in any letter case. For "9A", "Cannot read 9a." is returned
// unchanged, while "Room 19A" does not count because of the 1 in front and gets the label. A
// hyphen belongs to names, so "9A-2" does not name "9A" either.
std::string NameClassInMessage(const std::string &text, const std::string &name, const std::string &label)
{
    if (name.empty())
        return text;
    const auto inName = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    };
    const std::string upText = UpperCase(text), upName = UpperCase(name);
    for (std::size_t at = upText.find(upName); at != std::string::npos; at = upText.find(upName, at + 1)) {
        const std::size_t end = at + upName.size();
        if ((at == 0 || !inName(upText[at - 1])) && (end == upText.size() || !inName(upText[end])))
            return text;
    }
    return label + ": " + text;
}

bool PrintSingleClass(PrintOutput &out, Messages &msgs, PageOrientation orientation, const ReportBody &body)
{
    // Must precede the open, which passes the orientation to the sink.
    out.SetPrintOrientation(orientation);
    if (!out.OpenPrintOutput())
        return false;
    if (body)
        body(out);
    bool ok = out.ClosePrintOutput();
    msgs.HideProgress();
    return ok;
}

BatchResult PrintBatch(PrintOutput &out, Messages &msgs, PageOrientation orientation,
                       const std::vector<std::string> &classNames,
                       const std::function<bool(const std::string &name)> &loadBatch, const ReportBody &body,
                       const std::function<void()> &reloadOpenClass, bool breakOnlyAfterPrinted)
{
    BatchResult r;
    // An empty list opens nothing, so no empty document comes out; reloadOpenClass is not run
    // either.
    if (classNames.empty())
        return r;
    out.SetPrintOrientation(orientation);
    if (!out.OpenPrintOutput())
        return r;
    r.opened = true;
    // Stops once the channel has failed; the names not reached are in neither list.
    for (std::size_t i = 0; i < classNames.size() && !out.failed(); ++i) {
        const std::string &name = classNames[i];
        bool loaded = loadBatch && loadBatch(name);
        if (loaded) {
            if (body)
                body(out);
            r.printed.push_back(name);
        } else {
            r.skipped.push_back(name);
        }
        // Of three classes where the second does not load, the default breaks after the first and
        // the second, leaving a page empty. With breakOnlyAfterPrinted only the first is followed
        // by a break.
        if (i + 1 < classNames.size() && (loaded || !breakOnlyAfterPrinted))
            out.NewPrintPage();
    }
    out.ClosePrintOutput();
    msgs.HideProgress();
    // Runs whenever the channel was opened, even if printing failed later.
    if (reloadOpenClass)
        reloadOpenClass();
    return r;
}

} // namespace vx
