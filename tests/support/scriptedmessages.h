// A Messages implementation for tests: records every message and answers
// confirmations and password prompts from queues the test fills.
#pragma once

#include "core/messages.h"

#include <deque>
#include <string>
#include <vector>

namespace vx::test
{

class ScriptedMessages : public Messages
{
public:
    struct Shown {
        MessageKind kind;
        std::string text;
        // What Enter would have pressed; plain confirmations default to Yes.
        DefaultButton defaultButton = DefaultButton::Yes;
        // The Help button's topic of a question that can be called off.
        int helpContext = 0;
    };

    std::vector<Shown> shown;
    std::vector<std::string> progress; // every progress text, in order
    std::deque<bool> answers;          // for confirmations; empty => defaultAnswer
    std::deque<Answer> choices;        // for Yes/No/Cancel questions; empty => answers
    bool defaultAnswer = true;
    std::deque<std::optional<std::string>> passwords;
    std::vector<std::string> passwordPrompts;
    bool progressVisible = false;

    bool ShowMessage(MessageKind kind, const std::string &text) override
    {
        return record(kind, text, DefaultButton::Yes);
    }
    bool Confirm(const std::string &text, DefaultButton defaultButton) override
    {
        return record(MessageKind::Confirmation, text, defaultButton);
    }
    Answer AskYesNoCancel(const std::string &text, int helpContext) override
    {
        if (choices.empty()) {
            const bool yes = record(MessageKind::Confirmation, text, DefaultButton::Yes);
            shown.back().helpContext = helpContext;
            return yes ? Answer::Yes : Answer::No;
        }
        shown.push_back({MessageKind::Confirmation, text, DefaultButton::Yes, helpContext});
        const Answer a = choices.front();
        choices.pop_front();
        return a;
    }
    bool record(MessageKind kind, const std::string &text, DefaultButton defaultButton)
    {
        shown.push_back({kind, text, defaultButton});
        if (kind != MessageKind::Confirmation)
            return true;
        if (answers.empty())
            return defaultAnswer;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowProgress(const std::string &text) override
    {
        progress.push_back(text);
        progressVisible = true;
    }
    void HideProgress() override { progressVisible = false; }
    std::optional<std::string> PromptPassword(const std::string &classname) override
    {
        passwordPrompts.push_back(classname);
        if (passwords.empty())
            return std::nullopt;
        auto p = passwords.front();
        passwords.pop_front();
        return p;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const auto &s : shown)
            t.push_back(s.text);
        return t;
    }
};

} // namespace vx::test
