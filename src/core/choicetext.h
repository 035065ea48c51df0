// The texts of the choices the program keeps as enums (sort key, statistics
// basis, print size, orientation): the options file, the class file, the
// dialogs and the command line spell them so. Each choice gives its one
// table by specialising ChoiceNames beside its enum; ChoiceText and
// ChoiceFromText read it both ways.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace vx
{

template <typename Choice, std::size_t N>
using ChoiceTexts = std::array<std::pair<Choice, std::string_view>, N>;

// Specialised for each choice with `static constexpr ChoiceTexts<Choice, N> texts`.
template <typename Choice> struct ChoiceNames;

// The text of c; the first entry's for a value outside the table.
template <typename Choice> constexpr std::string_view ChoiceText(Choice c)
{
    constexpr auto &texts = ChoiceNames<Choice>::texts;
    for (const auto &[choice, text] : texts)
        if (choice == c)
            return text;
    return texts[0].second;
}

// The choice spelt exactly so; nullopt for any other text.
template <typename Choice> constexpr std::optional<Choice> ChoiceFromText(std::string_view t)
{
    for (const auto &[choice, text] : ChoiceNames<Choice>::texts)
        if (text == t)
            return choice;
    return std::nullopt;
}

// Every value of the choice, in the order of its table.
template <typename Choice> constexpr auto AllChoices()
{
    constexpr auto &texts = ChoiceNames<Choice>::texts;
    std::array<Choice, texts.size()> all{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        all[i] = texts[i].first;
    return all;
}

} // namespace vx
