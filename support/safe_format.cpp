// support/safe_format: sprint_ss, sprint_sd, sprint_d.
#include "support/safe_format.h"
#include "support/bounded_length.h"

#include <cstdio>
#include <cstring>

#include "support/ascii_class.h"

const char SAFE_FORMAT_NULL_TEXT[] = "-NULL-";

namespace {

const char *present(const char *text) { return text != nullptr ? text : SAFE_FORMAT_NULL_TEXT; }

// snprintf reports the length it wanted; callers need what was stored.
int stored_length(int wanted, size_t size)
{
    if (size == 0 || wanted < 0)
        return 0;
    if (static_cast<size_t>(wanted) >= size)
        return static_cast<int>(size - 1);
    return wanted;
}

// An encoding error leaves the destination undefined; make it empty.
int finish(char *out, size_t size, int wanted)
{
    if (wanted < 0 && size > 0)
        out[0] = '\0';
    return stored_length(wanted, size);
}

// snprintf spends time on every character of a width or a precision even
// when the destination keeps a few of them: "%1500000000d" takes seconds.
// No message needs more than this.
const unsigned LARGEST_WIDTH = 999;

// Skips the digits of a width or a precision; false when its value is above
// LARGEST_WIDTH.
bool skip_width(const char **p)
{
    unsigned value = 0;
    for (; is_ascii_digit(**p); ++*p) {
        if (value <= LARGEST_WIDTH)
            value = value * 10 + static_cast<unsigned>(**p - '0');
    }
    return value <= LARGEST_WIDTH;
}

// A format whose conversions differ from the arguments would read arguments
// that were never passed. Checks that the conversions are, in order, one
// per letter of kinds: 's' for a text, 'd' for an int (any of d i u o x X c).
// Flags, a width and a precision (each at most LARGEST_WIDTH) are allowed;
// '*' and length modifiers are not.
bool format_matches(const char *format, const char *kinds)
{
    for (const char *p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p != '\0' && strchr("-+ #0", *p) != nullptr)
            ++p;
        if (!skip_width(&p))
            return false;
        if (*p == '.') {
            ++p;
            if (!skip_width(&p))
                return false;
        }
        if (*kinds == '\0' || *p == '\0')
            return false;
        bool fits = *kinds == 's' ? *p == 's' : strchr("diuoxXc", *p) != nullptr;
        if (!fits)
            return false;
        ++kinds;
    }
    return *kinds == '\0';
}

// A format that does not fit its arguments is stored as plain text, cut,
// so the mistake shows instead of printing whatever lies on the stack.
int store_plain(char *out, size_t size, const char *text)
{
    if (size == 0)
        return 0;
    size_t length = bounded_length(text, size - 1);
    memcpy(out, text, length);
    out[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace

// The format is the caller's (a literal at every call site, checked there by
// the format attribute), hence the non-literal format here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

int sprint_ss(char *out, size_t size, const char *format, const char *first, const char *second)
{
    if (out == nullptr || format == nullptr)
        return 0;
    if (!format_matches(format, "ss"))
        return store_plain(out, size, format);
    return finish(out, size, snprintf(out, size, format, present(first), present(second)));
}

int sprint_sd(char *out, size_t size, const char *format, const char *text, int value)
{
    if (out == nullptr || format == nullptr)
        return 0;
    if (!format_matches(format, "sd"))
        return store_plain(out, size, format);
    return finish(out, size, snprintf(out, size, format, present(text), value));
}

int sprint_d(char *out, size_t size, const char *format, int value)
{
    if (out == nullptr || format == nullptr)
        return 0;
    if (!format_matches(format, "d"))
        return store_plain(out, size, format);
    return finish(out, size, snprintf(out, size, format, value));
}

#pragma GCC diagnostic pop
