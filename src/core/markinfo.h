// A mark's own information as the teacher corrects it after entering: its
// name, kept unique, and its total, with the scores scaled to a new one;
// and the copy that puts everything back when the changes are discarded.
#pragma once

#include "core/classrec.h"

#include <array>
#include <memory>
#include <string>

namespace vx
{

// Whether a mark other than m is called name (exact comparison; the names
// are kept upper case).
bool MarkNameUsedElsewhere(const classrec &c, int m, const std::string &name);

// Multiplies every student's score on mark m by newTotal over the mark's
// total as it stands; blank scores stay blank. The total itself is left to
// the caller. Nothing changes when either total is not positive.
void ScaleScoresToTotal(classrec &c, int m, double newTotal);

// The mark tables, the scores of all 60 records and the flags, as they were
// when the copy was taken.
class MarkInfoBackup
{
public:
    explicit MarkInfoBackup(const classrec &c);
    ~MarkInfoBackup();

    // Puts back every mark's name, date, description, total and category,
    // numofmarks, saved and termmarksok. With scores also every student's
    // marks and the current term's marks, which deleting the last mark
    // blanks.
    void restore(classrec &c, bool scores) const;

    const std::string &name(int m) const { return m_names[m].str(); }

private:
    decltype(classrec::markname) m_names;
    decltype(classrec::markdate) m_dates;
    decltype(classrec::markdesc) m_descs;
    decltype(classrec::marktotal) m_totals;
    decltype(classrec::markcat) m_cats;
    int16_t m_numofmarks;
    bool m_saved;
    bool m_termmarksok;
    // Large enough to be kept off the stack of whoever holds the copy.
    struct Scores;
    std::unique_ptr<Scores> m_scores;
};

} // namespace vx
