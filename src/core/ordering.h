// The display order of the students (classrec::order) and the re-sorting of
// the stored student records by name.
#pragma once

#include "core/choicetext.h"
#include "core/classrec.h"

#include <functional>
#include <optional>
#include <string_view>

namespace vx
{

enum class SortKey { StudentName, HomeForm, StudentNumber, TermMark, FinalMark, Random };

// The menu and dialog texts of the keys.
template <> struct ChoiceNames<SortKey> {
    static constexpr ChoiceTexts<SortKey, 6> texts{{{SortKey::StudentName, "Student Name"},
                                                    {SortKey::HomeForm, "Home Form"},
                                                    {SortKey::StudentNumber, "Student Number"},
                                                    {SortKey::TermMark, "Term Mark"},
                                                    {SortKey::FinalMark, "Final Mark"},
                                                    {SortKey::Random, "Random"}}};
};

// The key the class can actually be sorted by: mark keys need marks, and the
// final mark needs a term before the current one.
SortKey CorrectSortKey(SortKey key, const classrec &c);

// Gives a whole number drawn uniformly from 1..n (n >= 1).
using RandomPick = std::function<int(int n)>;

// A RandomPick seeded from the clock. Keep one for the run: every call
// continues the sequence, so each shuffle is a fresh one.
RandomPick ClockSeededPick();

// Sets order to 1..numofstudents and sorts it by key. Random draws from pick
// (only used for that key).
void OrderStudents(classrec &c, SortKey key, const RandomPick &pick);

// Reorders students[1..numofstudents] themselves by name, byte by byte.
void SortStudentsByName(classrec &c);

} // namespace vx
