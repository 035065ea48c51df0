#include "core/classhistory.h"

#include "core/calculate.h"

#include <algorithm>

namespace vx
{

namespace
{

// Blanks everything the calculation and the display derive, so that only
// what the teacher entered is compared.
void forgetDerived(classrec &c)
{
    c.catavg = {};
    c.markavg = {};
    c.termavg = {};
    c.termgroupcount = {};
    c.finalgroupcount = {};
    c.termmedian = c.termstddev = c.finalavg = c.finalmedian = c.finalstddev = c.calcthreshold = 0.0;
    c.statsbasis = "";
    c.saved = c.termmarksok = c.statsok = true;
    c.order = {};
    for (int i = 1; i <= MaxStudents; ++i) {
        c.students[i].catmarks = {};
        c.students[i].finalmark = 0.0;
    }
    // Slots past the last mark are hidden: scores typed into a mark that
    // was then cancelled stay there.
    for (int m = std::max<int>(c.numofmarks, 0) + 1; m <= MaxMarks; ++m) {
        c.markname[m] = c.markdate[m] = c.markdesc[m] = "";
        c.marktotal[m] = 0.0;
        c.markcat[m] = 0;
        for (int i = 1; i <= MaxStudents; ++i)
            c.students[i].marks[m] = 0.0;
    }
}

// A class whose term marks are stale gets them as the next refresh will,
// so that the recalculation is not taken for a change of its own.
classrec calculated(const classrec &c)
{
    classrec r = c;
    if (r.numofmarks > 0 && !r.termmarksok)
        CalculateMarks(r, false, r.calcthreshold);
    return r;
}

} // namespace

bool SameClassData(const classrec &a, const classrec &b)
{
    classrec x = a, y = b;
    forgetDerived(x);
    forgetDerived(y);
    return x == y;
}

ClassHistory::ClassHistory(int levels) : m_levels(std::max(1, levels))
{
}

void ClassHistory::clear()
{
    m_states.clear();
    m_position = 0;
    m_saved = -1;
}

void ClassHistory::start(const classrec &c)
{
    clear();
    m_states.push_back(std::make_unique<State>(State{calculated(c), {}}));
    m_saved = c.saved ? 0 : -1;
}

bool ClassHistory::record(const classrec &c, const std::string &name)
{
    if (!active()) {
        start(c);
        return false;
    }
    State &now = *m_states[size_t(m_position)];
    classrec next = calculated(c);
    if (SameClassData(now.cls, next)) {
        now.cls = std::move(next);
        return false;
    }
    m_states.resize(size_t(m_position + 1));
    if (m_saved > m_position)
        m_saved = -1;
    m_states.push_back(std::make_unique<State>(State{std::move(next), name}));
    ++m_position;
    if (int(m_states.size()) > m_levels + 1) {
        m_states.erase(m_states.begin());
        --m_position;
        m_saved = m_saved > 0 ? m_saved - 1 : -1;
    }
    return true;
}

void ClassHistory::markSaved(const classrec &c)
{
    if (!active()) {
        start(c);
        return;
    }
    m_states[size_t(m_position)]->cls = calculated(c);
    m_saved = m_position;
}

std::string ClassHistory::undoName() const
{
    return canUndo() ? m_states[size_t(m_position)]->name : std::string();
}

std::string ClassHistory::redoName() const
{
    return canRedo() ? m_states[size_t(m_position + 1)]->name : std::string();
}

void ClassHistory::restore(classrec &c) const
{
    c = m_states[size_t(m_position)]->cls;
    c.saved = m_position == m_saved;
}

bool ClassHistory::undo(classrec &c)
{
    if (!canUndo())
        return false;
    --m_position;
    restore(c);
    return true;
}

bool ClassHistory::redo(classrec &c)
{
    if (!canRedo())
        return false;
    ++m_position;
    restore(c);
    return true;
}

} // namespace vx
