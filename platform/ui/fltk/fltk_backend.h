// platform/ui/fltk: what the FLTK backend's files share: the record of each
// window as FLTK widgets, the few widget types that hand FLTK's drawing and
// events over to the window core, and the helpers for fonts and the loop.
//
// Only this folder sees FLTK. Every function here runs on the thread that
// owns the windows (the one thread that runs FLTK).
#pragma once

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/x.H>

#include <string>
#include <vector>

#include "platform/ui/backend.h"

// FLTK calls a few virtual functions of its widgets to draw them and to hand
// them events; these types override exactly those and pass straight on to
// the free functions below. They hold no state of their own.

// A top-level window: reports the close box and the user's resizing, and
// its first drawing on screen to the start-up benchmark.
struct tk_frame : Fl_Double_Window {
    tk_frame(int x, int y, int w, int h);
    void resize(int x, int y, int w, int h) override;
    int handle(int event) override;
    void flush() override;
};

// A surface the core draws on (client area of a window, a child window, an
// owner-drawn button): shows its off-screen buffer, then its children.
struct tk_surface : Fl_Group {
    tk_surface(int x, int y, int w, int h);
    void draw() override;
    int handle(int event) override;
};

// A push button that reports pressing and releasing instead of clicks.
struct tk_button : Fl_Button {
    tk_button(int x, int y, int w, int h);
    int handle(int event) override;
};

// A single-line edit, or the dotted-address field.
struct tk_edit : Fl_Input {
    tk_edit(int x, int y, int w, int h);
    int handle(int event) override;
};

// The text a multi-line edit shows. FLTK's text display reads its buffer
// in its own destructor, so the buffer lives in a base that is destroyed
// after the display.
struct tk_text_buffer : Fl_Text_Buffer {
    // Before text of this length is added: the gap the buffer leaves for
    // later text grows with the text, so a box filled line by line is not
    // copied whole every few lines.
    void make_room(int more);
};
struct tk_text_store {
    tk_text_buffer text_buffer;
};

// A multi-line edit: FLTK's text editor with its scroll bars, taking no
// typing while the edit is read-only.
struct tk_text : tk_text_store, Fl_Text_Editor {
    tk_text(int x, int y, int w, int h);
    int handle(int event) override;
};

struct tk_window {
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    ui_kind kind = UI_KIND_TOPLEVEL;
    DWORD style = 0;
    Fl_Widget *widget = nullptr;  // the frame, the surface or the control
    tk_frame *frame = nullptr;    // top-level windows
    Fl_Menu_Bar *menu_bar = nullptr;
    std::vector<Fl_Menu_Item> menu_items;
    std::vector<std::string> menu_texts;
    Fl_Scrollbar *bars[2] = {nullptr, nullptr};  // SB_HORZ, SB_VERT
    int bar_pos[2] = {0, 0};
    tk_surface *surface = nullptr;  // where drawing goes, if anywhere
    Fl_Offscreen offscreen = 0;
    int off_w = 0;
    int off_h = 0;
    COLORREF background = 0xFFFFFF;
    bool multiline = false;  // the widget is a tk_text
    bool readonly = false;
    bool setting_text = false;  // the backend itself is changing the text
    std::string text;           // a multi-line edit's text as the core has it (CR LF)
    std::string shown;          // ... and as its buffer has it (LF)
    bool address = false;
    // Text and selection changes of an edit wait for the next frame (see
    // tk_frame_run), so a burst of them is laid out and drawn once.
    bool pending = false;         // listed for the next frame
    bool pending_set = false;     // pending_text replaces the whole text ...
    std::string pending_text;     // ... or else is added at its end
    bool pending_select = false;  // select pending_start to pending_end
    int pending_start = 0;
    int pending_end = 0;
    std::string label;    // a button's or a static's text as FLTK shows it
    bool moving = false;  // the backend itself is resizing the frame
};

