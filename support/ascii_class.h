// support/ascii_class: character classes of ASCII alone, whatever the locale.
// A byte of 0x80 and above (a negative char) is never a letter or a digit.
#pragma once

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline bool is_ascii_alnum(char c) { return is_ascii_digit(c) || is_ascii_letter(c); }
