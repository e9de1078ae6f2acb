// platform/ui windows: class registration, creation and destruction,
// showing, moving, rectangles, window longs, window text and the default
// window procedure.
#include <cstring>

#include "platform/ui/core.h"

namespace {

// Keeps window records in ui_core and drives the backend for them; control_kind maps the built-in
// class names button, edit, static and, once enabled, sysipaddress32 to their kinds.
// CreateWindowExA runs a fixed chain: make_window_record checks the class and attaches a child
// under the core lock, place_window resolves CW_USEDEFAULT, create_in_backend builds the native
// window, keep_window publishes the handle, and only then do WM_CREATE and WM_SIZE reach the
// procedure. The core lock is held only to read or change records. It is released before any
// window procedure or backend call, since procedures re-enter these calls.
bool control_kind(const std::string &lower_class, DWORD style, bool ip_ready, ui_kind *kind)
{
    if (lower_class == "button") {
        *kind = (style & BS_TYPEMASK) == BS_OWNERDRAW ? UI_KIND_OWNERDRAW : UI_KIND_BUTTON;
        return true;
    }
    if (lower_class == "edit") {
        *kind = UI_KIND_EDIT;
        return true;
    }
    if (lower_class == "static") {
        *kind = UI_KIND_STATIC;
        return true;
    }
    if (lower_class == "sysipaddress32" && ip_ready) {
        *kind = UI_KIND_IPADDRESS;
        return true;
    }
    return false;
}

// ip_ready is passed as true, so sysipaddress32 counts as taken even before InitCommonControlsEx
// and no application class can claim the name.
bool builtin_name(const std::string &lower_class)
{
    ui_kind unused;
    return control_kind(lower_class, 0, true, &unused);
}

// A snapshot taken under the lock lets callers destroy or paint the children, which re-enters the
// core, without holding it.
std::vector<HWND> children_of(HWND hwnd)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<HWND> children;
    for (auto &entry : s.windows)
        if (entry.second->parent == hwnd)
            children.push_back(entry.second->handle);
    return children;
}

// Values 1 to 64 are a system colour index plus one: (HBRUSH)(COLOR_APPWORKSPACE + 1), value 13,
// gives ui_system_colour(12). A null, unknown, non-brush or null-object handle leaves has false
// and returns 0, so the window has no erase colour.
COLORREF brush_colour_locked(HBRUSH brush, bool *has)
{
    uintptr_t value = (uintptr_t)brush;
    *has = false;
    if (value == 0)
        return 0;
    if (value <= 64) {  // (HBRUSH)(COLOR_xxx + 1)
        *has = true;
        return ui_system_colour((int)value - 1);
    }
    auto it = ui_core().gdi.find(value);
    if (it == ui_core().gdi.end() || it->second.kind != UI_GDI_BRUSH || it->second.null_object)
        return 0;
    *has = true;
    return it->second.colour;
}

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA *wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpszClassName[0] || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    // Names are compared in lower case, so "MyClass" collides with "myclass", and built-in control
    // names count as taken.
    std::string key = ui_lower(wc->lpszClassName);
    if (builtin_name(key) || s.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    ui_class c;
    c.name = wc->lpszClassName;
    c.wc = *wc;
    // Menu names may be integer resources; only names are kept.
    if (wc->lpszMenuName && (uintptr_t)wc->lpszMenuName >= 0x10000)
        c.menu_name = wc->lpszMenuName;
    // The stored copy drops the caller's string pointers; the names live in c.name and menu_name,
    // so the caller's record need not outlive the call.
    c.wc.lpszMenuName = nullptr;
    c.wc.lpszClassName = nullptr;
    s.classes[key] = c;
    // The atom is 0xC000 plus the class count after adding this one: the first registration
    // returns 0xC001, the second 0xC002.
    return (ATOM)(0xC000 + s.classes.size());
}

// ---- CreateWindowExA, step by step ---------------------------------------------