// ---- Windows (fltk_windows.cpp) ---------------------------------------------------

// The record of a live window, or null.
tk_window *tk_find(HWND hwnd);
// The window of a widget, from the handle its user_data carries.
tk_window *tk_of_widget(const Fl_Widget *widget);
// Places the menu bar, the client surface and the scroll bars of a
// top-level window inside its frame.
void tk_layout_frame(tk_window *w);

// An edit's pending text and selection, now: before it handles an event,
// so that it reads and reports what the core holds.
void tk_edit_apply(tk_window *w);
// Called before the loop waits: when the frame is due, applies every edit's
// pending changes (drawn by the wait's flush) and returns -1; otherwise
// returns the milliseconds until it is due (-1: nothing pending).
int tk_frame_run(void);

// ---- Events (fltk_events.cpp) -----------------------------------------------------

int tk_frame_event(tk_frame *frame, int event);
void tk_frame_resized(tk_frame *frame);
int tk_surface_event(tk_surface *surface, int event);
int tk_button_event(tk_button *button, int event);
// Before the widget has seen the event: false swallows it.
bool tk_edit_accepts(tk_edit *edit, int event);
// After an edit (single- or multi-line) has seen a focus event.
void tk_edit_focus_event(Fl_Widget *edit, int event);
void tk_edit_changed(Fl_Widget *widget, void *);
// Tells the core what the user made of an edit's text (CR LF line ends).
void tk_edit_report(tk_window *w, const char *text);
void tk_menu_picked(Fl_Widget *widget, void *id);
void tk_scroll_moved(Fl_Widget *widget, void *);
void tk_close_pressed(Fl_Widget *widget, void *);

// ---- Multi-line edits (fltk_text.cpp) ---------------------------------------------

// Makes the editor of a multi-line edit with the scroll bars and the line
// wrapping its style asks for.
Fl_Widget *tk_text_create(tk_window *w, DWORD style, int x, int y, int width, int height);
// The core's text (CR LF line ends) into the editor, shown from its start.
void tk_text_set(tk_window *w, const char *text);
// Text added at the end of the core's text: only that is converted and
// added, and nothing before it is laid out again.
void tk_text_append(tk_window *w, const char *text);
// Selection from start to end in the core's positions, caret at end and
// scrolled into view.
void tk_text_select(tk_window *w, int start, int end);

// ---- Drawing (fltk_drawing.cpp) ---------------------------------------------------

// The surface's buffer at the surface's current size (made or remade).
void tk_offscreen_fit(tk_window *w);
void tk_offscreen_free(tk_window *w);
void tk_surface_show(tk_surface *surface);

// ---- Fonts (fltk_fonts.cpp) -------------------------------------------------------

struct tk_font {
    Fl_Font face;
    Fl_Fontsize size;
};

// The font FLTK draws a LOGFONTA with (null: the system font).
tk_font tk_font_for(const LOGFONTA *font);
// Height of the menu bar and width of a scroll bar, from the system font.
int tk_menu_height(void);
int tk_scrollbar_size(void);
// "@" starts a symbol in FLTK labels; a label shows the text as it is.
std::string tk_label_text(const char *text);

// ---- Start-up mark (fltk_startup_mark.cpp) ----------------------------------------

// Called after FLTK has drawn a top-level window on screen; painted tells
// whether the core had drawn its client area before. See the file for the
// TIKORA_STARTUP_MARK variable it serves.
void tk_frame_flushed(bool painted);

// ---- Loop (fltk_loop.cpp) ---------------------------------------------------------

// Opens the display and readies FLTK for waking from other threads; every
// backend entry that touches FLTK calls it first.
void tk_init(void);

inline Fl_Color tk_colour(COLORREF c)
{
    return fl_rgb_color((uchar)(c & 0xFF), (uchar)((c >> 8) & 0xFF), (uchar)((c >> 16) & 0xFF));
}
