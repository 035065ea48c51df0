// Messages of the command-line tool go to standard error; nobody is there to
// answer, so every question is answered No and no password is given.
#pragma once

#include "core/messages.h"

#include <iostream>
#include <optional>
#include <string>

namespace vx::cli
{

class StderrMessages : public Messages
{
public:
    bool ShowMessage(MessageKind kind, const std::string &text) override
    {
        std::string t = text;
        while (!t.empty() && t.back() == '\r')
            t.pop_back();
        for (char &c : t)
            if (c == '\r')
                c = '\n';
        std::cerr << t << '\n';
        return kind != MessageKind::Confirmation;
    }
    void ShowProgress(const std::string &) override {}
    void HideProgress() override {}
    std::optional<std::string> PromptPassword(const std::string &) override { return std::nullopt; }
};

} // namespace vx::cli
