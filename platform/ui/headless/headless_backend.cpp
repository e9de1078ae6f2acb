// platform/ui/headless backend: the backend_* functions for tests. Nothing
// is shown; metrics are fixed, drawing is recorded, dialogs answer from
// queues the test fills, and waiting is a condition variable.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/headless/headless_state.h"

// Builds the one shared state on the first call. The static's initializer runs once even if
// several threads arrive together, and the defaults are filled in before the pointer is published.
headless_state &headless(void)
{
    // Never destroyed, like the core's state: threads may still wait in it
    // while the process ends.
    static headless_state *state = [] {
        headless_state *fresh = new headless_state;
        // The lock is not taken here because the fresh state is not yet reachable from any other
        // thread.
        headless_defaults_locked(*fresh);
        return fresh;
    }();
    return *state;
}

void headless_defaults_locked(headless_state &h)
{
    // Zeroing the whole struct first leaves every field not set below at zero. The base font is 16
    // pixels high (ascent 13 plus descent 3) with an average width of 7.
    h.tm = TEXTMETRICA{};
    h.tm.tmHeight = 16;
    h.tm.tmAscent = 13;
    h.tm.tmDescent = 3;
    h.tm.tmAveCharWidth = 7;
    h.tm.tmMaxCharWidth = 14;
    h.tm.tmWeight = 400;
    h.tm.tmDigitizedAspectX = 96;
    h.tm.tmDigitizedAspectY = 96;
    h.tm.tmFirstChar = 32;
    h.tm.tmLastChar = 255;
    h.tm.tmDefaultChar = '?';
    h.tm.tmBreakChar = ' ';
    h.tm.tmPitchAndFamily = 1;
    // Frame insets of zero make a window's client area the same size as its outer rectangle. The
    // default outer rectangle is 800 by 600 at the origin.
    h.default_rect = RECT{0, 0, 800, 600};
    h.frame = RECT{0, 0, 0, 0};
}

void headless_kick(void)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // This is a counter rather than a flag. backend_wait compares it with each thread's own
    // seen_kicks, so every waiting thread sees a given kick once, whichever thread wakes first.
    ++h.kicks;
    h.cv.notify_all();
}

namespace {

// Starts from the base metrics and lets the font override only height and average width; a zero
// field keeps the base value. A negative lfHeight counts by its size, so -20 gives tmHeight 20
// while ascent and descent stay 13 and 3. A null font gives the base metrics unchanged.
void metrics_for(const headless_state &h, const LOGFONTA *font, TEXTMETRICA *tm)
{
    *tm = h.tm;
    if (!font)
        return;
    if (font->lfHeight != 0)
        tm->tmHeight = std::abs(font->lfHeight);
    if (font->lfWidth != 0)
        tm->tmAveCharWidth = font->lfWidth;
}

// Copies the device context's colours, pen, brush, font and clip as they are at the moment of the
// call, so a recorded op shows the state it was drawn with. dc must not be null.
headless_op op_from(const ui_dc_state *dc, headless_op_kind kind)
{
    headless_op op{};
    op.kind = kind;
    op.target = dc->target;
    op.clip = dc->clip;
    op.text_colour = dc->text_colour;
    op.bk_colour = dc->bk_colour;
    op.bk_mode = dc->bk_mode;
    op.pen_null = dc->pen_null;
    op.pen_width = dc->pen_width;
    op.pen_colour = dc->pen_colour;
    op.brush_null = dc->brush_null;
    op.brush_colour = dc->brush_colour;
    op.font_default = dc->font_default;
    op.font = dc->font;
    return op;
}

void set_text(headless_op *op, const char *text, int length)
{
    // Copies at most HEADLESS_TEXT_MAX - 1 bytes and always terminates the buffer. length is taken
    // as a byte count; the text is not scanned for a NUL.
    int n = length < HEADLESS_TEXT_MAX - 1 ? length : HEADLESS_TEXT_MAX - 1;
    memcpy(op->text, text, (size_t)n);
    op->text[n] = '\0';
}

void record(const headless_op &op)
{
    headless_state &h = headless();
    // Only the append is done under the lock; building the op happens outside it.
    std::lock_guard<std::mutex> guard(h.lock);
    h.ops.push_back(op);
}

}  // namespace

// ---- Windows -------------------------------------------------------------------

void backend_default_rect(RECT *outer)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    *outer = h.default_rect;
}

void backend_frame_insets(const ui_window_desc *desc, RECT *insets)
{
    (void)desc;
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    *insets = h.frame;
}

bool backend_create_window(const ui_window_desc *desc)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // Failures are keyed by the lower-cased class name, so a test's class name matches whatever
    // case the window uses. Each creation with that key uses up one failure: a count of 2 fails
    // the next two creations and lets the third succeed.
    std::string key = headless_lower(desc->class_name);
    auto it = h.fail_creations.find(key);
    if (it != h.fail_creations.end() && it->second > 0) {
        --it->second;
        return false;
    }
    return true;
}

