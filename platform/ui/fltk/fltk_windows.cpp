// platform/ui/fltk: windows and controls as FLTK widgets. A top-level
// window is an FLTK window holding its menu bar, its scroll bars and a
// surface for the client area; children sit on their parent's surface.
#include "platform/ui/fltk/fltk_backend.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

// Live windows by handle; FLTK widgets carry the handle, never a pointer
// into this table, so a widget outliving its window finds nothing.
std::map<uintptr_t, tk_window> windows;

int next_cascade = 0;

void *as_user_data(HWND hwnd) { return static_cast<void *>(hwnd); }

int width_of(const RECT &r) { return r.right - r.left; }
int height_of(const RECT &r) { return r.bottom - r.top; }

// Where a window's client area starts, in the coordinates of its FLTK
// window (FLTK places every widget of a window in those).
void client_origin(const tk_window *w, int *x, int *y)
{
    if (w->surface != nullptr) {
        *x = w->surface->x();
        *y = w->surface->y();
    } else {
        *x = w->widget->x();
        *y = w->widget->y();
    }
}

Fl_Group *container_of(const tk_window *w) { return w->surface; }

void build_menu(tk_window *w, const res_menu *menu)
{
    // Texts are kept in the record; FLTK's items only point at them.
    for (int p = 0; p < menu->count; ++p) {
        const res_menu_popup &popup = menu->popups[p];
        w->menu_texts.emplace_back(popup.text);
        for (int i = 0; i < popup.count; ++i)
            if (popup.items[i].text != nullptr)
                w->menu_texts.emplace_back(popup.items[i].text);
    }
    size_t text = 0;
    for (int p = 0; p < menu->count; ++p) {
        const res_menu_popup &popup = menu->popups[p];
        Fl_Menu_Item head{};
        head.text = w->menu_texts[text++].c_str();
        head.flags = FL_SUBMENU;
        w->menu_items.push_back(head);
        for (int i = 0; i < popup.count; ++i) {
            const res_menu_item &item = popup.items[i];
            if (item.text == nullptr) {
                // FLTK draws a separator as a line under the item before it.
                if (w->menu_items.back().text != nullptr && !(w->menu_items.back().flags & FL_SUBMENU))
                    w->menu_items.back().flags |= FL_MENU_DIVIDER;
                continue;
            }
            Fl_Menu_Item entry{};
            entry.text = w->menu_texts[text++].c_str();
            entry.callback_ = tk_menu_picked;
            entry.user_data_ = reinterpret_cast<void *>(static_cast<intptr_t>(item.id));
            w->menu_items.push_back(entry);
        }
        w->menu_items.push_back(Fl_Menu_Item{});
    }
    w->menu_items.push_back(Fl_Menu_Item{});
}

void set_icon(tk_frame *frame, const res_icon *icon)
{
    // One image per icon for the life of the process: windows share it.
    static std::map<const res_icon *, std::unique_ptr<Fl_RGB_Image>> images;
    std::unique_ptr<Fl_RGB_Image> &image = images[icon];
    if (!image) {
        Fl_Pixmap pixmap(icon->xpm);
        image = std::make_unique<Fl_RGB_Image>(&pixmap, FL_GRAY);
    }
    frame->icon(image.get());
}

bool create_toplevel(tk_window *w, const ui_window_desc *desc)
{
    const RECT &r = desc->rect;
    tk_frame *frame = new tk_frame(r.left, r.top, width_of(r), height_of(r));
    frame->copy_label(desc->text);
    frame->user_data(as_user_data(desc->hwnd));
    frame->callback(tk_close_pressed);
    frame->size_range(80, 40);
    w->frame = frame;
    w->widget = frame;
    if (desc->menu != nullptr) {
        w->menu_bar = new Fl_Menu_Bar(0, 0, width_of(r), tk_menu_height());
        build_menu(w, desc->menu);
        w->menu_bar->menu(w->menu_items.data());
        w->menu_bar->user_data(as_user_data(desc->hwnd));
        w->menu_bar->box(FL_FLAT_BOX);
    }
    if (desc->style & WS_VSCROLL) {
        w->bars[SB_VERT] = new Fl_Scrollbar(0, 0, 1, 1);
        w->bars[SB_VERT]->type(FL_VERTICAL);
    }
    if (desc->style & WS_HSCROLL) {
        w->bars[SB_HORZ] = new Fl_Scrollbar(0, 0, 1, 1);
        w->bars[SB_HORZ]->type(FL_HORIZONTAL);
    }
    for (int bar = 0; bar < 2; ++bar) {
        if (w->bars[bar] == nullptr)
            continue;
        w->bars[bar]->user_data(as_user_data(desc->hwnd));
        w->bars[bar]->callback(tk_scroll_moved);
        w->bars[bar]->linesize(1);
        w->bars[bar]->value(0, 1, 0, 1);
    }
    w->surface = new tk_surface(0, 0, 1, 1);
    w->surface->end();
    w->surface->user_data(as_user_data(desc->hwnd));
    frame->end();
    // The client surface takes what the user adds; it keeps its children
    // where the window put them.
    frame->resizable(w->surface);
    tk_layout_frame(w);
    if (desc->icon != nullptr)
        set_icon(frame, desc->icon);
    return true;
}

