#include "core/markneeded.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vx
{

NeededMark MarkNeeded(const classrec &c, const studentrec &s, double target)
{
    const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
    // The earlier terms' part of the final mark, as the calculation adds it.
    double f = 0.0;
    double g = 0.0;
    for (int t = 1; t < term; ++t) {
        if (s.termmarks[t] >= 0.0) {
            f += s.termmarks[t] * c.termweight[t] / 100.0;
            g += c.termweight[t];
        }
    }
    const double w = c.termweight[term];
    NeededMark n;
    if (w == 0.0) {
        // The current term does not count: the earlier terms decide alone.
        n.state = g != 0.0 && f * 100.0 / g >= target ? NeededState::Reached : NeededState::OutOfReach;
        return n;
    }
    // target = (f + x w / 100) * 100 / (g + w), solved for x.
    const double x = (target * (g + w) / 100.0 - f) * 100.0 / w;
    if (x <= 0.0) {
        n.state = NeededState::Reached;
    } else if (x > 100.0 + 1e-9) {
        n.state = NeededState::OutOfReach;
    } else {
        n.state = NeededState::Needed;
        n.mark = std::min(x, 100.0);
    }
    return n;
}

std::string NeededText(const NeededMark &n)
{
    switch (n.state) {
    case NeededState::Reached: return "reached";
    case NeededState::OutOfReach: return "out of reach";
    case NeededState::Needed: break;
    }
    // Up, not to nearest: a mark a little below the need falls short. The
    // small allowance keeps an exact 72.5 from becoming 72.6.
    const double up = std::ceil(n.mark * 10.0 - 1e-6) / 10.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::min(up, 100.0));
    return buf;
}

std::vector<std::string> NeededReport(const classrec &c, double target)
{
    std::vector<std::string> lines;
    char buf[160];
    std::snprintf(buf, sizeof buf, "Term %d mark needed for a final mark of %.1f", int(c.currentterm),
                  target);
    lines.emplace_back(buf);
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    for (int i = 1; i <= students; ++i) {
        const studentrec &s = c.students[i];
        std::snprintf(buf, sizeof buf, "%-20s %-10s %s", s.name.c_str(), s.studnum.c_str(),
                      NeededText(MarkNeeded(c, s, target)).c_str());
        lines.emplace_back(buf);
    }
    return lines;
}

} // namespace vx
