// One report line put together with the channel's field rule (right-aligned
// in a width, longer items whole) and written in one piece: the printer
// measures and draws each piece it is given, so a line of twenty fields
// costs twenty times what the finished line does.
#pragma once

#include "settings/markformat.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vx
{

class LineText
{
public:
    LineText &add(std::string_view text, int width = 0)
    {
        spaces(width - static_cast<int>(text.size()));
        m_line.append(text);
        return *this;
    }
    LineText &add(int value, int width = 0) { return add(std::to_string(value), width); }
    // A stored mark in the mark format, or "__" for no mark.
    LineText &mark(double value, const std::string &format, int width)
    {
        return value < 0 ? add("__", width) : add(FormatMark(value, format), width);
    }
    LineText &spaces(int n)
    {
        m_line.append(static_cast<std::size_t>(std::max(n, 0)), ' ');
        return *this;
    }
    // The row number and the name cut to nameWidth in nameWidth + 1 columns.
    LineText &studentName(int row, std::string_view name, int nameWidth)
    {
        name = name.substr(0, static_cast<std::size_t>(std::max(nameWidth, 0)));
        add(row, 2).add(". ").add(name);
        return spaces(std::max(nameWidth + 1 - static_cast<int>(name.size()), 1));
    }
    const std::string &str() const { return m_line; }

private:
    std::string m_line;
};

} // namespace vx
