// app/timeout_entry: the main window's query timeout entry and its "timeout"
// button. Any edit marks the entry as being edited; the button applies the
// text, or rejects it and keeps the old timeout. The state colours the "ms"
// label behind the entry.
#pragma once

#include "app/main_state.h"    // timeoutMs, timeoutState and the entry
#include "ntp/timeout_text.h"  // the rule the button applies
#include "platform/ui/ui.h"

// Command 1033: any notification of the entry.
void timeoutEntryEdited(HWND window);
// Command 1031: the "timeout" button.
void timeoutButtonPressed(HWND window);
