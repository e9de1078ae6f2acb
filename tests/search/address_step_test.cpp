// Tests of search/address_step: stepping with carry and borrow, the wraps at
// the ends of the address space, what a start text may hold, and padding.
#include <gtest/gtest.h>

#include <cstring>

#include "search/address_step.h"

namespace {

struct step_case {
    const char *start;
    int direction;
    const char *next;
    int result;
};

const step_case stepCases[] = {
    {"192.0.2.10", +1, "192.0.2.11", 0},
    {"192.0.2.255", +1, "192.0.3.0", 0},
    {"192.0.3.0", -1, "192.0.2.255", 0},
    {"10.255.255.255", +1, "11.0.0.0", 0},
    {"11.0.0.0", -1, "10.255.255.255", 0},
    {"255.255.255.255", +1, "0.0.0.0", 1},
    {"0.0.0.0", -1, "255.255.255.255", 1},
    {"255.255.255.254", +1, "255.255.255.255", 0},
    {"0.0.0.1", -1, "0.0.0.0", 0},
    // A number above 255 carries upwards but is only decreased downwards.
    {"1.2.3.300", +1, "1.2.4.0", 0},
    {"1.2.3.300", -1, "1.2.3.299", 0},
    // Read the way atoi reads: leading blanks and a sign, trailing text ignored.
    {" 1. 2. 3.4", +1, "1.2.3.5", 0},
    {"1.2.3.4xyz", +1, "1.2.3.5", 0},
    {"1.2.3.", +1, "1.2.3.1", 0},
    {"1.2.3.-5", -1, "1.2.2.255", 0},
    {"1.2.3.4", 0, "1.2.3.5", 0},
    // Not four numbers, or a number of more than three digits: left as it was.
    {"1.2.3", +1, "1.2.3", -1},
    {"", +1, "", -1},
    {"1.2.3.4000", +1, "1.2.3.4000", -1},
    {"99999999999.2.3.4", -1, "99999999999.2.3.4", -1},
};

class StepTable : public ::testing::TestWithParam<step_case> {};

TEST_P(StepTable, StepsInPlace)
{
    const step_case &c = GetParam();
    char text[SEARCH_ADDRESS_SIZE + 40];
    snprintf(text, sizeof text, "%s", c.start);
    if (strlen(c.start) >= SEARCH_ADDRESS_SIZE) {
        // Long texts only ever fail; the step must not touch them.
        EXPECT_EQ(c.result, -1);
    }
    EXPECT_EQ(stepAddress(text, c.direction), c.result) << c.start;
    EXPECT_STREQ(text, c.next) << c.start;
}

INSTANTIATE_TEST_SUITE_P(Cases, StepTable, ::testing::ValuesIn(stepCases));

TEST(AddressStep, TheLongestTextAStepCanWriteFitsTheBuffer)
{
    char text[SEARCH_ADDRESS_SIZE] = "-999.-999.-999.-998";
    ASSERT_EQ(strlen(text), static_cast<size_t>(SEARCH_ADDRESS_SIZE - 1));
    EXPECT_EQ(stepAddress(text, +1), 0);
    EXPECT_STREQ(text, "-999.-999.-999.-997");
    char all[SEARCH_ADDRESS_SIZE] = "999.999.999.999";
    EXPECT_EQ(stepAddress(all, +1), 1);
    EXPECT_STREQ(all, "0.0.0.0");
}

TEST(AddressStep, ParseReadsFourNumbers)
{
    int o[4] = {-1, -1, -1, -1};
    EXPECT_EQ(parseOctets("192.0.2.300", o), 0);
    EXPECT_EQ(o[0], 192);
    EXPECT_EQ(o[1], 0);
    EXPECT_EQ(o[2], 2);
    EXPECT_EQ(o[3], 300);
    EXPECT_EQ(parseOctets(nullptr, o), -1);
    EXPECT_EQ(parseOctets("a.b.c.d", o), 0);  // no digits read as 0, as atoi does
    EXPECT_EQ(o[0] + o[1] + o[2] + o[3], 0);
}

TEST(AddressStep, FormatIsBounded)
{
    const int o[4] = {192, 0, 2, 15};
    char small[8];
    EXPECT_STREQ(formatOctets(o, small, sizeof small), "192.0.2");
    char text[SEARCH_ADDRESS_SIZE];
    EXPECT_STREQ(formatOctets(o, text, sizeof text), "192.0.2.15");
}

TEST(AddressStep, PadSpaces)
{
    EXPECT_STREQ(padSpaces(0), "");
    EXPECT_STREQ(padSpaces(6), "      ");
    EXPECT_EQ(strlen(padSpaces(20)), 20u);
    EXPECT_EQ(strlen(padSpaces(25)), 20u);
    EXPECT_STREQ(padSpaces(-3), "");
}

}  // namespace
