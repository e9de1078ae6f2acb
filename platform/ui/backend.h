// platform/ui backend interface: the link-time seam between the window core
// (platform/ui/*.cpp, no toolkit inside) and one backend (headless for tests,
// fltk for people). Each executable links exactly one backend library, which
// contains the core objects plus its own definitions of the backend_*
// functions below. No function pointers, no run-time choice.
//
// Rules for backend_* functions (called by the core):
//   - Every one is called on the thread that owns the window concerned (the
//     thread that created it), never while the core holds its lock, except
//     backend_wake, which may be called from any thread, with the lock held,
//     and must not call back into the core.
//   - Coordinates: a top-level window's rect is its outer rectangle in screen
//     coordinates; a child's rect is its outer rectangle in its parent's
//     client coordinates. Drawing coordinates are those of the device
//     context: client coordinates of ui_dc_state.target (for an owner-drawn
//     button the target is the button itself, origin at its top-left).
//
// ui_* functions (provided by the core for backends and the headless test
// API) are safe to call from any thread unless noted.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "platform/ui/ui.h"
#include "res/resources.h"

// What a window is, as far as a backend has to build it.
enum ui_kind {
    UI_KIND_TOPLEVEL,   // a top-level window of a registered class
    UI_KIND_CHILD,      // a child window of a registered class: a plain surface
    UI_KIND_BUTTON,     // push button (draws its text)
    UI_KIND_OWNERDRAW,  // owner-drawn button: a surface the core draws on
    UI_KIND_EDIT,       // single line, or multi-line with ES_MULTILINE
    UI_KIND_STATIC,     // plain text
    UI_KIND_IPADDRESS,  // dotted-address field
};

struct ui_window_desc {
    HWND hwnd;
    HWND parent;  // null for a top-level window
    ui_kind kind;
    DWORD style;
    DWORD ex_style;
    int id;  // control id of a child, 0 for a top-level window
    const char *class_name;
    const char *text;
    RECT rect;
    const res_menu *menu;  // top-level menu bar, or null
    const res_icon *icon;  // or null
    const res_icon *small_icon;
    bool has_background;  // class brush: erase colour
    COLORREF background;
};

// ---- Windows -------------------------------------------------------------------

// Outer rectangle of a top-level window created with CW_USEDEFAULT.
void backend_default_rect(RECT *outer);
// Distances from the outer rectangle to the client area of a top-level
// window with this description (its menu bar lies inside the top distance).
void backend_frame_insets(const ui_window_desc *desc, RECT *insets);
// false refuses the window (CreateWindowExA then fails).
bool backend_create_window(const ui_window_desc *desc);
void backend_destroy_window(HWND hwnd);
void backend_show_window(HWND hwnd, bool visible);
void backend_move_window(HWND hwnd, const RECT *rect);
// Title of a top-level window, label of a button, content of an edit, static
// or address field (the address as the core shows it, "" when blank).
void backend_set_text(HWND hwnd, const char *text);
// An edit's text grew by text at its end (EM_REPLACESEL with the caret at
// the end); text may complete a CR LF pair whose CR the edit already holds.
void backend_append_text(HWND hwnd, const char *text);
// Edit controls: selection (caret at end) after EM_SETSEL / EM_REPLACESEL.
void backend_set_selection(HWND hwnd, int start, int end);
void backend_set_readonly(HWND hwnd, bool readonly);
// WM_SETFONT on a control; null: back to the default font.
void backend_set_font(HWND hwnd, const LOGFONTA *font);
void backend_set_scroll(HWND hwnd, int bar, int minPos, int maxPos, int pos);

// ---- Drawing -----------------------------------------------------------------

struct ui_dc_state {
    HWND target;
    // Every drawing call stays inside this rectangle: the target's client
    // area as the context was opened. A control draws only on itself, as a
    // child window does, whatever coordinates its owner draws at.
    RECT clip;
    COLORREF text_colour;
    COLORREF bk_colour;
    int bk_mode;  // OPAQUE or TRANSPARENT
    bool pen_null;
    int pen_width;
    COLORREF pen_colour;
    bool brush_null;
    COLORREF brush_colour;
    bool font_default;  // true: the system font; else font holds the selected one
    LOGFONTA font;
};

// A device context of target opens (GetDC, BeginPaint, owner draw) and closes
// (ReleaseDC, EndPaint, after WM_DRAWITEM): the close is the moment to show
// what was drawn.
void backend_dc_open(HWND target);
void backend_dc_close(HWND target);
// Text with its top-left corner at (x, y); OPAQUE fills the text's cell with
// bk_colour first.
void backend_text_out(const ui_dc_state *dc, int x, int y, const char *text, int length);
// DrawTextA: left/top, or right-aligned with DT_RIGHT, clipped to rect.
void backend_draw_text(const ui_dc_state *dc, const RECT *rect, UINT format, const char *text, int length);
// Filled with the brush, outlined with the pen; right and bottom excluded.
void backend_rectangle(const ui_dc_state *dc, int left, int top, int right, int bottom);
void backend_polyline(const ui_dc_state *dc, const POINT *points, int count);
// A pen line from (x0, y0) to (x1, y1), end point excluded.
void backend_line(const ui_dc_state *dc, int x0, int y0, int x1, int y1);
// BeginPaint's erase with the class brush.
void backend_erase(HWND target, const RECT *rect, COLORREF colour);
// ScrollWindow: move the client area's pixels by (dx, dy).
void backend_scroll(HWND target, int dx, int dy);
// Metrics of a font (null: the system font).
void backend_text_metrics(const LOGFONTA *font, TEXTMETRICA *tm);
void backend_text_extent(const LOGFONTA *font, const char *text, int length, SIZE *size);

