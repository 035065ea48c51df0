// Finding, reading and writing vxwin.ini, and the working values seeded from
// it at start-up and whenever the program returns to an empty class.
#pragma once

#include "core/messages.h"
#include "settings/appstate.h"
#include "settings/comments.h"
#include "settings/keyboardlocks.h"
#include "settings/profilefile.h"

#include <string>

namespace vx
{

// What start-up takes from the process, gathered so tests can set it.
struct StartupEnv {
    std::string cwd;           // working directory
    std::string windir;        // $VELTRIX_WINDIR
    std::string xdgConfigHome; // $XDG_CONFIG_HOME
    std::string home;          // $HOME
    static StartupEnv FromProcess();
};

// The directory holding WIN.INI, ending in '/'.
std::string WinIniDirectory(const StartupEnv &env);

// Sets work.startupdir, and work.optionsdir from [Veltrix] inifilepath of
// WIN.INI (empty when the key is missing or empty).
void LoadOptionsLocation(WorkingValues &work, const StartupEnv &env);

// The options file in work.optionsdir.
std::string OptionsFilePath(const WorkingValues &work);

// Every key of the profile into opt, with the defaults for missing keys and
// out-of-range values brought into range. opt should start as Options{}.
void ReadOptions(const ProfileFile &profile, Options &opt);

// Reads vxwin.ini into st.opt (defaults when it is missing or unreadable)
// and seeds the working values that depend on it. Returns whether the file
// was found.
bool LoadOptions(AppState &st, const ProgressText &progress = {});

// The working values that follow the options just read: the class's mark
// groups, backup switch, decimal marks, class directory.
void SeedWorkingValues(AppState &st);

// Writes [class], [colours], [mark groups] and [system]. False, after the
// user has been told, when the options directory is missing or the file
// cannot be written.
bool SaveOptions(AppState &st, Messages &m);

// Whether the decimal-marks state, the headings or the import columns
// changed during the run, so that SaveShutdownOptions is due.
bool ShutdownOptionsChanged(const AppState &st);

// Writes [misc], [school info] and [import columns].
bool SaveShutdownOptions(AppState &st, Messages &m);

// The settings' part of returning to an empty class, after the class record
// is reset: mark format, class directory, name width, keyboard locks (their
// state recorded the first time), print defaults, statistics basis, print
// file name and change flags.
// Writes [window] with the main window's placement, quietly: a placement
// that cannot be kept is not worth a message. False when nothing was written.
bool SaveWindowPlacement(AppState &st, const WindowPlacement &placement);

void ResetToEmptyClass(AppState &st, KeyboardLocks &locks);

} // namespace vx
