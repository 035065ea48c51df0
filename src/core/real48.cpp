/*
 * Converts between doubles and 6-byte reals and reads and writes the numbers and length-prefixed
 * strings of the class files. EncodeReal48 and DecodeReal48 work directly on the bits of an IEEE
 * double, and FormatFileReal passes its value through both, so the text shows the number the
 * 6-byte form can hold. The parsers share Token to isolate the number and report bad input as
 * nullopt instead of a default value.
 */
#include "core/real48.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vx
{

namespace
{

constexpr uint64_t FracOne = uint64_t(1) << 39;
constexpr uint64_t FracMask = FracOne - 1;

// Byte 0 is the exponent, and bytes 1 to 5 hold the fraction, lowest byte first. frac must be
// below FracOne: its 39 bits leave the top bit of byte 5 free for the sign.
Real48Bytes Pack(int exponent, uint64_t frac, bool negative)
{
    Real48Bytes b{};
    b[0] = static_cast<uint8_t>(exponent);
    for (int i = 0; i < 5; ++i)
        b[static_cast<std::size_t>(1 + i)] = static_cast<uint8_t>((frac >> (8 * i)) & 0xff);
    if (negative)
        b[5] |= 0x80;
    return b;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Token(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    std::size_t j = i;
    while (j < line.size() && !IsBlank(line[j]))
        ++j;
    return line.substr(i, j - i);
}

} // namespace

Real48Bytes EncodeReal48(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int dexp = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t dfrac = bits & ((uint64_t(1) << 52) - 1);
    if (dexp == 0x7ff && dfrac != 0) // NaN
        return Real48Bytes{};
    if (dexp == 0x7ff)
        return Pack(255, FracMask, negative);
    if (dexp == 0) // zero and values far below the range
        return Real48Bytes{};
    // The leading 1 is implied in both forms, so only the bias changes: 1.0 has dexp 1023 and gets
    // exponent 129.
    int exponent = dexp - 1023 + 129;
    // keep 39 of the 52 fraction bits, rounding half to even
    uint64_t frac = dfrac >> 13;
    const uint64_t rest = dfrac & 0x1fff;
    // rest is the 13 dropped bits, and 0x1000 is exactly half; a tie rounds up only when frac is
    // odd.
    if (rest > 0x1000 || (rest == 0x1000 && (frac & 1)))
        ++frac;
    // Rounding up an all-ones fraction carries into the exponent. This comes before the range
    // checks because the carry can move the exponent across either limit.
    if (frac == FracOne) {
        frac = 0;
        ++exponent;
    }
    if (exponent > 255)
        return Pack(255, FracMask, negative);
    if (exponent < 1)
        return Real48Bytes{};
    return Pack(exponent, frac, negative);
}

double DecodeReal48(const uint8_t *b)
{
    if (b[0] == 0)
        return 0.0;
    uint64_t frac = 0;
    // Starts at byte 5, the highest, and so picks up the sign bit too; the mask below removes it.
    for (int i = 4; i >= 0; --i)
        frac = (frac << 8) | b[1 + i];
    frac &= FracMask;
    const uint64_t bits = (uint64_t(b[5] & 0x80) << 56) | (uint64_t(b[0] - 129 + 1023) << 52) | (frac << 13);
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

double ToReal48(double x)
{
    const Real48Bytes b = EncodeReal48(x);
    return DecodeReal48(b.data());
}

std::string FormatFileReal(double x)
{
    x = ToReal48(x);
    char buf[40];
    // 14 digits after the point give 15 significant ones, and to_chars ignores the locale, so the
    // point never becomes a comma.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    // buf is d.ddddddddddddddde+xx(x); the file wants E and 4 exponent digits
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    std::string out;
    out.reserve(23);
    out += std::signbit(x) && x != 0.0 ? '-' : ' ';
    out.append(s.substr(0, e));
    out += 'E';
    out += s[e + 1];
    const std::string_view digits = s.substr(e + 2);
    // to_chars writes at least two exponent digits; 100 gives "e+02", padded here to "E+0002".
    out.append(4 - std::min<std::size_t>(4, digits.size()), '0');
    out.append(digits);
    return out;
}

std::string FormatFileInt(int x)
{
    return std::to_string(x);
}

std::optional<double> ParseFileReal(std::string_view line)
{
    std::string_view t = Token(line);
    // from_chars does not accept a leading plus.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty())
        return std::nullopt;
    // only decimal forms: no hex, inf or nan
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    // Stopping before the end of the token rejects forms such as "1.2.3" instead of returning 1.2.
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int16_t> ParseFileInt(std::string_view line)
{
    std::string_view t = Token(line);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty())
        return std::nullopt;
    // Parsed as int so that 40000 fails the range test below instead of wrapping.
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || v < INT16_MIN || v > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(v);
}

// dst must have room for width + 1 bytes, and width must fit the length byte. Longer text is cut.
void PutShortString(uint8_t *dst, std::string_view text, std::size_t width)
{
    const std::size_t n = std::min(text.size(), width);
    dst[0] = static_cast<uint8_t>(n);
    // Clears the whole field first, so no earlier bytes of dst remain behind a short text.
    std::memset(dst + 1, 0, width);
    if (n > 0)
        std::memcpy(dst + 1, text.data(), n);
}

std::string GetShortString(const uint8_t *src, std::size_t width)
{
    const std::size_t n = std::min<std::size_t>(src[0], width);
    return std::string(reinterpret_cast<const char *>(src + 1), n);
}

} // namespace vx
