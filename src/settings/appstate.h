// The state of one run of the program: the open class, the settings, the
// working values seeded from them, and the comments. Created once in main()
// and handed to every window by reference; tests build their own.
#pragma once

#include "core/classrec.h"
#include "settings/options.h"

#include <array>
#include <string>

namespace vx
{

struct commrec {
    int16_t commnum = -1;
    ShortString<75> commtext;
};

struct Comments {
    Arr1<commrec, 100> commtable;
    int commcount = 0;
    std::array<int16_t, 1000> commindex{}; // comment number -> slot, 0 = none
};

// Values derived from the settings at start-up and on every reset to an
// empty class, changed during the run by the windows.
struct WorkingValues {
    std::string startupdir; // where the program was started, normalised
    std::string optionsdir; // directory of vxwin.ini
    std::string classdir;   // where classes are opened and saved
    std::string MarkFormat = "%3.0f";
    bool showdec = false;        // Decimal Marks display toggle
    bool showdecAtStart = false; // showdecdef as read at start-up
    bool showcats = true;        // Mark Categories display toggle
    bool blanknames = false;     // Blank Names display toggle
    bool gridlines = true;       // GridLines display toggle
    int namewidth = 20;          // 20, or 14 without long names
    bool pwoption = false;       // show the password prompt
    bool classbackup = false;    // make .bkr/.bkt backups on save
    bool PrintToFile = false;
    bool catprint = true; // marks printout defaults
    bool markdescprint = true;
    PrintSize printsize = PrintSize::Large;
    int extrarows = 2; // blank sheets
    // The basis the statistics windows start with: the setting's text until
    // a window picks "Term" or "Final". It goes into the class record as it
    // is, so a setting that names no basis reaches the record unchanged.
    std::string statsbasis = "Term";
    std::string devicename = "LOG.TXT";
    bool headingschanged = false;
    bool importchanged = false;
    bool keyboardStateRecorded = false; // the lock states to give back at exit are kept
};

struct AppState {
    classrec cls;
    Options opt;
    WorkingValues work;
    Comments comments;
};

} // namespace vx
