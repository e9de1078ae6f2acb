// platform/ui controls: the built-in "BUTTON", "EDIT", "STATIC" and
// "SysIPAddress32" windows, their notifications to the parent, owner-drawn
// buttons, keyboard focus, and how user input reaches them.
#include <cstring>
#include <string>

#include "platform/ui/core.h"
#include "support/ascii_class.h"

namespace {

bool is_edit_like(ui_kind kind) { return kind == UI_KIND_EDIT || kind == UI_KIND_IPADDRESS; }

bool is_button(ui_kind kind) { return kind == UI_KIND_BUTTON || kind == UI_KIND_OWNERDRAW; }

void notify_parent(HWND control, WORD code)
{
    HWND parent;
    int id;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        ui_window *w = ui_find_locked(control);
        if (!w || !w->parent)
            return;
        parent = w->parent;
        id = w->id;
    }
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM((unsigned)id, code), (LPARAM)control);
}

void clamp_selection(ui_window *w)
{
    int length = (int)w->text.size();
    if (w->sel_start > length)
        w->sel_start = length;
    if (w->sel_end > length)
        w->sel_end = length;
}

}  // namespace

void ui_ip_parse(ui_window *w, const char *text)
{
    for (int &field : w->ip_fields)
        field = -1;
    const char *p = text ? text : "";
    for (int i = 0; i < 4 && *p; ++i) {
        while (*p == ' ')
            ++p;
        int value = -1;
        while (is_ascii_digit(*p)) {
            value = (value < 0 ? 0 : value) * 10 + (*p - '0');
            if (value > 255)
                value = 255;
            ++p;
        }
        w->ip_fields[i] = value;
        while (*p && *p != '.')
            ++p;
        if (*p == '.')
            ++p;
    }
}

std::string ui_ip_display(const ui_window *w)
{
    bool blank = true;
    for (int field : w->ip_fields)
        blank = blank && field < 0;
    if (blank)
        return "";
    std::string out;
    for (int i = 0; i < 4; ++i) {
        if (i)
            out += '.';
        if (w->ip_fields[i] >= 0)
            out += std::to_string(w->ip_fields[i]);
    }
    return out;
}

int ui_ip_address(const ui_window *w, DWORD *address)
{
    int filled = 0;
    DWORD value = 0;
    for (int field : w->ip_fields) {
        value = value << 8 | (DWORD)(field < 0 ? 0 : field);
        filled += field >= 0;
    }
    *address = value;
    return filled;
}

void ui_draw_item(HWND button, UINT action)
{
    HWND parent;
    DRAWITEMSTRUCT item{};
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        ui_window *w = ui_find_locked(button);
        if (!w || w->kind != UI_KIND_OWNERDRAW || !ui_visible_locked(w))
            return;
        parent = w->parent;
        item.CtlType = ODT_BUTTON;
        item.CtlID = (UINT)w->id;
        item.itemAction = action;
        item.itemState = w->pressed ? ODS_SELECTED : 0;
        item.hwndItem = button;
        item.rcItem = ui_client_rect_locked(w);
    }
    item.hDC = ui_dc_create(button);
    SendMessageA(parent, WM_DRAWITEM, (WPARAM)item.CtlID, (LPARAM)&item);
    ui_dc_destroy(item.hDC);
}

void ui_set_focus(HWND hwnd)
{
    std::shared_ptr<ui_thread> t = ui_current_thread(true);
    HWND old;
    bool old_edit = false, new_edit = false;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        old = t->focus;
        if (old == hwnd)
            return;
        t->focus = hwnd;
        if (ui_window *w = ui_find_locked(old))
            old_edit = is_edit_like(w->kind);
        if (ui_window *w = ui_find_locked(hwnd))
            new_edit = is_edit_like(w->kind);
    }
    if (old_edit)
        notify_parent(old, EN_KILLFOCUS);
    if (new_edit)
        notify_parent(hwnd, EN_SETFOCUS);
}

// ---- The built-in controls' procedure, one message at a time ------------------

namespace {

bool is_multiline_edit(const ui_window *w) { return w->kind == UI_KIND_EDIT && (w->style & ES_MULTILINE); }

// A new text. An owner-drawn button only redraws. A single-line edit tells
// its parent; a multi-line one does not, because Windows documents that
// EN_CHANGE is not sent for an ES_MULTILINE edit whose text comes through
// WM_SETTEXT, and code that leant on it here would miss the notice there.
LRESULT control_set_text(HWND hwnd, ui_window *w, LPARAM lParam)
{
    const char *text = lParam ? (const char *)lParam : "";
    if (w->kind == UI_KIND_IPADDRESS) {
        // Only the window text: Windows gives the address control its
        // address through IPM_SETADDRESS alone, and the real control leaves
        // its fields as they are on WM_SETTEXT (its fields stayed blank
        // under Wine). Nothing is shown and the parent hears nothing.
        std::lock_guard<std::mutex> guard(ui_core().lock);
        w->text = text;
        return TRUE;
    }
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        w->text = text;
        w->sel_start = w->sel_end = 0;
    }
    backend_set_text(hwnd, text);
    if (w->kind == UI_KIND_OWNERDRAW)
        ui_draw_item(hwnd, ODA_DRAWENTIRE);
    if (w->kind == UI_KIND_EDIT && !is_multiline_edit(w))
        notify_parent(hwnd, EN_CHANGE);
    return TRUE;
}

