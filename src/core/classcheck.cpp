/*
 * Looks through a class record for settings and marks that make the results misleading, and
 * returns each as a finding with a kind, a sentence for the user and the name of a menu command.
 * CheckClass bounds the counts once and passes them to the separate checks, which append to one
 * list that is sorted by kind at the end. The record is never changed: the one check that needs a
 * fresh calculation runs it on a copy. The sentences describe what CalculateMarks does, so a
 * change to its rules has to be followed here.
 */
#include "core/classcheck.h"

#include "core/calculate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace vx
{

// Two decimals at most, without trailing zeros: 12.50 becomes 12.5 and 100.00 becomes 100. The
// format always writes a point for a finite number, so the trimming stops there and keeps the
// zeros of the whole part. A small negative such as -0.001 would end as -0 and is shown as 0.
std::string FormatFigure(double x)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    std::string s(buf);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

namespace
{

std::string studentName(const classrec &c, int i)
{
    const std::string n = c.students[i].name.str();
    return n.empty() ? "Student " + std::to_string(i) : n;
}

std::string range(int lo, int hi)
{
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi);
}

// In the calculation a category without marks adds nothing to the weight a term mark is divided
// by. With weights 60 and 40 and no marks in the second, a score of 45 gives 45 * 100 / 60 = 75.
// Categories of weight 0 are passed over, as they have nothing to share out.
void checkCategories(const classrec &c, int students, int marks, int cats, std::vector<Finding> &out)
{
    for (int k = 1; k <= cats; ++k) {
        if (c.catweight[k] <= 0.0)
            continue;
        // One entered mark of any student is enough, and a score of 0 counts as entered; blanks
        // are negative. Both loops stop at the first hit.
        bool scored = false;
        for (int m = 1; m <= marks && !scored; ++m)
            if (c.markcat[m] == k)
                for (int i = 1; i <= students && !scored; ++i)
                    scored = c.students[i].marks[m] >= 0.0;
        if (!scored) {
            const std::string w = FormatFigure(c.catweight[k]);
            out.push_back({FindingKind::WeightWithoutMarks,
                           "Category " + c.catname[k].str() + " has weight " + w + " but no marks: its " + w +
                               " % is shared by the other categories in every term mark.",
                           "MnChangeMarkCategory"});
        }
    }
}

void checkTotals(const classrec &c, int marks, int cats, std::vector<Finding> &out)
{
    for (int m = 1; m <= marks; ++m)
        if (!(c.marktotal[m] > 0.0))
            out.push_back({FindingKind::ZeroTotal,
                           "Mark " + c.markname[m].str() +
                               " has a total of 0: its scores are added to the category score without a "
                               "total, which lifts the category above what was earned.",
                           "MnChangeMarkInfo"});
    // The category score divides summed marks by summed totals. With 8 of 10 and 50 of 100 that is
    // 58 / 110, about 53 %, where the mean of the two percentages would be 65 %. Each total is
    // listed once, so 20, 10 and 20 show as "10, 20".
    for (int k = 1; k <= cats; ++k) {
        std::vector<double> totals;
        for (int m = 1; m <= marks; ++m)
            if (c.markcat[m] == k && std::find(totals.begin(), totals.end(), c.marktotal[m]) == totals.end())
                totals.push_back(c.marktotal[m]);
        if (totals.size() < 2)
            continue;
        std::sort(totals.begin(), totals.end());
        std::string list;
        for (double t : totals)
            list += (list.empty() ? "" : ", ") + FormatFigure(t);
        out.push_back({FindingKind::UnequalTotals,
                       "Marks of category " + c.catname[k].str() + " have different totals (" + list +
                           "): larger marks weigh more in the category score, and Drop Lowest Mark "
                           "refuses the category.",
                       "MnChangeMarkInfo"});
    }
}

void checkStudents(const classrec &c, int students, int marks, std::vector<Finding> &out)
{
    // Without any marks in the class, every student would be reported.
    if (marks == 0)
        return;
    for (int i = 1; i <= students; ++i) {
        const studentrec &s = c.students[i];
        bool any = false;
        for (int m = 1; m <= marks; ++m)
            any = any || s.marks[m] >= 0.0;
        if (!any)
            out.push_back({FindingKind::StudentWithoutMarks,
                           studentName(c, i) +
                               " has no mark this term: no term mark, and the final mark comes from the "
                               "earlier terms alone.",
                           "MnChangeMarks"});
    }
    // A separate pass, because a student may have several such scores and each gets its own
    // finding. Marks without a positive total are left to checkTotals.
    for (int i = 1; i <= students; ++i)
        for (int m = 1; m <= marks; ++m) {
            const double x = c.students[i].marks[m];
            if (c.marktotal[m] > 0.0 && x > c.marktotal[m])
                out.push_back({FindingKind::ScoreAboveTotal,
                               studentName(c, i) + " has " + FormatFigure(x) + " on " + c.markname[m].str() +
                                   ", above its total of " + FormatFigure(c.marktotal[m]) +
                                   ": the category score exceeds its weight and the term mark may pass 100.",
                               "MnChangeMarks"});
        }
}

void checkTerms(const classrec &c, int students, int term, std::vector<Finding> &out)
{
    // Only terms up to the current one count, as in the final mark; a weight set for a later term
    // does not help yet.
    bool weighted = false;
    for (int t = 1; t <= term; ++t)
        weighted = weighted || c.termweight[t] != 0.0;
    if (!weighted)
        out.push_back({FindingKind::TermWeightsZero, "All term weights are 0: no student gets a final mark.",
                       "MnChangeTermWeight"});
    // A stale calculation would differ everywhere; only a current one shows
    // a term mark that was changed by hand.
    if (!c.termmarksok || c.numofmarks <= 0)
        return;
    // CalculateMarks overwrites the results it is given, so it works on a copy and the stored term
    // marks remain for the comparison.
    auto fresh = std::make_unique<classrec>(c);
    // The full calculation is needed, since a statistics-only run would keep the stored term marks
    // and show no difference. The threshold of 0 does not matter here: it affects the class
    // statistics, not a student's term mark.
    CalculateMarks(*fresh, false, 0.0);
    for (int i = 1; i <= students; ++i) {
        const double had = c.students[i].termmarks[term];
        const double calc = fresh->students[i].termmarks[term];
        // A blank is stored as a negative value, so a mark typed over a blank, or blanked by hand,
        // also differs and is worded as such.
        if (std::fabs(had - calc) > 1e-9) {
            const std::string now = had >= 0.0 ? FormatFigure(had) : std::string("blank");
            const std::string then = calc >= 0.0 ? FormatFigure(calc) : std::string("a blank");
            out.push_back({FindingKind::TermMarkByHand,
                           studentName(c, i) + "'s term mark " + now +
                               " was set by hand: the next calculation replaces it with " + then + ".",
                           "MnChangeTermMark"});
        }
    }
}

void checkGroups(const classrec &c, std::vector<Finding> &out)
{
    const int groups = std::clamp<int>(c.nummkgroups, 0, MaxGroups);
    if (groups == 0)
        return;
    // Whole marks are enough, because the distribution rounds each mark before it looks for the
    // groups. Each entry holds the number of groups whose inclusive bounds take in that mark.
    int count[101] = {};
    for (int v = 0; v <= 100; ++v)
        for (int g = 1; g <= groups; ++g)
            count[v] += c.mkgroups[g].low <= v && v <= c.mkgroups[g].high;
    // Runs of whole marks in no group, then in more than one.
    for (int pass = 0; pass < 2; ++pass) {
        // Groups 0-49 and 60-100 give one gap, 50-59, in the first pass; groups 0-50 and 50-100
        // give the overlap 50 in the second. A run of overlaps is joined even where the groups
        // involved change.
        for (int v = 0; v <= 100;) {
            const bool hit = pass == 0 ? count[v] == 0 : count[v] > 1;
            if (!hit) {
                ++v;
                continue;
            }
            int end = v;
            // The test for 100 comes first so that count is not read past its last entry.
            while (end < 100 && (pass == 0 ? count[end + 1] == 0 : count[end + 1] > 1))
                ++end;
            if (pass == 0)
                out.push_back({FindingKind::GroupGap,
                               "No mark group holds the marks " + range(v, end) +
                                   ": a student with such a mark counts in no group of the distribution.",
                               "MnOptions"});
            else
                out.push_back({FindingKind::GroupOverlap,
                               "The marks " + range(v, end) +
                                   " lie in more than one mark group: a student with such a mark counts in "
                                   "each of them.",
                               "MnOptions"});
            v = end + 1;
        }
    }
}

} // namespace

std::vector<Finding> CheckClass(const classrec &c)
{
    // The counts come from the record and serve as loop limits, so they are held within the
    // arrays. The term is at least 1 because it is used directly as an index.
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    const int marks = std::clamp<int>(c.numofmarks, 0, MaxMarks);
    const int cats = std::clamp<int>(c.numofcats, 0, MaxCats);
    const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
    std::vector<Finding> out;
    checkCategories(c, students, marks, cats, out);
    checkTotals(c, marks, cats, out);
    checkStudents(c, students, marks, out);
    checkTerms(c, students, term, out);
    checkGroups(c, out);
    // Keep the kinds in their declared order whatever the checks' order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding &a, const Finding &b) { return a.kind < b.kind; });
    return out;
}

} // namespace vx