// Nothing is shown, so these window operations keep no state and record nothing.
void backend_destroy_window(HWND) {}
void backend_show_window(HWND, bool) {}
void backend_move_window(HWND, const RECT *) {}
void backend_set_text(HWND, const char *) {}
void backend_append_text(HWND, const char *) {}
void backend_set_selection(HWND, int, int) {}
void backend_set_readonly(HWND, bool) {}
void backend_set_font(HWND, const LOGFONTA *) {}
void backend_set_scroll(HWND, int, int, int, int) {}

// ---- Drawing -------------------------------------------------------------------

void backend_dc_open(HWND) {}
void backend_dc_close(HWND) {}

void backend_text_out(const ui_dc_state *dc, int x, int y, const char *text, int length)
{
    headless_op op = op_from(dc, HEADLESS_TEXT_OUT);
    op.x = x;
    op.y = y;
    set_text(&op, text, length);
    record(op);
}

void backend_draw_text(const ui_dc_state *dc, const RECT *rect, UINT format, const char *text, int length)
{
    headless_op op = op_from(dc, HEADLESS_DRAW_TEXT);
    op.rect = *rect;
    op.format = format;
    SIZE extent;
    // A DC on the default font passes a null font, so the extent uses the base metrics.
    backend_text_extent(dc->font_default ? nullptr : &dc->font, text, length, &extent);
    // The x recorded is the text's start point. With DT_RIGHT, in a rect from 10 to 110, five
    // characters at width 7 give an extent of 35, so x is 75. Otherwise x is the left edge.
    // Vertical placement is always the top; other format bits are recorded only.
    op.x = (format & DT_RIGHT) ? rect->right - extent.cx : rect->left;
    op.y = rect->top;
    set_text(&op, text, length);
    record(op);
}

void backend_rectangle(const ui_dc_state *dc, int left, int top, int right, int bottom)
{
    headless_op op = op_from(dc, HEADLESS_RECTANGLE);
    op.rect = RECT{left, top, right, bottom};
    record(op);
}

void backend_polyline(const ui_dc_state *dc, const POINT *points, int count)
{
    headless_op op = op_from(dc, HEADLESS_POLYLINE);
    // Only the first HEADLESS_POINTS_MAX points are kept.
    op.point_count = count < HEADLESS_POINTS_MAX ? count : HEADLESS_POINTS_MAX;
    for (int i = 0; i < op.point_count; ++i)
        op.points[i] = points[i];
    record(op);
}

void backend_line(const ui_dc_state *dc, int x0, int y0, int x1, int y1)
{
    headless_op op = op_from(dc, HEADLESS_LINE);
    op.point_count = 2;
    op.points[0] = POINT{x0, y0};
    op.points[1] = POINT{x1, y1};
    record(op);
}

void backend_erase(HWND target, const RECT *rect, COLORREF colour)
{
    // Erase and scroll have no device context, so the op starts zeroed. font_default is set so the
    // record reads as the default font rather than as an all-zero LOGFONT.
    headless_op op{};
    op.kind = HEADLESS_ERASE;
    op.target = target;
    op.rect = *rect;
    op.brush_colour = colour;
    op.font_default = true;
    record(op);
}

void backend_scroll(HWND target, int dx, int dy)
{
    headless_op op{};
    op.kind = HEADLESS_SCROLL;
    op.target = target;
    op.x = dx;
    op.y = dy;
    op.font_default = true;
    record(op);
}

void backend_text_metrics(const LOGFONTA *font, TEXTMETRICA *tm)
{
    headless_state &h = headless();
    // backend_text_extent calls this without holding the lock, so the lock is taken only once per
    // call.
    std::lock_guard<std::mutex> guard(h.lock);
    metrics_for(h, font, tm);
}

void backend_text_extent(const LOGFONTA *font, const char *text, int length, SIZE *size)
{
    (void)text;
    TEXTMETRICA tm;
    backend_text_metrics(font, &tm);
    // The width ignores which characters are drawn: four characters on the base font measure 28 by
    // 16.
    size->cx = length * tm.tmAveCharWidth;
    size->cy = tm.tmHeight;
}

// ---- Dialogs -------------------------------------------------------------------

int backend_box_open(HWND owner, const char *text, const char *caption, UINT type)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    headless_box box{};
    box.owner = owner;
    // Text and caption are cut to the size of the record's buffers.
    snprintf(box.text, sizeof box.text, "%s", text);
    snprintf(box.caption, sizeof box.caption, "%s", caption);
    box.type = type;
    h.boxes.push_back(box);
    h.box_ended.push_back(false);
    h.cv.notify_all();
    // The returned index is the box's id for backend_box_poll. box_ended grows alongside boxes, so
    // the two vectors stay index-aligned.
    return (int)h.boxes.size() - 1;
}

