// platform/ui/fltk: FLTK's events turned into the core's user input (a
// press, a release, a typed text, a focus move, a mouse message, a scroll
// request, a menu pick, the close box, a resize), and the widget types that
// receive them.
#include "platform/ui/fltk/fltk_backend.h"

#include <cstdint>
#include <cstring>

namespace {

HWND handle_of(const Fl_Widget *widget)
{
    return widget == nullptr ? nullptr : static_cast<HWND>(widget->user_data());
}

void post(ui_input in)
{
    if (in.hwnd != nullptr)
        ui_input_post(&in);
}

ui_input input_for(ui_input_kind kind, HWND hwnd)
{
    ui_input in{};
    in.kind = kind;
    in.hwnd = hwnd;
    return in;
}

// The edit that FLTK's keyboard focus sits on now, if it is one of ours.
HWND focused_window(void)
{
    tk_window *w = tk_of_widget(Fl::focus());
    return w != nullptr ? w->hwnd : nullptr;
}

UINT mouse_message(int event)
{
    bool right = Fl::event_button() == FL_RIGHT_MOUSE;
    switch (event) {
    case FL_PUSH: return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case FL_RELEASE: return right ? WM_RBUTTONUP : WM_LBUTTONUP;
    default: return WM_MOUSEMOVE;
    }
}

bool is_address_character(int key) { return (key >= '0' && key <= '9') || key == '.'; }

}  // namespace

// ---- Widget types ---------------------------------------------------------------

tk_frame::tk_frame(int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h) {}

void tk_frame::resize(int x, int y, int w, int h)
{
    Fl_Double_Window::resize(x, y, w, h);
    tk_frame_resized(this);
}

int tk_frame::handle(int event)
{
    int handled = tk_frame_event(this, event);
    return handled >= 0 ? handled : Fl_Double_Window::handle(event);
}

void tk_frame::flush()
{
    // The client buffer exists once the core has drawn into it.
    const tk_window *w = tk_of_widget(this);
    bool painted = w != nullptr && w->offscreen != 0;
    Fl_Double_Window::flush();
    tk_frame_flushed(painted);
}

tk_surface::tk_surface(int x, int y, int w, int h) : Fl_Group(x, y, w, h)
{
    box(FL_NO_BOX);
    resizable(nullptr);
}

void tk_surface::draw()
{
    if (damage() & ~FL_DAMAGE_CHILD)
        tk_surface_show(this);
    draw_children();
}

int tk_surface::handle(int event)
{
    int handled = tk_surface_event(this, event);
    return handled >= 0 ? handled : Fl_Group::handle(event);
}

tk_button::tk_button(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}

int tk_button::handle(int event)
{
    int handled = tk_button_event(this, event);
    return handled >= 0 ? handled : Fl_Button::handle(event);
}

tk_edit::tk_edit(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}

int tk_edit::handle(int event)
{
    tk_edit_apply(tk_of_widget(this));
    if (!tk_edit_accepts(this, event))
        return 1;
    int handled = Fl_Input::handle(event);
    tk_edit_focus_event(this, event);
    return handled;
}

// ---- Top-level windows ----------------------------------------------------------

