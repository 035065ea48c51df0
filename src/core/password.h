// Class passwords: the encoded form kept in the text file, and the check
// made when a protected class is loaded.
#pragma once

#include "core/messages.h"

#include <functional>
#include <string>
#include <string_view>

namespace vx
{

inline const std::string NoPassword = "NOPASSWORD";
inline const std::string DefaultFallbackPassword = "MARIGOLD";
// A password line holds 20 characters, two for each character of the password.
constexpr std::size_t MaxPasswordLength = 10;

// The password of a class whose password line is empty: the configured one
// upper-cased and cut to what a password line can hold, never empty (a
// class that opens with no password would lose its protection when saved).
std::string FallbackPassword(std::string_view configured);

// Gives a non-negative random number; the encoder draws filler letters from it.
using RandomSource = std::function<unsigned()>;
// A source seeded from the clock.
RandomSource ClockRandomSource();

// Each character becomes a random filler capital and the character shifted
// within A-Z or 0-9; other characters are kept as they are.
std::string EncodePassword(std::string_view password, const RandomSource &random);
// Takes every second character and shifts it back.
std::string DecodePassword(std::string_view line);

// ASCII upper case, as class names and passwords are compared.
std::string UpperCase(std::string_view s);

// The password check of a protected class (stored password P, class name N).
// Interactive: prompts until the right password or Cancel. Batch: tries
// batchPassword once. Returns whether the class may be opened.
bool CheckClassPassword(const std::string &P, const std::string &N, bool batch,
                        const std::string &batchPassword, Messages &m);

} // namespace vx
