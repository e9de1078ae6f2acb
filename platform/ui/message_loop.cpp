// platform/ui messages: sending across threads, posting, the order in which
// a thread's loops hand out work, dispatching, timers, modal loops, queued
// user input and resetting a thread between tests.
#include "platform/ui/core.h"

namespace {

// The input is handed to ui_input_handle first; a message is dispatched only when it reports that
// it produced one.
void run_input(const ui_input *in)
{
    MSG msg{};
    if (ui_input_handle(in, &msg))
        DispatchMessageA(&msg);
}

// The calling thread as one of its loops starts: sends to it are served
// again.
std::shared_ptr<ui_thread> loop_thread()
{
    std::shared_ptr<ui_thread> t = ui_current_thread(true);
    std::lock_guard<std::mutex> guard(ui_core().lock);
    t->loops_ended = false;
    return t;
}

void fill(MSG *msg, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    *msg = MSG{};
    msg->hwnd = hwnd;
    msg->message = message;
    msg->wParam = wParam;
    msg->lParam = lParam;
}

}  // namespace

// Hands out work in a fixed order: every sent item, then one posted message, then queued input,
// then WM_QUIT (only when take_quit is set), then a WM_PAINT, then a due timer. It returns 1 with
// a message, 0 for quit, or -1 for nothing left. On -1, *wait_ms is the number of milliseconds
// until this thread's soonest timer, or -1 if it has none. Sent items and input that yield no
// message are handled here and counted in *ran.
int ui_next_message(ui_thread *t, MSG *msg, bool take_quit, int *wait_ms, int *ran)
{
    ui_state &s = ui_core();
    std::unique_lock<std::mutex> lock(s.lock);
    *wait_ms = -1;
    for (;;) {
        if (!t->sent.empty()) {
            ui_sent *item = t->sent.front();
            t->sent.pop_front();
            // The lock is released while the window procedure runs, so the procedure can send,
            // post or paint. The sender's item stays alive on its stack until done is set.
            lock.unlock();
            LRESULT result = 0;
            if (item->is_input) {
                ui_input in = item->input;
                in.text = item->input_text.c_str();
                run_input(&in);
            } else {
                result = ui_call_proc(item->hwnd, item->message, item->wParam, item->lParam);
            }
            lock.lock();
            // result is stored before done, both under the lock. A sender that sees done, whether
            // spinning or waiting, therefore reads the final result.
            item->result = result;
            item->done = true;
            s.sent_done.notify_all();
            ++*ran;
            continue;
        }
        if (!t->posted.empty()) {
            *msg = t->posted.front();
            t->posted.pop_front();
            return 1;
        }
        if (!t->input.empty()) {
            ui_queued_input queued = std::move(t->input.front());
            t->input.pop_front();
            lock.unlock();
            queued.input.text = queued.text.c_str();
            MSG out{};
            // Queued input that becomes a message is returned like a posted one. Input that does
            // not is counted as handled work, and the loop goes on.
            bool is_message = ui_input_handle(&queued.input, &out);
            lock.lock();
            if (is_message) {
                *msg = out;
                return 1;
            }
            ++*ran;
            continue;
        }
        // A pending quit is handed out only once the sent, posted and input queues are empty.
        // Callers that pass take_quit false leave it pending.
        if (t->quit_pending && take_quit) {
            t->quit_pending = false;
            fill(msg, nullptr, WM_QUIT, (WPARAM)t->quit_code, 0);
            return 0;
        }
        // WM_PAINT is made up here rather than queued. has_update stays set until BeginPaint
        // clears it, so a window whose handler never calls BeginPaint keeps getting WM_PAINT.
        for (auto &entry : s.windows) {
            ui_window *w = entry.second.get();
            if (w->owner.get() == t && w->has_update && !w->destroying && ui_visible_locked(w)) {
                fill(msg, w->handle, WM_PAINT, 0, 0);
                return 1;
            }
        }
        DWORD now = timeGetTime();
        int soonest = -1;
        for (ui_timer &timer : s.timers) {
            if (timer.owner != t)
                continue;
            // The signed difference survives timeGetTime wrapping. If due is 3 and now is
            // 0xFFFFFFFE, the unsigned subtraction gives 5, so 5 ms are left.
            int32_t left = (int32_t)(timer.due - now);
            if (left <= 0) {
                // One WM_TIMER however many periods have passed.
                timer.due = now + timer.period;
                // lParam carries the timer's procedure so that DispatchMessageA can call it.
                fill(msg, timer.hwnd, WM_TIMER, timer.id, (LPARAM)timer.proc);
                return 1;
            }
            if (soonest < 0 || left < soonest)
                soonest = left;
        }
        *wait_ms = soonest;
        return -1;
    }
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ui_state &s = ui_core();
    std::unique_lock<std::mutex> lock(s.lock);
    ui_window *w = ui_find_locked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A send to a window of the calling thread skips the queue and calls the procedure directly.
    if (w->owner->id == std::this_thread::get_id()) {
        lock.unlock();
        return ui_call_proc(hwnd, message, wParam, lParam);
    }
    ui_thread *t = w->owner.get();
    // Once the target thread is dead or its loops have ended, no one would serve the item, so the
    // send returns 0 without queuing.
    if (t->dead || t->loops_ended)
        return 0;
    // The item lives on this stack frame. The target thread writes its result and done flag, so
    // this function must not return before done is set.
    ui_sent item{hwnd, message, wParam, lParam, false, ui_input{}, std::string(), 0, false};
    t->sent.push_back(&item);
    backend_wake(t);
    // A thread that sends one message after another (a search) mostly finds
    // its message handled within microseconds: it watches for that a while
    // before it goes to sleep and has to be woken.
    lock.unlock();
    const int64_t spin_start = ui_spin_clock();
    for (unsigned i = 1; !item.done.load(std::memory_order_acquire); i++) {
        ui_spin_pause(i);
        if (ui_spin_clock() - spin_start >= UI_SEND_SPIN_US)
            break;
    }
    if (item.done.load(std::memory_order_acquire))
        return item.result;
    // If the spin runs out, the wait goes under the lock. done is set under that same lock before
    // sent_done is notified, so the notification cannot slip in between the check and the wait.
    lock.lock();
    s.sent_done.wait(lock, [&] { return item.done.load(); });
    return item.result;
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ui_state &s = ui_core();
    MSG msg;
    fill(&msg, hwnd, message, wParam, lParam);
    // A null window posts to the calling thread's own queue. There is no wake, since the poster is
    // the only thread that reads it.
    if (!hwnd) {
        std::shared_ptr<ui_thread> t = ui_current_thread(true);
        std::lock_guard<std::mutex> guard(s.lock);
        t->posted.push_back(msg);
        return TRUE;
    }
    std::lock_guard<std::mutex> guard(s.lock);
    ui_window *w = ui_find_locked(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A dead owner fails the post without setting an error code.
    if (w->owner->dead)
        return FALSE;
    w->owner->posted.push_back(msg);
    backend_wake(w->owner.get());
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    std::shared_ptr<ui_thread> t = ui_current_thread(true);
    std::lock_guard<std::mutex> guard(ui_core().lock);
    // The quit is a flag, not a queued message. Several calls before it is taken give one WM_QUIT
    // carrying the last code.
    t->quit_pending = true;
    t->quit_code = exitCode;
}

BOOL GetMessageA(MSG *msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    // Window and message-range filters are not supported. Any filter, or a null msg, fails with
    // ERROR_INVALID_PARAMETER.
    if (!msg || hwnd || filterMin || filterMax) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::shared_ptr<ui_thread> t = loop_thread();
    for (;;) {
        int wait_ms, ran = 0;
        int r = ui_next_message(t.get(), msg, true, &wait_ms, &ran);
        if (r == 1) {
            msg->time = timeGetTime();
            return TRUE;
        }
        if (r == 0) {
            // A quit taken while no window procedure is running on this thread ends its outermost
            // loop.
            if (t->proc_depth == 0) {
                // The thread's outermost loop is over: nobody will serve sends.
                std::lock_guard<std::mutex> guard(ui_core().lock);
                t->loops_ended = true;
                ui_fail_sends_locked(t.get(), nullptr);
            }
            return FALSE;
        }
        // When items were served, the queues are checked again at once. The thread sleeps only
        // when a pass found nothing, and then only until the soonest timer or a wake.
        if (ran == 0)
            backend_wait(t.get(), wait_ms);
    }
}

BOOL TranslateMessage(const MSG *msg)
{
    // Controls take their typing whole from the backend; nothing to translate.
    (void)msg;
    return FALSE;
}

LRESULT DispatchMessageA(const MSG *msg)
{
    // Messages with no window, such as thread posts, are dropped and return 0.
    if (!msg || !msg->hwnd)
        return 0;
    // A timer message's procedure is called only if a timer with the same window, id and procedure
    // still exists. A message left in the queue after KillTimer or a reset therefore calls
    // nothing. The procedure runs after the lock is released.
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = nullptr;
        {
            std::lock_guard<std::mutex> guard(ui_core().lock);
            for (const ui_timer &timer : ui_core().timers)
                if (timer.hwnd == msg->hwnd && timer.id == msg->wParam && (LPARAM)timer.proc == msg->lParam)
                    proc = timer.proc;
        }
        if (proc)
            proc(msg->hwnd, WM_TIMER, msg->wParam, timeGetTime());
        return 0;
    }
    return ui_call_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT periodMs, TIMERPROC proc)
{
    std::shared_ptr<ui_window> w = ui_find_owned(hwnd);
    if (!w)
        return 0;
    // When the backend refuses the timer, SetTimer fails with ERROR_NOT_ENOUGH_MEMORY.
    if (!backend_set_timer(hwnd, id, periodMs)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // Periods under 10 ms are raised to 10 ms.
    if (periodMs < 10)
        periodMs = 10;
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto it = s.timers.begin(); it != s.timers.end();)
        it = (it->hwnd == hwnd && it->id == id) ? s.timers.erase(it) : it + 1;
    s.timers.push_back(ui_timer{hwnd, id, periodMs, timeGetTime() + periodMs, proc, w->owner.get()});
    // An id of 0 is reported as 1, so a successful call never returns 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    ui_state &s = ui_core();
    std::lock_guard<std::mutex> guard(s.lock);
    // Stops at the first match, because SetTimer keeps at most one timer per window and id.
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            s.timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// done is checked before every message. Quit is never taken, so a PostQuitMessage during the modal
// loop stays pending for the outer GetMessageA.
void ui_modal_loop(bool (*done)(void *context), void *context)
{
    std::shared_ptr<ui_thread> t = loop_thread();
    for (;;) {
        if (done(context))
            return;
        MSG msg;
        int wait_ms, ran = 0;
        int r = ui_next_message(t.get(), &msg, false, &wait_ms, &ran);
        if (r == 1) {
            DispatchMessageA(&msg);
            continue;
        }
        if (ran == 0)
            backend_wait(t.get(), wait_ms);
    }
}

// Runs until nothing is pending and never waits. The count includes sent items and input handled
// as well as messages dispatched. WM_QUIT is left pending.
int ui_pump(void)
{
    std::shared_ptr<ui_thread> t = loop_thread();
    int count = 0;
    for (;;) {
        MSG msg;
        int wait_ms, ran = 0;
        int r = ui_next_message(t.get(), &msg, false, &wait_ms, &ran);
        count += ran;
        if (r != 1)
            return count;
        DispatchMessageA(&msg);
        ++count;
    }
}

void ui_input_post(const ui_input *in)
{
    if (!in)
        return;
    ui_state &s = ui_core();
    // Input with no window goes to the calling thread. Input for an unknown window is dropped.
    std::shared_ptr<ui_thread> self = in->hwnd ? nullptr : ui_current_thread(true);
    std::lock_guard<std::mutex> guard(s.lock);
    ui_thread *t = self.get();
    if (in->hwnd) {
        ui_window *w = ui_find_locked(in->hwnd);
        if (!w)
            return;
        t = w->owner.get();
    }
    // The text is copied into the queued entry and the raw pointer cleared, so nothing points into
    // the caller's buffer. ui_next_message points it at the copy before handling.
    ui_queued_input queued{*in, in->text ? in->text : ""};
    queued.input.text = nullptr;
    t->input.push_back(std::move(queued));
    backend_wake(t);
}

void ui_input_send(const ui_input *in)
{
    if (!in)
        return;
    ui_state &s = ui_core();
    std::unique_lock<std::mutex> lock(s.lock);
    ui_window *w = in->hwnd ? ui_find_locked(in->hwnd) : nullptr;
    if (in->hwnd && !w)
        return;
    // With no window, or a window of the calling thread, the input runs at once on this thread.
    if (!w || w->owner->id == std::this_thread::get_id()) {
        lock.unlock();
        run_input(in);
        return;
    }
    ui_thread *t = w->owner.get();
    if (t->dead)
        return;
    // The item is queued like a cross-thread send and waited for under the lock, with no spin.
    // Unlike SendMessageA, it is queued even after the target's loops have ended.
    ui_sent item{in->hwnd, 0, 0, 0, true, *in, in->text ? in->text : "", 0, false};
    item.input.text = nullptr;
    t->sent.push_back(&item);
    backend_wake(t);
    s.sent_done.wait(lock, [&] { return item.done.load(); });
}

void ui_thread_reset(void)
{
    std::shared_ptr<ui_thread> t = ui_current_thread(true);
    ui_state &s = ui_core();
    std::vector<HWND> tops;
    {
        // Only windows of this thread with no parent are listed, and they are destroyed after the
        // lock is released.
        std::lock_guard<std::mutex> guard(s.lock);
        for (auto &entry : s.windows)
            if (entry.second->owner == t && !entry.second->parent)
                tops.push_back(entry.second->handle);
    }
    for (HWND hwnd : tops)
        DestroyWindow(hwnd);
    std::lock_guard<std::mutex> guard(s.lock);
    t->posted.clear();
    t->input.clear();
    t->quit_pending = false;
    t->quit_code = 0;
    t->focus = nullptr;
    t->loops_ended = false;
    // Besides clearing queues, quit, focus and the ended mark, the reset removes every timer the
    // thread owns.
    ui_fail_sends_locked(t.get(), nullptr);
    for (auto it = s.timers.begin(); it != s.timers.end();)
        it = it->owner == t.get() ? s.timers.erase(it) : it + 1;
}
