// Tests of sprint_ss, sprint_sd and sprint_d.
#include "support/safe_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(SafeFormat, MissingTextsReadNull)
{
    char out[100];
    // The expected 32 is the length of "cannot read -NULL-: error code=5": 12 characters for
    // "cannot read ", 6 for "-NULL-" and 14 for ": error code=5". The return value counts the
    // characters stored, without the terminator.
    EXPECT_EQ(sprint_sd(out, sizeof out, "cannot read %s: error code=%d", nullptr, 5), 32);
    EXPECT_STREQ(out, "cannot read -NULL-: error code=5");
    sprint_ss(out, sizeof out, "%s not exist in %s", "ntphosts.txt", nullptr);
    EXPECT_STREQ(out, "ntphosts.txt not exist in -NULL-");
    sprint_ss(out, sizeof out, "%s not exist in %s", nullptr, nullptr);
    EXPECT_STREQ(out, "-NULL- not exist in -NULL-");
    sprint_ss(out, sizeof out, "%s not exist in %s", "a", "/home");
    EXPECT_STREQ(out, "a not exist in /home");
    // The count 13 is "error id=87" (11 characters) plus the two line-break bytes.
    EXPECT_EQ(sprint_d(out, sizeof out, "error id=%d\r\n", 87), 13);
    EXPECT_STREQ(out, "error id=87\r\n");
}

// Every helper cuts to its destination and never writes past it.
TEST(SafeFormat, CutsToTheDestination)
{
    struct Cut {
        size_t size;
        const char *expected;
    };
    // A size keeps size−1 characters plus the terminator. Size 12 keeps the 11 characters "cannot
    // read", 33 is the first size that holds all 32 characters, and 34 stores the same text.
    const Cut cuts[] = {{1, ""},
                        {2, "c"},
                        {12, "cannot read"},
                        {33, "cannot read -NULL-: error code=5"},
                        {34, "cannot read -NULL-: error code=5"}};
    for (const Cut &c : cuts) {
        char out[40];
        // Filling with '#' lets the loop below see any byte written at or beyond c.size.
        memset(out, '#', sizeof out);
        int stored = sprint_sd(out, c.size, "cannot read %s: error code=%d", nullptr, 5);
        EXPECT_STREQ(out, c.expected) << "size " << c.size;
        // The result matches what was stored, unlike snprintf, which returns the length before
        // cutting.
        EXPECT_EQ(stored, static_cast<int>(strlen(c.expected)));
        for (size_t i = c.size; i < sizeof out; ++i)
            ASSERT_EQ(out[i], '#') << "size " << c.size << " wrote byte " << i;
    }

    char small[8];
    memset(small, '#', sizeof small);
    // Size 6 keeps the 5 characters "ntpho". The terminator goes into small[5], so small[6] keeps
    // its '#'.
    EXPECT_EQ(sprint_ss(small, 6, "%s not exist in %s", "ntphosts.txt", "dir"), 5);
    EXPECT_STREQ(small, "ntpho");
    EXPECT_EQ(small[6], '#');
    EXPECT_EQ(sprint_d(small, 5, "error id=%d\r\n", 87), 4);
    EXPECT_STREQ(small, "erro");
}

TEST(SafeFormat, ZeroSizeWritesNothing)
{
    char out[4] = {'#', '#', '#', '#'};
    // With size 0 there is no room even for a terminator, so out[0] keeps its '#' and each helper
    // returns 0.
    EXPECT_EQ(sprint_d(out, 0, "%d", 12345), 0);
    EXPECT_EQ(sprint_ss(out, 0, "%s%s", "a", "b"), 0);
    EXPECT_EQ(sprint_sd(out, 0, "%s%d", "a", 1), 0);
    EXPECT_EQ(out[0], '#');
}

TEST(SafeFormat, WidthsAndPercentSignsFollowPrintf)
{
    char out[64];
    // "%-8s" pads "ab" on the right to 8 columns, "%5d" pads -42 on the left to 5, and "%%" gives
    // one percent sign.
    sprint_sd(out, sizeof out, "[%-8s|%5d|100%%]", "ab", -42);
    EXPECT_STREQ(out, "[ab      |  -42|100%]");
    sprint_d(out, sizeof out, "%04x", 255);
    EXPECT_STREQ(out, "00ff");
    // The largest width and precision still format, cut to the destination.
    sprint_d(out, sizeof out, "%-999d|", 7);
    // Width 999 would give 999 characters, but the 64-byte destination keeps 63: the "7" and 62
    // blanks, with the "|" lost.
    EXPECT_EQ(std::string(out), "7" + std::string(sizeof out - 2, ' '));
    sprint_d(out, sizeof out, "%.999d", 7);
    // Precision 999 puts 998 zeros before the 7, so only 63 zeros survive the cut.
    EXPECT_EQ(std::string(out), std::string(sizeof out - 1, '0'));
}

// A format that asks for other arguments than the helper has is shown as it
// is, never formatted with arguments that were not passed.
TEST(SafeFormat, MismatchedFormatIsStoredPlain)
{
    // These formats ask for a second argument, a long, a width argument or a conversion after a
    // trailing percent, or they carry widths and precisions above the 999 shown working above.
    // Each is under 32 bytes, so the plain copy fits whole.
    const char *formats[] = {
        "%s %s",      "%s",     "%d %d",   "%ld",          "%*d",
        "trailing %", "%1000d", "%.1000d", "%1511111110X", "%.00000000000000190000000000u"};
    for (const char *format : formats) {
        char out[32];
        sprint_d(out, sizeof out, format, 1);
        EXPECT_STREQ(out, format);
    }
    char out[32];
    // sprint_ss has two texts and no number, and sprint_sd takes its text before its number, so
    // both formats here mismatch.
    sprint_ss(out, sizeof out, "%s %d", "a", "b");
    EXPECT_STREQ(out, "%s %d");
    sprint_sd(out, sizeof out, "%d %s", "a", 1);
    EXPECT_STREQ(out, "%d %s");
}

}  // namespace
