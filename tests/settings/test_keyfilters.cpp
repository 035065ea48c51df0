#include "settings/keyfilters.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(KeyFilters, AcceptExactlyTheirSets)
{
    const std::string alnum = "09AZaz";
    struct Case {
        const char *name;
        const KeyFilter &filter;
        std::string accepted;
        std::string rejected;
        bool accented = true; // takes the Windows-1252 letters beside A to Z
    } cases[] = {
        {"DigitKeys", DigitKeys, "\b0123456789", "aZ -./+"},
        {"LetterKeys", LetterKeys, "\bAMZamz", "09 -'_"},
        {"AlphanumKeys", AlphanumKeys, "\b" + alnum, " -._/"},
        {"NameKeys", NameKeys, "\b" + alnum + " '(),-.;", "/_:&\"!"},
        {"StudentNumberKeys", StudentNumberKeys, "\b" + alnum + " -.", "/_(,"},
        {"CodeKeys", CodeKeys, "\b" + alnum + "-", " ._"},
        {"TelephoneKeys", TelephoneKeys, "\b" + alnum + "()-", " .+/"},
        {"DateKeys", DateKeys, "\b" + alnum + " ,-/", ".:\\"},
        {"PathKeys", PathKeys, "\b" + alnum + "-.:\\_/~", " &*?"},
        {"FileNameKeys", FileNameKeys, "\b" + alnum + "-.", " /\\_:"},
        {"TextKeys", TextKeys, "\b" + alnum + " &(),-./:;\\_", "'\"!?*#~"},
        // class names become file names, passwords are encoded letter by letter
        {"ClassNameKeys", ClassNameKeys, "\b" + alnum + "-", " ._", false},
        {"PasswordKeys", PasswordKeys, "\b" + alnum, " -._", false},
    };
    for (const auto &c : cases) {
        for (unsigned char ch : c.accepted)
            EXPECT_TRUE(c.filter.Accepts(ch)) << c.name << " '" << ch << "'";
        for (unsigned char ch : c.rejected)
            EXPECT_FALSE(c.filter.Accepts(ch)) << c.name << " '" << ch << "'";
        // Control characters and the signs above 127 are never in a set;
        // the Windows-1252 letters are in the sets with A to Z, unless the
        // set is kept to plain letters.
        for (unsigned char ch : {0, 9, 13, 27, 127, 0x80, 0x85, 0xA0, 0xA9, 0xB5, 0xD7, 0xF7})
            EXPECT_FALSE(c.filter.Accepts(ch)) << c.name << " " << int(ch);
        const bool letters = c.filter.Accepts('A') && c.accented;
        for (unsigned char ch : {0x8A, 0x8C, 0x9F, 0xC0, 0xC9, 0xD6, 0xD8, 0xE9, 0xF6, 0xF8, 0xFF})
            EXPECT_EQ(c.filter.Accepts(ch), letters) << c.name << " " << int(ch);
    }
    EXPECT_EQ(DigitKeys.Filter("12a3 4"), "1234");
    EXPECT_EQ(NameKeys.Filter("O'Brien, J\xE9r\xF4me!"), "O'Brien, J\xE9r\xF4me");
    EXPECT_EQ(NameKeys.Filter("C\xD4T\xC9 \xD7 2\xA2"), "C\xD4T\xC9  2");
}
