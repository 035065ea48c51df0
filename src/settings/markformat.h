// How computed marks are shown and printed: one decimal place when decimal
// marks are on, none otherwise.
#pragma once

#include <string>

namespace vx
{

inline std::string MarkFormatFor(bool showdec)
{
    return showdec ? "%3.1f" : "%3.0f";
}

// x formatted as printf would with fmt, which must be of the form
// "%[width][.precision]f"; any other format is taken as "%3.0f". The
// decimal point is always '.', whatever the locale.
std::string FormatMark(double x, const std::string &fmt);

// A percentage as the options file holds it: one decimal place ("65.0").
std::string FormatPercent(double x);

} // namespace vx