Fl_Widget *create_control(tk_window *w, const ui_window_desc *desc, int x, int y, int width, int height)
{
    switch (desc->kind) {
    case UI_KIND_BUTTON: {
        tk_button *button = new tk_button(x, y, width, height);
        w->label = tk_label_text(desc->text);
        button->label(w->label.c_str());
        // A text wider than the button stays on the button, centred.
        button->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
        return button;
    }
    case UI_KIND_EDIT:
    case UI_KIND_IPADDRESS: {
        w->multiline = desc->kind == UI_KIND_EDIT && (desc->style & ES_MULTILINE);
        w->address = desc->kind == UI_KIND_IPADDRESS;
        w->readonly = (desc->style & ES_READONLY) != 0;
        bool framed = (desc->style & WS_BORDER) || (desc->ex_style & WS_EX_CLIENTEDGE) ||
                      desc->kind == UI_KIND_IPADDRESS;
        if (w->multiline) {
            Fl_Widget *editor = tk_text_create(w, desc->style, x, y, width, height);
            editor->box(framed ? FL_DOWN_BOX : FL_FLAT_BOX);
            return editor;
        }
        tk_edit *edit = new tk_edit(x, y, width, height);
        edit->maximum_size(1 << 24);
        edit->when(FL_WHEN_CHANGED);
        edit->callback(tk_edit_changed);
        edit->readonly(w->readonly ? 1 : 0);
        edit->box(framed ? FL_DOWN_BOX : FL_FLAT_BOX);
        edit->textsize(FL_NORMAL_SIZE);
        return edit;
    }
    case UI_KIND_STATIC: {
        Fl_Box *box = new Fl_Box(x, y, width, height);
        w->label = tk_label_text(desc->text);
        box->label(w->label.c_str());
        // WS_BORDER is a thin black line round the text.
        box->box((desc->style & WS_BORDER) ? FL_BORDER_BOX : FL_FLAT_BOX);
        // SS_CENTER centres each line and, as FLTK adds its side margins
        // only to left-aligned labels, leaves a narrow static its whole
        // width for the text.
        Fl_Align side = (desc->style & SS_CENTER) ? FL_ALIGN_CENTER : FL_ALIGN_LEFT;
        box->align(side | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_CLIP | FL_ALIGN_WRAP);
        return box;
    }
    case UI_KIND_CHILD:
    case UI_KIND_OWNERDRAW:
    case UI_KIND_TOPLEVEL: break;
    }
    tk_surface *surface = new tk_surface(x, y, width, height);
    surface->end();
    w->surface = surface;
    w->background = desc->has_background ? desc->background : 0xC0C0C0;
    return surface;
}

bool create_child(tk_window *w, const ui_window_desc *desc)
{
    tk_window *parent = tk_find(desc->parent);
    if (parent == nullptr || container_of(parent) == nullptr)
        return false;
    int ox = 0, oy = 0;
    client_origin(parent, &ox, &oy);
    const RECT &r = desc->rect;
    Fl_Group::current(nullptr);
    Fl_Widget *widget = create_control(w, desc, ox + r.left, oy + r.top, width_of(r), height_of(r));
    Fl_Group::current(nullptr);
    widget->user_data(as_user_data(desc->hwnd));
    w->widget = widget;
    container_of(parent)->add(widget);
    if (!(desc->style & WS_VISIBLE))
        widget->hide();
    return true;
}

void forget(HWND hwnd)
{
    auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == windows.end())
        return;
    tk_offscreen_free(&it->second);
    windows.erase(it);
}

}  // namespace

tk_window *tk_find(HWND hwnd)
{
    auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : &it->second;
}

tk_window *tk_of_widget(const Fl_Widget *widget)
{
    return widget == nullptr ? nullptr : tk_find(static_cast<HWND>(widget->user_data()));
}

