/*
 * Finds the options file, reads it into Options and writes it back in three separate portions.
 * LoadOptionsLocation has to run first, because it sets the directories from which OptionsFilePath
 * builds the path. LoadOptions then starts from the defaults, lets ReadOptions overlay the values
 * it can use, and copies some of them into the working values and the class record. Each save
 * loads the existing file before changing keys, and gives up if that file exists but cannot be
 * read. SaveOptions writes the main settings, SaveShutdownOptions those changed outside them
 * during a run, and SaveWindowPlacement the window's position.
 */
#include "settings/optionsfile.h"

#include "core/password.h"

#include "settings/colours.h"
#include "settings/directories.h"
#include "settings/markformat.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace vx
{

namespace
{

// Longest value, in bytes, that Reader passes on; it matches the largest ShortString in Options.
constexpr std::size_t ValueWidth = 255;

// The whole text must be a number, with no blanks around it: "0x1F" gives 31 and "-0x10" gives
// -16, while "12a" gives nothing.
std::optional<long long> ParseInteger(std::string_view s)
{
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (s.size() - i >= 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Catches an empty value, a lone sign and a bare "0x", none of which has a digit.
    if (i == s.size())
        return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // The limit is tested after every digit, so v is at most 2^31 before it is multiplied and
        // cannot overflow a long long. The limit is one above INT_MAX so that -2147483648 can be
        // read; +2147483648 passes as well, and the callers clamp it.
        v = v * base + d;
        if (v > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt; // not a 32-bit number, as the old reader saw it
    }
    return neg ? -v : v;
}

// A decimal number, optionally signed, with optional fraction and exponent.
std::optional<double> ParseReal(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    bool neg = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    // Without this test from_chars would also accept "inf", "nan" and a second minus sign. As NaN
    // cannot come out of here, the clamp in Reader::Real always has an ordinary number to work on.
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        return std::nullopt;
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // Anything left over makes the value invalid, even a trailing blank or percent sign: "65%"
    // gives nothing rather than 65. A number too large for a double, such as 1e999, is refused
    // too.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return neg ? -v : v;
}

// Typed access to the profile. A missing key leaves the out parameter as it was, which is how the
// defaults in Options survive. Only a reference is kept, so the profile must outlive the Reader.
class Reader
{
public:
    explicit Reader(const ProfileFile &p) : m_p(p) {}

    std::optional<std::string> Raw(const char *section, const char *key) const
    {
        // A value no key in the table has, to tell a missing key from an empty one.
        static const std::string missing("\x01missing\x01");
        std::string v = m_p.ReadString(section, key, missing);
        if (v == missing)
            return std::nullopt;
        if (v.size() > ValueWidth)
            v.resize(ValueWidth);
        return v;
    }
    template <std::size_t N> void Text(const char *section, const char *key, ShortString<N> &out) const
    {
        // A key that is present but empty still replaces the default; ReadOptions repairs the
        // fields that must not be empty.
        if (auto v = Raw(section, key))
            out = *v;
    }
    // The clamp is done in long long before narrowing, so 70000 with a range of 0 to 1000 becomes
    // 1000 and does not wrap round. lo and hi must themselves fit in int16_t. Text that is not an
    // integer keeps the default.
    void Int(const char *section, const char *key, int16_t &out, int lo, int hi) const
    {
        if (auto v = Raw(section, key))
            if (auto n = ParseInteger(*v))
                out = static_cast<int16_t>(std::clamp<long long>(*n, lo, hi));
    }
    void Int(const char *section, const char *key, int &out, int lo, int hi) const
    {
        if (auto v = Raw(section, key))
            if (auto n = ParseInteger(*v))
                out = static_cast<int>(std::clamp<long long>(*n, lo, hi));
    }
    // Any integer other than 0 means on. Words such as "yes" are not integers and leave the
    // default.
    void Toggle(const char *section, const char *key, bool &out) const
    {
        if (auto v = Raw(section, key))
            if (auto n = ParseInteger(*v))
                out = *n != 0;
    }
    // Malformed or empty reals read as 0, not as the default.
    void Real(const char *section, const char *key, double &out, double lo, double hi) const
    {
        if (auto v = Raw(section, key))
            out = std::clamp(ParseReal(*v).value_or(0.0), lo, hi);
    }
    // A name that ColourFromName does not know keeps the colour already in out.
    void ColourValue(const char *section, const char *key, Colour &out) const
    {
        if (auto v = Raw(section, key))
            if (auto c = ColourFromName(*v))
                out = *c;
    }

private:
    const ProfileFile &m_p;
};

std::string Toggle(bool b)
{
    return b ? "1" : "0";
}

// Colours are stored by name. One that has no name is written under the name of the fallback, so
// the next load brings back the fallback and not the colour in use.
std::string Name(Colour c, Colour fallback)
{
    std::string n = ColourName(c);
    return n.empty() ? ColourName(fallback) : n;
}

std::string Env(const char *name)
{
    const char *v = std::getenv(name);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return v ? v : "";
}

// Loads the options file for writing. False, after telling the user, when
// an existing file cannot be read: replacing it would lose its contents.
bool OpenForWriting(ProfileFile &p, Messages &m)
{
    if (p.Load() || IsNotFound(p.loadError()))
        return true;
    ShowIoError(m, p.loadError());
    return false;
}

// Both callers run this before they show progress, so on failure they can return without hiding
// it.
bool CheckOptionsDirectory(AppState &st, Messages &m)
{
    if (ValidateDirectory(st.work.optionsdir, PathWidth, st.work.startupdir, m))
        return true;
    m.ShowMessage(MessageKind::Warning, "Options not saved ...");
    return false;
}

bool Finish(const ProfileFile &p, Messages &m)
{
    const IoResult saved = p.Save();
    // Ends the progress display the caller began, before any error message is shown.
    m.HideProgress();
    if (saved != IoResult::Ok) {
        ShowIoError(m, saved);
        return false;
    }
    return true;
}

} // namespace

StartupEnv StartupEnv::FromProcess()
{
    StartupEnv e;
    std::error_code ec;
    // The error_code form does not throw: if the current directory cannot be found, for instance
    // because it was deleted, cwd stays empty and the home directory takes its place below.
    e.cwd = std::filesystem::current_path(ec).string();
    e.windir = Env("VELTRIX_WINDIR");
    e.xdgConfigHome = Env("XDG_CONFIG_HOME");
    e.home = HomeDirectory();
    if (e.cwd.empty())
        e.cwd = e.home;
    return e;
}

// The first of three places that applies is used: VELTRIX_WINDIR as it stands, then "veltrix"
// under XDG_CONFIG_HOME, then ".config/veltrix" under the home directory. A relative
// XDG_CONFIG_HOME is passed over, as the XDG rules require.
std::string WinIniDirectory(const StartupEnv &env)
{
    std::string dir;
    if (!env.windir.empty())
        dir = env.windir;
    else if (!env.xdgConfigHome.empty() && env.xdgConfigHome[0] == '/')
        dir = env.xdgConfigHome + "/veltrix";
    else
        dir = (env.home.empty() ? std::string("/") : env.home) + "/.config/veltrix";
    NormaliseDirectory(dir, PathWidth * 4);
    return dir;
}

void LoadOptionsLocation(WorkingValues &work, const StartupEnv &env)
{
    // Must be set before the options directory is worked out, since that is expanded against it.
    work.startupdir = env.cwd;
    NormaliseDirectory(work.startupdir, PathWidth * 4);
    const std::string winini = FindPathNoCase(WinIniDirectory(env), "WIN.INI");
    std::string dir = ReadProfileString(winini, "Veltrix", "inifilepath", "");
    // The limit applies to the text as stored; the expanded path below may grow to four times that
    // width.
    if (dir.size() > PathWidth)
        dir.resize(PathWidth);
    // Only "~" alone or before a slash stands for the home directory. With home "/home/t",
    // "~/marks" becomes "/home/t/marks", but "~marks" is left unchanged.
    if (!dir.empty() && dir[0] == '~' && !env.home.empty() && (dir.size() == 1 || dir[1] == '/'))
        dir = env.home + dir.substr(1);
    dir = ExpandDirectory(dir, work.startupdir);
    NormaliseDirectory(dir, PathWidth * 4);
    work.optionsdir = dir;
}

std::string OptionsFilePath(const WorkingValues &work)
{
    return FindPathNoCase(work.optionsdir.empty() ? work.startupdir : work.optionsdir, "vxwin.ini");
}

// Expects o to hold the defaults on entry, because missing keys are not touched. Numbers are
// clamped here, so code after a load can rely on the ranges given below.
void ReadOptions(const ProfileFile &profile, Options &o)
{
    const Reader r(profile);
    r.Real("class", "threshold", o.threshold, 0, 100);
    r.Int("class", "rwterm", o.rwterm, 1, MaxTerms);
    r.Real("class", "rwmark", o.rwmark, 0, 100);
    r.Text("class", "statsprintdef", o.statsprintdef);
    r.Toggle("class", "catprintdef", o.catprintdef);
    r.Toggle("class", "markdescprintdef", o.markdescprintdef);
    // Read over the full int16_t range so that the next step alone picks the width: 4 and 5 give
    // 3, and 9 gives 6.
    r.Int("class", "hflen", o.hflen, SHRT_MIN, SHRT_MAX);
    // Only two widths exist; anything else takes the nearer end.
    if (o.hflen != 3 && o.hflen != 6)
        o.hflen = o.hflen > 6 ? 6 : 3;
    r.Toggle("class", "uselongnames", o.uselongnames);
    r.Int("class", "extradef", o.extradef, 0, 60);
    r.Text("class", "teachername", o.teachername);
    r.Int("class", "numoftermsdef", o.numoftermsdef, 1, MaxTerms);

    r.Text("colours", "colorschemestr", o.colorschemestr);
    r.ColourValue("colours", "backgroundcolor", o.backgroundcolor);
    r.ColourValue("colours", "color_studinfo", o.color_studinfo);
    r.ColourValue("colours", "color_headings", o.color_headings);
    r.ColourValue("colours", "color_marks", o.color_marks);
    r.ColourValue("colours", "color_catmarks", o.color_catmarks);
    r.ColourValue("colours", "color_termmarks", o.color_termmarks);
    r.ColourValue("colours", "color_finalmarks", o.color_finalmarks);
    r.ColourValue("colours", "color_averages", o.color_averages);
    r.ColourValue("colours", "color_changed", o.color_changed);

    // The upper limit keeps the count a valid index into mkgroups. All groups are then read
    // whatever the count, and those beyond it are cleared afterwards. With a count of 4 and no
    // other keys, the default groups 5 and 6 are wiped and 1 to 4 stay.
    r.Int("mark groups", "nummkgroupsdef", o.nummkgroupsdef, 0, MaxGroups);
    for (int k = 1; k <= MaxGroups; ++k) {
        const std::string n = std::to_string(k);
        r.Int("mark groups", ("start" + n).c_str(), o.mkgroups[k].low, -1, 100);
        r.Int("mark groups", ("stop" + n).c_str(), o.mkgroups[k].high, -1, 100);
        r.Text("mark groups", ("letgrade" + n).c_str(), o.mkgroups[k].letter);
    }
    // Groups past the count are not in use and hold no range.
    for (int k = o.nummkgroupsdef + 1; k <= MaxGroups; ++k)
        o.mkgroups[k] = mkgroup{};

    r.Toggle("system", "classbackupdef", o.classbackupdef);
    r.Toggle("system", "usesystemdate", o.usesystemdate);
    r.Text("system", "devicename", o.devicename);
    r.Text("system", "printsizedef", o.printsizedef);
    r.Toggle("system", "numlock_on", o.numlock_on);
    r.Toggle("system", "pwoptionondef", o.pwoptionondef);
    r.Toggle("system", "capslock_on", o.capslock_on);
    r.Text("system", "defrecext", o.defrecext);
    r.Text("system", "deftxtext", o.deftxtext);
    r.Text("system", "defdatapath", o.defdatapath);
    r.Text("system", "commfilepath", o.commfilepath);
    if (auto v = r.Raw("system", "fallbackpassword"))
        o.fallbackpassword = FallbackPassword(*v);
    r.Int("system", "keepbackups", o.keepbackups, 0, 1000);
    // An empty key has replaced the default by now, so the extensions are put back here.
    if (o.defrecext.empty())
        o.defrecext = "REC";
    if (o.deftxtext.empty())
        o.deftxtext = "TXT";

    r.Toggle("misc", "showdecdef", o.showdecdef);

    for (int k = 1; k <= 5; ++k)
        r.Text("school info", ("heading" + std::to_string(k)).c_str(), o.heading[k]);

    r.Int("import columns", "namecol", o.namecol, 0, 80);
    r.Int("import columns", "studnocol", o.studnocol, 0, 80);
    r.Int("import columns", "hfcol", o.hfcol, 0, 80);
    r.Int("import columns", "telnocol", o.telnocol, 0, 80);

    // Far beyond any screen, but kept small enough that adding them cannot overflow.
    constexpr int Far = 1 << 20;
    WindowPlacement &wp = o.window;
    r.Int("window", "left", wp.left, -Far, Far);
    r.Int("window", "top", wp.top, -Far, Far);
    r.Int("window", "width", wp.width, 0, Far);
    r.Int("window", "height", wp.height, 0, Far);
    r.Toggle("window", "maximised", wp.maximised);
    // One unusable size discards the whole placement: a width of 0 with left 200 gives left 0 and
    // maximised on again, not a mixture of stored and default values.
    if (!wp.known())
        wp = WindowPlacement{};
}

bool LoadOptions(AppState &st, const ProgressText &progress)
{
    WorkingValues &w = st.work;
    if (w.optionsdir.empty())
        w.optionsdir = w.startupdir;
    ProfileFile p(OptionsFilePath(w));
    const bool found = p.Load();
    // The caller may pass an empty function when no progress is wanted.
    if (progress) {
        // A pipe or a device named vxwin.ini is not read: it could block start-up or never end.
        switch (p.loadFailure()) {
        case SettingsReadFailure::None: progress("Loading options file ..."); break;
        case SettingsReadFailure::NotRegular: progress("Options file is not a regular file ..."); break;
        case SettingsReadFailure::TooLarge: progress("Options file is too large ..."); break;
        default: progress("Options file not found ..."); break;
        }
    }
    // Starting from fresh defaults keeps values of an earlier load from showing through where the
    // file lacks a key. The options are usable even when the result is false, which only says that
    // no file was loaded.
    st.opt = Options{};
    ReadOptions(p, st.opt);
    SeedWorkingValues(st);
    return found;
}

// Copies the options that a run works on separately, so they can change without touching st.opt.
// It replaces the mark groups of the current class record.
void SeedWorkingValues(AppState &st)
{
    WorkingValues &w = st.work;
    if (w.optionsdir.empty())
        w.optionsdir = w.startupdir;
    st.cls.mkgroups = st.opt.mkgroups;
    st.cls.nummkgroups = st.opt.nummkgroupsdef;
    w.classbackup = st.opt.classbackupdef;
    w.PrintToFile = false;
    w.showdec = st.opt.showdecdef;
    // Kept beside showdec so that ShutdownOptionsChanged can tell whether the setting differs at
    // the end of the run.
    w.showdecAtStart = st.opt.showdecdef;
    w.classdir =
        st.opt.defdatapath.empty() ? w.startupdir : ExpandDirectory(st.opt.defdatapath, w.startupdir);
    NormaliseDirectory(w.classdir, PathWidth * 4);
}

bool SaveOptions(AppState &st, Messages &m)
{
    if (!CheckOptionsDirectory(st, m))
        return false;
    m.ShowProgress("Saving options ...");
    const Options &o = st.opt;
    // A default set, needed only for the fallback colour names below.
    const Options d;

    // These take effect in the running program before the file is opened, so they hold even if the
    // write then fails.
    st.cls.statsbasis = o.statsprintdef;
    st.work.catprint = o.catprintdef;
    st.work.markdescprint = o.markdescprintdef;
    st.work.extrarows = o.extradef;

    ProfileFile p(OptionsFilePath(st.work));
    if (!OpenForWriting(p, m)) {
        m.HideProgress();
        return false;
    }
    // Percentages keep one decimal place in the file, so 66.67 is stored as "66.7" and read back
    // as 66.7.
    p.WriteString("class", "threshold", FormatPercent(o.threshold));
    p.WriteString("class", "rwterm", std::to_string(o.rwterm));
    p.WriteString("class", "rwmark", FormatPercent(o.rwmark));
    p.WriteString("class", "statsprintdef", o.statsprintdef.str());
    p.WriteString("class", "catprintdef", Toggle(o.catprintdef));
    p.WriteString("class", "markdescprintdef", Toggle(o.markdescprintdef));
    p.WriteString("class", "hflen", std::to_string(o.hflen));
    p.WriteString("class", "uselongnames", Toggle(o.uselongnames));
    p.WriteString("class", "extradef", std::to_string(o.extradef));
    p.WriteString("class", "teachername", o.teachername.str());
    p.WriteString("class", "numoftermsdef", std::to_string(o.numoftermsdef));

    p.WriteString("colours", "colorschemestr", o.colorschemestr.str());
    p.WriteString("colours", "backgroundcolor", Name(o.backgroundcolor, d.backgroundcolor));
    p.WriteString("colours", "color_studinfo", Name(o.color_studinfo, d.color_studinfo));
    p.WriteString("colours", "color_headings", Name(o.color_headings, d.color_headings));
    p.WriteString("colours", "color_marks", Name(o.color_marks, d.color_marks));
    p.WriteString("colours", "color_catmarks", Name(o.color_catmarks, d.color_catmarks));
    p.WriteString("colours", "color_termmarks", Name(o.color_termmarks, d.color_termmarks));
    p.WriteString("colours", "color_finalmarks", Name(o.color_finalmarks, d.color_finalmarks));
    p.WriteString("colours", "color_averages", Name(o.color_averages, d.color_averages));
    p.WriteString("colours", "color_changed", Name(o.color_changed, d.color_changed));

    // Clamped again because the options may have been changed since they were read, and the count
    // decides which groups are taken from mkgroups.
    const int count = std::clamp<int>(o.nummkgroupsdef, 0, MaxGroups);
    p.WriteString("mark groups", "nummkgroupsdef", std::to_string(count));
    for (int k = 1; k <= MaxGroups; ++k) {
        const std::string n = std::to_string(k);
        // Unused groups are written as empty ones, so that old ranges do not stay in the file when
        // the count goes down.
        const mkgroup g = k <= count ? o.mkgroups[k] : mkgroup{};
        p.WriteString("mark groups", "start" + n, std::to_string(g.low));
        p.WriteString("mark groups", "stop" + n, std::to_string(g.high));
        p.WriteString("mark groups", "letgrade" + n, g.letter.str());
    }

    p.WriteString("system", "classbackupdef", Toggle(o.classbackupdef));
    p.WriteString("system", "usesystemdate", Toggle(o.usesystemdate));
    p.WriteString("system", "numlock_on", Toggle(o.numlock_on));
    p.WriteString("system", "pwoptionondef", Toggle(o.pwoptionondef));
    p.WriteString("system", "capslock_on", Toggle(o.capslock_on));
    p.WriteString("system", "defrecext", o.defrecext.str());
    p.WriteString("system", "deftxtext", o.deftxtext.str());
    p.WriteString("system", "devicename", o.devicename.str());
    p.WriteString("system", "printsizedef", o.printsizedef.str());
    p.WriteString("system", "defdatapath", o.defdatapath.str());
    p.WriteString("system", "commfilepath", o.commfilepath.str());
    return Finish(p, m);
}

// Decimal marks are compared with the value at the start, so switching them on and off again does
// not count as a change.
bool ShutdownOptionsChanged(const AppState &st)
{
    return st.work.showdec != st.work.showdecAtStart || st.work.headingschanged || st.work.importchanged;
}

bool SaveShutdownOptions(AppState &st, Messages &m)
{
    if (!CheckOptionsDirectory(st, m))
        return false;
    m.ShowProgress("Saving options ...");
    // The display toggle lives in the working values during the run and becomes the stored default
    // only here.
    st.opt.showdecdef = st.work.showdec;
    const Options &o = st.opt;
    ProfileFile p(OptionsFilePath(st.work));
    if (!OpenForWriting(p, m)) {
        m.HideProgress();
        return false;
    }
    p.WriteString("misc", "showdecdef", Toggle(o.showdecdef));
    for (int k = 1; k <= 5; ++k)
        p.WriteString("school info", "heading" + std::to_string(k), o.heading[k].str());
    p.WriteString("import columns", "namecol", std::to_string(o.namecol));
    p.WriteString("import columns", "studnocol", std::to_string(o.studnocol));
    p.WriteString("import columns", "hfcol", std::to_string(o.hfcol));
    p.WriteString("import columns", "telnocol", std::to_string(o.telnocol));
    return Finish(p, m);
}

// Reports failure through the result alone and shows no messages. A missing options directory is
// not created; the placement is simply not saved.
bool SaveWindowPlacement(AppState &st, const WindowPlacement &placement)
{
    std::error_code ec;
    if (st.work.optionsdir.empty() || !std::filesystem::is_directory(st.work.optionsdir, ec))
        return false;
    ProfileFile p(OptionsFilePath(st.work));
    // An options file that exists but cannot be read must not be replaced.
    if (!p.Load() && !IsNotFound(p.loadError()))
        return false;
    p.WriteString("window", "left", std::to_string(placement.left));
    p.WriteString("window", "top", std::to_string(placement.top));
    p.WriteString("window", "width", std::to_string(placement.width));
    p.WriteString("window", "height", std::to_string(placement.height));
    p.WriteString("window", "maximised", Toggle(placement.maximised));
    if (p.Save() != IoResult::Ok)
        return false;
    // Updated only after a successful save, so st.opt.window does not claim a placement the file
    // lacks.
    st.opt.window = placement;
    return true;
}

// Needs the working values from SeedWorkingValues, since the mark format follows w.showdec and not
// the stored option.
void ResetToEmptyClass(AppState &st, KeyboardLocks &locks)
{
    WorkingValues &w = st.work;
    const Options &o = st.opt;
    st.cls.ResetToNoClass();
    w.MarkFormat = MarkFormatFor(w.showdec);
    if (w.classdir.empty())
        w.classdir = w.startupdir;
    w.namewidth = o.uselongnames ? 20 : 14;
    // The lock state is recorded once, before the first change below. Recording it on a later
    // reset would capture the settings made here instead of the user's own.
    if (!w.keyboardStateRecorded) {
        locks.RecordState();
        w.keyboardStateRecorded = true;
    }
    locks.SetCapsLock(o.capslock_on);
    locks.SetNumLock(o.numlock_on);
    w.pwoption = o.pwoptionondef;
    w.catprint = o.catprintdef;
    w.markdescprint = o.markdescprintdef;
    // The option is kept as read, so a text that names no print size is settled only here, as
    // Large.
    w.printsize = ChoiceFromText<PrintSize>(o.printsizedef.str()).value_or(PrintSize::Large);
    w.extrarows = o.extradef;
    st.cls.statsbasis = o.statsprintdef;
    w.statsbasis = o.statsprintdef.str();
    w.devicename = "LOG.TXT";
    w.headingschanged = false;
    w.importchanged = false;
}

} // namespace vx
