// app/timeout_entry: the main window's query timeout entry and its "timeout"
// button. Any edit marks the entry as being edited; the button applies the
// text, or rejects it and keeps the old timeout. The state colours the "ms"
// label behind the entry.
#pragma once

#include "app/main_state.h"  // timeout_state; timeoutMs, timeoutState and the entry
#include "platform/ui/ui.h"

struct timeout_outcome {
    int state;      // TIMEOUT_ACCEPTED or TIMEOUT_REJECTED
    int timeoutMs;  // the timeout after applying
    int writeBack;  // 1: show timeoutMs in the entry with "%4d"
};

// What the button makes of the entry's text. Empty: the current value is
// written back. A character that is neither white space nor a digit: rejected,
// nothing changes. Otherwise the decimal value, at least 1, clamped to the
// range of int instead of overflowing.
timeout_outcome applyTimeoutText(const char *text, int currentMs);

// Command 1033: any notification of the entry.
void timeoutEntryEdited(HWND window);
// Command 1031: the "timeout" button.
void timeoutButtonPressed(HWND window);
