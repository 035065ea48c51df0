// The settings of vxwin.ini, each under its key name, with the defaults the
// program starts with when the file or a key is missing.
#pragma once

#include "core/choicetext.h"
#include "core/classrec.h"
#include "core/fixed.h"

#include <cstdint>
#include <string>

namespace vx
{

// The print sizes of the reports, largest first.
enum class PrintSize { Large, Medium, Small, Tiny };

template <> struct ChoiceNames<PrintSize> {
    static constexpr ChoiceTexts<PrintSize, 4> texts{{{PrintSize::Large, "Large"},
                                                      {PrintSize::Medium, "Medium"},
                                                      {PrintSize::Small, "Small"},
                                                      {PrintSize::Tiny, "Tiny"}}};
};

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour &) const = default;
};

// Where the main window stood when the program last closed, in screen
// pixels of its client area; width 0 means no run has left one yet.
struct WindowPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    bool maximised = true;
    bool known() const { return width > 0 && height > 0; }
    bool operator==(const WindowPlacement &) const = default;
};

struct Options {
    // [class]
    double threshold = 0.0;
    int16_t rwterm = 3;
    double rwmark = 65.0;
    ShortString<20> statsprintdef{"Term"}; // kept as read: ChoiceFromText<StatsBasis> decides
    bool catprintdef = true;
    bool markdescprintdef = true;
    int16_t hflen = 3;
    bool uselongnames = true;
    int16_t extradef = 2;
    ShortString<20> teachername;
    int16_t numoftermsdef = 4;

    // [colours]
    ShortString<20> colorschemestr{"Default"};
    Colour backgroundcolor{255, 255, 255};
    Colour color_studinfo{0, 0, 128};
    Colour color_headings{0, 0, 128};
    Colour color_marks{0, 0, 128};
    Colour color_catmarks{0, 128, 0};
    Colour color_termmarks{128, 0, 128};
    Colour color_finalmarks{255, 0, 0};
    Colour color_averages{0, 0, 128};
    Colour color_changed{255, 0, 0};

    // [mark groups]: start/stop/letgrade k are mkgroups[k].low/high/letter
    int16_t nummkgroupsdef = 6;
    Arr1<mkgroup, MaxGroups> mkgroups = DefaultMarkGroups();

    // [system]
    bool classbackupdef = false;
    bool usesystemdate = true;
    ShortString<20> devicename{"LOG.TXT"};
    ShortString<20> printsizedef{"Large"}; // kept as read: ChoiceFromText<PrintSize> decides
    bool numlock_on = true;
    bool pwoptionondef = false;
    bool capslock_on = true;
    ShortString<20> defrecext{"REC"};
    ShortString<20> deftxtext{"TXT"};
    ShortString<255> defdatapath;
    ShortString<255> commfilepath;
    // Used for a protected class whose stored password line is empty.
    // Read from the file but never written back.
    std::string fallbackpassword = "MARIGOLD";
    // Dated backups kept per class; 0 makes none. Set by hand, never written.
    int16_t keepbackups = 20;

    // [misc]
    bool showdecdef = false;

    // [school info]
    Arr1<ShortString<20>, 5> heading;

    // [import columns]
    int16_t namecol = 5;
    int16_t studnocol = 26;
    int16_t hfcol = 34;
    int16_t telnocol = 38;

    // [window]
    WindowPlacement window;

    static Arr1<mkgroup, MaxGroups> DefaultMarkGroups()
    {
        Arr1<mkgroup, MaxGroups> g;
        const struct {
            int16_t lo, hi;
            const char *l;
        } d[6] = {{80, 100, "A"}, {70, 79, "B"}, {60, 69, "C"}, {50, 59, "D"}, {20, 49, "E"}, {0, 19, "F"}};
        for (int k = 1; k <= 6; ++k)
            g[k] = mkgroup{d[k - 1].lo, d[k - 1].hi, d[k - 1].l};
        return g;
    }
    bool operator==(const Options &) const = default;
};

} // namespace vx
