// Scratch directories and small file helpers for the settings tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vx::test
{

// Owns a fresh directory for one scope and deletes it with all its contents at the end.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp overwrites the six X in place, so it needs a writable buffer.
        std::string t = (std::filesystem::temp_directory_path() / "vxset.XXXXXX").string();
        m_path = ::mkdtemp(t.data()) ? t : std::string();
    }
    ~TempDir()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // The directory with a closing '/'.
    std::string dir() const { return m_path + "/"; }
    std::string file(const std::string &name) const { return dir() + name; }

private:
    std::string m_path;
};

inline void WriteFile(const std::string &path, const std::string &bytes)
{
    // Binary mode keeps CR LF as given; the temporary stream closes, and so flushes, at the end of
    // the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace vx::test
