/*
 * Supports correcting a mark's details with a way back. The caller takes a MarkInfoBackup before
 * editing, and restore copies the tables back, with the scores if asked.
 */
#include "core/markinfo.h"

namespace vx
{

bool MarkNameUsedElsewhere(const classrec &c, int m, const std::string &name)
{
    for (int i = 1; i <= c.numofmarks && i <= MaxMarks; ++i)
        if (i != m && c.markname[i] == name)
            return true;
    return false;
}

void ScaleScoresToTotal(classrec &c, int m, double newTotal)
{
    if (m < 1 || m > MaxMarks)
        return;
    // The old total is read from the class, so the caller must store the new one only after this
    // call. A score of 15 out of 20 becomes 30 for a new total of 40.
    const double old = c.marktotal[m];
    if (old <= 0 || newTotal <= 0)
        return;
    for (int i = 1; i <= c.numofstudents; ++i) {
        double &score = c.students[i].marks[m];
        // Scaling the blank marker would turn it into a number no longer recognised as blank.
        if (score != NoValue)
            score = score * newTotal / old;
    }
}

struct MarkInfoBackup::Scores {
    std::array<std::array<double, MaxMarks>, MaxStudents> marks;
    std::array<double, MaxStudents> termmarks;
};

MarkInfoBackup::MarkInfoBackup(const classrec &c)
    : m_names(c.markname), m_dates(c.markdate), m_descs(c.markdesc), m_totals(c.marktotal), m_cats(c.markcat),
      m_numofmarks(c.numofmarks), m_saved(c.saved), m_termmarksok(c.termmarksok),
      m_scores(std::make_unique<Scores>())
{
    // An index outside 1..MaxTerms would trip the array's assertion, so without a valid term
    // blanks are kept.
    const bool term = c.currentterm >= 1 && c.currentterm <= MaxTerms;
    for (int i = 1; i <= MaxStudents; ++i) {
        const studentrec &s = c.students[i];
        m_scores->marks[size_t(i - 1)] = s.marks.v;
        m_scores->termmarks[size_t(i - 1)] = term ? s.termmarks[c.currentterm] : NoValue;
    }
}

// Defined here, where Scores is complete, as unique_ptr needs that to delete it.
MarkInfoBackup::~MarkInfoBackup() = default;

void MarkInfoBackup::restore(classrec &c, bool scores) const
{
    c.markname = m_names;
    c.markdate = m_dates;
    c.markdesc = m_descs;
    c.marktotal = m_totals;
    c.markcat = m_cats;
    c.numofmarks = m_numofmarks;
    if (scores) {
        // The term is the class's present one, so currentterm must not change between copy and
        // restore.
        const bool term = c.currentterm >= 1 && c.currentterm <= MaxTerms;
        for (int i = 1; i <= MaxStudents; ++i) {
            studentrec &s = c.students[i];
            s.marks.v = m_scores->marks[size_t(i - 1)];
            if (term)
                s.termmarks[c.currentterm] = m_scores->termmarks[size_t(i - 1)];
        }
    }
    c.saved = m_saved;
    c.termmarksok = m_termmarksok;
}

} // namespace vx
