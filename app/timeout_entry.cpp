// app/timeout_entry: applying the main window's timeout entry.
#include "app/timeout_entry.h"

#include "ntp/text/value_text.h"

void timeoutEntryEdited(HWND window)
{
    mainWin.timeoutState = TIMEOUT_EDITING;
    InvalidateRect(window, nullptr, TRUE);
}

void timeoutButtonPressed(HWND window)
{
    HWND entry = mainWin.timeoutEntryControl;
    char text[1023] = "";
    if (entry)
        GetWindowTextA(entry, text, sizeof text);
    timeout_outcome outcome = timeout_text_apply(text, mainWin.timeoutMs);
    mainWin.timeoutMs = outcome.timeoutMs;
    // Writing the text makes the entry report an edit; the outcome's state is
    // set after it.
    if (outcome.writeBack && entry)
        SetWindowTextA(entry, formatInt("%4d", mainWin.timeoutMs));
    mainWin.timeoutState = outcome.state;
    InvalidateRect(window, nullptr, TRUE);
}
