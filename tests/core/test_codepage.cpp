/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, with a question mark
 * for what cannot be converted.
 */
#include "core/codepage.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // Covers the five bytes Windows-1252 leaves undefined too, so they must not be lost.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20AC");
    EXPECT_EQ(Cp1252ToUtf8("Ren\xE9"), "Ren\u00E9");
    EXPECT_EQ(Utf8ToCp1252("\u201CJo\u00EBl\u201D"), "\x93Jo\xEBl\x94");
    // not in the code page, and broken UTF-8
    EXPECT_EQ(Utf8ToCp1252("\u4E2D"), "?");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
    // Split in two because "\xFFb" would read b as another hex digit.
    EXPECT_EQ(Utf8ToCp1252("\xFF"
                           "b"),
              "?b");
}
