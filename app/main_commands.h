// app/main_commands: the main window's commands (WM_COMMAND) and the two
// messages by which a name worker reports back.
#pragma once

#include "platform/ui/ui.h"

// WM_COMMAND: the id is the low 16 bits of wParam; the notification code is
// not looked at. Menu ids act at once; every other id is dropped while the
// rows are being refreshed (rowsBusy: the refresh's own writes into the
// host-name fields arrive as edits) or the window is still being created.
// Ids of no command do nothing.
void mainCommand(HWND window, WPARAM wParam);

// WM_RESOLVED (1025) and WM_RESOLVE_FAILED (1026): wParam the host index,
// lParam the page top at the time of the request. The outcome goes into the
// entry whatever page is shown (unless the entry has since changed); the row
// is redrawn, and after 1025 its server checked at once, only while that
// page is still shown. Returns 0.
LRESULT resolveResult(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
