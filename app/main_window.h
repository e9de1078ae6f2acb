// app/main_window: the program's main window — its class "MAIN", its window
// procedure, the creation sequence that reads the host file and builds the
// controls, the painting of its own surface (the "ms" label, the pending
// clock adjustment, the header line and the hint arrow) and the UTC clock
// that timer 1 redraws.
#pragma once

#include "platform/ui/ui.h"

// Its state is the record mainWin (app/main_state).

// Registers the class "MAIN" (once per process) and creates the main window
// "Tikora" (not shown yet); null when creation failed.
HWND createMainWindow(HINSTANCE instance);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void paintMain(HDC dc);
void drawClock(HWND window);

// The texts painted on the top and header lines, each in a buffer of its own
// that the next call overwrites.
const char *pendingShiftText(double seconds);  // "%+12.3f sec"
// What the top line shows of the pending adjustment in a box width pixels
// wide on dc: pendingShiftText when it fits, else the signed compact shift
// text (shiftText), such as "-379.5mon".
const char *pendingShiftShown(HDC dc, double seconds, int width);
const char *hostCountText(int count);          // "%3d   " cut to 5 characters
const char *hostCountLabel(int count);         // "NTP HOSTs" above 1, else "NTP HOST"
const char *clockText(const SYSTEMTIME *utc);  // "%02d:%02d:%02d "
