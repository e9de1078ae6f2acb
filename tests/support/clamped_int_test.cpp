// Tests of read_clamped_int: atoi's reading, with the values beyond int
// clamped instead of overflowing.
#include "support/clamped_int.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct clamp_case {
    const char *text;
    int value;
};

const clamp_case cases[] = {
    {"250", 250},
    {"  \t42 ms", 42},
    {"+7", 7},
    {"-5", -5},
    {"", 0},
    {"abc", 0},
    {"2.5", 2},
    {"2147483647", INT_MAX},
    {"2147483648", INT_MAX},
    {"99999999999999999999", INT_MAX},
    {"-2147483648", INT_MIN},
    {"-99999999999999999999", INT_MIN},
};

TEST(ClampedInt, ReadsLikeAtoiAndClamps)
{
    for (const clamp_case &c : cases)
        EXPECT_EQ(read_clamped_int(c.text), c.value) << c.text;
    EXPECT_EQ(read_clamped_int(nullptr), 0);
}

}  // namespace
