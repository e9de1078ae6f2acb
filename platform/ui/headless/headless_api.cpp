// platform/ui/headless test calls: settings, recorded drawing, boxes and
// dialogs, and user input injected through the core's input path.
#include <strings.h>

#include <cstring>
#include <string>

#include "platform/ui/headless/headless_state.h"

namespace {

// ui_input_send receives a pointer to this call's own copy of the input.
void send_input(ui_input in) { ui_input_send(&in); }

ui_input input_of(ui_input_kind kind, HWND hwnd)
{
    // Zero-initialised, so every field that this kind of input does not use is 0 or null.
    ui_input in{};
    in.kind = kind;
    in.hwnd = hwnd;
    return in;
}

// Only edits and address fields that are not read-only take typing; an unknown window is false.
// The query also fills info, whose focus flag and text the callers use next.
bool typing_target(HWND hwnd, ui_window_info *info)
{
    if (!ui_window_query(hwnd, info))
        return false;
    if (info->kind != UI_KIND_EDIT && info->kind != UI_KIND_IPADDRESS)
        return false;
    return !info->readonly;
}

// What the user sees in the field: an address field shows its fields, not
// its window text.
std::string current_text(HWND hwnd, const ui_window_info &info)
{
    if (info.kind == UI_KIND_IPADDRESS)
        return info.address;
    int length = GetWindowTextLengthA(hwnd);
    // The buffer has one extra byte for the terminator. It is then cut to the count GetWindowTextA
    // reports, so no trailing NULs remain.
    std::string text((size_t)length + 1, '\0');
    int n = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize((size_t)n);
    return text;
}

// The records of one of the test backend's lists (drawing, boxes, dialogs).
template <typename List>
int record_count(List headless_state::*list)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    return (int)(h.*list).size();
}

// The record is copied under the lock. A negative index, an index past the end, or a null record
// answers false.
template <typename List, typename Record>
bool record_at(List headless_state::*list, int index, Record *record)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    const List &records = h.*list;
    if (index < 0 || index >= (int)records.size() || !record)
        return false;
    *record = records[(size_t)index];
    return true;
}

// Holding or letting go the boxes or dialogs wakes whoever waits on them.
void set_hold(bool headless_state::*flag, bool hold)
{
    {
        headless_state &h = headless();
        std::lock_guard<std::mutex> guard(h.lock);
        h.*flag = hold;
    }
    headless_kick();
}

}  // namespace

void headless_reset(void)
{
    // Windows are torn down before the records are cleared, so anything recorded during that
    // teardown is cleared as well.
    ui_thread_reset();
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    headless_defaults_locked(h);
    h.ops.clear();
    h.boxes.clear();
    h.box_ended.clear();
    h.box_answers.clear();
    h.hold_boxes = false;
    h.dialogs.clear();
    h.dialog_state.clear();
    h.dialog_path.clear();
    h.file_answers.clear();
    h.hold_files = false;
    h.beeps = 0;
    h.fail_creations.clear();
    h.fail_timers = 0;
}

void headless_set_text_metrics(int aveCharWidth, int height)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // Only these two fields change. The rest, such as the ascent of 13, keep their current values.
    h.tm.tmAveCharWidth = aveCharWidth;
    h.tm.tmHeight = height;
}

void headless_set_text_metrics_full(const TEXTMETRICA *tm)
{
    if (!tm)
        return;
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    h.tm = *tm;
}

void headless_set_default_rect(int x, int y, int width, int height)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // A width and height become right and bottom. For example, (10, 20, 300, 200) gives RECT{10,
    // 20, 310, 220}.
    h.default_rect = RECT{x, y, x + width, y + height};
}

void headless_fail_creations(const char *className, int count)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // The name is lowered so matching ignores case. A second call for the same class replaces the
    // count instead of adding to it.
    h.fail_creations[headless_lower(className)] = count;
}

void headless_fail_timers(int count)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    h.fail_timers = count;
}

void headless_set_frame(int left, int top, int right, int bottom)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    h.frame = RECT{left, top, right, bottom};
}

// ---- Recorded drawing ----------------------------------------------------------

int headless_op_count(void) { return record_count(&headless_state::ops); }

bool headless_op_at(int index, headless_op *op) { return record_at(&headless_state::ops, index, op); }

void headless_ops_clear(void)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    h.ops.clear();
}

bool headless_find_text(const char *text, headless_op *op)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    // The newest record is searched first. Matching is exact with strcmp, so a substring never
    // matches, and a text longer than HEADLESS_TEXT_MAX - 1 was cut when recorded and never
    // matches its full string. A null op just tests whether the text exists.
    for (auto it = h.ops.rbegin(); it != h.ops.rend(); ++it) {
        if ((it->kind == HEADLESS_TEXT_OUT || it->kind == HEADLESS_DRAW_TEXT) &&
            strcmp(it->text, text) == 0) {
            if (op)
                *op = *it;
            return true;
        }
    }
    return false;
}

// ---- Boxes and dialogs -----------------------------------------------------------

void headless_queue_box_answer(int answer)
{
    {
        headless_state &h = headless();
        std::lock_guard<std::mutex> guard(h.lock);
        // Answers are used first in, first out. The kick after unlocking wakes a held box that is
        // waiting for an answer.
        h.box_answers.push_back(answer);
    }
    headless_kick();
}

