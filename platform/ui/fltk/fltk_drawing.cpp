// platform/ui/fltk: device-context drawing onto a per-window off-screen
// buffer, so a window can be drawn on at any time (the clocks draw outside
// WM_PAINT) and FLTK only copies the buffer to the screen when it redraws.
#include "platform/ui/fltk/fltk_backend.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Runs draw with FLTK's drawing aimed at the window's buffer, inside clip
// when one is given; nothing happens for a window that has no surface.
template <typename Draw>
void on_buffer(HWND hwnd, const RECT *clip, Draw draw)
{
    tk_window *w = tk_find(hwnd);
    if (w == nullptr || w->surface == nullptr)
        return;
    tk_init();
    tk_offscreen_fit(w);
    if (w->offscreen == 0)
        return;
    fl_begin_offscreen(w->offscreen);
    if (clip != nullptr) {
        int width = std::max(0, static_cast<int>(clip->right - clip->left));
        int height = std::max(0, static_cast<int>(clip->bottom - clip->top));
        fl_push_clip(clip->left, clip->top, width, height);
    }
    draw(w);
    if (clip != nullptr)
        fl_pop_clip();
    fl_end_offscreen();
}

// A device context's drawing: always inside its clip.
template <typename Draw>
void on_dc(const ui_dc_state *dc, Draw draw)
{
    on_buffer(dc->target, &dc->clip, draw);
}

void use_font(const ui_dc_state *dc)
{
    tk_font f = tk_font_for(dc->font_default ? nullptr : &dc->font);
    fl_font(f.face, f.size);
}

void use_pen(const ui_dc_state *dc)
{
    fl_color(tk_colour(dc->pen_colour));
    fl_line_style(FL_SOLID, dc->pen_width > 1 ? dc->pen_width : 0);
}

// Text with its cell's top-left corner at (x, y), the cell filled first
// when the background mode is opaque.
void text_at(const ui_dc_state *dc, int x, int y, const char *text, int length)
{
    use_font(dc);
    int width = static_cast<int>(std::lround(fl_width(text, length)));
    if (dc->bk_mode == OPAQUE) {
        fl_color(tk_colour(dc->bk_colour));
        fl_rectf(x, y, width, fl_height());
    }
    fl_color(tk_colour(dc->text_colour));
    fl_draw(text, length, x, y + fl_height() - fl_descent());
}

// Pen lines leave out their end point, so that a polyline's joints and a
// rectangle's corners are set once; one-pixel pens step like Bresenham.
void pen_line(const ui_dc_state *dc, int x0, int y0, int x1, int y1)
{
    if (dc->pen_null)
        return;
    use_pen(dc);
    if (dc->pen_width > 1) {
        fl_line(x0, y0, x1, y1);
        fl_line_style(0);
        return;
    }
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        fl_point(x, y);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

void tk_offscreen_free(tk_window *w)
{
    if (w->offscreen != 0)
        fl_delete_offscreen(w->offscreen);
    w->offscreen = 0;
    w->off_w = w->off_h = 0;
}

void tk_offscreen_fit(tk_window *w)
{
    int width = std::max(1, w->surface->w());
    int height = std::max(1, w->surface->h());
    if (w->offscreen != 0 && width == w->off_w && height == w->off_h)
        return;
    tk_init();
    Fl_Offscreen fresh = fl_create_offscreen(width, height);
    fl_begin_offscreen(fresh);
    fl_color(tk_colour(w->background));
    fl_rectf(0, 0, width, height);
    if (w->offscreen != 0)
        fl_copy_offscreen(0, 0, std::min(width, w->off_w), std::min(height, w->off_h), w->offscreen, 0, 0);
    fl_end_offscreen();
    bool grew = w->offscreen != 0 && (width > w->off_w || height > w->off_h);
    tk_offscreen_free(w);
    w->offscreen = fresh;
    w->off_w = width;
    w->off_h = height;
    if (grew) {
        // The new strips hold only the background; the window paints them.
        ui_input in{};
        in.kind = UI_INPUT_EXPOSE;
        in.hwnd = w->hwnd;
        in.rect = RECT{0, 0, width, height};
        ui_input_post(&in);
    }
}

void tk_surface_show(tk_surface *surface)
{
    tk_window *w = tk_of_widget(surface);
    if (w == nullptr)
        return;
    tk_offscreen_fit(w);
    fl_copy_offscreen(surface->x(), surface->y(), w->off_w, w->off_h, w->offscreen, 0, 0);
}

void backend_dc_open(HWND) { tk_init(); }

void backend_dc_close(HWND target)
{
    tk_window *w = tk_find(target);
    if (w != nullptr && w->surface != nullptr)
        w->surface->redraw();
}

void backend_text_out(const ui_dc_state *dc, int x, int y, const char *text, int length)
{
    if (text == nullptr || length <= 0)
        return;
    on_dc(dc, [&](tk_window *) { text_at(dc, x, y, text, length); });
}

void backend_draw_text(const ui_dc_state *dc, const RECT *rect, UINT format, const char *text, int length)
{
    if (text == nullptr || length <= 0)
        return;
    on_dc(dc, [&](tk_window *) {
        use_font(dc);
        int width = static_cast<int>(std::lround(fl_width(text, length)));
        int x = (format & DT_RIGHT) ? rect->right - width : rect->left;
        fl_push_clip(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        text_at(dc, x, rect->top, text, length);
        fl_pop_clip();
    });
}

void backend_rectangle(const ui_dc_state *dc, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    on_dc(dc, [&](tk_window *) {
        if (!dc->brush_null) {
            fl_color(tk_colour(dc->brush_colour));
            fl_rectf(left, top, right - left, bottom - top);
        }
        if (!dc->pen_null) {
            use_pen(dc);
            fl_rect(left, top, right - left, bottom - top);
            fl_line_style(0);
        }
    });
}

void backend_polyline(const ui_dc_state *dc, const POINT *points, int count)
{
    on_dc(dc, [&](tk_window *) {
        for (int i = 1; i < count; ++i)
            pen_line(dc, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        fl_line_style(0);
    });
}

void backend_line(const ui_dc_state *dc, int x0, int y0, int x1, int y1)
{
    on_dc(dc, [&](tk_window *) {
        pen_line(dc, x0, y0, x1, y1);
        fl_line_style(0);
    });
}

void backend_erase(HWND target, const RECT *rect, COLORREF colour)
{
    on_buffer(target, nullptr, [&](tk_window *) {
        fl_color(tk_colour(colour));
        fl_rectf(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    });
    tk_window *w = tk_find(target);
    if (w != nullptr && w->surface != nullptr)
        w->surface->redraw();
}

void backend_scroll(HWND target, int dx, int dy)
{
    on_buffer(target, nullptr, [&](tk_window *w) {
        // X copies overlapping areas of one pixmap correctly.
        fl_copy_offscreen(dx, dy, w->off_w, w->off_h, w->offscreen, 0, 0);
    });
    tk_window *w = tk_find(target);
    if (w != nullptr && w->surface != nullptr)
        w->surface->redraw();
}
