// app/search_entry: how start-up opens the search window in search-only
// mode. It runs the window's own message loop and returns when the window
// has been closed; the result is the process's exit code.
#pragma once

#include "platform/ui/ui.h"

int openSearchWindow(HINSTANCE instance, const char *startAddress);
