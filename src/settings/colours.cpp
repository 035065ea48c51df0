/*
 * Searches one fixed table in both directions, from name to RGB value and back, so a name written
 * by ColourName reads back as the same colour.
 */
#include "settings/colours.h"

#include <strings.h>

namespace vx
{

namespace
{

struct NamedColour {
    const char *name;
    Colour rgb;
};

constexpr NamedColour Table[] = {
    {"clBlack", {0, 0, 0}},       {"clMaroon", {128, 0, 0}},    {"clGreen", {0, 128, 0}},
    {"clOlive", {128, 128, 0}},   {"clNavy", {0, 0, 128}},      {"clPurple", {128, 0, 128}},
    {"clTeal", {0, 128, 128}},    {"clGray", {128, 128, 128}},  {"clSilver", {192, 192, 192}},
    {"clRed", {255, 0, 0}},       {"clLime", {0, 255, 0}},      {"clYellow", {255, 255, 0}},
    {"clBlue", {0, 0, 255}},      {"clFuchsia", {255, 0, 255}}, {"clAqua", {0, 255, 255}},
    {"clWhite", {255, 255, 255}},
};

} // namespace

std::optional<Colour> ColourFromName(std::string_view name)
{
    for (const auto &c : Table) {
        const std::string_view n(c.name);
        // Comparing lengths first stops a prefix such as "clBlu" from matching "clBlue" and keeps
        // the comparison inside name, which need not end in a null byte.
        if (n.size() == name.size() && ::strncasecmp(n.data(), name.data(), n.size()) == 0)
            return c.rgb;
    }
    return std::nullopt;
}

std::string ColourName(Colour c)
{
    for (const auto &t : Table)
        if (t.rgb == c)
            return t.name;
    return {};
}

} // namespace vx
