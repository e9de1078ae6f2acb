// platform/ui drawing objects and device contexts: brushes, pens, fonts,
// stock objects, selection, and the drawing calls handed to the backend.
#include <cstring>

#include "platform/ui/core.h"

namespace {

// Stock objects sit in the same gdi map as created ones, keyed as STOCK_BASE plus the stock index.
// GetStockObject can therefore compute a stock handle without a lookup; for example, SYSTEM_FONT
// is always 0x100 + SYSTEM_FONT.
constexpr uintptr_t STOCK_BASE = 0x100;
// The colour setters answer this for a DC that does not exist.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Caller must hold ui_core().lock. All three stock objects are inserted together under that lock,
// so the white brush's presence stands for all three, and they are created only once. Their second
// field marks them as stock, so DeleteObject never erases them.
void ensure_stock_locked(void)
{
    ui_state &s = ui_core();
    if (s.gdi.count(STOCK_BASE + WHITE_BRUSH))
        return;
    ui_gdi brush{UI_GDI_BRUSH, true, false, RGB(255, 255, 255), 0, true, LOGFONTA{}};
    ui_gdi pen{UI_GDI_PEN, true, false, RGB(0, 0, 0), 1, true, LOGFONTA{}};
    ui_gdi font{UI_GDI_FONT, true, false, 0, 0, true, LOGFONTA{}};
    s.gdi[STOCK_BASE + WHITE_BRUSH] = brush;
    s.gdi[STOCK_BASE + BLACK_PEN] = pen;
    s.gdi[STOCK_BASE + SYSTEM_FONT] = font;
}

// Caller must hold the core lock. The pointer goes into the dcs map and must not be used after the
// lock is released or the entry is erased.
ui_dc *find_dc_locked(HDC dc)
{
    ui_state &s = ui_core();
    auto it = s.dcs.find((uintptr_t)dc);
    if (it == s.dcs.end())
        return nullptr;
    return &it->second;
}

// A copy of the DC's state to draw with, or false for a stale DC or one whose
// window is gone.
bool draw_state(HDC dc, ui_dc_state *state, POINT *pos = nullptr)
{
    // The state is copied under the lock, so the backend call that follows runs with the lock
    // already released.
    std::lock_guard<std::mutex> guard(ui_core().lock);
    ui_dc *d = find_dc_locked(dc);
    if (!d || !ui_find_locked(d->target))
        return false;
    *state = d->state;
    if (pos)
        *pos = d->pos;
    return true;
}

// Sets one drawing value of a DC and answers the value it replaces, or
// `unknown` for a DC that does not exist.
template <typename T>
T swap_dc_value(HDC dc, T ui_dc_state::*field, T value, T unknown)
{
    // Unlike draw_state, this does not check that the DC's window still exists. Setting a colour
    // on a DC whose window is gone still succeeds.
    std::lock_guard<std::mutex> guard(ui_core().lock);
    ui_dc *d = find_dc_locked(dc);
    if (!d)
        return unknown;
    T previous = d->state.*field;
    d->state.*field = value;
    return previous;
}

// Nothing is shared or deduplicated. Two CreateSolidBrush calls with the same colour give two
// handles, and each must be deleted on its own.
HGDIOBJ add_object(const ui_gdi &object)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    uintptr_t handle = ui_new_handle();
    s.gdi[handle] = object;
    return (HGDIOBJ)handle;
}

}  // namespace

