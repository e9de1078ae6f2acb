// diag/debug_store: the debug log's process-wide state, shared by the
// recording code and the debug window.
#pragma once

#include <cstdint>
#include <cstdio>

#include "diag/debug_log.h"

struct debug_line {
    char *text;  // null while never used
    int size;    // bytes allocated for text, -1 for the constant failure line
};

extern int debug_level;
extern debug_line debug_lines[DEBUG_LINES];
// 64 bits: a long session's count must never wrap into a negative slot.
extern int64_t debug_count;
extern FILE *debug_dump;
extern HWND debug_window_handle;
