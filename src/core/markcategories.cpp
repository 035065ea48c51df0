/*
 * Checks and edits the category tables of a class, where a category is known by its position and
 * markcat holds that position for each mark. Deleting one therefore has to renumber the marks as
 * well as close the gap in names and weights.
 */
#include "core/markcategories.h"

#include "core/droplowest.h"

#include <cmath>

namespace vx
{

std::string CategoryNameOf(std::string_view typed)
{
    std::string s(typed);
    for (char &ch : s) {
        const auto b = static_cast<unsigned char>(ch);
        unsigned char u = b;
        // In this code page most capitals lie 0x20 below their small letters, so 0xE9 becomes
        // 0xC9. The letters handled further down have other distances, such as 0x9A to 0x8A.
        if (b >= 'a' && b <= 'z')
            u = static_cast<unsigned char>(b - 0x20);
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7) // a grave .. thorn, not the division sign
            u = static_cast<unsigned char>(b - 0x20);
        else if (b == 0x9A || b == 0x9C || b == 0x9E) // s caron, oe, z caron
            u = static_cast<unsigned char>(b - 0x10);
        else if (b == 0xFF) // y diaeresis
            u = 0x9F;
        ch = static_cast<char>(u);
    }
    return s;
}

CategoryCheck CheckCategories(const classrec &c, const std::string &hundred)
{
    if (c.numofcats <= 0)
        return {CategoryProblem::NoCategory, "There must be at least one category"};
    int clashI = 0, clashJ = 0;
    for (int i = 1; i <= c.numofcats; ++i)
        for (int j = i + 1; j <= c.numofcats; ++j)
            if (c.catname[i].str().substr(0, 2) == c.catname[j].str().substr(0, 2)) {
                clashI = i;
                clashJ = j;
            }
    if (clashI != 0)
        return {CategoryProblem::SameLetters,
                "The first two letters of the mark\rcategories must be different.\r(" +
                    c.catname[clashI].str() + " , " + c.catname[clashJ].str() + ")"};
    double total = 0.0;
    for (int k = 1; k <= c.numofcats; ++k)
        total += c.catweight[k];
    // The tolerance absorbs the rounding of fractional weights in binary; a total of 99.99 is
    // still refused.
    if (std::fabs(total - 100.0) >= 0.00001)
        return {CategoryProblem::WeightTotal, "The category weights do not total " + hundred + "%"};
    return {};
}

std::string DeleteCategoryRefusal(const classrec &c, int cat)
{
    // Out of range also gives an empty text, so DeleteCategory tests the range itself.
    if (cat < 1 || cat > c.numofcats)
        return {};
    const int k = MarksOfCategory(c, cat).count;
    if (k == 0)
        return {};
    return "Mark category " + c.catname[cat].str() + " has " + std::to_string(k) +
           " mark(s).\rCannot be deleted.";
}

bool DeleteCategory(classrec &c, int cat)
{
    if (cat < 1 || cat > c.numofcats || !DeleteCategoryRefusal(c, cat).empty())
        return false;
    // When category 2 goes, marks of category 3 become 2; marks of lower categories keep their
    // number.
    for (int m = 1; m <= c.numofmarks; ++m)
        if (c.markcat[m] > cat)
            --c.markcat[m];
    for (int k = cat; k < c.numofcats; ++k) {
        c.catname[k] = c.catname[k + 1];
        c.catweight[k] = c.catweight[k + 1];
    }
    // The freed place is still numofcats here, so it must be emptied before the count drops.
    c.catname[c.numofcats].clear();
    c.catweight[c.numofcats] = NoValue;
    if (c.numofmarks > 0)
        c.termmarksok = false;
    --c.numofcats;
    return true;
}

} // namespace vx
