/*
 * Works out one student's category scores, term mark and final mark again from the class record
 * and writes each step as a line of text. The stages feed one another: scores and the counts flags
 * from the category loop make the term mark, while the final mark is built from the recorded term
 * marks. The class is only read; lines and results go back in a MarkExplanation, where NoValue
 * stands for a mark that cannot be given.
 */
#include "core/explain.h"

#include "core/calculate.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vx
{

namespace
{

// The calculation's arithmetic: every sum and result is rounded to the
// record's real as it is stored, and a result that cannot be held is none.
inline void addTo(double &sum, double x)
{
    sum = RoundToRecordReal(sum + x);
}

inline double quotient(double num, double den)
{
    // A zero or infinite divisor gives no mark instead of an infinity or NaN in the text.
    if (den == 0.0 || !std::isfinite(den))
        return NoValue;
    const double r = RoundToRecordReal(num / den);
    return std::isfinite(r) ? r : NoValue;
}

std::string fixed(double x, int decimals)
{
    // The largest double has 309 digits before the point, so 512 characters are enough for the
    // decimals used here. to_chars ignores the locale, so typed can look for '.'.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

// A value as typed (score, total, weight): at most two decimals, no
// trailing zeros.
std::string typed(double x)
{
    if (!std::isfinite(x))
        return "?";
    // 2.50 becomes 2.5 and 10.00 becomes 10, the loop stopping at the point. A tiny negative such
    // as -0.001 ends as "-0" and is shown as 0.
    std::string s = fixed(x, 2);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string padRight(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

std::string sharedOut(const std::string &cat, double weight)
{
    return cat + " has no marks: its " + typed(weight) + " % is shared by the others";
}

} // namespace

std::string ExplainFigure(double x, int decimals)
{
    // Written as a negated test so that NaN, which fails every comparison, is shown as blank along
    // with negative values.
    if (!(x >= 0.0) || !std::isfinite(x))
        return "__";
    return fixed(x, decimals > 0 ? 1 : 0);
}

MarkExplanation ExplainMarks(const classrec &c, int student, int decimals)
{
    MarkExplanation e;
    std::vector<std::string> &out = e.lines;
    // The counts come from the record and are used as array bounds, so they are clamped to the
    // array sizes. An unknown student gives no lines at all.
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    if (student < 1 || student > students)
        return e;
    const studentrec &s = c.students[student];
    const int marks = std::clamp<int>(c.numofmarks, 0, MaxMarks);
    const int cats = std::clamp<int>(c.numofcats, 0, MaxCats);
    const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
    auto fig = [decimals](double x) { return ExplainFigure(x, decimals); };

    out.push_back(s.name.str() + " (" + s.studnum.str() + "), student " + std::to_string(student) + " of " +
                  c.classname.str() + ", term " + std::to_string(term) + " of " +
                  std::to_string(c.numofterms));
    out.push_back(decimals > 0 ? "Figures to one decimal, as the main grid shows them."
                               : "Figures as whole numbers, as the main grid shows them.");

    std::size_t nameWidth = 2;
    for (int m = 1; m <= marks; ++m)
        nameWidth = std::max(nameWidth, c.markname[m].str().size());

    // Category scores, one category at a time, marks in mark order.
    bool counts[MaxCats + 1] = {};
    for (int cat = 1; cat <= cats; ++cat) {
        const std::string name = c.catname[cat].str();
        const double weight = c.catweight[cat];
        e.catmarks[cat] = NoValue;
        out.push_back("");
        out.push_back(name + " (weight " + typed(weight) + ")");
        double sum = 0.0, total = 0.0;
        int given = 0;
        bool any = false;
        for (int m = 1; m <= marks; ++m) {
            if (c.markcat[m] != cat)
                continue;
            any = true;
            const double x = s.marks[m];
            const std::string label = "  " + padRight(c.markname[m].str(), nameWidth) + "  ";
            // A blank adds neither to sum nor to total, so it does not pull the category score
            // down.
            if (!(x >= 0.0)) {
                out.push_back(label + "blank: left out");
                continue;
            }
            out.push_back(label + typed(x) + " / " + typed(c.marktotal[m]));
            addTo(sum, x);
            addTo(total, c.marktotal[m]);
            ++given;
        }
        if (!any)
            out.push_back("  no marks in this category");
        // The score is out of the weight, not out of 100: 6 / 10 and 15 / 20 at weight 40 give 21
        // x 40 / 30 = 28.
        const double score = total != 0.0 ? RoundToRecordReal(sum * weight / total) : NoValue;
        if (total != 0.0 && std::isfinite(total) && std::isfinite(score)) {
            e.catmarks[cat] = score;
            counts[cat] = true;
            out.push_back("  " + typed(sum) + " / " + typed(total) + " x " + typed(weight) +
                          " = category score " + fig(score));
        } else if (given > 0) {
            out.push_back("  the marks total " + typed(total) + ": no category score");
        } else {
            out.push_back("  no category score");
        }
    }
    // The loop above visits categories 1 to cats, so these marks entered no sum; they are listed
    // to account for every mark.
    for (int m = 1; m <= marks; ++m)
        if (c.markcat[m] < 1 || c.markcat[m] > cats)
            out.push_back(c.markname[m].str() + " belongs to no category: left out");

    // The current term mark: the scores over the weights of the categories
    // that have one, so the others' weights are shared out.
    out.push_back("");
    out.push_back("Term " + std::to_string(term) + " mark");
    double v = 0.0, u = 0.0;
    // u holds the weights of the categories with a score. A 28 out of 40 and a 45 out of 50,
    // beside an empty category of weight 10, give v = 73 and u = 90, and so a term mark of 81.1
    // instead of 73.
    for (int cat = 1; cat <= cats; ++cat) {
        if (counts[cat]) {
            addTo(v, e.catmarks[cat]);
            addTo(u, c.catweight[cat]);
        }
    }
    for (int cat = 1; cat <= cats; ++cat) {
        const std::string name = c.catname[cat].str();
        if (!counts[cat]) {
            if (c.catweight[cat] != 0.0)
                out.push_back("  " + sharedOut(name, c.catweight[cat]));
            else
                out.push_back("  " + name + " has no marks and weight 0: left out");
            continue;
        }
        std::string line =
            "  " + name + " " + fig(e.catmarks[cat]) + " of its weight " + typed(c.catweight[cat]);
        // In that example the weight of 40 counts as 40 x 100 / 90 = 44.4 %.
        if (u != 0.0 && std::isfinite(u))
            line += ", counting as " + fig(RoundToRecordReal(c.catweight[cat] * 100.0 / u)) +
                    " % of the term mark";
        out.push_back(line);
    }
    e.termmark = u != 0.0 ? quotient(v * 100.0, u) : NoValue;
    if (e.termmark >= 0.0)
        out.push_back("  " + fig(v) + " / " + typed(u) + " x 100 = term mark " + fig(e.termmark));
    else if (u == 0.0 && std::any_of(counts + 1, counts + cats + 1, [](bool b) { return b; }))
        out.push_back("  the categories with marks have weight 0: no term mark");
    else
        out.push_back("  no marks this term: no term mark");
    // The recorded mark is compared with the one just worked out. Two negative values both mean no
    // mark, so they do not count as a difference.
    e.shownterm = s.termmarks[term];
    if (e.shownterm != e.termmark && !(e.shownterm < 0.0 && e.termmark < 0.0))
        out.push_back("  The term mark shown, " + fig(e.shownterm) + ", was typed by hand; the marks give " +
                      fig(e.termmark) + ", which replaces it at the next calculation.");

    // The final mark: the weighted mean of the terms that have a mark.
    double f = 0.0, g = 0.0;
    std::string sum, used;
    std::vector<std::string> termLines;
    // Reads the recorded marks, the current term's included, so a term mark typed by hand counts
    // here in place of e.termmark. Later terms are not looked at.
    for (int t = 1; t <= term; ++t) {
        const double tm = s.termmarks[t];
        const double tw = c.termweight[t];
        const std::string head = "  Term " + std::to_string(t) + ": ";
        if (!(tm >= 0.0)) {
            termLines.push_back(head + "no term mark: left out, its weight " + typed(tw) +
                                " is shared by the others");
            continue;
        }
        termLines.push_back(head + fig(tm) + " x weight " + typed(tw) + (t < term ? " (as recorded)" : ""));
        // Terms without a mark add to neither sum. 80 at weight 40 and 70 at weight 30 give f = 32
        // + 21 = 53 and g = 70, so the final mark is 5300 / 70 = 75.7.
        addTo(f, tm * tw / 100.0);
        addTo(g, tw);
        sum += (sum.empty() ? "" : " + ") + fig(tm) + " x " + typed(tw);
    }
    // Set in the first term too, although its lines are added from the second term on.
    e.finalmark = g != 0.0 ? quotient(f * 100.0, g) : NoValue;
    // The grid shows a final mark from the second term on.
    if (term > 1) {
        out.push_back("");
        out.push_back("Final mark");
        out.insert(out.end(), termLines.begin(), termLines.end());
        if (e.finalmark >= 0.0)
            out.push_back("  (" + sum + ") / " + typed(g) + " = final mark " + fig(e.finalmark));
        else if (!sum.empty())
            out.push_back("  the terms with marks have weight 0: no final mark");
        else
            out.push_back("  no term marks: no final mark");
    }
    return e;
}

} // namespace vx
