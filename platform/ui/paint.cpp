// platform/ui painting: update areas, BeginPaint/EndPaint, window device
// contexts, scrolling a window's content and its scroll bars.
#include "platform/ui/core.h"

// The caller must hold the core lock. The area is clipped to the client rect; if nothing is left,
// nothing changes and no thread is woken. Areas add up into their bounding union, and once erase
// is asked for it stays set until BeginPaint.
void ui_invalidate_locked(ui_window *w, const RECT *rect, bool erase)
{
    RECT client = ui_client_rect_locked(w);
    RECT r = rect ? ui_rect_intersect(*rect, client) : client;
    if (ui_rect_empty(r))
        return;
    w->update = w->has_update ? ui_rect_union(w->update, r) : r;
    w->has_update = true;
    w->update_erase = w->update_erase || erase;
    // Without clipping of children, a parent's repaint covers them too.
    for (auto &entry : ui_core().windows) {
        ui_window *child = entry.second.get();
        if (child->parent != w->handle)
            continue;
        RECT under = ui_rect_intersect(r, child->rect);
        if (ui_rect_empty(under))
            continue;
        // A child's rect is in its parent's client coordinates, so the overlap is shifted into the
        // child's own coordinates. For a parent area of {0,0,100,100} and a child at
        // {20,30,60,50}, the child gets {0,0,40,20}.
        RECT local{under.left - child->rect.left, under.top - child->rect.top, under.right - child->rect.left,
                   under.bottom - child->rect.top};
        ui_invalidate_locked(child, &local, erase);
    }
    backend_wake(w->owner.get());
}

BOOL InvalidateRect(HWND hwnd, const RECT *rect, BOOL erase)
{
    std::lock_guard<std::mutex> guard(ui_core().lock);
    ui_window *w = ui_find_locked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A null rect invalidates the whole client area.
    ui_invalidate_locked(w, rect, erase != 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps)
{
    if (!ps)
        return nullptr;
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return nullptr;
    RECT paint{0, 0, 0, 0};
    bool erase, has_background;
    COLORREF background;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        // The update area is taken and cleared under the lock, so the window stops getting
        // WM_PAINT until it is invalidated again.
        if (w->has_update)
            paint = w->update;
        erase = w->has_update && w->update_erase;
        w->has_update = false;
        w->update_erase = false;
        w->update = RECT{0, 0, 0, 0};
        has_background = w->has_background;
        background = w->background;
    }
    HDC dc = ui_dc_create(hwnd);
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    ps->rcPaint = paint;
    // A window with a background colour is erased by the backend and fErase stays FALSE. Otherwise
    // fErase tells the procedure to erase the area itself.
    if (erase) {
        if (has_background)
            backend_erase(hwnd, &paint, background);
        else
            ps->fErase = TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT *ps)
{
    (void)hwnd;
    if (!ps || !ps->hdc)
        return FALSE;
    // Only the device context is released; hwnd is not checked.
    ui_dc_destroy(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    if (!ui_find_owned(hwnd))
        return nullptr;
    return ui_dc_create(hwnd);
}

int ReleaseDC(HWND hwnd, HDC dc)
{
    (void)hwnd;
    if (!dc)
        return 0;
    ui_dc_destroy(dc);
    return 1;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT *scrollRect, const RECT *clipRect)
{
    (void)scrollRect;
    (void)clipRect;
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return FALSE;
    // scrollRect and clipRect are ignored, so the whole client area scrolls.
    backend_scroll(hwnd, dx, dy);
    std::lock_guard<std::mutex> guard(ui_core().lock);
    RECT client = ui_client_rect_locked(w.get());
    if (w->has_update) {
        // What was already due moves with the content.
        RECT moved{w->update.left + dx, w->update.top + dy, w->update.right + dx, w->update.bottom + dy};
        w->update = ui_rect_intersect(moved, client);
        w->has_update = !ui_rect_empty(w->update);
    }
    // The client rect's right and bottom are used as its width and height.
    int width = client.right, height = client.bottom;
    // Content moving up (dy < 0) uncovers a strip at the bottom. In a 200 by 100 client, dy = -10
    // invalidates {0,90,200,100}, with erase. A horizontal scroll adds a strip on the side it
    // uncovers.
    if (dy < 0) {
        RECT strip{0, height + dy, width, height};
        ui_invalidate_locked(w.get(), &strip, true);
    } else if (dy > 0) {
        RECT strip{0, 0, width, dy};
        ui_invalidate_locked(w.get(), &strip, true);
    }
    if (dx < 0) {
        RECT strip{width + dx, 0, width, height};
        ui_invalidate_locked(w.get(), &strip, true);
    } else if (dx > 0) {
        RECT strip{0, 0, dx, height};
        ui_invalidate_locked(w.get(), &strip, true);
    }
    return TRUE;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    (void)redraw;
    // Only SB_HORZ and SB_VERT index the per-bar arrays; any other bar fails.
    if (bar != SB_HORZ && bar != SB_VERT)
        return FALSE;
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return FALSE;
    int pos;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        w->scroll_min[bar] = minPos;
        w->scroll_max[bar] = maxPos;
        pos = w->scroll_pos[bar];
        // The current position is pulled into the new range, so 50 becomes 20 for a range of 0 to
        // 20. If minPos is above maxPos, the second clamp wins and the position ends at minPos.
        if (pos > maxPos)
            pos = maxPos;
        if (pos < minPos)
            pos = minPos;
        w->scroll_pos[bar] = pos;
    }
    backend_set_scroll(hwnd, bar, minPos, maxPos, pos);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    (void)redraw;
    if (bar != SB_HORZ && bar != SB_VERT)
        return 0;
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return 0;
    int previous, minPos, maxPos;
    {
        std::lock_guard<std::mutex> guard(ui_core().lock);
        previous = w->scroll_pos[bar];
        minPos = w->scroll_min[bar];
        maxPos = w->scroll_max[bar];
        // The new position is clamped to the stored range. The value returned is the position
        // before this call, so a failure and a previous position of 0 both return 0.
        if (pos > maxPos)
            pos = maxPos;
        if (pos < minPos)
            pos = minPos;
        w->scroll_pos[bar] = pos;
    }
    backend_set_scroll(hwnd, bar, minPos, maxPos, pos);
    return previous;
}
