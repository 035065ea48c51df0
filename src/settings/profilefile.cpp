#include "settings/profilefile.h"

#include "core/filewriter.h"
#include "core/messages.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace vx
{

namespace
{

bool IsCommentOrBlank(std::string_view line)
{
    for (char c : line) {
        if (c == ' ' || c == '\t')
            continue;
        return c == ';' || c == '#';
    }
    return true;
}

bool HasComment(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find_first_of("\r\n", i);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view line = text.substr(i, e - i);
        auto f = line.find_first_not_of(" \t");
        if (f != std::string_view::npos && (line[f] == ';' || line[f] == '#'))
            return true;
        i = e + 1;
    }
    return false;
}

// Line breaks as '\n' only, without blank lines at either end.
std::string TidyBlock(std::string_view text)
{
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            s += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            s += text[i];
        }
    }
    auto b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\n");
    // keep the start of the first line as it was, only drop whole blank lines
    b = s.rfind('\n', b);
    b = b == std::string::npos ? 0 : b + 1;
    return s.substr(b, e + 1 - b);
}

std::string Clean(std::string_view v)
{
    std::string s;
    s.reserve(v.size());
    for (char c : v)
        if (c != '\r' && c != '\n' && c != '\0')
            s += c;
    return s;
}

} // namespace

struct ProfileFile::Impl {
    CSimpleIniA ini{false, true, false};
    // Comment lines that the INI parser would drop: a file holding nothing
    // but comments, or comments after the last entry.
    std::string preamble;
    std::string trailer;
    std::string unread;

    Impl() { ini.SetSpaces(false); }
};

ProfileFile::ProfileFile(std::string path) : m_path(std::move(path)), m(std::make_unique<Impl>())
{
}
ProfileFile::~ProfileFile() = default;

IoResult ReadSettingsFile(const std::string &path, std::string &out, SettingsReadFailure &failure)
{
    const int err = ReadRegularFile(path, MaxSettingsFileBytes, out);
    failure = SettingsReadFailure::None;
    switch (err) {
    case 0: return IoResult::Ok;
    case EFBIG: failure = SettingsReadFailure::TooLarge; return IoResult::DiskReadError;
    case EIO: failure = SettingsReadFailure::ReadFailed; return IoResult::DiskReadError;
    case NotRegularFile: {
        // a directory is not there as a file; a pipe or device is refused
        std::error_code ec;
        failure =
            fs::is_directory(path, ec) ? SettingsReadFailure::CannotOpen : SettingsReadFailure::NotRegular;
        return IoResult::FileAccessDenied;
    }
    default: failure = SettingsReadFailure::CannotOpen; return IoResultForFile(err, path);
    }
}

bool ProfileFile::Load()
{
    m = std::make_unique<Impl>();
    std::string data;
    m_loadError = ReadSettingsFile(m_path, data, m_loadFailure);
    if (m_loadError != IoResult::Ok)
        return false;

    // The parser stops at a NUL byte; what follows is kept as it was and
    // written back unread.
    if (auto z = data.find('\0'); z != std::string::npos) {
        m->unread = data.substr(z);
        data.resize(z);
    }

    // Every CR LF, LF or lone CR ends a line, as the writer sees them, so
    // that a save cannot join or split what the reader saw.
    std::string unified;
    unified.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\r') {
            unified += '\n';
            if (i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            unified += data[i];
        }
    }
    data.swap(unified);

    std::size_t lastEntryEnd = std::string::npos;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t e = data.find_first_of("\r\n", i);
        if (e == std::string::npos)
            e = data.size();
        if (!IsCommentOrBlank(std::string_view(data).substr(i, e - i)))
            lastEntryEnd = e;
        i = e + 1;
    }
    if (lastEntryEnd == std::string::npos) {
        m->preamble = TidyBlock(data);
        return true;
    }
    std::string_view rest = std::string_view(data).substr(lastEntryEnd);
    if (HasComment(rest))
        m->trailer = TidyBlock(rest);
    data.resize(lastEntryEnd);
    if (m->ini.LoadData(data.data(), data.size()) < 0)
        m = std::make_unique<Impl>();
    return true;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const
{
    const std::string s(section), k(key);
    const char *v = m->ini.GetValue(s.c_str(), k.c_str(), nullptr);
    if (!v)
        return std::string(def);
    // Quotes around a value are not part of it.
    std::string_view r(v);
    if (r.size() >= 2 && r.front() == '"' && r.back() == '"')
        r = r.substr(1, r.size() - 2);
    return std::string(r);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string s = Clean(section), k = Clean(key);
    std::string v = Clean(value);
    // Quoted, a value keeps its outer blanks and its own quotes.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (!v.empty() &&
        (blank(v.front()) || blank(v.back()) || (v.size() >= 2 && v.front() == '"' && v.back() == '"')))
        v = '"' + v + '"';
    // Without multi-key mode the first entry of the key takes the value in
    // place, keeping its spelling, position and comment, as Windows does.
    m->ini.SetMultiKey(false);
    m->ini.SetValue(s.c_str(), k.c_str(), v.c_str(), nullptr, false);
    m->ini.SetMultiKey(true);
}

IoResult ProfileFile::Save() const
{
    std::string body;
    if (m->ini.Save(body, m->ini.IsUnicode()) < 0)
        return IoResult::DiskWriteError;
    std::string text = m->preamble;
    if (!text.empty() && !body.empty())
        text += "\n\n";
    text += body;
    if (!m->trailer.empty()) {
        if (!text.empty())
            text += "\n";
        text += m->trailer;
        text += "\n";
    } else if (!m->preamble.empty() && body.empty()) {
        text += "\n";
    }
    // DOS line ends, as the files of the old program have.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += '\r';
        out += c;
    }
    out += m->unread;
    return WriteFileAtomically(m_path, out);
}

std::string ReadProfileString(const std::string &path, std::string_view section, std::string_view key,
                              std::string_view def)
{
    ProfileFile p(path);
    p.Load();
    return p.ReadString(section, key, def);
}

IoResult WriteProfileString(const std::string &path, std::string_view section, std::string_view key,
                            std::string_view value)
{
    ProfileFile p(path);
    if (!p.Load() && !IsNotFound(p.loadError()))
        return p.loadError();
    p.WriteString(section, key, value);
    return p.Save();
}

IoResult WriteFileAtomically(const std::string &path, std::string_view data)
{
    const int err = ReplaceFile(path, data);
    return err == 0 ? IoResult::Ok : IoResultForFile(err, path);
}

} // namespace vx