namespace {

// What CreateWindowExA was asked for, as its steps hand it on. The style
// gains WS_CHILD for a control; the position and size become the ones used.
struct create_request {
    DWORD ex_style;
    LPCSTR class_name;
    LPCSTR window_name;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    // For a child, the control id, which attach_to_parent_locked casts back to int; for a
    // top-level window, a menu handle from LoadMenuA.
    HMENU menu;
    HINSTANCE instance;
    LPVOID param;
};

// The built-in control kind of the class, or its registered class and a
// top-level or child window. false (last error set) for an unknown class.
bool find_class_locked(ui_state &s, const create_request &req, ui_kind *kind, const ui_class **cls)
{
    // A built-in name is tried first; sysipaddress32 before InitCommonControlsEx falls through to
    // the class table and fails as an unknown class.
    std::string key = ui_lower(req.class_name);
    *cls = nullptr;
    if (control_kind(key, req.style, s.ip_class_ready, kind))
        return true;
    auto it = s.classes.find(key);
    if (it == s.classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return false;
    }
    *cls = &it->second;
    *kind = (req.style & WS_CHILD) ? UI_KIND_CHILD : UI_KIND_TOPLEVEL;
    return true;
}

// A child window or a control belongs to a live parent of the calling
// thread, under the id given as its menu. false (last error set) otherwise.
bool attach_to_parent_locked(create_request &req, const ui_thread *thread, ui_window *w)
{
    if (!req.parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return false;
    }
    ui_window *p = ui_find_locked(req.parent);
    if (!p || p->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // The parent must belong to the calling thread, so every window of one tree has the same
    // owner.
    if (p->owner.get() != thread) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return false;
    }
    w->parent = req.parent;
    // The HMENU argument is reinterpreted as the control id; values beyond int range are
    // truncated.
    w->id = (int)(intptr_t)req.menu;
    // A control created without WS_CHILD gains it here, so GWL_STYLE and WM_CREATE report it as a
    // child.
    req.style |= WS_CHILD;
    return true;
}

// The window's procedure, class styles and erase colour from its class.
void take_class_locked(const ui_class &cls, ui_window *w)
{
    w->proc = cls.wc.lpfnWndProc;
    w->class_style = cls.wc.style;
    // The brush colour is resolved once, at creation; deleting or changing the brush later leaves
    // the window's erase colour as it is.
    w->background = brush_colour_locked(cls.wc.hbrBackground, &w->has_background);
}

// A top-level window's menu bar (the one given, else the class's) and its
// icons. false (last error set) for a menu handle that does not exist.
bool take_menu_and_icons_locked(ui_state &s, HMENU menu, const ui_class *cls, ui_window *w,
                                ui_window_desc *desc)
{
    // An explicit menu must be a handle that LoadMenuA handed out. A class menu name is looked up
    // in res/ directly and may yield null without failing.
    if (menu) {
        auto m = s.menus.find((uintptr_t)menu);
        if (m == s.menus.end()) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        w->menu = m->second;
    } else if (cls && !cls->menu_name.empty()) {
        w->menu = res_find_menu(cls->menu_name.c_str());
    }
    if (cls) {
        auto icon = s.icons.find((uintptr_t)cls->wc.hIcon);
        if (icon != s.icons.end())
            desc->icon = icon->second;
        auto small = s.icons.find((uintptr_t)cls->wc.hIconSm);
        // Without a small icon of its own, the window uses the large one, which may itself be
        // null.
        desc->small_icon = small != s.icons.end() ? small->second : desc->icon;
    }
    return true;
}

// The record of the new window, with a handle of its own. false (last error
// set) when the class, the parent or the menu does not do.
bool make_window_record(create_request &req, const std::shared_ptr<ui_thread> &thread, ui_window *w,
                        ui_window_desc *desc)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    ui_kind kind;
    const ui_class *cls;
    if (!find_class_locked(s, req, &kind, &cls))
        return false;
    // A registered class needs WS_CHILD to be a child, but a built-in control (cls null) always
    // goes into a parent.
    bool in_parent = (req.style & WS_CHILD) || !cls;  // a child window or a control
    if (in_parent && !attach_to_parent_locked(req, thread.get(), w))
        return false;
    w->handle = (HWND)ui_new_handle();
    w->owner = thread;
    w->kind = kind;
    w->class_name = cls ? cls->name : std::string(req.class_name);
    w->style = req.style;
    w->ex_style = req.ex_style;
    w->instance = req.instance;
    w->text = req.window_name ? req.window_name : "";
    if (cls)
        take_class_locked(*cls, w);
    if (kind == UI_KIND_TOPLEVEL && !take_menu_and_icons_locked(s, req.menu, cls, w, desc))
        return false;
    // Only edits take their read-only state from ES_READONLY.
    if (kind == UI_KIND_EDIT)
        w->readonly = (req.style & ES_READONLY) != 0;
    // Creating a window revives a thread whose outermost loop had ended, so sends to it wait again
    // instead of returning 0 at once.
    thread->loops_ended = false;
    return true;
}