// ---- Dialogs -----------------------------------------------------------------
// Opening returns at once with a token; the core then serves the thread's
// messages and polls until the dialog has ended, so sent messages, timers and
// paints keep running while it is open. Dialogs may nest.

int backend_box_open(HWND owner, const char *text, const char *caption, UINT type);
// true once the box has ended, with the button pressed (IDOK, ...).
bool backend_box_poll(int box, int *answer);

struct ui_file_request {
    HWND owner;
    bool save;
    const char *title;         // may be null
    const char *initial_file;  // the caller's proposed name, may be ""
    const char *filter;        // text pairs, double-NUL ended, may be null
    DWORD filter_index;
    const char *default_ext;  // may be null
    DWORD flags;              // OFN_*
    DWORD max_file;           // the caller's buffer size
};

enum ui_dialog_state { UI_DIALOG_OPEN, UI_DIALOG_CHOSEN, UI_DIALOG_CANCELLED };

int backend_file_open(const ui_file_request *request);
// UI_DIALOG_CHOSEN sets *path to the chosen path (full length, whatever the
// caller's buffer holds), valid until the next backend_file_* call.
ui_dialog_state backend_file_poll(int dialog, const char **path);

void backend_beep(UINT type);

// SetTimer asks first; false refuses the timer (SetTimer then returns 0).
bool backend_set_timer(HWND hwnd, UINT_PTR id, UINT periodMs);

// ---- Waiting -------------------------------------------------------------------

// Short busy waits on both sides of a hand-over between threads: a sender
// watches for its message to be handled, and an owner thread that has just
// served one watches for the next, before either sleeps. A thread that sends
// message after message (a search) then costs no sleep and no wake-up per
// message; a quiet thread loses only this long before it sleeps.
inline constexpr int64_t UI_SEND_SPIN_US = 200;
// Microseconds on a monotonic clock (real time, also under the fake clock).
inline int64_t ui_spin_clock(void)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// One look of the busy wait that has gone on for `looks` looks. After the
// first few the processor is offered to other threads each time: when the
// thread awaited runs on this same processor (a busy machine), watching
// would only keep it from running.
inline void ui_spin_pause(unsigned looks)
{
    if (looks < 64) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        return;
    }
    std::this_thread::yield();
}

struct ui_thread;  // the core's record of one thread that owns windows

// Blocks the owner thread t until backend_wake(t), user input, or timeout_ms
// (-1: no timeout). A wake that came before the wait makes it return at once.
void backend_wait(ui_thread *t, int timeout_ms);
void backend_wake(ui_thread *t);

// ---- Input: the core's side, called by backends and the headless test API ------

enum ui_input_kind {
    UI_INPUT_PRESS,    // mouse button went down on a button
    UI_INPUT_RELEASE,  // ... and up; inside: over the button (a click)
    UI_INPUT_TEXT,     // the user changed an edit or address field to text
    UI_INPUT_FOCUS,    // the keyboard focus moved to hwnd (null: away)
    UI_INPUT_MOUSE,    // message WM_MOUSEMOVE / WM_LBUTTONDOWN / ... at (x, y)
    UI_INPUT_SCROLL,   // scroll bar bar of hwnd: request code, thumb position pos
    UI_INPUT_MENU,     // menu item id picked in top-level window hwnd
    UI_INPUT_CLOSE,    // the close box of top-level window hwnd
    UI_INPUT_SIZE,     // the user resized top-level window hwnd to rect (outer)
    UI_INPUT_EXPOSE,   // the toolkit lost the pixels of rect (client coordinates)
};

struct ui_input {
    ui_input_kind kind;
    HWND hwnd;
    UINT message;
    int x;
    int y;
    int bar;
    int code;
    int pos;
    int id;
    bool inside;
    const char *text;  // copied by the core
    RECT rect;
};

// Queued for the owner thread of in->hwnd, behind posted messages.
void ui_input_post(const ui_input *in);
// Handled on the owner thread before this returns (at once on the owner
// thread; from another thread it waits like SendMessageA).
void ui_input_send(const ui_input *in);
// Owner thread: runs everything that is due (sent calls, posted messages,
// input, paints, timers) without blocking; a quit stays pending. Returns how
// many things it ran.
int ui_pump(void);
// Owner thread, for tests between cases: destroys the calling thread's
// windows, kills their timers and empties its queue (a pending quit too).
void ui_thread_reset(void);

// ---- Looking at windows (tests, backends) --------------------------------------

struct ui_window_info {
    HWND parent;
    ui_kind kind;
    int id;
    DWORD style;
    DWORD ex_style;
    char class_name[64];
    RECT rect;     // as in ui_window_desc
    RECT client;   // client size: (0, 0, width, height)
    bool shown;    // WS_VISIBLE set
    bool visible;  // shown, and every ancestor shown
    bool pressed;
    bool readonly;
    bool focused;
    int sel_start;
    int sel_end;
    bool has_font;
    LOGFONTA font;
    // An address field's fields as it shows them: "" when all are blank, a
    // blank one empty ("10.1..").
    char address[16];
    int scroll_min[2];  // by SB_HORZ / SB_VERT
    int scroll_max[2];
    int scroll_pos[2];
    bool has_update;
    RECT update;
    bool update_erase;
};

// false for a destroyed or unknown handle.
bool ui_window_query(HWND hwnd, ui_window_info *info);
// Live windows in creation order; returns the total count (may exceed max).
int ui_window_list(HWND *out, int max);
// The child of parent with control id id, or null.
HWND ui_child_by_id(HWND parent, int id);