bool backend_box_poll(int box, int *answer)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // An id that was never issued answers IDOK at once.
    if (box < 0 || box >= (int)h.boxes.size()) {
        *answer = IDOK;
        return true;
    }
    // The first poll of an open box settles it. It takes the next queued answer, or IDOK when the
    // queue is empty and boxes are not held. With hold_boxes set and no answer queued, the box
    // stays open and the poll returns false. Later polls return the stored answer and leave the
    // queue alone.
    if (!h.box_ended[(size_t)box]) {
        if (!h.box_answers.empty()) {
            h.boxes[(size_t)box].answer = h.box_answers.front();
            h.box_answers.pop_front();
        } else if (!h.hold_boxes) {
            h.boxes[(size_t)box].answer = IDOK;
        } else {
            return false;
        }
        h.box_ended[(size_t)box] = true;
    }
    *answer = h.boxes[(size_t)box].answer;
    return true;
}

int backend_file_open(const ui_file_request *request)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    headless_file_dialog d{};
    d.owner = request->owner;
    d.save = request->save;
    snprintf(d.title, sizeof d.title, "%s", request->title ? request->title : "");
    snprintf(d.initial_file, sizeof d.initial_file, "%s", request->initial_file);
    // Filter pairs as one line, NULs shown as '|'.
    size_t n = 0;
    // The filter is a run of NUL-terminated strings that ends with an empty one. Each string's NUL
    // is copied as '|', so "Text\0*.txt\0\0" becomes "Text|*.txt|". Both loops stop one byte short
    // of the buffer to leave room for the terminator.
    for (const char *p = request->filter; p && *p && n + 1 < sizeof d.filter;) {
        size_t len = strlen(p);
        for (size_t i = 0; i <= len && n + 1 < sizeof d.filter; ++i)
            d.filter[n++] = p[i] ? p[i] : '|';
        p += len + 1;
    }
    d.filter[n] = '\0';
    d.filter_index = request->filter_index;
    snprintf(d.default_ext, sizeof d.default_ext, "%s", request->default_ext ? request->default_ext : "");
    d.flags = request->flags;
    d.max_file = request->max_file;
    h.dialogs.push_back(d);
    h.dialog_state.push_back(UI_DIALOG_OPEN);
    // The three containers are indexed by the returned id. Appending to a deque leaves earlier
    // strings in place, so path pointers handed out by backend_file_poll stay valid when more
    // dialogs open.
    h.dialog_path.emplace_back();
    h.cv.notify_all();
    return (int)h.dialogs.size() - 1;
}

ui_dialog_state backend_file_poll(int dialog, const char **path)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // An id that was never issued reads as cancelled, and *path is not written.
    if (dialog < 0 || dialog >= (int)h.dialogs.size())
        return UI_DIALOG_CANCELLED;
    size_t i = (size_t)dialog;
    // The first poll of an open dialog settles it. A queued string chooses that path, and a queued
    // empty optional cancels. With the queue empty, the dialog cancels unless hold_files keeps it
    // open. A cancelled dialog still sets *path, to an empty string.
    if (h.dialog_state[i] == UI_DIALOG_OPEN) {
        if (!h.file_answers.empty()) {
            std::optional<std::string> answer = h.file_answers.front();
            h.file_answers.pop_front();
            if (answer) {
                h.dialog_path[i] = *answer;
                h.dialog_state[i] = UI_DIALOG_CHOSEN;
            } else {
                h.dialog_state[i] = UI_DIALOG_CANCELLED;
            }
        } else if (!h.hold_files) {
            h.dialog_state[i] = UI_DIALOG_CANCELLED;
        } else {
            return UI_DIALOG_OPEN;
        }
        h.dialogs[i].chosen = h.dialog_state[i] == UI_DIALOG_CHOSEN;
    }
    *path = h.dialog_path[i].c_str();
    return h.dialog_state[i];
}

void backend_beep(UINT)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    ++h.beeps;
}

bool backend_set_timer(HWND, UINT_PTR, UINT)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // Each call while failures remain uses up one, so a count of 1 fails only the next timer.
    if (h.fail_timers > 0) {
        --h.fail_timers;
        return false;
    }
    return true;
}

// ---- Waiting -------------------------------------------------------------------

void backend_wait(ui_thread *t, int timeout_ms)
{
    headless_state &h = headless();
    std::unique_lock<std::mutex> lock(h.lock);
    // A kick (a queued answer) since this thread last looked also ends the
    // wait, so an answer queued between a poll and the wait is never missed.
    auto due = [&] { return h.woken[t] || h.seen_kicks[t] != h.kicks; };
    // A negative timeout, which ui_next_message reports when no timer is pending, waits with no
    // limit. A zero timeout only checks the predicate.
    if (timeout_ms < 0)
        h.cv.wait(lock, due);
    else
        h.cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), due);
    // Both marks are cleared however the wait ended, timeout included, so one wake or kick ends
    // one wait.
    h.woken[t] = false;
    h.seen_kicks[t] = h.kicks;
}

void backend_wake(ui_thread *t)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // Setting the flag under the lock means a wake that arrives before the thread starts waiting
    // is still seen by its predicate.
    h.woken[t] = true;
    h.cv.notify_all();
}