// Stock objects are ensured first so the DC's initial brush, pen and font handles name real
// entries. The defaults match those stock objects: black text on an opaque white background, a
// white brush, a 1-pixel black pen and the system font. If the window is not found, the clip is
// left zero-initialised.
HDC ui_dc_create(HWND target)
{
    ui_state &s = ui_core();
    uintptr_t handle;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        ensure_stock_locked();
        handle = ui_new_handle();
        ui_dc dc{};
        dc.target = target;
        dc.thread = std::this_thread::get_id();
        dc.state.target = target;
        if (ui_window *w = ui_find_locked(target))
            dc.state.clip = ui_client_rect_locked(w);
        dc.state.text_colour = RGB(0, 0, 0);
        dc.state.bk_colour = RGB(255, 255, 255);
        dc.state.bk_mode = OPAQUE;
        dc.state.pen_width = 1;
        dc.state.pen_colour = RGB(0, 0, 0);
        dc.state.brush_colour = RGB(255, 255, 255);
        dc.state.font_default = true;
        dc.brush = STOCK_BASE + WHITE_BRUSH;
        dc.pen = STOCK_BASE + BLACK_PEN;
        dc.font = STOCK_BASE + SYSTEM_FONT;
        s.dcs[handle] = dc;
    }
    // The backend is told only after the DC is registered and the lock is released.
    backend_dc_open(target);
    return (HDC)handle;
}

// An unknown handle is ignored. backend_dc_close runs only while the target window still exists,
// to match backend_dc_open from ui_dc_create.
void ui_dc_destroy(HDC dc)
{
    ui_state &s = ui_core();
    HWND target;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.dcs.find((uintptr_t)dc);
        if (it == s.dcs.end())
            return;
        target = it->second.target;
        s.dcs.erase(it);
        if (!ui_find_locked(target))
            return;
    }
    backend_dc_close(target);
}

HGDIOBJ GetStockObject(int object)
{
    // Only these three stock indices are supported. Any other index returns null without creating
    // anything.
    if (object != WHITE_BRUSH && object != BLACK_PEN && object != SYSTEM_FONT)
        return nullptr;
    std::lock_guard<std::mutex> guard(ui_core().lock);
    ensure_stock_locked();
    return (HGDIOBJ)(STOCK_BASE + (uintptr_t)object);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return (HBRUSH)add_object(ui_gdi{UI_GDI_BRUSH, false, false, colour, 0, true, LOGFONTA{}});
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    constexpr int PS_NULL = 5;
    // Only solid and null pens are accepted. A null pen is flagged through its third field. Any
    // width below 1, for example 0 or -3, is stored as 1.
    if (style != PS_SOLID && style != PS_NULL)
        return nullptr;
    ui_gdi pen{UI_GDI_PEN, false, style == PS_NULL, colour, width < 1 ? 1 : width, true, LOGFONTA{}};
    return (HPEN)add_object(pen);
}

HFONT CreateFontIndirectA(const LOGFONTA *font)
{
    if (!font)
        return nullptr;
    // font_default is false, so text calls pass this LOGFONT to the backend instead of null. The
    // last face-name byte is forced to NUL so an unterminated caller string cannot run past the
    // array.
    ui_gdi object{UI_GDI_FONT, false, false, 0, 0, false, *font};
    object.font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return (HFONT)add_object(object);
}

