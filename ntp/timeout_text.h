// ntp/timeout_text: the rule of both query timeout entries, the main
// window's and the search window's: what their "timeout" button makes of the
// entry's text, and the states that colour the "ms" label beside each entry
// (stateColour).
#pragma once

enum timeout_state {
    TIMEOUT_REJECTED = -1,
    TIMEOUT_ACCEPTED = 0,
    TIMEOUT_EDITING = 1,  // any notification of the entry, until the button is pressed
};

struct timeout_outcome {
    int state;      // TIMEOUT_ACCEPTED or TIMEOUT_REJECTED
    int timeoutMs;  // the timeout after applying
    int writeBack;  // 1: show timeoutMs in the entry with "%4d"
};

// What the button makes of the entry's text. Empty: the current value is
// written back. A character that is neither white space nor a digit: rejected,
// nothing changes. Otherwise the decimal value, at least 1, clamped to the
// range of int instead of overflowing. There is no upper limit.
timeout_outcome timeout_text_apply(const char *text, int currentMs);
