// Helpers for tests that read and write class files in a scratch directory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vx::test
{

class TempDir
{
public:
    TempDir()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("vxtest-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string str() const { return m_path.string(); }
    std::filesystem::path operator/(const std::string &f) const { return m_path / f; }

    void write(const std::string &name, const std::string &data) const
    {
        std::ofstream(m_path / name, std::ios::binary) << data;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(m_path / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string &name) const { return std::filesystem::exists(m_path / name); }
    std::set<std::string> names() const
    {
        std::set<std::string> n;
        for (const auto &e : std::filesystem::directory_iterator(m_path))
            n.insert(e.path().filename().string());
        return n;
    }

private:
    std::filesystem::path m_path;
};

// Lines joined with CR LF, as the class text file stores them.
inline std::string Lines(std::initializer_list<std::string> lines)
{
    std::string s;
    for (const auto &l : lines)
        s += l + "\r\n";
    return s;
}

// One fixed-size binary record, filled field by field at given offsets.
class Record
{
public:
    explicit Record(std::size_t size) : m_bytes(size, '\0') {}
    Record &i16(std::size_t off, int v)
    {
        m_bytes[off] = static_cast<char>(v & 0xff);
        m_bytes[off + 1] = static_cast<char>((v >> 8) & 0xff);
        return *this;
    }
    template <typename Bytes> Record &bytes(std::size_t off, const Bytes &b)
    {
        for (int x : b)
            m_bytes[off++] = static_cast<char>(x);
        return *this;
    }
    Record &str(std::size_t off, const std::string &s)
    {
        m_bytes[off] = static_cast<char>(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            m_bytes[off + 1 + i] = s[i];
        return *this;
    }
    const std::string &data() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The 6-byte forms of a few values, written out by hand.
inline std::array<int, 6> RealMinus1()
{
    return {0x81, 0, 0, 0, 0, 0x80};
}
inline std::array<int, 6> Real100()
{
    return {0x87, 0, 0, 0, 0, 0x48};
}
inline std::array<int, 6> Real4()
{
    return {0x83, 0, 0, 0, 0, 0};
}

// "NOPASSWORD" and "SECRET1" as stored (fillers Q), and what an empty line means.
inline const std::string StoredNoPassword = "QUQVQWQHQZQZQDQVQYQK";
inline const std::string StoredSecret1 = "QZQLQJQYQLQAQ4";

} // namespace vx::test
