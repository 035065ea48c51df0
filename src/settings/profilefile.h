// INI files read and written the way Windows profile files behave: a missing
// file, section or key gives the default, names match without regard to
// case, and writing a key leaves everything else in the file as it was.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vx
{

class ProfileFile
{
public:
    explicit ProfileFile(std::string path);
    ~ProfileFile();
    ProfileFile(const ProfileFile &) = delete;
    ProfileFile &operator=(const ProfileFile &) = delete;

    // Reads the file. False when it cannot be opened; the profile is then
    // empty and every read gives its default, and loadError() tells why
    // (2 when there is no such file).
    bool Load();
    int loadError() const { return m_loadError; }
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Changes the value in memory; Save puts it on disk. Line breaks in the
    // value are dropped, since they would split the entry.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Replaces the file atomically (temporary file, fsync, rename). Returns 0
    // or an I/O result code.
    int Save() const;

    const std::string &path() const { return m_path; }

private:
    struct Impl;
    std::string m_path;
    std::unique_ptr<Impl> m;
    int m_loadError = 0;
};

// One-shot forms of the above, for a single key. Writing refuses (code 5 or
// 100) when an existing file cannot be read, rather than replace it.
std::string ReadProfileString(const std::string &path, std::string_view section, std::string_view key,
                              std::string_view def);
int WriteProfileString(const std::string &path, std::string_view section, std::string_view key,
                       std::string_view value);

// Writes data to path through the file writer (a temporary beside it, made
// durable before it replaces the old file and keeps its permission bits; a
// link is followed). Returns 0 or an I/O result code.
int WriteFileAtomically(const std::string &path, std::string_view data);

} // namespace vx
