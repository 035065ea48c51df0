/*
 * Converts text between Windows-1252 bytes and UTF-8. Both directions share one table for the
 * bytes 0x80 to 0x9F; every other byte equals its Unicode code point. Cp1252ToUtf8 looks up each
 * byte and encodes it with AppendUtf8, while Utf8ToSingleByte decodes and leaves the choice of
 * byte to the function passed in, here FromCodePoint.
 */
#include "core/codepage.h"

#include <cstdint>

namespace vx
{

namespace
{

// 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same
// value so that every byte survives a round trip.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Searches the table backwards: U+20AC is entry 0 and gives 0x80. A code point from 0x80 to 0x9F
// that is not in the table, such as U+0085, becomes '?'.
char FromCodePoint(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

bool IsAscii(std::string_view bytes)
{
    // The cast matters where char is signed: a high byte would be negative and pass as ASCII.
    for (char ch : bytes)
        if (static_cast<uint8_t>(ch) >= 0x80)
            return false;
    return true;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    // Most text is plain ASCII, which is the same in both.
    if (IsAscii(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<uint8_t>(ch);
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

// Writes at most three bytes, so c must be below 0x10000; U+20AC becomes E2 82 AC.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8ToSingleByte(std::string_view s, char (*map)(char32_t))
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<uint8_t>(s[i]);
        const std::size_t len = b < 0x80             ? 1
                                : (b & 0xE0) == 0xC0 ? 2
                                : (b & 0xF0) == 0xE0 ? 3
                                : (b & 0xF8) == 0xF0 ? 4
                                                     : 0;
        // Length 0 marks a byte that cannot start a character. Here and below only one byte is
        // skipped, so E2 41 42 gives "?AB" and the letters survive.
        if (len == 0 || i + len > s.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            auto cb = static_cast<uint8_t>(s[i + k]);
            ok = ok && (cb & 0xC0) == 0x80;
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out += map(c);
        i += len;
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view s)
{
    return Utf8ToSingleByte(s, FromCodePoint);
}

} // namespace vx