void headless_hold_boxes(bool hold) { set_hold(&headless_state::hold_boxes, hold); }

int headless_box_count(void) { return record_count(&headless_state::boxes); }

bool headless_box_at(int index, headless_box *box) { return record_at(&headless_state::boxes, index, box); }

bool headless_wait_boxes(int count, int timeoutMs)
{
    headless_state &h = headless();
    std::unique_lock<std::mutex> lock(h.lock);
    // This returns at once if enough boxes are already recorded, and false on timeout. It counts
    // every box recorded since the last reset, not only new ones.
    return h.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return (int)h.boxes.size() >= count; });
}

void headless_queue_file_answer(const char *path)
{
    {
        headless_state &h = headless();
        std::lock_guard<std::mutex> guard(h.lock);
        // A null path is queued as an empty optional, which the dialog takes as a cancel.
        if (path)
            h.file_answers.emplace_back(std::string(path));
        else
            h.file_answers.emplace_back(std::nullopt);
    }
    headless_kick();
}

void headless_hold_file_dialogs(bool hold) { set_hold(&headless_state::hold_files, hold); }

int headless_file_dialog_count(void) { return record_count(&headless_state::dialogs); }

bool headless_file_dialog_at(int index, headless_file_dialog *dialog)
{
    return record_at(&headless_state::dialogs, index, dialog);
}

int headless_beep_count(void)
{
    headless_state &h = headless();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.beeps;
}

// ---- User input -------------------------------------------------------------------

void headless_press(HWND button) { send_input(input_of(UI_INPUT_PRESS, button)); }

void headless_release(HWND button, bool inside)
{
    ui_input in = input_of(UI_INPUT_RELEASE, button);
    in.inside = inside;
    send_input(in);
}

void headless_click(HWND button)
{
    headless_press(button);
    headless_release(button, true);
}

void headless_focus(HWND control) { send_input(input_of(UI_INPUT_FOCUS, control)); }

bool headless_type(HWND edit, const char *chars)
{
    ui_window_info info;
    if (!chars || !typing_target(edit, &info))
        return false;
    // Focus is moved only when needed, so typing into a focused edit sends no extra focus
    // notifications.
    if (!info.focused)
        headless_focus(edit);
    std::string text = current_text(edit, info);
    // Each character sends the whole resulting text, not a keystroke. For example, typing "c\b\bx"
    // into "ab" sends "abc", "ab", "a" and "ax". A '\b' on empty text still sends an empty text.
    for (const char *p = chars; *p; ++p) {
        if (*p == '\b') {
            if (!text.empty())
                text.pop_back();
        } else {
            text += *p;
        }
        ui_input in = input_of(UI_INPUT_TEXT, edit);
        // The pointer goes into the local string and is used only during send_input.
        in.text = text.c_str();
        send_input(in);
    }
    return true;
}

bool headless_set_user_text(HWND edit, const char *text)
{
    ui_window_info info;
    if (!text || !typing_target(edit, &info))
        return false;
    if (!info.focused)
        headless_focus(edit);
    ui_input in = input_of(UI_INPUT_TEXT, edit);
    // The whole text is sent as a single input, unlike the per-character sends in headless_type.
    in.text = text;
    send_input(in);
    return true;
}

void headless_mouse(HWND hwnd, UINT message, int x, int y)
{
    ui_input in = input_of(UI_INPUT_MOUSE, hwnd);
    in.message = message;
    in.x = x;
    in.y = y;
    send_input(in);
}

void headless_scroll(HWND hwnd, int bar, int code, int pos)
{
    ui_input in = input_of(UI_INPUT_SCROLL, hwnd);
    in.bar = bar;
    in.code = code;
    in.pos = pos;
    send_input(in);
}

void headless_menu(HWND hwnd, int id)
{
    ui_input in = input_of(UI_INPUT_MENU, hwnd);
    in.id = id;
    send_input(in);
}

void headless_close(HWND hwnd) { send_input(input_of(UI_INPUT_CLOSE, hwnd)); }

void headless_resize(HWND hwnd, int width, int height)
{
    ui_window_info info;
    if (!ui_window_query(hwnd, &info))
        return;
    ui_input in = input_of(UI_INPUT_SIZE, hwnd);
    // The outer left and top stay fixed and only the size changes. A window at (50, 40) resized to
    // 300 x 200 gets RECT{50, 40, 350, 240}. An unknown window is ignored.
    in.rect = RECT{info.rect.left, info.rect.top, info.rect.left + width, info.rect.top + height};
    send_input(in);
}

int headless_pump(void) { return ui_pump(); }

HWND headless_find_window(const char *className)
{
    // The first call with no buffer only counts the windows, and the second call fills the vector.
    int count = ui_window_list(nullptr, 0);
    std::vector<HWND> all((size_t)count);
    count = ui_window_list(all.data(), count);
    // Scanning from the end returns the last matching window in the list. Windows with a parent
    // are skipped, so only top-level windows are found.
    for (int i = (int)all.size() - 1; i >= 0; --i) {
        ui_window_info info;
        if (ui_window_query(all[(size_t)i], &info) && !info.parent &&
            strcasecmp(info.class_name, className) == 0)
            return all[(size_t)i];
    }
    return nullptr;
}
