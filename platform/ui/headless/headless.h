// platform/ui/headless: the test backend's own calls. No display: text
// metrics are fixed (tmAveCharWidth 7, tmHeight 16 unless a test sets
// others), every drawing call is recorded, message boxes and file dialogs
// record what they were asked and return answers the test queued, and user
// input is injected as the user would cause it.
//
// Typical test:
//   headless_reset();
//   HWND w = CreateWindowExA(...);           // the code under test
//   headless_click(ui_child_by_id(w, 1011)); // WM_COMMAND reaches w's procedure
//   headless_pump();                         // paints, posted messages, timers
//   const headless_op *op = headless_find_text("Prev");
//
// Injection calls work from any thread: on the window's owner thread they run
// at once, from another thread they wait until the owner has run them (so a
// test can drive a window whose thread sits in its message loop).
#pragma once

#include "platform/ui/backend.h"

// Between test cases: destroys the calling thread's windows and empties its
// queue (ui_thread_reset), then forgets recorded drawing, boxes, dialogs,
// beeps, queued answers and planned failures; metrics, frame and default
// window rectangle back to their defaults; dialogs not held.
void headless_reset(void);

// ---- Geometry and metrics ----------------------------------------------------

// The system font's metrics (default tmAveCharWidth 7, tmHeight 16, ascent
// 13, descent 3, no leading, tmPitchAndFamily 1 = variable pitch). A created
// font reports its own lfWidth / |lfHeight| where they are nonzero. Text
// extents are length x tmAveCharWidth by tmHeight.
void headless_set_text_metrics(int aveCharWidth, int height);
// All fields of the system font's metrics at once.
void headless_set_text_metrics_full(const TEXTMETRICA *tm);
// Outer rectangle of CW_USEDEFAULT windows (default (0, 0) 800 x 600).
void headless_set_default_rect(int x, int y, int width, int height);
// The next count creations of windows of this class (case-insensitive)
// fail: CreateWindowExA returns null with ERROR_NOT_ENOUGH_MEMORY.
void headless_fail_creations(const char *className, int count);
// The next count SetTimer calls fail.
void headless_fail_timers(int count);
// Outer-to-client distances of top-level windows (default all 0).
void headless_set_frame(int left, int top, int right, int bottom);

// ---- Recorded drawing ----------------------------------------------------------

enum headless_op_kind {
    HEADLESS_TEXT_OUT,   // x, y, text
    HEADLESS_DRAW_TEXT,  // rect, format, text; x, y: where the text starts
    HEADLESS_RECTANGLE,  // rect
    HEADLESS_POLYLINE,   // points
    HEADLESS_LINE,       // points[0] to points[1] (end excluded)
    HEADLESS_ERASE,      // rect filled with brush_colour
    HEADLESS_SCROLL,     // x = dx, y = dy
};

inline constexpr int HEADLESS_TEXT_MAX = 512;
inline constexpr int HEADLESS_POINTS_MAX = 32;

struct headless_op {
    headless_op_kind kind;
    HWND target;  // the window drawn on (coordinates are its client's)
    RECT clip;    // the device context's clip: nothing shows outside it
    int x;
    int y;
    RECT rect;
    UINT format;
    char text[HEADLESS_TEXT_MAX];  // cut to HEADLESS_TEXT_MAX - 1
    COLORREF text_colour;
    COLORREF bk_colour;
    int bk_mode;
    bool pen_null;
    int pen_width;
    COLORREF pen_colour;
    bool brush_null;
    COLORREF brush_colour;
    bool font_default;
    LOGFONTA font;
    int point_count;
    POINT points[HEADLESS_POINTS_MAX];
};

int headless_op_count(void);
// A copy of op i (0 = oldest since the last clear); false when out of range.
bool headless_op_at(int index, headless_op *op);
void headless_ops_clear(void);
// The latest TEXT_OUT or DRAW_TEXT of exactly this text; false when none.
bool headless_find_text(const char *text, headless_op *op);

// ---- Message boxes ------------------------------------------------------------

struct headless_box {
    HWND owner;
    char text[1024];
    char caption[256];
    UINT type;
    int answer;  // what MessageBoxA returned (0 while still open)
};

// Answers for the next boxes, in order (any thread).
void headless_queue_box_answer(int answer);
// Held: a box without a queued answer stays open (serving messages) until an
// answer is queued. Not held (default): it answers IDOK at once.
void headless_hold_boxes(bool hold);
int headless_box_count(void);
bool headless_box_at(int index, headless_box *box);
// Waits (real time) until at least count boxes have been opened.
bool headless_wait_boxes(int count, int timeoutMs);

// ---- File dialogs ---------------------------------------------------------------

struct headless_file_dialog {
    HWND owner;
    bool save;
    char title[256];
    char initial_file[1024];
    char filter[512];  // the pairs with NULs replaced by '|'
    DWORD filter_index;
    char default_ext[32];
    DWORD flags;
    DWORD max_file;
    bool chosen;  // what the dialog ended with
};

// The next dialogs' outcomes in order: a path (as the user typed it; the
// default extension is added by the core) or null for a cancel (any thread).
void headless_queue_file_answer(const char *path);
// Held like boxes; not held, a dialog without a queued answer cancels.
void headless_hold_file_dialogs(bool hold);
int headless_file_dialog_count(void);
bool headless_file_dialog_at(int index, headless_file_dialog *dialog);

int headless_beep_count(void);

// ---- User input -------------------------------------------------------------------

// Mouse button down / up on a button (owner-drawn ones redraw with and
// without ODS_SELECTED); a release inside sends BN_CLICKED. Pressing takes
// the focus (an edit that had it sends EN_KILLFOCUS).
void headless_press(HWND button);
void headless_release(HWND button, bool inside);
void headless_click(HWND button);
// Moves the keyboard focus (EN_KILLFOCUS to the old, EN_SETFOCUS to the new
// edit or address field); null: away from every control.
void headless_focus(HWND control);
// Types characters at the end of an edit's text ('\b' deletes the last one),
// one EN_CHANGE per character; focuses it first. false for a read-only edit
// or a window that takes no typing.
bool headless_type(HWND edit, const char *chars);
// Replaces the whole text as a paste over a full selection would (one
// EN_CHANGE); focuses it first.
bool headless_set_user_text(HWND edit, const char *text);
// A mouse message with client coordinates to a window's procedure.
void headless_mouse(HWND hwnd, UINT message, int x, int y);
// A scroll-bar request: WM_VSCROLL / WM_HSCROLL with MAKEWPARAM(code, pos).
void headless_scroll(HWND hwnd, int bar, int code, int pos);
// A menu item picked: WM_COMMAND with the item id (high word 0, lParam 0).
void headless_menu(HWND hwnd, int id);
// The close box: WM_CLOSE.
void headless_close(HWND hwnd);
// The user resizes a top-level window (outer size): WM_SIZE follows.
void headless_resize(HWND hwnd, int width, int height);

// Owner thread: runs what is due without blocking (see ui_pump).
int headless_pump(void);

// The latest live top-level window of this class (case-insensitive), or null.
HWND headless_find_window(const char *className);
