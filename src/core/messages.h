// Every message box, progress text and prompt of the program goes through
// one interface, so that the layers without windows can report to the user
// and tests can script the answers.
#pragma once

#include "core/ioresult.h"

#include <optional>
#include <string>

namespace vx
{

enum class MessageKind { Warning, Error, Information, Confirmation };

// The button of a confirmation that Enter presses.
enum class DefaultButton { Yes, No };

// How a question that can be called off was answered.
enum class Answer { Yes, No, Cancel };

class Messages
{
public:
    virtual ~Messages() = default;
    // Shows a box; lines are separated by '\r'. Returns true when a
    // confirmation is answered Yes (always true for the other kinds).
    virtual bool ShowMessage(MessageKind kind, const std::string &text) = 0;
    // A confirmation whose default button is given: No for every question
    // whose Yes throws work away, so a stray Enter keeps it.
    virtual bool Confirm(const std::string &text, DefaultButton defaultButton)
    {
        (void)defaultButton;
        return ShowMessage(MessageKind::Confirmation, text);
    }
    // A question with Yes, No, Cancel and Help: Help opens the topic
    // helpContext and leaves the question open; Escape is Cancel.
    virtual Answer AskYesNoCancel(const std::string &text, int helpContext)
    {
        (void)helpContext;
        return Confirm(text, DefaultButton::Yes) ? Answer::Yes : Answer::No;
    }
    // The message window: shown and repainted at once, hidden by HideProgress.
    virtual void ShowProgress(const std::string &text) = 0;
    virtual void HideProgress() = 0;
    // The class password prompt; nullopt when the user cancels.
    virtual std::optional<std::string> PromptPassword(const std::string &classname) = 0;
    // Busy cursor around long work.
    virtual void SetBusy(bool) {}
};

// Joins three lines with '\r' (empty lines stay) and shows them.
bool ShowMessageLines(Messages &m, MessageKind kind, const std::string &line1, const std::string &line2,
                      const std::string &line3);
// The same for a confirmation with the given default button.
bool ConfirmLines(Messages &m, DefaultButton defaultButton, const std::string &line1,
                  const std::string &line2, const std::string &line3);

// The text of an I/O result; a value outside the table is "Disk Error".
std::string IoErrorText(IoResult result);
// Shows the error box for an I/O result.
void ShowIoError(Messages &m, IoResult result);

// Maps an errno value onto the I/O results. ENOENT becomes PathNotFound
// when parentMissing says the directory itself is absent.
IoResult IoResultFromErrno(int err, bool parentMissing = false);
// The same for a failed open or write of the file at path: ENOENT is
// PathNotFound when its directory is missing too, and a directory standing
// where the file should be is FileAccessDenied.
IoResult IoResultForFile(int err, const std::string &path);

// Shows nothing and answers every confirmation with a fixed value.
class SilentMessages : public Messages
{
public:
    explicit SilentMessages(bool answer = true) : m_answer(answer) {}
    bool ShowMessage(MessageKind kind, const std::string &) override
    {
        return kind == MessageKind::Confirmation ? m_answer : true;
    }
    void ShowProgress(const std::string &) override {}
    void HideProgress() override {}
    std::optional<std::string> PromptPassword(const std::string &) override { return std::nullopt; }

private:
    bool m_answer;
};

} // namespace vx