void tk_layout_frame(tk_window *w)
{
    int width = w->frame->w(), height = w->frame->h();
    int top = w->menu_bar != nullptr ? tk_menu_height() : 0;
    int bar = tk_scrollbar_size();
    int right = w->bars[SB_VERT] != nullptr ? bar : 0;
    int bottom = w->bars[SB_HORZ] != nullptr ? bar : 0;
    if (w->menu_bar != nullptr)
        w->menu_bar->resize(0, 0, width, top);
    if (w->bars[SB_VERT] != nullptr)
        w->bars[SB_VERT]->resize(width - bar, top, bar, height - top - bottom);
    if (w->bars[SB_HORZ] != nullptr)
        w->bars[SB_HORZ]->resize(0, height - bar, width - right, bar);
    w->surface->resize(0, top, width - right, height - top - bottom);
    w->frame->init_sizes();
}

void backend_default_rect(RECT *outer)
{
    tk_init();
    // Three quarters of the work area each way, placed in a cascade: each
    // new window a step lower and further right than the one before, back
    // to the first step when the next would reach past the work area.
    int left = 0, top = 0, width = 0, height = 0;
    Fl::screen_work_area(left, top, width, height, 0);
    int size_w = width * 3 / 4, size_h = height * 3 / 4;
    int step = tk_menu_height() + 4;
    int places = std::min(width - size_w, height - size_h) / step;
    int offset = places > 0 ? step * (1 + next_cascade++ % places) : 0;
    *outer = RECT{left + offset, top + offset, left + offset + size_w, top + offset + size_h};
}

void backend_frame_insets(const ui_window_desc *desc, RECT *insets)
{
    tk_init();
    int bar = tk_scrollbar_size();
    *insets = RECT{0, desc->menu != nullptr ? tk_menu_height() : 0, (desc->style & WS_VSCROLL) ? bar : 0,
                   (desc->style & WS_HSCROLL) ? bar : 0};
}

bool backend_create_window(const ui_window_desc *desc)
{
    tk_init();
    tk_window &w = windows[reinterpret_cast<uintptr_t>(desc->hwnd)];
    w = tk_window{};
    w.hwnd = desc->hwnd;
    w.parent = desc->parent;
    w.kind = desc->kind;
    w.style = desc->style;
    w.background = desc->has_background ? desc->background : 0xFFFFFF;
    Fl_Group::current(nullptr);
    bool made = desc->kind == UI_KIND_TOPLEVEL ? create_toplevel(&w, desc) : create_child(&w, desc);
    Fl_Group::current(nullptr);
    if (!made) {
        forget(desc->hwnd);
        return false;
    }
    if (w.kind == UI_KIND_EDIT || w.kind == UI_KIND_IPADDRESS)
        backend_set_text(desc->hwnd, desc->text);
    return true;
}

void backend_destroy_window(HWND hwnd)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr)
        return;
    Fl_Widget *widget = w->widget;
    forget(hwnd);
    if (widget == nullptr)
        return;
    widget->user_data(nullptr);
    widget->hide();
    if (Fl_Group *parent = widget->parent()) {
        parent->remove(widget);
        parent->redraw();
    }
    // The widget may be the one whose event is being handled right now.
    Fl::delete_widget(widget);
}

void backend_show_window(HWND hwnd, bool visible)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr)
        return;
    if (visible)
        w->widget->show();
    else
        w->widget->hide();
    if (w->frame == nullptr && w->widget->parent() != nullptr)
        w->widget->parent()->redraw();
}

void backend_move_window(HWND hwnd, const RECT *rect)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr)
        return;
    if (w->frame != nullptr) {
        w->moving = true;
        w->frame->resize(rect->left, rect->top, width_of(*rect), height_of(*rect));
        w->moving = false;
        tk_layout_frame(w);
        return;
    }
    tk_window *parent = tk_find(w->parent);
    if (parent == nullptr)
        return;
    int ox = 0, oy = 0;
    client_origin(parent, &ox, &oy);
    w->widget->resize(ox + rect->left, oy + rect->top, width_of(*rect), height_of(*rect));
    if (w->widget->parent() != nullptr)
        w->widget->parent()->redraw();
}

namespace {

// Edits with changes for the next frame, and when the last frame was.
std::vector<HWND> pending_edits;
std::chrono::steady_clock::time_point last_frame;
// About sixty frames a second: a search that changes its boxes thousands of
// times a second has them laid out and drawn at most that often.
constexpr int FRAME_MS = 16;

tk_window *edit_of(HWND hwnd)
{
    tk_window *w = tk_find(hwnd);
    return w != nullptr && (w->kind == UI_KIND_EDIT || w->kind == UI_KIND_IPADDRESS) ? w : nullptr;
}

void list_pending(tk_window *w)
{
    if (w->pending)
        return;
    w->pending = true;
    pending_edits.push_back(w->hwnd);
}

}  // namespace

