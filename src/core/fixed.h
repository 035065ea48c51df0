// Small fixed-size building blocks of the class record: arrays indexed from 1
// and byte strings that never grow past their width.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

namespace vx
{

// An array of N elements indexed 1..N, as every table of the class record is.
template <typename T, std::size_t N> struct Arr1 {
    std::array<T, N> v{};

    T &operator[](int i)
    {
        assert(i >= 1 && static_cast<std::size_t>(i) <= N);
        return v[static_cast<std::size_t>(i - 1)];
    }
    const T &operator[](int i) const
    {
        assert(i >= 1 && static_cast<std::size_t>(i) <= N);
        return v[static_cast<std::size_t>(i - 1)];
    }
    static constexpr int size() { return static_cast<int>(N); }
    void fill(const T &x) { v.fill(x); }
    auto begin() { return v.begin(); }
    auto end() { return v.end(); }
    auto begin() const { return v.begin(); }
    auto end() const { return v.end(); }
    bool operator==(const Arr1 &) const = default;
};

// A text of at most N single-byte (Windows-1252) characters; a longer
// assignment is cut to N.
template <std::size_t N> class ShortString
{
public:
    ShortString() = default;
    ShortString(std::string_view s) { assign(s); }
    ShortString(const char *s) { assign(s ? std::string_view(s) : std::string_view()); }
    ShortString(const std::string &s) { assign(s); }

    ShortString &operator=(std::string_view s)
    {
        assign(s);
        return *this;
    }
    ShortString &operator=(const std::string &s)
    {
        assign(s);
        return *this;
    }
    ShortString &operator=(const char *s)
    {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }

    const std::string &str() const { return m_text; }
    operator const std::string &() const { return m_text; }
    const char *c_str() const { return m_text.c_str(); }
    std::size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    static constexpr std::size_t width() { return N; }
    void clear() { m_text.clear(); }

    bool operator==(const ShortString &o) const = default;
    bool operator==(std::string_view o) const { return m_text == o; }
    bool operator==(const std::string &o) const { return m_text == o; }
    bool operator==(const char *o) const { return m_text == std::string_view(o); }

private:
    void assign(std::string_view s) { m_text.assign(s.substr(0, N)); }
    std::string m_text;
};

} // namespace vx
