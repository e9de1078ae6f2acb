// support/clamped_int: reading a decimal number typed by the user, given on
// the command line or read from a file, so that an overflowing text gives the
// nearest int instead of an undefined value.
#pragma once

// Like atoi: leading white space, an optional sign, then digits; stops at the
// first other character; no digits gives 0. A value beyond the range of int
// is clamped to INT_MIN or INT_MAX. A null text gives 0.
int read_clamped_int(const char *text);
