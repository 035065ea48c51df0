#include "core/calculate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vx
{

double RecordRealOutsideRange(double x)
{
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x) < 1.0)
        return 0.0;
    return std::copysign(std::numeric_limits<double>::infinity(), x);
}

namespace
{

// Truncation toward zero; whole numbers beyond 2^52 are already whole.
inline double wholePart(double x)
{
    if (std::fabs(x) >= 4503599627370496.0)
        return x;
    return static_cast<double>(static_cast<std::int64_t>(x));
}

} // namespace

double RoundMark(double x)
{
    if (!std::isfinite(x))
        return NoValue;
    const double whole = wholePart(x);
    if (std::fabs(0.5 - (x - whole)) < 0.00001)
        x = whole + 0.5;
    double lower = wholePart(x);
    if (lower > x)
        lower -= 1.0;
    const double diff = x - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return wholePart(lower / 2.0) * 2.0 == lower ? lower : lower + 1.0;
}

namespace
{

// Adds to a running sum the way the record stores it.
inline void addTo(double &sum, double x)
{
    sum = RoundToRecordReal(sum + x);
}

// A result as it may be stored: rounded, and -1 when it cannot be held.
inline double storable(double x)
{
    const double r = RoundToRecordReal(x);
    return std::isfinite(r) ? r : NoValue;
}

inline double quotient(double num, double den)
{
    if (den == 0.0 || !std::isfinite(den))
        return NoValue;
    return storable(num / den);
}

// Ascending, by the halving-gap exchange sort; only a strictly greater first
// value is exchanged, so equal values keep their places.
void shellSort(double *a, int n)
{
    for (int gap = n / 2; gap > 0; gap /= 2) {
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int i = 0; i + gap < n; ++i) {
                if (a[i] > a[i + gap]) {
                    std::swap(a[i], a[i + gap]);
                    swapped = true;
                }
            }
        }
    }
}

double median(const double *list, int n, double threshold)
{
    double kept[MaxStudents];
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (list[i] >= threshold)
            kept[k++] = list[i];
    if (k == 0)
        return NoValue;
    shellSort(kept, k);
    const int h = k / 2;
    if (k % 2 == 0)
        return quotient(kept[h - 1] + kept[h], 2.0);
    return storable(kept[h]);
}

double sampleStdDev(const double *list, int n, double threshold, double mean)
{
    double q = 0.0;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] >= threshold) {
            const double d = RoundToRecordReal(list[i] - mean);
            addTo(q, d * d);
            ++k;
        }
    }
    if (k == 0)
        return NoValue;
    if (k == 1)
        return 0.0;
    const double variance = q / (k - 1);
    if (!std::isfinite(variance))
        return NoValue;
    return storable(std::sqrt(variance));
}

void distribution(const classrec &c, int groups, const double *list, int n, Arr1<int16_t, MaxGroups> &count)
{
    count.fill(0);
    for (int i = 0; i < n; ++i) {
        const double v = RoundMark(list[i]);
        for (int g = 1; g <= groups; ++g)
            if (c.mkgroups[g].low <= v && v <= c.mkgroups[g].high)
                ++count[g];
    }
}

// The marks whose category is one of the class's, in mark order, with the
// category's index from 0.
struct MarkCats {
    int count = 0;
    int mark[MaxMarks];
    int cat[MaxMarks];
};

// Category scores and the current term mark of one student.
void scoreStudent(const classrec &c, studentrec &s, const MarkCats &mc, int cats, int term)
{
    double sum[MaxCats] = {};
    double total[MaxCats] = {};
    // One pass over the marks adds each category's marks in the same order as
    // a pass per category would.
    for (int j = 0; j < mc.count; ++j) {
        const int m = mc.mark[j];
        const int k = mc.cat[j];
        const double x = s.marks[m];
        if (!(x >= 0.0))
            continue;
        addTo(sum[k], x);
        addTo(total[k], c.marktotal[m]);
    }
    double v = 0.0;
    double u = 0.0;
    for (int cat = 1; cat <= cats; ++cat) {
        const double w = total[cat - 1];
        const double score = w != 0.0 ? RoundToRecordReal(sum[cat - 1] * c.catweight[cat] / w) : NoValue;
        // A score that cannot be held counts like a category without marks.
        if (w != 0.0 && std::isfinite(w) && std::isfinite(score)) {
            s.catmarks[cat] = score;
            addTo(v, score);
            addTo(u, c.catweight[cat]);
        } else {
            s.catmarks[cat] = NoValue;
        }
    }
    s.termmarks[term] = u != 0.0 ? quotient(v * 100.0, u) : NoValue;
}

double finalMark(const classrec &c, const studentrec &s, int term)
{
    double f = 0.0;
    double g = 0.0;
    for (int t = 1; t <= term; ++t) {
        if (s.termmarks[t] >= 0.0) {
            addTo(f, s.termmarks[t] * c.termweight[t] / 100.0);
            addTo(g, c.termweight[t]);
        }
    }
    return g != 0.0 ? quotient(f * 100.0, g) : NoValue;
}

} // namespace