// CW_USEDEFAULT becomes the backend's default place and size for a top-level
// window and nothing for a child; a negative size becomes 0.
void place_window(create_request &req, ui_window *w)
{
    // Width alone decides the size, and x alone the place: CW_USEDEFAULT in width replaces the
    // height too, whatever the height says, and the same holds for x and y.
    if (w->kind == UI_KIND_TOPLEVEL) {
        RECT def;
        backend_default_rect(&def);
        if (req.x == CW_USEDEFAULT) {
            req.x = def.left;
            req.y = def.top;
        }
        if (req.width == CW_USEDEFAULT) {
            req.width = def.right - def.left;
            req.height = def.bottom - def.top;
        }
    } else {
        // A child given CW_USEDEFAULT sits at (0,0) with size 0 until it is moved.
        if (req.x == CW_USEDEFAULT)
            req.x = req.y = 0;
        if (req.width == CW_USEDEFAULT)
            req.width = req.height = 0;
    }
    // Clamping comes after the defaults: a height of CW_USEDEFAULT with a given width is negative
    // here and becomes 0.
    if (req.width < 0)
        req.width = 0;
    if (req.height < 0)
        req.height = 0;
    // Width 200 at x 10 gives right 210; the right and bottom edges are exclusive.
    w->rect = RECT{req.x, req.y, req.x + req.width, req.y + req.height};
}

// The backend makes the window from its record (and the icons in desc); a
// top-level window learns its frame. false (last error set) when it cannot.
bool create_in_backend(ui_window *w, ui_window_desc *desc)
{
    // desc points into the record's own strings, so the record must stay alive across
    // backend_create_window.
    desc->hwnd = w->handle;
    desc->parent = w->parent;
    desc->kind = w->kind;
    desc->style = w->style;
    desc->ex_style = w->ex_style;
    desc->id = w->id;
    desc->class_name = w->class_name.c_str();
    // An address field starts blank whatever its window text.
    desc->text = w->kind == UI_KIND_IPADDRESS ? "" : w->text.c_str();
    desc->menu = w->menu;
    desc->has_background = w->has_background;
    desc->background = w->background;
    desc->rect = w->rect;
    if (w->kind == UI_KIND_TOPLEVEL)
        backend_frame_insets(desc, &w->insets);
    if (!backend_create_window(desc)) {
        // Any backend failure is reported as out of memory; the record was never published, so no
        // call can find the handle.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

// From now on the window's handle finds it.
void keep_window(const std::shared_ptr<ui_window> &w)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    // Published only after the backend has made the window, so no lookup finds a half-made window;
    // the map now shares ownership of the record.
    s.windows[(uintptr_t)w->handle] = w;
}

// WM_CREATE, then WM_SIZE with the client size, to a window with a
// procedure. false when the window refused its creation or is gone.
bool send_creation_messages(HWND hwnd, const create_request &req, ui_window *w)
{
    // CREATESTRUCTA carries the placed position and size rather than any CW_USEDEFAULT the caller
    // passed, and the style with WS_CHILD added for a control.
    CREATESTRUCTA cs{};
    cs.lpCreateParams = req.param;
    cs.hInstance = req.instance;
    cs.hMenu = req.menu;
    cs.hwndParent = w->parent;
    cs.cx = req.width;
    cs.cy = req.height;
    cs.x = req.x;
    cs.y = req.y;
    cs.style = (LONG)req.style;
    cs.lpszName = req.window_name;
    cs.lpszClass = req.class_name;
    cs.dwExStyle = req.ex_style;
    // If WM_CREATE returns -1, the window is destroyed (WM_DESTROY runs) and CreateWindowExA
    // returns null.
    if (ui_call_proc(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return false;
    }
    if (!ui_find(hwnd))
        return false;  // destroyed during its creation
    RECT client;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        // The client size is read after WM_CREATE, because the procedure may have moved or resized
        // the window there.
        client = ui_client_rect_locked(w);
    }
    // client.right and client.bottom are taken as width and height; MAKELPARAM keeps 16 bits of
    // each, width low, height high.
    ui_call_proc(hwnd, WM_SIZE, 0, MAKELPARAM((unsigned)client.right, (unsigned)client.bottom));
    return true;
}

// A window made with WS_VISIBLE is shown, to be painted. false when the
// window is gone.
bool show_if_visible(HWND hwnd)
{
    bool visible;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        ui_window *live = ui_find_locked(hwnd);
        if (!live)
            return false;
        visible = (live->style & WS_VISIBLE) != 0;
        // The whole client area is invalidated with erase before showing, so the first WM_PAINT
        // covers all of it.
        if (visible)
            ui_invalidate_locked(live, nullptr, true);
    }
    if (visible)
        backend_show_window(hwnd, true);
    return true;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    // Only class names are looked up; an integer atom, such as the value RegisterClassExA returns,
    // fails as an unknown class.
    if (!className || (uintptr_t)className < 0x10000) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    create_request req{exStyle, className, windowName, style, x,        y,
                       width,   height,    parent,     menu,  instance, param};
    std::shared_ptr<ui_thread> thread = ui_current_thread(true);
    auto w = std::make_shared<ui_window>();
    ui_window_desc desc{};
    if (!make_window_record(req, thread, w.get(), &desc))
        return nullptr;
    place_window(req, w.get());
    if (!create_in_backend(w.get(), &desc))
        return nullptr;
    HWND hwnd = w->handle;
    keep_window(w);
    // Built-in controls, which have no procedure, receive no WM_CREATE or WM_SIZE.
    if (w->proc && !send_creation_messages(hwnd, req, w.get()))
        return nullptr;
    // The procedure may have destroyed the window during creation; the call then returns null even
    // though the creation messages ran.
    if (!show_if_visible(hwnd))
        return nullptr;
    return hwnd;
}

