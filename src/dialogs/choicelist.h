// A drop-down list of one of the named choices (print size, orientation):
// its items in the choices' order and text, picked and read as the choice.
#pragma once

#include "core/choicetext.h"

#include <QComboBox>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace vx
{

template <typename Choice> void FillChoices(QComboBox *list)
{
    for (Choice c : AllChoices<Choice>()) {
        const std::string_view t = ChoiceText(c);
        list->addItem(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
    }
}

template <typename Choice> void SelectChoice(QComboBox *list, Choice choice)
{
    const auto &all = AllChoices<Choice>();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == choice)
            list->setCurrentIndex(static_cast<int>(i));
}

template <typename Choice> Choice SelectedChoice(const QComboBox *list)
{
    const auto &all = AllChoices<Choice>();
    const int i = std::clamp(list->currentIndex(), 0, static_cast<int>(all.size()) - 1);
    return all[static_cast<std::size_t>(i)];
}

} // namespace vx