void CalculateMarks(classrec &c, bool StatisticsOnly, double threshold)
{
    // Counts from a damaged file must not take the loops outside the arrays.
    const int students = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    const int marks = std::clamp<int>(c.numofmarks, 0, MaxMarks);
    const int cats = std::clamp<int>(c.numofcats, 0, MaxCats);
    const int term = std::clamp<int>(c.currentterm, 1, MaxTerms);
    const int groups = std::clamp<int>(c.nummkgroups, 0, MaxGroups);

    if (!StatisticsOnly) {
        MarkCats mc;
        for (int m = 1; m <= marks; ++m) {
            if (c.markcat[m] >= 1 && c.markcat[m] <= cats) {
                mc.mark[mc.count] = m;
                mc.cat[mc.count] = c.markcat[m] - 1;
                ++mc.count;
            }
        }
        for (int i = 1; i <= students; ++i)
            scoreStudent(c, c.students[i], mc, cats, term);
        c.termmarksok = true;
    }

    double termList[MaxStudents];
    double finalList[MaxStudents];
    bool counted[MaxStudents];
    const bool byFinal = ChoiceFromText<StatsBasis>(c.statsbasis.str()) == StatsBasis::Final;
    for (int i = 1; i <= students; ++i) {
        studentrec &s = c.students[i];
        s.finalmark = finalMark(c, s, term);
        termList[i - 1] = s.termmarks[term];
        finalList[i - 1] = s.finalmark;
        counted[i - 1] = (byFinal ? finalList[i - 1] : termList[i - 1]) >= threshold;
    }

    // Students outside, marks inside: each mark's sum still grows in student
    // order, and the sums of different marks do not wait on one another.
    double markSum[MaxMarks] = {};
    int markCount[MaxMarks] = {};
    for (int i = 1; i <= students; ++i) {
        if (!counted[i - 1])
            continue;
        const studentrec &s = c.students[i];
        for (int m = 1; m <= marks; ++m) {
            const double x = s.marks[m];
            const bool use = x >= 0.0;
            const double next = RoundToRecordReal(markSum[m - 1] + x);
            markSum[m - 1] = use ? next : markSum[m - 1];
            markCount[m - 1] += use;
        }
    }
    for (int m = 1; m <= marks; ++m) {
        const int k = markCount[m - 1];
        c.markavg[m] = k > 0 ? quotient(markSum[m - 1] * 100.0, c.marktotal[m] * k) : NoValue;
    }

    for (int cat = 1; cat <= cats; ++cat) {
        if (c.catweight[cat] == 0.0) {
            // Not averaged: the stored value stays, unless it is unusable.
            if (!std::isfinite(c.catavg[cat]))
                c.catavg[cat] = NoValue;
            continue;
        }
        double sum = 0.0;
        int k = 0;
        for (int i = 1; i <= students; ++i) {
            const double x = c.students[i].catmarks[cat];
            if (counted[i - 1] && x >= 0.0) {
                addTo(sum, x);
                ++k;
            }
        }
        c.catavg[cat] = k > 0 ? quotient(sum * 100.0, c.catweight[cat] * k) : NoValue;
    }

    for (int t = 1; t <= term; ++t) {
        double sum = 0.0;
        int k = 0;
        for (int i = 1; i <= students; ++i) {
            const double x = c.students[i].termmarks[t];
            if (counted[i - 1] && x >= 0.0) {
                addTo(sum, x);
                ++k;
            }
        }
        c.termavg[t] = k > 0 ? quotient(sum, k) : NoValue;
    }

    {
        double sum = 0.0;
        int k = 0;
        for (int i = 0; i < students; ++i) {
            if (counted[i] && finalList[i] >= 0.0) {
                addTo(sum, finalList[i]);
                ++k;
            }
        }
        c.finalavg = k > 0 ? quotient(sum, k) : NoValue;
    }

    c.termmedian = median(termList, students, threshold);
    c.finalmedian = median(finalList, students, threshold);
    c.termstddev = sampleStdDev(termList, students, threshold, c.termavg[term]);
    c.finalstddev = sampleStdDev(finalList, students, threshold, c.finalavg);
    distribution(c, groups, termList, students, c.termgroupcount);
    distribution(c, groups, finalList, students, c.finalgroupcount);

    c.calcthreshold = threshold;
    c.statsok = true;
}

bool BringResultsUpToDate(classrec &c, const std::string &statsprintdef, double threshold, Messages &messages,
                          bool printing)
{
    // A print run keeps the basis its dialog chose; everyone else goes back
    // to the setting.
    const ShortString<20> basis(statsprintdef);
    if (!printing && !(c.statsbasis == basis)) {
        c.statsbasis = basis;
        c.statsok = false;
    }
    // The stored threshold may have passed through a class file, which keeps
    // it only to 48-bit precision.
    if (c.calcthreshold != threshold && c.calcthreshold != RoundToRecordReal(threshold))
        c.statsok = false;
    if (c.numofmarks <= 0 || (c.termmarksok && c.statsok))
        return false;
    messages.ShowProgress(printing ? "Calculating marks . . ." : "Calculating marks ...");
    messages.SetBusy(true);
    CalculateMarks(c, c.termmarksok, threshold);
    messages.SetBusy(false);
    messages.HideProgress();
    return true;
}

} // namespace vx
