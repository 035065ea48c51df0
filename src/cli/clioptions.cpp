#include "cli/clioptions.h"

// texts stay Windows-1252 bytes
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace vx::cli
{

namespace
{

std::optional<long> Integer(const CSimpleIniA &ini, const char *section, const char *key)
{
    const char *v = ini.GetValue(section, key, nullptr);
    if (!v)
        return std::nullopt;
    std::string_view s(v);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    long r = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), r);
    if (ec != std::errc() || p == s.data())
        return std::nullopt;
    return r;
}

void Toggle(const CSimpleIniA &ini, const char *section, const char *key, bool &out)
{
    if (auto v = Integer(ini, section, key))
        out = *v != 0;
}

void Text(const CSimpleIniA &ini, const char *section, const char *key, std::string &out)
{
    if (const char *v = ini.GetValue(section, key, nullptr))
        out = v;
}

} // namespace

bool ReadCliOptions(const std::string &file, Options &opt, std::string &error)
{
    CSimpleIniA ini(false, false, false);
    if (ini.LoadFile(file.c_str()) < 0) {
        error = "cannot read options file " + file;
        return false;
    }
    if (const char *v = ini.GetValue("class", "threshold", nullptr)) {
        char *end = nullptr;
        const double t = std::strtod(v, &end);
        if (end != v && t >= 0 && t <= 100)
            opt.threshold = t;
    }
    std::string s = opt.statsprintdef.str();
    Text(ini, "class", "statsprintdef", s);
    opt.statsprintdef = s;

    if (auto n = Integer(ini, "mark groups", "nummkgroupsdef"); n && *n >= 0 && *n <= MaxGroups)
        opt.nummkgroupsdef = static_cast<int16_t>(*n);
    for (int k = 1; k <= MaxGroups; ++k) {
        const std::string ks = std::to_string(k);
        mkgroup &g = opt.mkgroups[k];
        if (auto v = Integer(ini, "mark groups", ("start" + ks).c_str()); v && *v >= -32768 && *v <= 32767)
            g.low = static_cast<int16_t>(*v);
        if (auto v = Integer(ini, "mark groups", ("stop" + ks).c_str()); v && *v >= -32768 && *v <= 32767)
            g.high = static_cast<int16_t>(*v);
        std::string l = g.letter.str();
        Text(ini, "mark groups", ("letgrade" + ks).c_str(), l);
        g.letter = l;
        if (k > opt.nummkgroupsdef)
            g = mkgroup{};
    }

    Toggle(ini, "system", "classbackupdef", opt.classbackupdef);
    Toggle(ini, "system", "pwoptionondef", opt.pwoptionondef);
    std::string ext = opt.defrecext.str();
    Text(ini, "system", "defrecext", ext);
    opt.defrecext = ext.empty() ? std::string("REC") : ext;
    ext = opt.deftxtext.str();
    Text(ini, "system", "deftxtext", ext);
    opt.deftxtext = ext.empty() ? std::string("TXT") : ext;
    std::string fb = opt.fallbackpassword;
    Text(ini, "system", "fallbackpassword", fb);
    opt.fallbackpassword = ShortString<20>(fb).str();
    return true;
}

} // namespace vx::cli
