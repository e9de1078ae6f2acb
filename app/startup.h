// app/startup: the program's start — WinSock, the own address, the search's
// query timeout, the command line, and then one of three roads: the usage window,
// the search window alone, or the main window with its clock timer, the
// optional debug window and the message loop.
#pragma once

#include "platform/ui/ui.h"

// The PC's own IPv4 address in dotted form (in a buffer of this function),
// or "127.0.0.1" when it cannot be found.
const char *findOwnAddress(void);

// Waits, at most about a second, until the UTC second has just begun (the
// millisecond field below 15), so the clock ticks just after each second.
void waitForSecondStart(void);

// The whole run. argumentText is the command line without the program's own
// name; showState the start-up show state (used for the debug window only).
// Returns the exit code: 0 for every normal end, 1 when WinSock cannot start.
int runTikora(HINSTANCE instance, const char *argumentText, int showState);
