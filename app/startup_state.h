// app/startup_state: the process-wide state that start-up sets and the main
// window reads — the own and start addresses, the modes chosen on the
// command line, the main window's handle and the query timeouts' start value.
#pragma once

#include "app/command_line.h"
#include "platform/ui/ui.h"

extern char ownAddress[START_ADDRESS_SIZE];    // "127.0.0.1" when it cannot be found
extern char startAddress[START_ADDRESS_SIZE];  // where search-only mode starts
extern int searchOnly;
extern int timerEnabled;
extern int debugLevel;
extern HWND mainWindow;

// Both query timeouts start at this: the search's, set here, and the main
// window's (mainWin.timeoutMs), set with each main window.
enum { DEFAULT_TIMEOUT_MS = 300 };
