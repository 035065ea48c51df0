// The mark categories of a class as the category dialog edits them: the
// checks OK makes, and deleting a category its marks no longer use.
#pragma once

#include "core/classrec.h"

#include <string>
#include <string_view>

namespace vx
{

// A typed category name in capitals. Texts are Windows-1252 bytes, so the
// accented small letters of that code page are raised too; letters without
// a capital there (sharp s, micro sign) stay as they are.
std::string CategoryNameOf(std::string_view typed);

enum class CategoryProblem { None, NoCategory, SameLetters, WeightTotal };

struct CategoryCheck {
    CategoryProblem problem = CategoryProblem::None;
    std::string message; // empty with None
};

// The first of the checks OK makes on categories 1..numofcats: at least one
// category, no two names alike in their first two characters (the pair
// named is the last found), weights totalling 100. hundred is 100 as the
// mark format shows it, for the message.
CategoryCheck CheckCategories(const classrec &c, const std::string &hundred);

// Why category cat cannot be deleted (it still has marks), or empty when
// it can.
std::string DeleteCategoryRefusal(const classrec &c, int cat);

// Removes category cat (1..numofcats), which must have no marks: the later
// categories and the marks that belong to them move down one place, and the
// place freed at the end is emptied with weight -1. The term marks are stale
// afterwards when the class has marks. Returns false, changing nothing, for
// a category out of range or one that still has marks.
bool DeleteCategory(classrec &c, int cat);

} // namespace vx
