// Message boxes, the message window and the busy cursor on Qt.
#pragma once

#include "core/messages.h"

#include <QDialog>

#include <functional>

class QLabel;

namespace vx
{

// The progress window: shown and repainted at once while the caller keeps
// working without returning to the event loop.
class TFvxmess : public QDialog
{
    Q_OBJECT
public:
    explicit TFvxmess(QWidget *parent = nullptr);
    void showText(const QString &text);
    QString text() const;

private:
    QLabel *m_lbMess;
};

class QtMessages : public Messages
{
public:
    using PasswordPrompt = std::function<std::optional<std::string>(const std::string &classname)>;

    QtMessages();
    ~QtMessages() override;

    bool ShowMessage(MessageKind kind, const std::string &text) override;
    bool Confirm(const std::string &text, DefaultButton defaultButton) override;
    Answer AskYesNoCancel(const std::string &text, int helpContext) override;
    void ShowProgress(const std::string &text) override;
    void HideProgress() override;
    std::optional<std::string> PromptPassword(const std::string &classname) override;
    void SetBusy(bool busy) override;

    // The class password dialog; without one every prompt is cancelled.
    void setPasswordPrompt(PasswordPrompt prompt) { m_prompt = std::move(prompt); }
    // What a box's Help button opens; without it Help shows nothing.
    void setHelpHandler(std::function<void(int context)> help) { m_help = std::move(help); }
    TFvxmess *messageWindow() const { return m_mess; }

    // The object name every box carries, so tests can find it.
    static constexpr const char *boxName = "MessageBox";

private:
    bool showBox(MessageKind kind, const std::string &text, DefaultButton defaultButton);

    TFvxmess *m_mess;
    PasswordPrompt m_prompt;
    std::function<void(int)> m_help;
    int m_busy = 0;
};

// '\r' separates the lines of a message; Qt wants '\n'.
QString MessageText(const std::string &text);

} // namespace vx
