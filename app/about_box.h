// app/about_box: the about box of the main window's Help menu — a message box
// with the product version, the file version and the copyright line.
#pragma once

#include "platform/ui/ui.h"

// The about box text: three lines, each ended by a line break.
const char *aboutText(void);
// The about box, owned by owner; returns when it is dismissed.
void showAbout(HWND owner);
