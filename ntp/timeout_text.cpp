// ntp/timeout_text: applying a timeout entry's text.
#include "ntp/timeout_text.h"

#include "ntp/text/value_text.h"
#include "support/clamped_int.h"

timeout_outcome timeout_text_apply(const char *text, int currentMs)
{
    if (!text || text[0] == '\0')
        return {TIMEOUT_ACCEPTED, currentMs, 1};
    // White space passes firstNonDigit, so " 12" goes on to be read; a sign or a letter rejects it
    // and keeps currentMs.
    if (firstNonDigit(text) >= 0)
        return {TIMEOUT_REJECTED, currentMs, 0};
    int n = read_clamped_int(text);
    // A value of 0, such as from "0", becomes 1 ms.
    if (n <= 0)
        n = 1;
    return {TIMEOUT_ACCEPTED, n, 1};
}
