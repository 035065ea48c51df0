/*
 * Tests the conversion between double and a six-byte real, and the text numbers and
 * length-prefixed strings that go with it. EncodeReal48 rounds to the nearest storable value and
 * limits what is too large, DecodeReal48 reads the bytes back, and ToReal48 gives the value a
 * double has once stored. The text tests rely on this: a number written and parsed need not be the
 * same double, but it must store as the same six bytes.
 */
#include "core/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vx;

namespace
{

using B = Real48Bytes;

TEST(Real48, EncodesKnownValues)
{
    // The first byte is the exponent plus 129, and the top bit of the last byte is the sign. 100
    // is 1.5625 * 2^6, so the first byte is 129 + 6 = 0x87 and the last is 0.5625 * 128 = 0x48.
    // -12.5 is -1.5625 * 2^3, giving 0x84 and the same 0x48 with the sign bit added, 0xC8.
    const struct {
        double value;
        B bytes;
    } cases[] = {
        {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
        {100.0, {0x87, 0, 0, 0, 0, 0x48}},
        {4.0, {0x83, 0, 0, 0, 0, 0}},
        {0.0, {0, 0, 0, 0, 0, 0}},
        {0.5, {0x80, 0, 0, 0, 0, 0}},
        {-12.5, {0x84, 0, 0, 0, 0, 0xC8}},
        // 1 + 2^-39: the lowest fraction bit
        {1.0 + std::ldexp(1.0, -39), {0x81, 1, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeReal48(c.value), c.bytes) << c.value;
        EXPECT_EQ(DecodeReal48(c.bytes.data()), c.value) << c.value;
    }
}

TEST(Real48, RoundsToNearestWithTiesToEven)
{
    // The distance between neighbouring stored values from 1 up to 2, as the fraction has 39 bits.
    const double ulp = std::ldexp(1.0, -39);
    const struct {
        double in, out;
    } cases[] = {
        {1.0 + ulp / 2, 1.0},               // tie, even neighbour below
        {1.0 + 3 * ulp / 2, 1.0 + 2 * ulp}, // tie, even neighbour above
        {1.0 + 0.75 * ulp, 1.0 + ulp},
        {1.0 + 0.25 * ulp, 1.0},
        {2.0 - ulp / 4, 2.0}, // carry into the exponent
        {-(1.0 + 0.75 * ulp), -(1.0 + ulp)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToReal48(c.in), c.out) << std::hexfloat << c.in;
}

TEST(Real48, OutOfRangeAndNaN)
{
    // The largest exponent with all fraction bits set; the two limits differ only in the sign bit
    // of the last byte. Infinity and values too large are held at these limits.
    const B maxPos{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    const B maxNeg{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(EncodeReal48(1e300), maxPos);
    EXPECT_EQ(EncodeReal48(inf), maxPos);
    EXPECT_EQ(EncodeReal48(-1e300), maxNeg);
    EXPECT_EQ(EncodeReal48(-inf), maxNeg);
    // just below the largest value, rounding up would overflow the exponent
    EXPECT_EQ(EncodeReal48(std::ldexp(2.0 - std::ldexp(1.0, -45), 126)), maxPos);
    // NaN has no form of its own and is stored as zero. Values too small for the exponent also
    // become zero, and a negative one loses its sign.
    EXPECT_EQ(EncodeReal48(std::numeric_limits<double>::quiet_NaN()), B{});
    EXPECT_EQ(EncodeReal48(1e-300), B{});
    EXPECT_EQ(EncodeReal48(-1e-300), B{});
    EXPECT_GT(DecodeReal48(maxPos.data()), 1.7e38);
}

TEST(Real48, ZeroExponentIgnoresOtherBytes)
{
    // The last byte has its sign bit set, yet the result must be plain zero and not minus zero.
    const B junk{0x00, 0xAB, 0xCD, 0xEF, 0x12, 0xFF};
    EXPECT_EQ(DecodeReal48(junk.data()), 0.0);
    EXPECT_FALSE(std::signbit(DecodeReal48(junk.data())));
}

TEST(FileNumbers, RealsInTwentyThreeCharacters)
{
    // The width is the same for every value: sign or space, one digit, the point, 14 digits, E,
    // the exponent's sign and four digits make 23. The value goes through the six-byte form first,
    // so -1e300 is written as the lowest storable number and NaN as zero.
    const struct {
        double v;
        const char *text;
    } cases[] = {
        {100.0, " 1.00000000000000E+0002"},
        {-1.0, "-1.00000000000000E+0000"},
        {0.0, " 0.00000000000000E+0000"},
        {12.5, " 1.25000000000000E+0001"},
        {0.0625, " 6.25000000000000E-0002"},
        {std::numeric_limits<double>::quiet_NaN(), " 0.00000000000000E+0000"},
        {-1e300, "-1.70141183460314E+0038"},
    };
    for (const auto &c : cases) {
        const std::string s = FormatFileReal(c.v);
        EXPECT_EQ(s, c.text);
        EXPECT_EQ(s.size(), 23u);
    }
    // whatever is written reads back as the same stored value
    for (double v : {1.0 / 3.0, -87.123456789, 1e-30, 65.4321, 1.7e38}) {
        // Both sides are rounded to the stored form before comparing, since 15 digits do not
        // always give back the exact double.
        auto back = ParseFileReal(FormatFileReal(v));
        ASSERT_TRUE(back);
        EXPECT_EQ(ToReal48(*back), ToReal48(v)) << v;
    }
}

TEST(FileNumbers, Parsing)
{
    // A number must end at a blank or at the end of the line, so text after a space is ignored but
    // 12abc is refused. The integer parser also refuses a decimal point and values outside 16
    // bits, such as 70000, which the real parser accepts.
    const struct {
        const char *line;
        std::optional<double> real;
        std::optional<int16_t> integer;
    } cases[] = {
        {"4.0", 4.0, std::nullopt},
        {" 1.00000000000000E+0002", 100.0, std::nullopt},
        {"42", 42.0, 42},
        {"  -7   rest of line", -7.0, -7},
        {"+3", 3.0, 3},
        {"3.", 3.0, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"70000", 70000.0, std::nullopt},
        {"-32768", -32768.0, int16_t(-32768)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ParseFileReal(c.line), c.real) << '"' << c.line << '"';
        EXPECT_EQ(ParseFileInt(c.line), c.integer) << '"' << c.line << '"';
    }
    EXPECT_EQ(FormatFileInt(-12), "-12");
    EXPECT_EQ(FormatFileInt(0), "0");
}

TEST(ShortStrings, WriteZeroesAndReadCapsLength)
{
    uint8_t buf[6];
    // A filler other than zero makes bytes that were not written visible.
    std::fill(std::begin(buf), std::end(buf), 0xEE);
    PutShortString(buf, "ABCDEFG", 5); // cut to the width
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 6), (std::vector<uint8_t>{5, 'A', 'B', 'C', 'D', 'E'}));
    // Written over the longer text on purpose: C, D and E must be cleared, not left behind the new
    // end.
    PutShortString(buf, "AB", 5);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 6), (std::vector<uint8_t>{2, 'A', 'B', 0, 0, 0}));

    const uint8_t junkAfter[6] = {2, 'H', 'I', 'X', 'Y', 'Z'};
    EXPECT_EQ(GetShortString(junkAfter, 5), "HI");
    // A length byte of 200 exceeds the width, so it is cut to 5; trusting it would read past the
    // end of the buffer.
    const uint8_t tooLong[6] = {200, 'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(GetShortString(tooLong, 5), "abcde");
}

} // namespace
