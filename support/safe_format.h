// support/safe_format: formatting of error texts in which a missing text
// argument reads "-NULL-", so a message can be built even from a missing
// file name.
//
// Each helper takes its destination and that destination's size, always
// terminates it (when size > 0) and cuts a longer text rather than writing
// past the end. The result is the number of characters stored, without the
// terminating NUL. The format must use exactly the conversions the helper's
// name gives, in order: s for a text, d for an int, with a width and a
// precision of at most 999; a format that does not is stored as plain text,
// so a slip shows in the message instead of reading arguments that were
// never passed or padding for seconds.
#pragma once

#include <cstddef>

#if defined(__GNUC__)
#define SAFE_FORMAT_CHECK(fmt) __attribute__((format(printf, fmt, 0)))
#else
#define SAFE_FORMAT_CHECK(fmt)
#endif

// Stands for a missing text argument.
extern const char SAFE_FORMAT_NULL_TEXT[];  // "-NULL-"

// "%s not exist in %s"
int sprint_ss(char *out, size_t size, const char *format, const char *first, const char *second)
    SAFE_FORMAT_CHECK(3);
// "cannot read %s: error code=%d"
int sprint_sd(char *out, size_t size, const char *format, const char *text, int value) SAFE_FORMAT_CHECK(3);
// "error id=%d\r\n"
int sprint_d(char *out, size_t size, const char *format, int value) SAFE_FORMAT_CHECK(3);
