// support/ascii_class: character classes of ASCII alone, whatever the locale.
// A byte of 0x80 and above (a negative char) is never a letter or a digit.
#pragma once

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline bool is_ascii_alnum(char c) { return is_ascii_digit(c) || is_ascii_letter(c); }

// A space or a tab: what separates words on a line.
inline bool is_ascii_blank(char c) { return c == ' ' || c == '\t'; }

// A blank, a line feed or a carriage return: what a line may carry around
// its text.
inline bool is_ascii_white(char c) { return is_ascii_blank(c) || c == '\n' || c == '\r'; }

// The white space of atoi and strtol: a white byte, a vertical tab or a form
// feed.
inline bool is_ascii_space(char c) { return is_ascii_white(c) || c == '\v' || c == '\f'; }

// 0..15 for a hexadecimal digit of either case, -1 for anything else.
inline int ascii_hex_value(char c)
{
    if (is_ascii_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// True when a and b hold the same text, letters of either case alike.
inline bool ascii_equal_ignoring_case(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
}