// proc_depth counts this thread's nesting of procedure calls. A window without a procedure is a
// control, and its messages go to ui_control_proc.
LRESULT ui_call_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc;
    {
        ui_state &s = ui_core();
        std::lock_guard<std::mutex> guard(s.lock);
        ui_window *w = ui_find_locked(hwnd);
        // A stale handle, or a call from a thread other than the owner, returns 0 without calling
        // anything.
        if (!w || w->owner->id != std::this_thread::get_id())
            return 0;
        proc = w->proc;
    }
    std::shared_ptr<ui_thread> t = ui_current_thread(true);
    t->proc_depth++;
    LRESULT result =
        proc ? proc(hwnd, message, wParam, lParam) : ui_control_proc(hwnd, message, wParam, lParam);
    t->proc_depth--;
    return result;
}

BOOL DestroyWindow(HWND hwnd)
{
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return FALSE;
    ui_state &s = ui_core();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // The flag makes a repeated DestroyWindow, for example from the window's own WM_DESTROY,
        // return TRUE without a second WM_DESTROY; attach_to_parent_locked also refuses such a
        // window as a parent.
        if (w->destroying)
            return TRUE;
        w->destroying = true;
    }
    // The window's WM_DESTROY comes before its children's, while its record and its children still
    // resolve.
    ui_call_proc(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : children_of(hwnd))
        DestroyWindow(child);
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // Before the handle stops resolving, the window's pending timers are dropped, sends queued
        // for it are ended and the thread's focus is cleared if it was here.
        for (auto it = s.timers.begin(); it != s.timers.end();)
            it = it->hwnd == hwnd ? s.timers.erase(it) : it + 1;
        ui_fail_sends_locked(w->owner.get(), hwnd);
        if (w->owner->focus == hwnd)
            w->owner->focus = nullptr;
        s.windows.erase((uintptr_t)hwnd);
    }
    // The backend window goes last. Children were destroyed first, so their backend windows go
    // before the parent's.
    backend_destroy_window(hwnd);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow)
{
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return FALSE;
    // Any command other than SW_HIDE shows the window. The call only toggles WS_VISIBLE and
    // returns the old visibility.
    bool show = cmdShow != SW_HIDE;
    bool was;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        was = (w->style & WS_VISIBLE) != 0;
        // With no change, nothing is invalidated and the backend is not called.
        if (show == was)
            return was;
        if (show) {
            w->style |= WS_VISIBLE;
            // Showing invalidates the whole client area with erase, so the window is painted once
            // its turn for WM_PAINT comes.
            ui_invalidate_locked(w.get(), nullptr, true);
        } else {
            w->style &= ~WS_VISIBLE;
        }
    }
    backend_show_window(hwnd, show);
    return was;
}

