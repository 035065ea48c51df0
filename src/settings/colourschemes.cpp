/*
 * Moves the nine screen colours between Options and one array, and builds such arrays from scheme
 * tables written with colour names. The position in ScreenColourItems is the shared key:
 * ScreenColoursOf, SetScreenColours and the rows in SchemeColours rely on the same order.
 * SchemeColours only returns a set; it reaches an Options object through SetScreenColours.
 */
#include "settings/colourschemes.h"

#include "settings/colours.h"

namespace vx
{

namespace
{

// n must be a name that ColourFromName knows, since the result is dereferenced without a test.
Colour named(const char *n)
{
    return *ColourFromName(n);
}

} // namespace

const std::array<ScreenColourItem, ScreenColourCount> ScreenColourItems{{
    {"Background Main Screen", &Options::backgroundcolor},
    {"Student Information", &Options::color_studinfo},
    {"Headings", &Options::color_headings},
    {"Marks", &Options::color_marks},
    {"Category Marks", &Options::color_catmarks},
    {"Term Marks", &Options::color_termmarks},
    {"Final Mark", &Options::color_finalmarks},
    {"Averages", &Options::color_averages},
    {"Changed Information", &Options::color_changed},
}};

const std::array<Colour, 16> PaletteColours{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

ScreenColours ScreenColoursOf(const Options &o)
{
    ScreenColours c;
    for (int i = 0; i < ScreenColourCount; ++i)
        c[i] = o.*ScreenColourItems[i].setting;
    return c;
}

void SetScreenColours(Options &o, const ScreenColours &c)
{
    for (int i = 0; i < ScreenColourCount; ++i)
        o.*ScreenColourItems[i].setting = c[i];
}

// Blue, {0, 0, 255}, gives 12. A result of 0 covers both real black and a colour not found, so it
// cannot serve as a membership test.
int PaletteIndex(Colour c)
{
    for (int i = 0; i < int(PaletteColours.size()); ++i)
        if (PaletteColours[i] == c)
            return i;
    return 0;
}

std::optional<ScreenColours> SchemeColours(std::string_view name)
{
    // Items in list order: background, student information, headings,
    // marks, category marks, term marks, final mark, averages, changed.
    struct Scheme {
        const char *name;
        // Each row needs all nine names; a shorter one would still compile and leave null pointers
        // for named to read.
        const char *colours[ScreenColourCount];
    };
    static const Scheme schemes[] = {
        {"Default",
         {"clWhite", "clNavy", "clNavy", "clBlue", "clGreen", "clPurple", "clRed", "clNavy", "clRed"}},
        {"Classic",
         {"clBlue", "clAqua", "clAqua", "clWhite", "clLime", "clYellow", "clRed", "clAqua", "clRed"}},
        {"Light Blue",
         {"clAqua", "clBlack", "clBlack", "clBlue", "clFuchsia", "clMaroon", "clRed", "clBlack", "clRed"}},
        {"Monochrome",
         {"clBlack", "clWhite", "clWhite", "clWhite", "clWhite", "clWhite", "clYellow", "clWhite",
          "clYellow"}},
    };
    for (const Scheme &s : schemes) {
        // Scheme names must match exactly, case included, unlike the colour names inside the rows.
        if (name != s.name)
            continue;
        ScreenColours c;
        for (int i = 0; i < ScreenColourCount; ++i)
            c[i] = named(s.colours[i]);
        return c;
    }
    return std::nullopt;
}

} // namespace vx
