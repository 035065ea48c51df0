/*
 * Binds seven of the start-up hooks to the settings functions, with captureless lambdas that work
 * on the state passed in. It leaves createWindows empty for the caller to fill.
 */
#include "shell/settingshooks.h"

#include "settings/comments.h"
#include "settings/optionsfile.h"

namespace vx
{

StartupHooks SettingsStartupHooks()
{
    StartupHooks h;
    h.loadOptionsLocation = [](AppState &s) { LoadOptionsLocation(s.work, StartupEnv::FromProcess()); };
    h.loadOptions = [](AppState &s, const TitleText &t) { LoadOptions(s, t); };
    h.loadComments = [](AppState &s, const TitleText &t) {
        // Takes its paths from s.opt and s.work, so the location and options hooks have to run
        // first.
        LoadComments(s.comments, s.opt.commfilepath, s.work.startupdir, t);
    };
    h.resetToEmptyClass = [](AppState &s, KeyboardLocks &k) { ResetToEmptyClass(s, k); };
    h.shutdownOptionsChanged = [](const AppState &s) { return ShutdownOptionsChanged(s); };
    h.saveShutdownOptions = [](AppState &s, Messages &m) { return SaveShutdownOptions(s, m); };
    h.saveWindowPlacement = [](AppState &s, const WindowPlacement &p) { return SaveWindowPlacement(s, p); };
    return h;
}

} // namespace vx
