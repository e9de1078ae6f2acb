// support/clamped_int: decimal reading clamped to the range of int.
#include "support/clamped_int.h"

#include <climits>
#include <cstdlib>

int read_clamped_int(const char *text)
{
    if (!text)
        return 0;
    long value = strtol(text, nullptr, 10);  // saturates at LONG_MIN / LONG_MAX
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}