// IPM_SETADDRESS (fields from the address, first field in the high byte) and
// IPM_CLEARADDRESS (all fields blank). The parent is told as when the user
// changes a field.
LRESULT ip_set_address(HWND hwnd, ui_window *w, bool clear, LPARAM lParam)
{
    std::string shown;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        const DWORD address = (DWORD)lParam;
        for (int i = 0; i < 4; ++i)
            w->ip_fields[i] = clear ? -1 : (int)((address >> (8 * (3 - i))) & 0xFF);
        shown = ui_ip_display(w);
    }
    backend_set_text(hwnd, shown.c_str());
    notify_parent(hwnd, EN_CHANGE);
    return TRUE;
}

// IPM_GETADDRESS: the address (a blank field as 0) into the DWORD lParam
// points at; returns how many fields are not blank. IPM_ISBLANK: nonzero
// when none is filled.
LRESULT ip_get_address(const ui_window *w, UINT message, LPARAM lParam)
{
    DWORD address;
    int filled;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        filled = ui_ip_address(w, &address);
    }
    if (message == IPM_ISBLANK)
        return filled == 0;
    if (lParam)
        *(DWORD *)lParam = address;
    return filled;
}

// EM_SETSEL of an edit: start -1 drops the selection and keeps the caret;
// otherwise both ends are kept inside the text, in order.
LRESULT edit_set_selection(HWND hwnd, ui_window *w, WPARAM wParam, LPARAM lParam)
{
    int start, end;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        int length = (int)w->text.size();
        start = (int)(intptr_t)wParam;
        end = (int)lParam;
        if (start == -1) {
            start = end = w->sel_end;  // drop the selection, keep the caret
        } else {
            if (start < 0)
                start = 0;
            if (end < 0 || end > length)
                end = length;
            if (start > length)
                start = length;
            if (start > end) {
                int swap = start;
                start = end;
                end = swap;
            }
        }
        w->sel_start = start;
        w->sel_end = end;
    }
    backend_set_selection(hwnd, start, end);
    return 0;
}

// EM_REPLACESEL of an edit: the text replaces the selection, the caret
// follows it, and the parent is told.
LRESULT edit_replace_selection(HWND hwnd, ui_window *w, LPARAM lParam)
{
    const char *insert = lParam ? (const char *)lParam : "";
    const size_t inserted = strlen(insert);
    std::string shown;
    bool at_end;
    int caret;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        clamp_selection(w);
        // The caret at the end (a log box filled line by line) costs the
        // same however much the box holds: only the new text is handed on.
        at_end = w->sel_start == w->sel_end && (size_t)w->sel_end == w->text.size();
        if (at_end)
            w->text.append(insert, inserted);
        else
            w->text.replace((size_t)w->sel_start, (size_t)(w->sel_end - w->sel_start), insert);
        caret = w->sel_start + (int)inserted;
        w->sel_start = w->sel_end = caret;
        if (!at_end)
            shown = w->text;
    }
    if (at_end)
        backend_append_text(hwnd, insert);
    else
        backend_set_text(hwnd, shown.c_str());
    backend_set_selection(hwnd, caret, caret);
    notify_parent(hwnd, EN_CHANGE);
    return 0;
}

LRESULT edit_set_readonly(HWND hwnd, ui_window *w, WPARAM wParam)
{
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        w->readonly = wParam != 0;
    }
    backend_set_readonly(hwnd, wParam != 0);
    return TRUE;
}

// WM_SETFONT: a font of ours, or none for the system font; lParam asks for a
// repaint. A handle that is no font changes nothing.
LRESULT control_set_font(HWND hwnd, ui_window *w, WPARAM wParam, LPARAM lParam)
{
    LOGFONTA font{};
    bool system = true;
    if (wParam && !ui_font_of((HGDIOBJ)wParam, &font, &system))
        return 0;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        w->has_font = !system;
        w->font = system ? LOGFONTA{} : font;
    }
    backend_set_font(hwnd, system ? nullptr : &font);
    if (lParam)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

