// Tests of shiftText, stateColour, firstNonDigit and formatInt (nowFileTime,
// on the fake clock: now_file_time_test). No fake clock, so that the Windows
// build runs them too.
#include "ntp/text/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(ShiftText, Cases)
{
    struct ShiftCase {
        double seconds;
        const char *expected;
    };
    const ShiftCase cases[] = {
        {0.0, " +0ms"},
        {0.0125, "+12ms"},
        {-0.0125, "-12ms"},
        {-0.5, "-500ms"},
        {0.9999, "+999ms"},
        {-0.9999, "-999ms"},
        {1.0, "+1s"},
        {-1.0, "-1s"},
        {5.5, "+5s"},
        {-59.9, "-59s"},
        {60.0, "+1min"},
        {-60.0, "-1min"},
        {3599.0, "+59min"},
        {3600.0, "+1h"},
        {-7300.0, "-2h"},
        {86399.0, "+23h"},
        {86400.0, "+1day"},
        {-172800.0, "-2day"},
        {8467200.0, "+98day"},   // 98 days, the last in days
        {8553600.0, "+3.2mon"},  // 99 days
        {-8553600.0, "-3.2mon"},
        {31536000.0, "+12.0mon"},  // 365 days
    };
    for (const ShiftCase &c : cases)
        EXPECT_STREQ(shiftText(c.seconds), c.expected) << c.seconds;
}

// Values no clock gives must still make a whole text and nothing undefined.
TEST(ShiftText, ExtremeValuesStayInTheBuffer)
{
    const double extremes[] = {1e300,
                               -1e300,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               9.3e18 * 60,
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max()};
    for (double seconds : extremes) {
        const char *text = shiftText(seconds);
        std::string shown = text;
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "mon") << shown;
    }
    EXPECT_STREQ(shiftText(1e9), "+379.5mon");
}

TEST(StateColour, ColourrefLayout)
{
    EXPECT_EQ(stateColour(0), 100u | 255u << 8 | 200u << 16);
    EXPECT_EQ(stateColour(1), 250u | 250u << 8 | 0u << 16);
    EXPECT_EQ(stateColour(-1), 255u | 128u << 8 | 30u << 16);
    EXPECT_EQ(stateColour(2), 255u);
    EXPECT_EQ(stateColour(-10), 255u);
}

TEST(FirstNonDigit, Cases)
{
    struct DigitCase {
        const char *text;
        int expected;
    };
    const DigitCase cases[] = {
        {"300", -1}, {"3x0", 1},  {" 12", -1},  {"", -1},    {" 1 2\t\r\n", -1},
        {"-5", 0},   {"12.5", 2}, {"1\xb2", 1}, {"\xa0", 0},
    };
    for (const DigitCase &c : cases)
        EXPECT_EQ(firstNonDigit(c.text), c.expected) << "«" << c.text << "»";
    EXPECT_EQ(firstNonDigit(nullptr), -1);
}

TEST(FormatInt, Cases)
{
    EXPECT_STREQ(formatInt("%4d", 300), " 300");
    EXPECT_STREQ(formatInt("%d", -7), "-7");
    EXPECT_STREQ(formatInt("%d ms", 12345), "12345 ms");
    // A format that asks for a text is shown as it is, never formatted.
    EXPECT_STREQ(formatInt("%s", 1), "%s");
    EXPECT_STREQ(formatInt(nullptr, 1), "");
    std::string wide = formatInt("%200d", 1);
    EXPECT_EQ(wide.size(), 63u);
}

}  // namespace
