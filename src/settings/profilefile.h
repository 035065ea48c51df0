// INI files read and written the way Windows profile files behave: a missing
// file, section or key gives the default, names match without regard to
// case, and writing a key leaves everything else in the file as it was.
#pragma once

#include "core/ioresult.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vx
{

// Settings files (WIN.INI, vxwin.ini, COMMENTS.VX) are a few kilobytes; a
// bigger one is not what it is named.
constexpr std::size_t MaxSettingsFileBytes = 1 << 20;

// Why a settings file gave nothing.
enum class SettingsReadFailure {
    None,
    CannotOpen, // missing, a directory, no permission
    NotRegular, // a pipe or a device: it could block or never end
    TooLarge,   // more than MaxSettingsFileBytes
    ReadFailed,
};

// Reads a whole regular file of at most MaxSettingsFileBytes into out,
// never waiting on a pipe. Returns the I/O result (FileNotFound or
// PathNotFound for a missing file, FileAccessDenied for a directory or what
// is not a regular file, DiskReadError for a file too large or unreadable),
// and the reason in failure.
IoResult ReadSettingsFile(const std::string &path, std::string &out, SettingsReadFailure &failure);

class ProfileFile
{
public:
    explicit ProfileFile(std::string path);
    ~ProfileFile();
    ProfileFile(const ProfileFile &) = delete;
    ProfileFile &operator=(const ProfileFile &) = delete;

    // Reads the file. False when it cannot be opened; the profile is then
    // empty and every read gives its default, and loadError() tells why
    // (FileNotFound when there is no such file).
    bool Load();
    IoResult loadError() const { return m_loadError; }
    SettingsReadFailure loadFailure() const { return m_loadFailure; }
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Changes the value in memory; Save puts it on disk. Line breaks in the
    // value are dropped, since they would split the entry.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Replaces the file atomically (temporary file, fsync, rename).
    IoResult Save() const;

    const std::string &path() const { return m_path; }

private:
    struct Impl;
    std::string m_path;
    std::unique_ptr<Impl> m;
    IoResult m_loadError = IoResult::Ok;
    SettingsReadFailure m_loadFailure = SettingsReadFailure::None;
};

// One-shot forms of the above, for a single key. Writing refuses (with the
// load's error) when an existing file cannot be read, rather than replace it.
std::string ReadProfileString(const std::string &path, std::string_view section, std::string_view key,
                              std::string_view def);
IoResult WriteProfileString(const std::string &path, std::string_view section, std::string_view key,
                            std::string_view value);

// Writes data to path through the file writer (a temporary beside it, made
// durable before it replaces the old file and keeps its permission bits; a
// link is followed).
IoResult WriteFileAtomically(const std::string &path, std::string_view data);

} // namespace vx
