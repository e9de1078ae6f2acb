// ntp/text/value_text: shiftText, stateColour, firstNonDigit, nowFileTime,
// formatInt.
#include "ntp/text/value_text.h"

#include "platform/clock/clock.h"
#include "platform/clock/time_helpers.h"
#include "support/ascii_class.h"
#include "support/safe_format.h"

#include <cmath>
#include <cstdio>

namespace {

uint32_t colour(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }

// Whole-number division toward zero of a whole number held in a double; exact
// in 64 bits where the value fits, which is every value that reaches a
// printed integer.
double divide_toward_zero(double whole, int divisor)
{
    if (std::fabs(whole) < 9.0e18)
        return static_cast<double>(static_cast<int64_t>(whole) / divisor);
    return std::trunc(whole / divisor);
}

}  // namespace

const char *shiftText(double seconds)
{
    // Room for "%+3.1fmon" of the largest finite double, so no shift is cut.
    thread_local char text[320];
    // Each unit is printed as an int only inside its strict bounds, so no
    // value (not even an infinite or NaN one) reaches an int it does not fit.
    if (seconds > -1 && seconds < 1) {
        snprintf(text, sizeof text, "%+3dms", static_cast<int>(std::trunc(seconds * 1000)));
        return text;
    }
    if (seconds > -60 && seconds < 60) {
        snprintf(text, sizeof text, "%+2ds", static_cast<int>(std::trunc(seconds)));
        return text;
    }
    double minutes = std::trunc(seconds / 60);
    if (minutes > -60 && minutes < 60) {
        snprintf(text, sizeof text, "%+dmin", static_cast<int>(minutes));
        return text;
    }
    double hours = divide_toward_zero(minutes, 60);
    if (hours > -24 && hours < 24) {
        snprintf(text, sizeof text, "%+dh", static_cast<int>(hours));
        return text;
    }
    double days = divide_toward_zero(hours, 24);
    if (days > -99 && days < 99) {
        snprintf(text, sizeof text, "%+dday", static_cast<int>(days));
        return text;
    }
    snprintf(text, sizeof text, "%+3.1fmon", days / 30.5);
    return text;
}

uint32_t stateColour(int state)
{
    switch (state) {
    case 0: return colour(100, 255, 200);
    case 1: return colour(250, 250, 0);
    case -1: return colour(255, 128, 30);
    default: return colour(255, 0, 0);
    }
}

int firstNonDigit(const char *text)
{
    if (text == nullptr)
        return -1;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (!is_ascii_space(text[i]) && !is_ascii_digit(text[i]))
            return i;
    }
    return -1;
}

uint64_t nowFileTime(void)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME file_time;
    if (!SystemTimeToFileTime(&now, &file_time))
        return 0;
    return filetime_to_u64(&file_time);
}

const char *formatInt(const char *format, int value)
{
    thread_local char text[64];
    sprint_d(text, sizeof text, format != nullptr ? format : "", value);
    return text;
}
