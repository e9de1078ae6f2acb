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
    if (wake_pending.exchange(false))
        return;
    if (timeout_ms < 0)
        Fl::wait();
    else
        Fl::wait(timeout_ms / 1000.0);
}

void backend_wake(ui_thread *)
{
    // One outstanding wake is enough: the loop serves everything due once
    // it runs, and the pipe behind Fl::awake never fills up.
    if (!wake_pending.exchange(true) && wake_ready.load())
        Fl::awake(static_cast<void *>(nullptr));
}

// The core keeps the periods and hands the next due time to backend_wait,
// where FLTK's own timeout ends the wait; nothing else is needed here.
bool backend_set_timer(HWND, UINT_PTR, UINT)
{
    return true;
}
