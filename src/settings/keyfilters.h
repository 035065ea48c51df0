// The character sets that edit fields and grid columns accept, as
// Windows-1252 bytes; any other key is dropped without a sound. Backspace is
// in every set. A set with the letters takes the accented letters of
// Windows-1252 too, so names such as "Zoë" or "Côté" can be typed, except
// the sets for class names and passwords: those stay within A-Z, because
// class names become file names and passwords are encoded letter by letter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx
{

class KeyFilter
{
public:
    constexpr KeyFilter(bool digits, bool letters, std::string_view extra, bool accented = true)
    {
        add('\b');
        if (digits)
            for (char c = '0'; c <= '9'; ++c)
                add(c);
        if (letters) {
            for (char c = 'A'; c <= 'Z'; ++c) {
                add(c);
                add(static_cast<char>(c - 'A' + 'a'));
            }
        }
        if (letters && accented) {
            // Š Œ Ž š œ ž Ÿ, then À to ÿ without × and ÷.
            for (unsigned char c : {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F})
                add(static_cast<char>(c));
            for (int c = 0xC0; c <= 0xFF; ++c)
                if (c != 0xD7 && c != 0xF7)
                    add(static_cast<char>(c));
        }
        for (char c : extra)
            add(c);
    }

    constexpr bool Accepts(unsigned char c) const { return (m_bits[c >> 6] >> (c & 63)) & 1u; }
    // The text without the characters the set does not accept.
    std::string Filter(std::string_view text) const
    {
        std::string s;
        for (char c : text)
            if (Accepts(static_cast<unsigned char>(c)))
                s += c;
        return s;
    }

private:
    constexpr void add(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        m_bits[u >> 6] |= std::uint64_t{1} << (u & 63);
    }
    std::array<std::uint64_t, 4> m_bits{};
};

inline constexpr KeyFilter DigitKeys{true, false, ""};
inline constexpr KeyFilter LetterKeys{false, true, ""};
inline constexpr KeyFilter AlphanumKeys{true, true, ""};
inline constexpr KeyFilter NameKeys{true, true, " '(),-.;"};
inline constexpr KeyFilter StudentNumberKeys{true, true, " -."};
inline constexpr KeyFilter CodeKeys{true, true, "-"};
inline constexpr KeyFilter ClassNameKeys{true, true, "-", false};
inline constexpr KeyFilter PasswordKeys{true, true, "", false};
inline constexpr KeyFilter TelephoneKeys{true, true, "()-"};
inline constexpr KeyFilter DateKeys{true, true, " ,-/"};
// '/' and '~' as well, since Linux paths are made of them.
inline constexpr KeyFilter PathKeys{true, true, "-.:\\_/~"};
inline constexpr KeyFilter FileNameKeys{true, true, "-."};
inline constexpr KeyFilter TextKeys{true, true, " &(),-./:;\\_"};

} // namespace vx