void tk_edit_apply(tk_window *w)
{
    if (w == nullptr || !w->pending)
        return;
    w->pending = false;
    std::string text;
    text.swap(w->pending_text);
    if (w->multiline) {
        if (w->pending_set)
            tk_text_set(w, text.c_str());
        else if (!text.empty())
            tk_text_append(w, text.c_str());
        if (w->pending_select)
            tk_text_select(w, w->pending_start, w->pending_end);
    } else {
        tk_edit *edit = static_cast<tk_edit *>(w->widget);
        if (w->pending_set) {
            // The start of the text shows, as after any text set from outside.
            edit->value(text.c_str());
            edit->position(0);
        } else if (!text.empty()) {
            std::string now = edit->value();
            now += text;
            edit->value(now.c_str());
        }
        // Caret at the end of the selection, scrolled into view.
        if (w->pending_select)
            edit->position(w->pending_end, w->pending_start);
    }
    w->pending_set = false;
    w->pending_select = false;
}

int tk_frame_run(void)
{
    if (pending_edits.empty())
        return -1;
    const auto now = std::chrono::steady_clock::now();
    const long since = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_frame).count();
    if (since >= 0 && since < FRAME_MS)
        return static_cast<int>(FRAME_MS - since);
    last_frame = now;
    std::vector<HWND> due;
    due.swap(pending_edits);
    for (HWND hwnd : due)
        tk_edit_apply(tk_find(hwnd));
    return -1;
}

void backend_set_text(HWND hwnd, const char *text)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr)
        return;
    switch (w->kind) {
    case UI_KIND_TOPLEVEL: w->frame->copy_label(text); break;
    case UI_KIND_BUTTON:
    case UI_KIND_STATIC:
        w->label = tk_label_text(text);
        w->widget->label(w->label.c_str());
        w->widget->redraw();
        break;
    case UI_KIND_EDIT:
    case UI_KIND_IPADDRESS:
        // A new text drops what was waiting, selection included (the core
        // puts the caret at the start).
        w->pending_set = true;
        w->pending_text = text;
        w->pending_select = false;
        list_pending(w);
        break;
    case UI_KIND_CHILD:
    case UI_KIND_OWNERDRAW: break;  // an owner-drawn text is never shown; the core redraws it
    }
}

void backend_append_text(HWND hwnd, const char *text)
{
    tk_window *w = edit_of(hwnd);
    if (w == nullptr)
        return;
    w->pending_text += text;
    list_pending(w);
}

void backend_set_selection(HWND hwnd, int start, int end)
{
    tk_window *w = edit_of(hwnd);
    if (w == nullptr)
        return;
    w->pending_select = true;
    w->pending_start = start;
    w->pending_end = end;
    list_pending(w);
}

void backend_set_readonly(HWND hwnd, bool readonly)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr || (w->kind != UI_KIND_EDIT && w->kind != UI_KIND_IPADDRESS))
        return;
    w->readonly = readonly;
    if (!w->multiline)
        static_cast<tk_edit *>(w->widget)->readonly(readonly ? 1 : 0);
}

void backend_set_font(HWND hwnd, const LOGFONTA *font)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr)
        return;
    tk_font f = tk_font_for(font);
    if (w->multiline) {
        tk_text *editor = static_cast<tk_text *>(w->widget);
        editor->textfont(f.face);
        editor->textsize(f.size);
        // The display measures its lines anew only when it is laid out.
        editor->resize(editor->x(), editor->y(), editor->w(), editor->h());
    } else if (w->kind == UI_KIND_EDIT || w->kind == UI_KIND_IPADDRESS) {
        static_cast<tk_edit *>(w->widget)->textfont(f.face);
        static_cast<tk_edit *>(w->widget)->textsize(f.size);
    } else {
        w->widget->labelfont(f.face);
        w->widget->labelsize(f.size);
    }
    w->widget->redraw();
}

void backend_set_scroll(HWND hwnd, int bar, int minPos, int maxPos, int pos)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr || bar < 0 || bar > 1 || w->bars[bar] == nullptr)
        return;
    w->bar_pos[bar] = pos;
    int total = maxPos >= minPos ? maxPos - minPos + 1 : 1;
    w->bars[bar]->value(pos, 1, minPos, total);
    // An empty range has nothing to scroll: the bar shows greyed.
    if (maxPos > minPos)
        w->bars[bar]->activate();
    else
        w->bars[bar]->deactivate();
}
