// platform/ui/fltk: waiting for events, waking the loop from other threads,
// and timers.
#include "platform/ui/fltk/fltk_backend.h"

#include <FL/fl_draw.H>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Set once FLTK's wake-up channel exists; before that a wake only leaves
// the flag, which the first wait reads.
std::atomic<bool> wake_ready{false};
std::atomic<bool> wake_pending{false};
// The owner thread is in (or about to enter) FLTK's wait, where only a
// write to FLTK's wake-up pipe reaches it.
std::atomic<bool> sleeping{false};
// When FLTK last handled the display's events and drew.
int64_t last_served = 0;
constexpr int64_t SERVE_US = 16000;

// True once a wake came within the spin time (and at most ms).
bool woken_while_spinning(int timeout_ms)
{
    int64_t spin = UI_SEND_SPIN_US;
    if (timeout_ms >= 0 && timeout_ms * 1000LL < spin)
        spin = timeout_ms * 1000LL;
    const int64_t start = ui_spin_clock();
    for (unsigned i = 1;; i++) {
        if (wake_pending.load(std::memory_order_relaxed) && wake_pending.exchange(false))
            return true;
        ui_spin_pause(i);
        if (ui_spin_clock() - start >= spin)
            return false;
    }
}

// While sent messages keep the loop from sleeping, FLTK still gets to
// handle the display's events and to draw once a frame.
void serve_display_when_due(void)
{
    const int64_t now = ui_spin_clock();
    if (now - last_served < SERVE_US)
        return;
    last_served = now;
    Fl::wait(0.0);
}

}  // namespace

void tk_init(void)
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The first lock makes Fl::awake usable from other threads; this thread
    // keeps the lock and FLTK lets go of it only while it waits.
    Fl::lock();
    fl_open_display();
    if (fl_display == nullptr) {
        fprintf(stderr, "tikora: cannot open the display\n");
        exit(1);
    }
    // Drawing into a window's buffer may come before any window is shown.
    if (fl_gc == nullptr)
        fl_gc = XCreateGC(fl_display, RootWindow(fl_display, fl_screen), 0, nullptr);
    FL_NORMAL_SIZE = tk_font_for(nullptr).size;
    // Every window FLTK makes (ours, boxes, file dialogs) carries the
    // program's name in WM_CLASS, which desktops match to tikora.desktop.
    Fl_Window::default_xclass("tikora");
    Fl::visible_focus(1);
    wake_ready.store(true);
}

void backend_wait(ui_thread *, int timeout_ms)
{
    tk_init();
    const int frame_ms = tk_frame_run();
    if (frame_ms >= 0 && (timeout_ms < 0 || frame_ms < timeout_ms))
        timeout_ms = frame_ms;
    if (wake_pending.exchange(false) || woken_while_spinning(timeout_ms)) {
        serve_display_when_due();
        return;
    }
    // A waker that saw sleeping false set wake_pending before this reads it.
    sleeping.store(true);
    if (wake_pending.exchange(false)) {
        sleeping.store(false);
        serve_display_when_due();
        return;
    }
    if (timeout_ms < 0)
        Fl::wait();
    else
        Fl::wait(timeout_ms / 1000.0);
    sleeping.store(false);
    last_served = ui_spin_clock();
}

void backend_wake(ui_thread *)
{
    // One outstanding wake is enough: the loop serves everything due once
    // it runs, and the pipe behind Fl::awake never fills up. A thread that
    // is not asleep in FLTK's wait sees the flag by itself.
    if (!wake_pending.exchange(true) && sleeping.load() && wake_ready.load())
        Fl::awake(static_cast<void *>(nullptr));
}

// The core keeps the periods and hands the next due time to backend_wait,
// where FLTK's own timeout ends the wait; nothing else is needed here.
bool backend_set_timer(HWND, UINT_PTR, UINT) { return true; }
