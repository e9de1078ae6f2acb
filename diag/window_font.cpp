// diag/window_font: the per-window "Terminal" font registry.
#include "diag/window_font.h"

#include <cstring>

namespace {

// Parallel arrays: slot i of both belongs to one window, and only the first font_window_count
// slots are in use.
HWND font_windows[FONT_WINDOWS_MAX];
HFONT window_fonts[FONT_WINDOWS_MAX];
int font_window_count = 0;

// Linear search over at most FONT_WINDOWS_MAX entries.
int index_of(HWND window)
{
    for (int i = 0; i < font_window_count; ++i) {
        if (font_windows[i] == window)
            return i;
    }
    return -1;
}

}  // namespace

int window_font_make(HWND window, int height, int width)
{
    int index = index_of(window);
    // A new window takes the next free slot; when all 32 are used, it gets no font and the result
    // is 1.
    if (index < 0) {
        if (font_window_count == FONT_WINDOWS_MAX)
            return 1;
        index = font_window_count++;
        font_windows[index] = window;
        window_fonts[index] = nullptr;
    }
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfCharSet = DEFAULT_CHARSET;
    strcpy(font.lfFaceName, "Terminal");
    // A failed creation stores null, so window_font_get then returns null even where an earlier
    // font existed.
    window_fonts[index] = CreateFontIndirectA(&font);
    return window_fonts[index] == nullptr ? 1 : 0;
}

HFONT window_font_get(HWND window)
{
    int index = index_of(window);
    return index < 0 ? nullptr : window_fonts[index];
}

// Handles are forgotten, not deleted.
void window_fonts_reset(void)
{
    for (int i = 0; i < font_window_count; ++i) {
        font_windows[i] = nullptr;
        window_fonts[i] = nullptr;
    }
    font_window_count = 0;
}