// The object's values are copied into the DC state, so the DC keeps drawing with them even after
// DeleteObject. The answer is the previously selected handle of the same kind; a DC's first brush
// selection returns the stock white brush handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    // Lets a stock handle be selected even if nothing has created the stock objects yet.
    ensure_stock_locked();
    ui_dc *d = find_dc_locked(dc);
    auto it = s.gdi.find((uintptr_t)object);
    if (!d || it == s.gdi.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const ui_gdi &g = it->second;
    uintptr_t previous = 0;
    switch (g.kind) {
    case UI_GDI_BRUSH:
        previous = d->brush;
        d->brush = (uintptr_t)object;
        d->state.brush_null = g.null_object;
        d->state.brush_colour = g.colour;
        break;
    case UI_GDI_PEN:
        previous = d->pen;
        d->pen = (uintptr_t)object;
        d->state.pen_null = g.null_object;
        d->state.pen_colour = g.colour;
        d->state.pen_width = g.width;
        break;
    case UI_GDI_FONT:
        previous = d->font;
        d->font = (uintptr_t)object;
        d->state.font_default = g.font_default;
        d->state.font = g.font;
        break;
    }
    return (HGDIOBJ)previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.gdi.find((uintptr_t)object);
    if (it == s.gdi.end())
        return FALSE;
    // A DC keeps what it has selected as values, so deleting is always safe.
    if (!it->second.stock)
        s.gdi.erase(it);
    return TRUE;
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    return swap_dc_value(dc, &ui_dc_state::bk_colour, colour, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode)
{
    // An invalid mode answers 0 and leaves the DC unchanged, the same answer as for an unknown DC.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return swap_dc_value(dc, &ui_dc_state::bk_mode, mode, 0);
}

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    return swap_dc_value(dc, &ui_dc_state::text_colour, colour, CLR_INVALID);
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA *tm)
{
    ui_dc_state state;
    if (!tm || !draw_state(dc, &state))
        return FALSE;
    // A null font tells the backend to use the system font.
    backend_text_metrics(state.font_default ? nullptr : &state.font, tm);
    return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE *size)
{
    ui_dc_state state;
    if (!text || !size || length < 0 || !draw_state(dc, &state))
        return FALSE;
    backend_text_extent(state.font_default ? nullptr : &state.font, text, length, size);
    return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    ui_dc_state state;
    if (!text || length < 0 || !draw_state(dc, &state))
        return FALSE;
    backend_text_out(&state, x, y, text, length);
    return TRUE;
}

int DrawTextA(HDC dc, LPCSTR text, int length, RECT *rect, UINT format)
{
    ui_dc_state state;
    if (!text || !rect || !draw_state(dc, &state))
        return 0;
    // A negative length means the text is NUL-terminated, so it is measured with strlen.
    if (length < 0)
        length = (int)strlen(text);
    backend_draw_text(&state, rect, format, text, length);
    TEXTMETRICA tm;
    backend_text_metrics(state.font_default ? nullptr : &state.font, &tm);
    // The answer is the height of one line of the current font, not of the drawn block. With the
    // test backend's default metrics, it is 16 however many lines were drawn.
    return tm.tmHeight;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    ui_dc_state state;
    if (!draw_state(dc, &state))
        return FALSE;
    backend_rectangle(&state, left, top, right, bottom);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT *points, int count)
{
    ui_dc_state state;
    // A polyline needs at least two points; a count of 0 or 1 fails.
    if (!points || count < 2 || !draw_state(dc, &state))
        return FALSE;
    backend_polyline(&state, points, count);
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT *previous)
{
    // Only the DC must exist. The position can be moved even after the window is gone.
    std::lock_guard<std::mutex> guard(ui_core().lock);
    ui_dc *d = find_dc_locked(dc);
    if (!d)
        return FALSE;
    if (previous)
        *previous = d->pos;
    d->pos = POINT{x, y};
    return TRUE;
}

// The start point is the DC's current position, and the end becomes the new position. For example,
// MoveToEx(10,10), LineTo(20,10) and LineTo(20,30) draw (10,10)-(20,10) and then (20,10)-(20,30).
BOOL LineTo(HDC dc, int x, int y)
{
    ui_dc_state state;
    POINT from;
    if (!draw_state(dc, &state, &from))
        return FALSE;
    backend_line(&state, from.x, from.y, x, y);
    // The DC is looked up again because it may have been destroyed while the line was drawn
    // without the lock.
    std::lock_guard<std::mutex> guard(ui_core().lock);
    if (ui_dc *d = find_dc_locked(dc))
        d->pos = POINT{x, y};
    return TRUE;
}

bool ui_font_of(HGDIOBJ font, LOGFONTA *out, bool *system)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    // Ensured so the SYSTEM_FONT stock handle resolves, with *system set to true.
    ensure_stock_locked();
    auto it = s.gdi.find((uintptr_t)font);
    // An unknown handle or a brush or pen handle answers false and leaves out and system
    // untouched.
    if (it == s.gdi.end() || it->second.kind != UI_GDI_FONT)
        return false;
    *out = it->second.font;
    *system = it->second.font_default;
    return true;
}
