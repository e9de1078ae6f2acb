// platform/ui core state: the process-wide tables, the per-thread records,
// handle numbering, lookups and small rectangle helpers.
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>

#include "platform/ui/core.h"

ui_state &ui_core(void)
{
    // Never destroyed: a worker may still be blocked on the lock or the
    // condition while the process ends.
    static ui_state *state = new ui_state;
    return *state;
}

namespace {

// Marks the thread's record dead when the thread ends, so sends to its
// windows return at once instead of waiting forever.
struct thread_slot {
    std::shared_ptr<ui_thread> thread;
    ~thread_slot()
    {
        // The main thread ends with the process: waking its blocked senders
        // then would only let them run on into a process being torn down.
        if (!thread || getpid() == (pid_t)syscall(SYS_gettid))
            return;
        ui_state &s = ui_core();
        std::lock_guard<std::mutex> guard(s.lock);
        thread->dead = true;
        ui_fail_sends_locked(thread.get(), nullptr);
    }
};

thread_local thread_slot current_slot;

}  // namespace

std::shared_ptr<ui_thread> ui_current_thread(bool create)
{
    if (!current_slot.thread && create) {
        auto t = std::make_shared<ui_thread>();
        t->id = std::this_thread::get_id();
        current_slot.thread = t;
    }
    return current_slot.thread;
}

uintptr_t ui_new_handle(void)
{
    ui_state &s = ui_core();
    s.next_handle += 4;
    return s.next_handle;
}

ui_window *ui_find_locked(HWND hwnd)
{
    ui_state &s = ui_core();
    auto it = s.windows.find((uintptr_t)hwnd);
    return it == s.windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<ui_window> ui_find(HWND hwnd)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.windows.find((uintptr_t)hwnd);
    return it == s.windows.end() ? nullptr : it->second;
}

std::shared_ptr<ui_window> ui_find_owned(HWND hwnd)
{
    std::shared_ptr<ui_window> w = ui_find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->owner->id != std::this_thread::get_id()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return w;
}

void ui_fail_sends_locked(ui_thread *t, HWND hwnd)
{
    ui_state &s = ui_core();
    bool any = false;
    for (auto it = t->sent.begin(); it != t->sent.end();) {
        if (hwnd == nullptr || (*it)->hwnd == hwnd) {
            (*it)->result = 0;
            (*it)->done = true;
            it = t->sent.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    if (any)
        s.sent_done.notify_all();
}

RECT ui_client_rect_locked(const ui_window *w)
{
    int width = (w->rect.right - w->rect.left) - w->insets.left - w->insets.right;
    int height = (w->rect.bottom - w->rect.top) - w->insets.top - w->insets.bottom;
    RECT r{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
    return r;
}

bool ui_visible_locked(const ui_window *w)
{
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return false;
        if (!w->parent)
            return true;
        w = ui_find_locked(w->parent);
    }
    return false;
}

std::string ui_lower(const char *text)
{
    std::string out;
    for (const char *p = text; p && *p; ++p)
        out += (char)std::tolower((unsigned char)*p);
    return out;
}

bool ui_rect_empty(const RECT &r) { return r.right <= r.left || r.bottom <= r.top; }

RECT ui_rect_union(const RECT &a, const RECT &b)
{
    if (ui_rect_empty(a))
        return b;
    if (ui_rect_empty(b))
        return a;
    RECT r{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
           a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    return r;
}

RECT ui_rect_intersect(const RECT &a, const RECT &b)
{
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (ui_rect_empty(r))
        r = RECT{0, 0, 0, 0};
    return r;
}

COLORREF ui_system_colour(int index)
{
    switch (index) {
    case COLOR_APPWORKSPACE: return RGB(171, 171, 171);
    default: return RGB(240, 240, 240);
    }
}
