/*
 * Formats a mark in fixed notation, to a width and precision read from a small printf-like format
 * and independent of the locale. When ParseFormat rejects the format, FormatMark falls back to
 * width 3 and no decimals.
 */
#include "settings/markformat.h"

#include <charconv>
#include <cmath>

namespace vx
{

namespace
{

bool ParseFormat(const std::string &fmt, int &width, int &precision)
{
    std::size_t i = 0;
    auto number = [&](int &out) {
        out = 0;
        std::size_t start = i;
        // At most two digits are taken, so "%123f" stops before the 3 and fails the final check.
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9' && i - start < 2)
            out = out * 10 + (fmt[i++] - '0');
        return i > start;
    };
    if (fmt.empty() || fmt[i++] != '%')
        return false;
    width = 0;
    precision = 6;
    number(width);
    if (i < fmt.size() && fmt[i] == '.') {
        ++i;
        if (!number(precision))
            precision = 0;
    }
    return i + 1 == fmt.size() && fmt[i] == 'f';
}

} // namespace

std::string FormatMark(double x, const std::string &fmt)
{
    int width = 3, precision = 0;
    if (!ParseFormat(fmt, width, precision)) {
        // ParseFormat may have changed both values before it failed.
        width = 3;
        precision = 0;
    }
    std::string s;
    if (std::isnan(x)) {
        s = std::signbit(x) ? "-nan" : "nan";
    } else if (std::isinf(x)) {
        s = x < 0 ? "-inf" : "inf";
    } else {
        // Precision is at most 99, so sign, 309 digits, point and decimals need 410 characters.
        char buf[512]; // room for the widest double in fixed notation
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, precision);
        s.assign(buf, r.ec == std::errc() ? r.ptr : buf);
    }
    if (s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string FormatPercent(double x)
{
    return FormatMark(x, "%.1f");
}

} // namespace vx
