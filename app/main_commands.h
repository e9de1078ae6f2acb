// app/main_commands: the main window's commands (WM_COMMAND) and the two
// messages by which a name worker reports back.
#pragma once

#include "platform/ui/ui.h"

// WM_COMMAND: the id is the low 16 bits of wParam; the notification code is
// not looked at. Ids other than the menu's are dropped while the rows are
// being refreshed (rowsBusy) or the window is still being created.
void mainCommand(HWND window, WPARAM wParam);

// WM_RESOLVED (1025) and WM_RESOLVE_FAILED (1026): wParam the host index,
// lParam the page top at the time of the request. Returns 0.
LRESULT resolveResult(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
