// app/usage_window: the usage window shown for an unrecognised switch.
#pragma once

#include <cstdio>

#include "platform/ui/ui.h"

// The three usage lines, drawn at x = W and y = H, 2H, 3H.
extern const char *const USAGE_LINES[3];

// Writes the usage lines to out, one a line, for a user who started the
// program from a terminal.
void printUsage(FILE *out);

// Opens the "Help" window and runs its message loop until it is closed.
// Returns 0, or -1 after the box for a window that could not be created
// (the program then ends with 0 as well).
int showUsage(HINSTANCE instance);
