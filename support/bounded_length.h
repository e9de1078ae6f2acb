// support/bounded_length: the length of a text, counted no further than a
// bound, for texts that need not end within the buffer they are read from.
#pragma once

#include <cstddef>

// The number of characters before the first NUL, at most max.
inline size_t bounded_length(const char *text, size_t max)
{
    size_t length = 0;
    while (length < max && text[length] != '\0')
        ++length;
    return length;
}
