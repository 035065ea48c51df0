// The nine screen colours as one set, the sixteen-colour palette, and the
// named colour schemes the Options dialog offers.
#pragma once

#include "settings/options.h"

#include <array>
#include <optional>
#include <string_view>

namespace vx
{

constexpr int ScreenColourCount = 9;
using ScreenColours = std::array<Colour, ScreenColourCount>;

// The items in the order the dialog lists them, with their settings.
struct ScreenColourItem {
    const char *caption;
    Colour Options::*setting;
};
extern const std::array<ScreenColourItem, ScreenColourCount> ScreenColourItems;

ScreenColours ScreenColoursOf(const Options &o);
void SetScreenColours(Options &o, const ScreenColours &c);

// The palette, darkest first, as the colour table lists it.
extern const std::array<Colour, 16> PaletteColours;
// A colour's place in the palette; 0 (black) for one outside it.
int PaletteIndex(Colour c);

// "Custom" first: it stands for the user's own set, not a table.
constexpr std::array<const char *, 5> ColourSchemeNames{"Custom", "Default", "Classic", "Light Blue",
                                                        "Monochrome"};
// The table of a named scheme; none for "Custom" or an unknown name.
std::optional<ScreenColours> SchemeColours(std::string_view name);

} // namespace vx
