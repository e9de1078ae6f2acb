// platform/ui core internals: the process-wide window table, the per-thread
// queues and the helpers the core's files share. Not for app code.
//
// One lock guards everything here. It is never held while a window
// procedure, a backend function (but backend_wake) or a test hook runs, so
// every such call may re-enter the core freely.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/backend.h"

// A SendMessageA (or ui_input_send) from another thread, waiting for its
// owner. Lives on the sender's stack until done is set.
struct ui_sent {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool is_input;
    ui_input input;
    std::string input_text;
    LRESULT result;
    std::atomic<bool> done;  // set last, under the lock, once result holds
};

struct ui_queued_input {
    ui_input input;
    std::string text;
};

struct ui_thread {
    std::thread::id id;
    std::deque<ui_sent *> sent;
    std::deque<MSG> posted;
    std::deque<ui_queued_input> input;
    bool quit_pending = false;
    int quit_code = 0;
    // The outermost GetMessageA loop returned: sends fail until the thread
    // creates a window or runs a loop again.
    bool loops_ended = false;
    bool dead = false;   // the thread has exited
    int proc_depth = 0;  // window procedures running on this thread
    HWND focus = nullptr;
};

struct ui_class {
    std::string name;
    WNDCLASSEXA wc;
    std::string menu_name;
};

struct ui_window {
    HWND handle = nullptr;
    std::shared_ptr<ui_thread> owner;
    ui_kind kind = UI_KIND_TOPLEVEL;
    std::string class_name;
    WNDPROC proc = nullptr;  // null: a built-in control
    UINT class_style = 0;
    bool has_background = false;
    COLORREF background = 0;
    HWND parent = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    int id = 0;
    HINSTANCE instance = nullptr;
    const res_menu *menu = nullptr;
    std::string text;
    RECT rect{};    // see ui_window_desc
    RECT insets{};  // outer to client
    bool destroying = false;
    bool has_update = false;
    RECT update{};
    bool update_erase = false;
    // controls
    bool pressed = false;
    bool readonly = false;
    int sel_start = 0;
    int sel_end = 0;
    bool has_font = false;
    LOGFONTA font{};
    int ip_fields[4] = {-1, -1, -1, -1};
    int scroll_min[2] = {0, 0};
    int scroll_max[2] = {0, 0};
    int scroll_pos[2] = {0, 0};
};

enum ui_gdi_kind { UI_GDI_BRUSH, UI_GDI_PEN, UI_GDI_FONT };

struct ui_gdi {
    ui_gdi_kind kind;
    bool stock;
    bool null_object;
    COLORREF colour;
    int width;
    bool font_default;
    LOGFONTA font;
};

struct ui_dc {
    HWND target;
    std::thread::id thread;
    ui_dc_state state;
    uintptr_t brush;
    uintptr_t pen;
    uintptr_t font;
    POINT pos;
};

struct ui_timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    DWORD due;
    TIMERPROC proc;
    ui_thread *owner;
};

struct ui_state {
    std::mutex lock;
    std::condition_variable sent_done;
    uintptr_t next_handle = 0x1000;
    std::map<std::string, ui_class> classes;                  // by lower-case name
    std::map<uintptr_t, std::shared_ptr<ui_window>> windows;  // handle order = creation order
    std::map<uintptr_t, ui_gdi> gdi;
    std::map<uintptr_t, ui_dc> dcs;
    std::map<uintptr_t, const res_menu *> menus;
    std::map<uintptr_t, const res_icon *> icons;
    std::vector<ui_timer> timers;
    bool ip_class_ready = false;
};

// The state lives for the whole process and is never destroyed, so threads
// still blocked in it while the process ends find it intact.
ui_state &ui_core(void);

// The calling thread's record; created on first use when create is set.
std::shared_ptr<ui_thread> ui_current_thread(bool create);
// A fresh handle value, never reused (lock held).
uintptr_t ui_new_handle(void);

// Lookups, lock held. Null for stale handles.
ui_window *ui_find_locked(HWND hwnd);
std::shared_ptr<ui_window> ui_find(HWND hwnd);
// The window if it exists and the calling thread owns it; sets the error
// otherwise.
std::shared_ptr<ui_window> ui_find_owned(HWND hwnd);

// Calls the window's procedure (or its control procedure) on the calling
// thread, counting the depth of procedures running.
LRESULT ui_call_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Built-in controls' procedure (controls.cpp).
LRESULT ui_control_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// User input, on the owner thread (controls.cpp). Returns true and fills msg
// when the input becomes a message for a window procedure instead.
bool ui_input_handle(const ui_input *in, MSG *msg);
void ui_set_focus(HWND hwnd);

// Client size of a window (lock held).
RECT ui_client_rect_locked(const ui_window *w);
// Marks part of a window (and the children under it) for repainting (lock
// held); wakes the owner.
void ui_invalidate_locked(ui_window *w, const RECT *rect, bool erase);
bool ui_visible_locked(const ui_window *w);

// Serves the calling thread's queue without blocking. Returns 1 with msg set
// for a message to hand out or dispatch, 0 for WM_QUIT (only when
// take_quit), -1 when nothing is due; *wait_ms then says how long until the
// next timer (-1: none). *ran counts sent calls and inputs served inside.
int ui_next_message(ui_thread *t, MSG *msg, bool take_quit, int *wait_ms, int *ran);
// Runs a modal dialog's loop until done(context) reports the end.
void ui_modal_loop(bool (*done)(void *context), void *context);

// Ends all waiting sends for hwnd, or for every window of a thread, with 0.
void ui_fail_sends_locked(ui_thread *t, HWND hwnd);

// The address field's four numbers (-1: blank), apart from its window text:
// set from what the user typed, shown ("" when all blank, blanks empty), and
// read back as IPM_GETADDRESS gives them (blanks as 0; returns how many are
// not blank). Lock held.
void ui_ip_parse(ui_window *w, const char *text);
std::string ui_ip_display(const ui_window *w);
int ui_ip_address(const ui_window *w, DWORD *address);
// WM_GETTEXT's copy: at most max - 1 characters, always terminated.
LRESULT ui_copy_text(const std::string &text, WPARAM max, LPARAM buffer);

// WM_DRAWITEM for an owner-drawn button (controls.cpp).
void ui_draw_item(HWND button, UINT action);

// Device contexts (paint.cpp / gdi.cpp).
HDC ui_dc_create(HWND target);
void ui_dc_destroy(HDC dc);

// The font behind a handle (gdi.cpp); false for a stale one. *system is set
// for the system font.
bool ui_font_of(HGDIOBJ font, LOGFONTA *out, bool *system);

// Helpers.
std::string ui_lower(const char *text);
bool ui_rect_empty(const RECT &r);
RECT ui_rect_union(const RECT &a, const RECT &b);
RECT ui_rect_intersect(const RECT &a, const RECT &b);
COLORREF ui_system_colour(int index);