BOOL UpdateWindow(HWND hwnd)
{
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return FALSE;
    bool paint;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        // The window paints only when it has a pending update and ui_visible_locked counts it
        // visible; otherwise the update stays pending.
        paint = w->has_update && ui_visible_locked(w.get());
    }
    // The children as they were before this window painted.
    std::vector<HWND> children = children_of(hwnd);
    if (paint)
        ui_call_proc(hwnd, WM_PAINT, 0, 0);
    // Children are updated after the parent, recursively, so their painting lies over the
    // parent's; a child destroyed in the meantime no longer resolves and is skipped.
    for (HWND child : children)
        UpdateWindow(child);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return FALSE;
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    RECT rect{x, y, x + width, y + height};
    bool resized;
    RECT client;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        // WM_SIZE follows only a change of size, so a pure move sends none; the client rectangle
        // is read after the new rectangle is stored.
        resized = (w->rect.right - w->rect.left) != width || (w->rect.bottom - w->rect.top) != height;
        w->rect = rect;
        client = ui_client_rect_locked(w.get());
    }
    backend_move_window(hwnd, &rect);
    // Controls get no WM_SIZE. repaint invalidates the whole client area with erase.
    if (resized && w->proc)
        ui_call_proc(hwnd, WM_SIZE, 0, MAKELPARAM((unsigned)client.right, (unsigned)client.bottom));
    if (repaint)
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT *rect)
{
    if (!rect)
        return FALSE;
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    ui_window *w = ui_find_locked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT r = w->rect;
    // A child's rectangle is in its parent's client area; walk up to the screen.
    for (ui_window *p = ui_find_locked(w->parent); p; p = ui_find_locked(p->parent)) {
        // Each ancestor adds its outer left and top plus its frame insets: a child at (10,20) in a
        // top-level window at (100,50) with insets left 8 and top 30 lands at (118,100).
        int dx = p->rect.left + p->insets.left;
        int dy = p->rect.top + p->insets.top;
        r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    *rect = r;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT *rect)
{
    if (!rect)
        return FALSE;
    std::lock_guard<std::mutex> guard(ui_core().lock);
    ui_window *w = ui_find_locked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = ui_client_rect_locked(w);
    return TRUE;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index)
{
    std::lock_guard<std::mutex> guard(ui_core().lock);
    ui_window *w = ui_find_locked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // GWL_ID and GWLP_ID are the same index, so one case serves both.
    switch (index) {
    case GWLP_HINSTANCE: return (LONG_PTR)w->instance;
    case GWLP_ID: return w->id;
    case GWL_STYLE: return (LONG_PTR)w->style;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

// Only the values that fit 32 bits on every system, as on 64-bit Windows.
LONG GetWindowLongA(HWND hwnd, int index)
{
    if (index != GWL_ID && index != GWL_STYLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return (LONG)GetWindowLongPtrA(hwnd, index);
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    // The lookup only provides the error code. The text goes through WM_SETTEXT, so it reaches the
    // owner thread and the procedure; a null text is sent as "".
    if (!ui_find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : "")) != 0;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // The buffer is emptied first, so every failure leaves an empty string.
    buffer[0] = '\0';
    if (!ui_find(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT n = SendMessageA(hwnd, WM_GETTEXT, (WPARAM)maxCount, (LPARAM)buffer);
    if (n < 0)
        n = 0;
    // The procedure's count is bounded to the buffer: a negative count becomes 0, a larger one is
    // cut to maxCount - 1, and the terminator goes there.
    if (n > maxCount - 1)
        n = maxCount - 1;
    buffer[n] = '\0';
    return (int)n;
}

int GetWindowTextLengthA(HWND hwnd)
{
    std::shared_ptr<ui_window> w = ui_find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    {
        // A built-in control answers WM_GETTEXTLENGTH from this record and
        // nothing else, so its length is read here, without a hand-over to
        // its thread: a search thread asks for it once per answer.
        std::lock_guard<std::mutex> guard(ui_core().lock);
        if (!w->proc && !w->destroying)
            return (int)w->text.size();
    }
    // Windows with a procedure, and windows being destroyed, are asked through the message, which
    // runs on the owner thread.
    return (int)SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

LRESULT ui_copy_text(const std::string &text, WPARAM max, LPARAM buffer)
{
    char *out = (char *)buffer;
    if (!out || max == 0)
        return 0;
    // Copies at most max - 1 bytes and always terminates: with max 5, "hello world" becomes "hell"
    // and the result is 4. A null buffer or max 0 writes nothing.
    size_t n = text.size() < max - 1 ? text.size() : max - 1;
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return (LRESULT)n;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: {
        std::shared_ptr<ui_window> w = ui_find(hwnd);
        if (!w)
            return FALSE;
        {
            std::lock_guard<std::mutex> guard(ui_core().lock);
            // The record's text changes for any caller, but the backend widget changes only on the
            // owner thread, where SetWindowTextA's send arrives.
            w->text = lParam ? (const char *)lParam : "";
        }
        if (w->owner->id == std::this_thread::get_id())
            backend_set_text(hwnd, w->text.c_str());
        return TRUE;
    }
    case WM_GETTEXT: {
        std::shared_ptr<ui_window> w = ui_find(hwnd);
        // A stale handle still answers with an empty, terminated string when the buffer allows.
        if (!w)
            return ui_copy_text("", wParam, lParam);
        std::string text;
        {
            std::lock_guard<std::mutex> guard(ui_core().lock);
            text = w->text;
        }
        return ui_copy_text(text, wParam, lParam);
    }
    case WM_GETTEXTLENGTH: {
        std::shared_ptr<ui_window> w = ui_find(hwnd);
        if (!w)
            return 0;
        std::lock_guard<std::mutex> guard(ui_core().lock);
        return (LRESULT)w->text.size();
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the update, so a paint the procedure leaves unhandled
        // is not repeated.
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_QUERYENDSESSION: return TRUE;
    default: return 0;
    }
}

bool ui_window_query(HWND hwnd, ui_window_info *info)
{
    if (!info)
        return false;
    ui_state &s = ui_core();
    // One lock covers the whole copy, so all fields come from the same moment; strings are cut to
    // the fixed arrays by snprintf. A null info or stale handle gives false.
    std::lock_guard<std::mutex> guard(s.lock);
    ui_window *w = ui_find_locked(hwnd);
    if (!w)
        return false;
    *info = ui_window_info{};
    info->parent = w->parent;
    info->kind = w->kind;
    info->id = w->id;
    info->style = w->style;
    info->ex_style = w->ex_style;
    snprintf(info->class_name, sizeof info->class_name, "%s", w->class_name.c_str());
    info->rect = w->rect;
    info->client = ui_client_rect_locked(w);
    info->shown = (w->style & WS_VISIBLE) != 0;
    info->visible = ui_visible_locked(w);
    info->pressed = w->pressed;
    info->readonly = w->readonly;
    info->focused = w->owner->focus == hwnd;
    info->sel_start = w->sel_start;
    info->sel_end = w->sel_end;
    info->has_font = w->has_font;
    info->font = w->font;
    // Only address fields fill the address; for other windows it stays empty from the zeroed info.
    if (w->kind == UI_KIND_IPADDRESS)
        snprintf(info->address, sizeof info->address, "%s", ui_ip_display(w).c_str());
    for (int bar = 0; bar < 2; ++bar) {
        info->scroll_min[bar] = w->scroll_min[bar];
        info->scroll_max[bar] = w->scroll_max[bar];
        info->scroll_pos[bar] = w->scroll_pos[bar];
    }
    info->has_update = w->has_update;
    info->update = w->update;
    info->update_erase = w->update_erase;
    return true;
}

int ui_window_list(HWND *out, int max)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    int n = 0;
    // The count covers every window even when out is null or max is smaller, so a caller can size
    // an array and call again.
    for (auto &entry : s.windows) {
        if (out && n < max)
            out[n] = entry.second->handle;
        ++n;
    }
    return n;
}

HWND ui_child_by_id(HWND parent, int id)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    // A null parent matches nothing, so top-level windows are never returned; among children
    // sharing an id, the first in the map's order wins.
    for (auto &entry : s.windows)
        if (entry.second->parent == parent && parent && entry.second->id == id)
            return entry.second->handle;
    return nullptr;
}
