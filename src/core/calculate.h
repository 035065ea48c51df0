// The mark calculation: category scores, term and final marks, class
// averages, medians, standard deviations and mark distributions, plus the
// one lazy entry point that every displaying, printing and saving caller uses.
#pragma once

#include "core/choicetext.h"
#include "core/classrec.h"
#include "core/messages.h"

#include <bit>
#include <cstdint>
#include <string>

namespace vx
{

// Which marks decide who counts in the class statistics and which figures
// are shown and printed. The class record and the settings keep it as text;
// only Final selects the final marks, every other basis the term marks.
enum class StatsBasis { Term, Final, None };

template <> struct ChoiceNames<StatsBasis> {
    static constexpr ChoiceTexts<StatsBasis, 3> texts{
        {{StatsBasis::Term, "Term"}, {StatsBasis::Final, "Final"}, {StatsBasis::None, "None"}}};
};

// The rare case of RoundToRecordReal: infinities, NaNs and magnitudes
// outside the record's range.
double RecordRealOutsideRange(double x);

// x rounded to the precision of the class files' 48-bit real (40-bit
// significand, nearest with ties to even). Magnitudes below its range become
// 0; above its range the result is an infinity, so a caller can tell that the
// value cannot be stored. NaN stays NaN. Inline: it runs after every addition
// of the calculation.
inline double RoundToRecordReal(double x)
{
    // Bit-level rounding with one range test on the common path: this runs
    // after every addition of the calculation, so it must stay cheap.
    constexpr int dropped = 52 - 39;
    constexpr std::uint64_t mask = (std::uint64_t{1} << dropped) - 1;
    const std::uint64_t b = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t r = (b + (mask >> 1) + ((b >> dropped) & 1)) & ~mask;
    // Exponents 2^-128 .. 2^126 fit; infinities and NaNs never pass this test.
    const unsigned e = static_cast<unsigned>((r >> 52) & 0x7ff);
    if (e - (1023u - 128u) <= 254u)
        return std::bit_cast<double>(r);
    return RecordRealOutsideRange(x);
}

// The whole number a mark shows as: a fraction within 0.00001 of one half
// counts as one half, and halves go to the even neighbour. A value that is
// not finite gives -1.
double RoundMark(double x);

// Recomputes the results held in c. With StatisticsOnly the stored category
// scores and current term marks are used as they are. threshold is the
// setting `threshold`: students below it count in no class average, median
// or standard deviation. Sets statsok, calcthreshold and (unless
// StatisticsOnly) termmarksok. Never allocates and never stores a value that
// is not finite.
void CalculateMarks(classrec &c, bool StatisticsOnly, double threshold);

// The lazy call made before the main grid is rebuilt, before saving and
// before printing computed marks. Outside printing, a statsbasis other than
// statsprintdef is set back to it; a calculation made with another
// threshold is stale. With marks and a stale flag it shows the progress
// text, runs the full or statistics-only calculation and hides the text.
// Returns true when it calculated.
bool BringResultsUpToDate(classrec &c, const std::string &statsprintdef, double threshold, Messages &messages,
                          bool printing);

} // namespace vx
