// ntp/text/value_text: the compact text of a clock shift, the colour of a
// three-state input mark, the digit check of a typed number, the current
// time as a file time, and one-integer formatting.
#pragma once

#include <cstdint>

// Compact text of a shift in seconds: «+12ms», «-59s», «+3min», «+1h»,
// «+2day», «+3.2mon». The text lives in a buffer of this function (one per
// thread) that the next call overwrites.
const char *shiftText(double seconds);

// Colour in the COLORREF layout, red | green << 8 | blue << 16, for an input
// state: 0 accepted, 1 being edited, -1 rejected; any other state is red.
uint32_t stateColour(int state);

// Index of the first character that is neither white space nor a decimal
// digit, -1 when there is none (also for a null text).
int firstNonDigit(const char *text);

// Current UTC time, cut to the millisecond, as 100-nanosecond units since
// 1601-01-01. Read through platform/clock, so tests control it.
uint64_t nowFileTime(void);

// value formatted by a format with exactly one integer conversion, in a
// buffer of this function (one per thread, 64 bytes, cut when longer) that
// the next call overwrites. A format with other conversions is returned as
// plain text.
const char *formatInt(const char *format, int value);