int tk_frame_event(tk_frame *, int event)
{
    // Escape closes an FLTK window by default; these windows close only by
    // their close box or their own commands.
    if (event == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return 1;
    return -1;
}

void tk_frame_resized(tk_frame *frame)
{
    tk_window *w = tk_of_widget(frame);
    if (w == nullptr)
        return;
    tk_layout_frame(w);
    if (w->moving)
        return;
    ui_input in = input_for(UI_INPUT_SIZE, w->hwnd);
    in.rect = RECT{frame->x(), frame->y(), frame->x() + frame->w(), frame->y() + frame->h()};
    post(in);
}

void tk_close_pressed(Fl_Widget *widget, void *)
{
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    post(input_for(UI_INPUT_CLOSE, handle_of(widget)));
}

void tk_menu_picked(Fl_Widget *widget, void *id)
{
    ui_input in = input_for(UI_INPUT_MENU, handle_of(widget));
    in.id = static_cast<int>(reinterpret_cast<intptr_t>(id));
    post(in);
}

void tk_scroll_moved(Fl_Widget *widget, void *)
{
    tk_window *w = tk_of_widget(widget);
    if (w == nullptr)
        return;
    Fl_Scrollbar *scrollbar = static_cast<Fl_Scrollbar *>(widget);
    int bar = scrollbar->type() == FL_VERTICAL ? SB_VERT : SB_HORZ;
    int pos = scrollbar->value();
    int step = pos - w->bar_pos[bar];
    if (step == 0)
        return;
    ui_input in = input_for(UI_INPUT_SCROLL, w->hwnd);
    in.bar = bar;
    in.pos = pos;
    if (Fl::event() == FL_DRAG) {
        // The thumb is being dragged: vertical readers follow the track,
        // horizontal ones take the position; each ignores the other code.
        in.code = SB_THUMBTRACK;
        post(in);
        in.code = SB_THUMBPOSITION;
    } else {
        // Arrows step a line, the trough a page; the toolkit's own step
        // sizes do not tell them apart when the range is small.
        bool vertical = bar == SB_VERT;
        int along = vertical ? Fl::event_y() - scrollbar->y() : Fl::event_x() - scrollbar->x();
        int length = vertical ? scrollbar->h() : scrollbar->w();
        int thickness = vertical ? scrollbar->w() : scrollbar->h();
        bool on_arrow = length >= 3 * thickness && (along < thickness || along >= length - thickness);
        bool line = on_arrow || Fl::event() == FL_MOUSEWHEEL;
        if (step > 0)
            in.code = line ? SB_LINEDOWN : SB_PAGEDOWN;
        else
            in.code = line ? SB_LINEUP : SB_PAGEUP;
    }
    post(in);
    // The bar shows what the window sets with SetScrollPos, not where the
    // toolkit moved it.
    if (Fl::event() != FL_DRAG)
        scrollbar->value(w->bar_pos[bar], 1, static_cast<int>(scrollbar->minimum()),
                         static_cast<int>(scrollbar->maximum() - scrollbar->minimum()) + 1);
}

// ---- Surfaces (client areas, child windows, owner-drawn buttons) ----------------

int tk_surface_event(tk_surface *surface, int event)
{
    tk_window *w = tk_of_widget(surface);
    if (w == nullptr)
        return -1;
    if (w->kind == UI_KIND_OWNERDRAW) {
        if (event == FL_PUSH) {
            if (Fl::event_button() != FL_LEFT_MOUSE)
                return 1;
            post(input_for(UI_INPUT_PRESS, w->hwnd));
            return 1;
        }
        if (event == FL_RELEASE) {
            if (Fl::event_button() != FL_LEFT_MOUSE)
                return 1;
            ui_input in = input_for(UI_INPUT_RELEASE, w->hwnd);
            in.inside = Fl::event_inside(surface) != 0;
            post(in);
            return 1;
        }
        return event == FL_DRAG ? 1 : -1;
    }
    if (event != FL_PUSH && event != FL_RELEASE && event != FL_MOVE && event != FL_DRAG && event != FL_ENTER)
        return -1;
    // Children first: the pointer over a control is the control's.
    int taken = surface->Fl_Group::handle(event) ? 1 : 0;
    if (taken && event != FL_ENTER && event != FL_MOVE)
        return 1;
    for (int i = 0; i < surface->children(); ++i)
        if (surface->child(i)->visible() && Fl::event_inside(surface->child(i)))
            return taken;
    if (event == FL_ENTER)
        return 1;
    ui_input in = input_for(UI_INPUT_MOUSE, w->hwnd);
    in.message = mouse_message(event);
    in.x = Fl::event_x() - surface->x();
    in.y = Fl::event_y() - surface->y();
    post(in);
    return 1;
}

// ---- Buttons ----------------------------------------------------------------------

int tk_button_event(tk_button *button, int event)
{
    tk_window *w = tk_of_widget(button);
    if (w == nullptr)
        return -1;
    switch (event) {
    case FL_PUSH:
        if (Fl::event_button() != FL_LEFT_MOUSE)
            return 1;
        post(input_for(UI_INPUT_PRESS, w->hwnd));
        return -1;
    case FL_RELEASE: {
        if (Fl::event_button() != FL_LEFT_MOUSE)
            return 1;
        ui_input in = input_for(UI_INPUT_RELEASE, w->hwnd);
        in.inside = Fl::event_inside(button) != 0;
        post(in);
        return -1;
    }
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        // The space bar on a focused button is a whole click.
        if (Fl::focus() == button && Fl::event_key() == ' ') {
            post(input_for(UI_INPUT_PRESS, w->hwnd));
            ui_input in = input_for(UI_INPUT_RELEASE, w->hwnd);
            in.inside = true;
            post(in);
            return 1;
        }
        return -1;
    case FL_FOCUS: post(input_for(UI_INPUT_FOCUS, w->hwnd)); return -1;
    default: return -1;
    }
}

// ---- Edits and the address field ------------------------------------------------

bool tk_edit_accepts(tk_edit *edit, int event)
{
    tk_window *w = tk_of_widget(edit);
    if (w == nullptr || event != FL_KEYBOARD)
        return true;
    // Return in a one-line edit does nothing (FLTK would move the focus on
    // to the next field).
    if (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)
        return false;
    if (!w->address)
        return true;
    // A key with Alt, Ctrl or Meta is a shortcut or an editing command, not
    // text: it passes, so that Alt+F still reaches the menu bar while the
    // address field has the focus.
    if (Fl::event_state() & (FL_ALT | FL_CTRL | FL_META))
        return true;
    // The address field takes digits and dots; editing keys pass.
    const char *text = Fl::event_text();
    if (Fl::event_length() == 0 || text == nullptr || (unsigned char)text[0] < 0x20)
        return true;
    for (int i = 0; i < Fl::event_length(); ++i)
        if (!is_address_character(text[i]))
            return false;
    return true;
}

void tk_edit_focus_event(Fl_Widget *edit, int event)
{
    tk_window *w = tk_of_widget(edit);
    if (w == nullptr)
        return;
    if (event == FL_FOCUS) {
        post(input_for(UI_INPUT_FOCUS, w->hwnd));
    } else if (event == FL_UNFOCUS && focused_window() == nullptr) {
        // FLTK unfocuses the old widget after focusing the new one; only a
        // move to nothing of ours is the focus going away.
        ui_input in = input_for(UI_INPUT_FOCUS, nullptr);
        in.hwnd = nullptr;
        ui_input_post(&in);
    }
}

void tk_edit_changed(Fl_Widget *widget, void *)
{
    tk_window *w = tk_of_widget(widget);
    if (w != nullptr)
        tk_edit_report(w, static_cast<tk_edit *>(widget)->value());
}

void tk_edit_report(tk_window *w, const char *text)
{
    ui_input in = input_for(UI_INPUT_TEXT, w->hwnd);
    in.text = text;
    post(in);
}
