// Feeds arbitrary class records to the calculation: counts outside their
// ranges and any bit pattern in the reals, including NaN and infinities.
#include "core/calculate.h"
#include "core/ordering.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

struct Input {
    const std::uint8_t *p;
    std::size_t n;

    // Takes the next bytes as a T. When fewer are left than T needs, the missing ones stay zero,
    // and once the input is used up every call returns zero, so short inputs need no special case.
    template <typename T> T take()
    {
        T v{};
        const std::size_t k = n < sizeof(T) ? n : sizeof(T);
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

// Aborting is what makes the fuzzer report the input as a crash.
void check(double x)
{
    if (!std::isfinite(x))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace vx;
    static classrec c; // large; built once, every field rewritten below
    Input in{data, size};
    c.numofstudents = in.take<int16_t>();
    c.numofmarks = in.take<int16_t>();
    c.numofcats = in.take<int16_t>();
    c.currentterm = in.take<int16_t>();
    c.nummkgroups = in.take<int16_t>();
    // Bit 0 picks the statistics basis, bit 1 the order of the two calculations, and the bits from
    // 2 up the sort key.
    const std::uint8_t flags = in.take<std::uint8_t>();
    const double threshold = in.take<double>();
    c.statsbasis = (flags & 1) ? "Final" : "Term";
    for (int k = 1; k <= MaxCats; ++k) {
        c.catweight[k] = in.take<double>();
        c.catavg[k] = 0;
    }
    for (int k = 1; k <= MaxMarks; ++k) {
        c.marktotal[k] = in.take<double>();
        c.markcat[k] = in.take<int8_t>();
    }
    for (int k = 1; k <= MaxTerms; ++k)
        c.termweight[k] = in.take<double>();
    for (int g = 1; g <= MaxGroups; ++g) {
        c.mkgroups[g].low = in.take<int16_t>();
        c.mkgroups[g].high = in.take<int16_t>();
    }
    // The remaining bytes are cycled through the students' reals.
    const std::uint8_t *rest = in.p;
    const std::size_t restSize = in.n;
    std::size_t at = 0;
    // The modulus keeps the offset at most restSize - 8, so a full double can be read each time.
    // With 20 bytes left the offsets go 0, 8, 3, 11, 6: wrapping lands between earlier positions
    // and yields new bit patterns. With fewer than 8 bytes left every real is zero.
    auto next = [&]() {
        double v = 0;
        if (restSize >= sizeof v) {
            std::memcpy(&v, rest + at, sizeof v);
            at = (at + sizeof v) % (restSize - sizeof v + 1);
        }
        return v;
    };
    for (studentrec &s : c.students) {
        for (double &x : s.marks)
            x = next();
        for (double &x : s.catmarks)
            x = next();
        for (double &x : s.termmarks)
            x = next();
    }

    // Both values of the switch are run for each input, the second on top of what the first left
    // in the record. The checks below see the state after the second.
    CalculateMarks(c, (flags & 2) != 0, threshold);
    CalculateMarks(c, (flags & 2) == 0, threshold);

    // Everything the calculation writes must be usable.
    const int term = c.currentterm < 1 ? 1 : (c.currentterm > MaxTerms ? MaxTerms : c.currentterm);
    for (double x : c.markavg)
        check(x);
    for (double x : c.catavg)
        check(x);
    for (double x : c.termavg)
        check(x);
    check(c.finalavg), check(c.termmedian), check(c.finalmedian), check(c.termstddev), check(c.finalstddev);
    // Students past the clamped count are left out, because their fields may still hold raw input,
    // NaN included. A count of -3 checks nobody.
    const int students =
        c.numofstudents < 0 ? 0 : (c.numofstudents > MaxStudents ? MaxStudents : c.numofstudents);
    for (int i = 1; i <= students; ++i) {
        check(c.students[i].finalmark);
        check(c.students[i].termmarks[term]);
        // With no categories this field may still hold the raw input value.
        if (c.numofcats >= 1)
            check(c.students[i].catmarks[1]);
    }

    // The remainder keeps the key within 0 to 5: flags of 30 give 7, then 1. The pick function
    // returns its argument instead of a random number, so a failing input can be replayed.
    OrderStudents(c, static_cast<SortKey>((flags >> 2) % 6), [](int n) { return n; });
    SortStudentsByName(c);
    return 0;
}