// WM_PAINT: the update area is done with; only an owner-drawn button has its
// parent draw it.
LRESULT control_paint(HWND hwnd, ui_window *w)
{
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        w->has_update = false;
        w->update_erase = false;
        w->update = RECT{0, 0, 0, 0};
    }
    // The toolkit draws the other controls itself.
    if (w->kind == UI_KIND_OWNERDRAW)
        ui_draw_item(hwnd, ODA_DRAWENTIRE);
    return 0;
}

}  // namespace

LRESULT ui_control_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ui_window> w = ui_find(hwnd);
    if (!w)
        return 0;
    const bool edit = w->kind == UI_KIND_EDIT;
    const bool address = w->kind == UI_KIND_IPADDRESS;
    switch (message) {
    case WM_SETTEXT: return control_set_text(hwnd, w.get(), lParam);
    case IPM_CLEARADDRESS:
    case IPM_SETADDRESS:
        if (address)
            return ip_set_address(hwnd, w.get(), message == IPM_CLEARADDRESS, lParam);
        break;
    case IPM_GETADDRESS:
    case IPM_ISBLANK:
        if (address)
            return ip_get_address(w.get(), message, lParam);
        break;
    case EM_SETSEL: return edit ? edit_set_selection(hwnd, w.get(), wParam, lParam) : 0;
    case EM_REPLACESEL: return edit ? edit_replace_selection(hwnd, w.get(), lParam) : 0;
    case EM_SETREADONLY: return edit ? edit_set_readonly(hwnd, w.get(), wParam) : FALSE;
    case WM_SETFONT: return control_set_font(hwnd, w.get(), wParam, lParam);
    case WM_PAINT: return control_paint(hwnd, w.get());
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool ui_input_handle(const ui_input *in, MSG *msg)
{
    *msg = MSG{};
    msg->hwnd = in->hwnd;
    std::shared_ptr<ui_window> w = in->hwnd ? ui_find(in->hwnd) : nullptr;
    if (in->kind == UI_INPUT_FOCUS) {
        if (!in->hwnd || w)
            ui_set_focus(in->hwnd);
        return false;
    }
    if (!w || w->owner->id != std::this_thread::get_id())
        return false;
    switch (in->kind) {
    case UI_INPUT_PRESS:
        if (!is_button(w->kind))
            return false;
        ui_set_focus(in->hwnd);
        {
            std::lock_guard<std::mutex> guard(ui_core().lock);
            w->pressed = true;
        }
        ui_draw_item(in->hwnd, ODA_SELECT);
        return false;
    case UI_INPUT_RELEASE: {
        if (!is_button(w->kind))
            return false;
        bool was;
        {
            std::lock_guard<std::mutex> guard(ui_core().lock);
            was = w->pressed;
            w->pressed = false;
        }
        if (!was)
            return false;
        ui_draw_item(in->hwnd, ODA_SELECT);
        if (in->inside)
            notify_parent(in->hwnd, BN_CLICKED);
        return false;
    }
    case UI_INPUT_TEXT: {
        if (!is_edit_like(w->kind))
            return false;
        {
            std::lock_guard<std::mutex> guard(ui_core().lock);
            if (w->readonly)
                return false;
            if (w->kind == UI_KIND_IPADDRESS) {
                ui_ip_parse(w.get(), in->text);
            } else {
                w->text = in->text ? in->text : "";
                w->sel_start = w->sel_end = (int)w->text.size();
            }
        }
        // The toolkit already shows what the user typed.
        notify_parent(in->hwnd, EN_CHANGE);
        return false;
    }
    case UI_INPUT_MOUSE:
        msg->message = in->message;
        msg->lParam = MAKELPARAM((unsigned)in->x, (unsigned)in->y);
        return true;
    case UI_INPUT_SCROLL:
        msg->message = in->bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        msg->wParam = MAKEWPARAM((unsigned)in->code, (unsigned)in->pos);
        return true;
    case UI_INPUT_MENU:
        msg->message = WM_COMMAND;
        msg->wParam = MAKEWPARAM((unsigned)in->id, 0);
        return true;
    case UI_INPUT_CLOSE: msg->message = WM_CLOSE; return true;
    case UI_INPUT_SIZE: {
        RECT client;
        {
            std::lock_guard<std::mutex> guard(ui_core().lock);
            w->rect = in->rect;
            client = ui_client_rect_locked(w.get());
        }
        if (w->proc)
            ui_call_proc(in->hwnd, WM_SIZE, 0, MAKELPARAM((unsigned)client.right, (unsigned)client.bottom));
        InvalidateRect(in->hwnd, nullptr, TRUE);
        return false;
    }
    case UI_INPUT_EXPOSE: InvalidateRect(in->hwnd, &in->rect, TRUE); return false;
    case UI_INPUT_FOCUS: return false;
    }
    return false;
}
