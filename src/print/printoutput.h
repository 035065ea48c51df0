// The one text channel every report writes into, and the pieces of a print
// command that all reports share: the print state, the unsaved-class
// question, the date text, and the single-class and batch command shapes.
#pragma once

#include "core/fixed.h"
#include "core/messages.h"
#include "settings/appstate.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

// Code page 437 line-drawing codes. Only writeBoxText treats these bytes as
// lines; in every other write they are the Windows-1252 letters they are.
constexpr char LineCharVertical = '\xB3';   // 179
constexpr char LineCharHorizontal = '\xC4'; // 196
constexpr char LineCharCross = '\xC5';      // 197

enum class PageOrientation { Portrait, Landscape };

template <> struct ChoiceNames<PageOrientation> {
    static constexpr ChoiceTexts<PageOrientation, 2> texts{
        {{PageOrientation::Portrait, "Portrait"}, {PageOrientation::Landscape, "Landscape"}}};
};

// Every text but exactly "Portrait" is landscape.
PageOrientation OrientationFromText(std::string_view orientation);

struct PrintFont {
    std::string family;
    int points = 12;
    bool bold = true;
    bool operator==(const PrintFont &) const = default;
};

// Shared by the reports for the whole run. PrintToFile, devicename and the
// password-field option live in WorkingValues, where the Options dialog keeps them.
struct PrintState {
    bool PlainPrintFont = false;
    ShortString<20> PrintDate;
    bool BatchPrinting = false;
    ShortString<20> BatchPassword;
    std::string fontName = "DejaVu Sans Mono"; // has the box-drawing glyphs
    int fontBaseSize = 12;
};

// A device the channel's text ends up on. Text arrives as UTF-8 pieces of
// the current line, without control characters. Every call that can fail
// returns its I/O result.
class PrintSink
{
public:
    virtual ~PrintSink() = default;
    virtual IoResult open(PageOrientation orientation, const PrintFont &font,
                          const std::string &documentName) = 0;
    virtual void setFont(const PrintFont &font) = 0;
    virtual IoResult writeText(std::string_view utf8) = 0;
    virtual IoResult endLine() = 0;
    virtual IoResult formFeed() = 0;
    virtual IoResult carriageReturn() = 0;
    // Finishes the document and hands it over.
    virtual IoResult close() = 0;
    // Drops an unfinished document after a failure.
    virtual void abort() = 0;
};

// Any of the program's texts (literal, std::string, view, ShortString) as a
// write argument, without copying.
struct PrintText {
    std::string_view v;
    PrintText(const char *s) : v(s) {}
    PrintText(const std::string &s) : v(s) {}
    PrintText(std::string_view s) : v(s) {}
    template <std::size_t N> PrintText(const ShortString<N> &s) : v(s.str()) {}
};

class PrintOutput
{
public:
    // printer may be null when the run has no printer; Print to File still works.
    PrintOutput(PrintState &state, const WorkingValues &work, Messages &msgs, PrintSink *printer = nullptr);
    ~PrintOutput();
    PrintOutput(const PrintOutput &) = delete;
    PrintOutput &operator=(const PrintOutput &) = delete;

    void SetPrintOrientation(PageOrientation orientation) { m_orientation = orientation; }
    // True on success; on failure the error box has been shown.
    bool OpenPrintOutput();
    void SetPrintSize(PrintSize size);
    // Right-aligned in width columns; longer items are written whole.
    void write(PrintText text, int width = 0);
    void write(int value, int width = 0);
    void write(long value, int width = 0);
    void write(char c, int width = 0);
    // A real through a "%W.Pf" format such as MarkFormat.
    void writeReal(double value, std::string_view format, int width = 0);
    // Left-aligned: the text, then spaces up to width.
    void writeLeft(PrintText text, int width);
    // Layout text in which the three line codes draw lines.
    void writeBoxText(PrintText text);
    void writeLn();
    void WritePadded(PrintText text, int width);
    void PrintRuleLine(PageOrientation orientation, PrintSize size);
    void NewPrintPage();
    // False when the channel failed while open or while closing.
    bool ClosePrintOutput();

    bool isOpen() const { return m_sink != nullptr; }
    // A write failed: the report should stop; further writes are dropped.
    bool failed() const { return m_failed; }

private:
    void emitText(std::string_view cp1252, bool box);
    void check(IoResult result);
    void applyFont(int points);

    PrintState &m_state;
    const WorkingValues &m_work;
    Messages &m_msgs;
    PrintSink *m_printer;
    std::unique_ptr<PrintSink> m_file;
    PrintSink *m_sink = nullptr;
    PageOrientation m_orientation = PageOrientation::Portrait;
    PrintFont m_font;
    bool m_failed = false;
};

bool ConfirmPrintUnsaved(Messages &msgs);

// "ddd d mmm yyyy" of today, or empty when the system date is not used.
std::string DefaultPrintDate(bool usesystemdate, const std::tm &today);
std::string DefaultPrintDate(bool usesystemdate);

// The Password field of a print dialog is shown only inside a batch.
bool PasswordFieldVisible(const PrintState &state, const WorkingValues &work);
void AcceptBatchPassword(PrintState &state, std::string_view typed);

// One Print menu command around its report. When asksUnsaved and the open
// class is unsaved, a No to ConfirmPrintUnsaved ends it before the report.
// Returns false in that case.
bool RunPrintCommand(PrintState &state, const AppState &app, Messages &msgs, bool plainFont, bool asksUnsaved,
                     const std::function<void()> &report, const std::function<std::string()> &today = {});

using ReportBody = std::function<void(PrintOutput &)>;

// The single-class shape after the dialog: orientation, open, the body
// (which sets its size and progress text and writes), close, hide progress.
bool PrintSingleClass(PrintOutput &out, Messages &msgs, PageOrientation orientation, const ReportBody &body);

// In a batch, a message such as "Disk read error." alone does not say which
// class was skipped: each message that does not already name the class is
// shown with label + ": " in front (label is the class name unless given).
std::string NameClassInMessage(const std::string &text, const std::string &name, const std::string &label);

// Messages that name one class, forwarded to another sink.
class ClassNamingMessages : public Messages
{
public:
    ClassNamingMessages(Messages &to, std::string name, std::string label = {})
        : m_to(to), m_name(std::move(name)), m_label(label.empty() ? m_name : std::move(label))
    {
    }
    bool ShowMessage(MessageKind kind, const std::string &text) override
    {
        return m_to.ShowMessage(kind, NameClassInMessage(text, m_name, m_label));
    }
    void ShowProgress(const std::string &text) override { m_to.ShowProgress(text); }
    void HideProgress() override { m_to.HideProgress(); }
    std::optional<std::string> PromptPassword(const std::string &classname) override
    {
        return m_to.PromptPassword(classname);
    }
    void SetBusy(bool busy) override { m_to.SetBusy(busy); }

private:
    Messages &m_to;
    std::string m_name;
    std::string m_label;
};

struct BatchResult {
    bool opened = false;
    std::vector<std::string> printed;
    std::vector<std::string> skipped;
};

// Prints each class loaded by loadBatch with body, a page break after every
// class but the last; classes loadBatch refuses (it shows its own message)
// are skipped. At the end the channel is closed and reloadOpenClass runs.
BatchResult PrintBatch(PrintOutput &out, Messages &msgs, PageOrientation orientation,
                       const std::vector<std::string> &classNames,
                       const std::function<bool(const std::string &name)> &loadBatch, const ReportBody &body,
                       const std::function<void()> &reloadOpenClass, bool breakOnlyAfterPrinted = false);

} // namespace vx
