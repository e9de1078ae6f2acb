// diag/debug_log: the leveled debug log (dput), its store of the last 512
// time-stamped lines, the dump file debugwin-out.txt, and the scrolling
// window "Debugwin" that shows the store.
//
// Off by default: with the level at 0 no call is ever accepted. Start-up
// opens the window, sets the level and logs one line when the command line
// asks for it. All calls belong to the user-interface thread.
#pragma once

#include <cstdint>

#include "platform/ui/ui.h"

inline constexpr int DEBUG_LINES = 512;
// Longer texts reach the dump file only.
inline constexpr int DEBUG_TEXT_MAX = 4084;
inline constexpr char DEBUG_DUMP_FILE[] = "debugwin-out.txt";

// Records text (null: "--NULL--") when level <= the debug level: one
// "%d: %s\n" line in the dump file, and a stored line
// "%03ld %02d:%02d:%02d.%02d %s" (sequence number, UTC time, hundredths).
void dput(int level, const char *text);
void debug_set_level(int level);
// Opens the dump file (append) and creates the hidden debug window; the
// window, or null when it could not be made (the log then works without it).
HWND debug_window_open(HINSTANCE instance);
// The start-up sequence for a command-line level: nothing at all when level
// is 0 or below; otherwise open the window, set the level, show the window
// with cmdShow, and log "debug lev = 2" at level 1 (that text whatever the
// level). The window or null.
HWND debug_log_start(HINSTANCE instance, int level, int cmdShow);

// ---- Reading the store, for the window and for tests --------------------------

// Lines accepted into the store since start (never decreases).
int64_t debug_line_count(void);
// The stored text of a slot (0..511), or null while it was never used.
const char *debug_line_text(int slot);
// The debug window, or null.
HWND debug_window(void);

// ---- The window's view: metrics, client size and scroll positions ----------------

struct debug_view {
    int cxChar;    // average character width
    int cxCaps;    // capital width
    int cyChar;    // line height with external leading
    int maxWidth;  // assumed widest line, pixels
    int cxClient;
    int cyClient;
    int vPos;  // lines
    int vMax;
    int hPos;  // average character widths
    int hMax;
};

void debug_view_set_metrics(debug_view *view, const TEXTMETRICA *tm);
// A new client size: both ranges recomputed for lineCount stored lines and
// the positions kept inside them.
void debug_view_resize(debug_view *view, int cxClient, int cyClient, int lineCount);
// The move, already clamped to the range, for a scroll request code
// (SB_...) and the thumb position that came with it.
int debug_view_vertical_step(const debug_view *view, int code, int thumb);
int debug_view_horizontal_step(const debug_view *view, int code, int thumb);
// The debug window's current view.
const debug_view *debug_window_view(void);
// Its test hooks are in diag/debug_fake.h.
