// Tests of the ASCII character classes: which bytes each class takes, bytes
// above 0x7F included, and the hexadecimal digit values.
#include "support/ascii_class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte for which the class holds, as a text.
template <typename Class>
std::string members(Class is_member)
{
    std::string found;
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (is_member(c))
            found += c;
    }
    return found;
}

TEST(AsciiClass, EachClassTakesExactlyItsBytes)
{
    EXPECT_EQ(members(is_ascii_digit), "0123456789");
    EXPECT_EQ(members(is_ascii_letter), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(members(is_ascii_alnum), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(members(is_ascii_blank), "\t ");
    EXPECT_EQ(members(is_ascii_white), "\t\n\r ");
    EXPECT_EQ(members(is_ascii_space), "\t\n\v\f\r ");
    EXPECT_FALSE(is_ascii_space('\0'));
}

TEST(AsciiClass, HexValues)
{
    struct hex_case {
        char c;
        int value;
    };
    const hex_case cases[] = {
        {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10},  {'F', 15},
        {'g', -1}, {'G', -1}, {'x', -1}, {' ', -1}, {'\0', -1}, {static_cast<char>(0xB0), -1},
    };
    for (const hex_case &c : cases)
        EXPECT_EQ(ascii_hex_value(c.c), c.value) << static_cast<int>(c.c);
}

}  // namespace
