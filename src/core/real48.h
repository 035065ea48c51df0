// The 6-byte real of the record file, and the number and string forms of
// both class files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx
{

using Real48Bytes = std::array<uint8_t, 6>;

// Nearest 6-byte real; NaN and values too small become 0, values beyond the
// range the largest magnitude of the same sign.
Real48Bytes EncodeReal48(double x);
// An exponent byte of 0 reads as 0 whatever the other bytes hold.
double DecodeReal48(const uint8_t *bytes);
// x as it reads back after being stored as a 6-byte real.
double ToReal48(double x);

// " 1.00000000000000E+0002": 23 characters, 15 significant digits,
// 4-digit exponent, a leading space or "-".
std::string FormatFileReal(double x);
std::string FormatFileInt(int x);

// Leading blanks are skipped, the number ends at the next blank and the rest
// of the line is ignored; nullopt when there is no number.
std::optional<double> ParseFileReal(std::string_view line);
std::optional<int16_t> ParseFileInt(std::string_view line);

// Length byte, then width bytes: the text, then zeros.
void PutShortString(uint8_t *dst, std::string_view text, std::size_t width);
// A length byte above width reads as width.
std::string GetShortString(const uint8_t *src, std::size_t width);

inline void PutInt16(uint8_t *dst, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    dst[0] = static_cast<uint8_t>(u & 0xff);
    dst[1] = static_cast<uint8_t>(u >> 8);
}
inline int16_t GetInt16(const uint8_t *src)
{
    return static_cast<int16_t>(static_cast<uint16_t>(src[0] | (src[1] << 8)));
}

} // namespace vx
