/*
 * Checks how a class password is stored and how it is asked for. EncodePassword puts a random
 * filler letter before each encoded character, and DecodePassword drops the fillers again, so the
 * numbers drawn do not affect the result. CheckClassPassword compares without regard to case; it
 * either prompts through the message object until the password is right or the user cancels, or
 * tries one given password in batch mode.
 */
#include "core/password.h"

#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace vx;

namespace
{

TEST(PasswordLine, EncodeDecodeRoundTrip)
{
    unsigned n = 0;
    // A counter in place of chance gives repeatable but varied fillers, and it runs on from one
    // password to the next.
    RandomSource counting = [&n]() { return n++ * 7; };
    for (const char *pw : {"NOPASSWORD", "SECRET1", "Z9", "A0", "MARIGOLD", "0123456789", "ABCDEFGHIJ"}) {
        const std::string line = EncodePassword(pw, counting);
        // Each character takes two places, filler then code, so SECRET1 with 7 characters gives a
        // line of 14.
        ASSERT_EQ(line.size(), 2 * std::string(pw).size()) << pw;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (i % 2 == 0)
                EXPECT_TRUE(c >= 'A' && c <= 'Z') << "filler " << line;
            else
                EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << line;
        }
        EXPECT_NE(line.substr(1, 1), std::string(pw).substr(0, 1)) << "stored in plain text: " << line;
        EXPECT_EQ(DecodePassword(line), pw);
    }
    // lower-case input is stored upper-cased
    EXPECT_EQ(DecodePassword(EncodePassword("abc12", counting)), "ABC12");
}

TEST(PasswordLine, FillersCarryNoInformation)
{
    // The fillers follow the number drawn: 0 gives A and 25 gives Z, the two ends of the alphabet.
    RandomSource zeros = []() { return 0u; };
    RandomSource big = []() { return 25u; };
    const std::string a = EncodePassword("K7", zeros), b = EncodePassword("K7", big);
    EXPECT_EQ(a.substr(0, 1), "A");
    EXPECT_EQ(b.substr(0, 1), "Z");
    EXPECT_EQ(DecodePassword(a), DecodePassword(b));
    // an odd trailing filler is ignored, a lower-case line still decodes
    EXPECT_EQ(DecodePassword(a + "Q"), "K7");
    std::string lower = a;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DecodePassword(lower), "K7");
}

TEST(PasswordCheck, InteractivePromptsUntilRightOrCancel)
{
    test::ScriptedMessages m;
    // The second answer is in small letters and must still be accepted for SECRET1.
    m.passwords = {std::string("wrong"), std::string("secret1")};
    EXPECT_TRUE(CheckClassPassword("SECRET1", "MATH10", false, "", m));
    ASSERT_EQ(m.passwordPrompts.size(), 2u);
    EXPECT_EQ(m.passwordPrompts[0], "MATH10");
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(m.shown[0].text, "Invalid Password for MATH10 !\rTry again.");

    test::ScriptedMessages cancel;
    // An empty optional stands for a cancelled prompt; it ends the loop with false after the one
    // wrong answer.
    cancel.passwords = {std::string("X"), std::nullopt};
    EXPECT_FALSE(CheckClassPassword("SECRET1", "MATH10", false, "", cancel));
    EXPECT_EQ(cancel.passwordPrompts.size(), 2u);
}

TEST(PasswordCheck, BatchTriesOnceWithoutPrompt)
{
    const struct {
        const char *batch;
        bool ok;
    } cases[] = {{"SECRET1", true}, {"secret1", true}, {"", false}, {"SECRET2", false}};
    for (const auto &c : cases) {
        test::ScriptedMessages m;
        // The right answer is waiting here, so a batch check that fell back to prompting would
        // succeed where it must fail.
        m.passwords = {std::string("SECRET1")};
        EXPECT_EQ(CheckClassPassword("SECRET1", "BIO", true, c.batch, m), c.ok) << c.batch;
        EXPECT_TRUE(m.passwordPrompts.empty());
        if (c.ok) {
            EXPECT_TRUE(m.shown.empty());
        } else {
            ASSERT_EQ(m.shown.size(), 1u);
            EXPECT_EQ(m.shown[0].text, "Invalid Password for BIO !");
        }
    }
}

} // namespace
