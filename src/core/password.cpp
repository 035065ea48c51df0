/*
 * Encodes and decodes class passwords and checks what the user or a batch run supplies. Encoding
 * upper-cases the password and puts a filler letter before each shifted character; decoding drops
 * the fillers and shifts back with the same two constants, so both directions must change
 * together.
 */
#include "core/password.h"

#include <chrono>
#include <memory>
#include <random>

namespace vx
{

namespace
{

// Any fixed amount works; it only has to match between encoder and decoder.
constexpr int LetterShift = 7;
constexpr int DigitShift = 3;

char Shift(char c, int letters, int digits)
{
    // Adding 26 keeps the left side of % from going negative when decoding: 'C' shifted by -7 is
    // (2 - 7 + 26) % 26 = 21, which is 'V'.
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>('A' + (c - 'A' + letters + 26) % 26);
    if (c >= '0' && c <= '9')
        return static_cast<char>('0' + (c - '0' + digits + 10) % 10);
    return c;
}

} // namespace

RandomSource ClockRandomSource()
{
    auto seed = static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Shared, so copies of the returned function continue one sequence.
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen]() { return static_cast<unsigned>((*gen)()); };
}

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string FallbackPassword(std::string_view configured)
{
    const std::string p = UpperCase(configured.substr(0, MaxPasswordLength));
    return p.empty() ? DefaultFallbackPassword : p;
}

std::string EncodePassword(std::string_view password, const RandomSource &random)
{
    std::string out;
    for (char c : UpperCase(password)) {
        // An empty random gives the filler 'A': "AB1" becomes "AHAIA4".
        out += static_cast<char>('A' + (random ? random() % 26 : 0));
        out += Shift(c, LetterShift, DigitShift);
    }
    return out;
}

std::string DecodePassword(std::string_view line)
{
    const std::string up = UpperCase(line);
    std::string out;
    // Shifted characters sit at odd indexes; a lone filler at the end is ignored.
    for (std::size_t i = 1; i < up.size(); i += 2)
        out += Shift(up[i], -LetterShift, -DigitShift);
    return out;
}

// Only the entry is upper-cased, so P must already be in upper case to match.
bool CheckClassPassword(const std::string &P, const std::string &N, bool batch,
                        const std::string &batchPassword, Messages &m)
{
    if (batch) {
        if (UpperCase(batchPassword) == P)
            return true;
        m.ShowMessage(MessageKind::Error, "Invalid Password for " + N + " !");
        return false;
    }
    for (;;) {
        const auto entry = m.PromptPassword(N);
        if (!entry)
            return false;
        if (UpperCase(*entry) == P)
            return true;
        m.ShowMessage(MessageKind::Error, "Invalid Password for " + N + " !\rTry again.");
    }
}

} // namespace vx
