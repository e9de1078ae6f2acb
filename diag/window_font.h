// diag/window_font: a small registry that makes a "Terminal" font of a given
// size for a window and hands it out again by the window's handle.
//
// The handle is only a key: the registry never draws into or changes the
// window. Up to 32 windows for the life of the process; entries are never
// removed, and a replaced font is not deleted (a control may still use it).
#pragma once

#include "platform/ui/ui.h"

inline constexpr int FONT_WINDOWS_MAX = 32;

// 0 when a font was made and stored for the window (replacing its earlier
// one), 1 when none was made or the registry is full.
int window_font_make(HWND window, int height, int width);
// The font last made for the window, or null.
HFONT window_font_get(HWND window);

// Tests: forget every window (the fonts themselves are left alone).
void window_fonts_reset(void);
