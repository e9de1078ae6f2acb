// Test support for the window layer: a window class whose procedure logs
// every message (thread-safe) and lets a test hook handle some of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "platform/ui/headless/headless.h"
#include "platform/ui/ui.h"

// One entry for each message the logging procedure received, kept in the order the messages
// arrived.
struct logged_message {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // WM_DRAWITEM's lParam points to a structure that lives only for the call, so it is copied.
    // For every other message this field stays zeroed.
    DRAWITEMSTRUCT item;  // a copy for WM_DRAWITEM
};

// Returns true when it handled the message (result in *result).
using message_hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT *)>;

// These function-local statics give a single lock, log and hook. They are shared by every window
// of the test class on every thread and created on first use.
inline std::mutex &test_log_lock()
{
    static std::mutex lock;
    return lock;
}

inline std::vector<logged_message> &test_log()
{
    // Procedures on any thread append to this log, so every access must hold test_log_lock.
    static std::vector<logged_message> log;
    return log;
}

inline message_hook &test_hook()
{
    // The hook is not locked. Tests set it on the main thread, and it is called on whichever
    // thread runs the procedure.
    static message_hook hook;
    return hook;
}

// The copy is taken under the lock, so callers can iterate over it while other threads keep
// logging.
inline std::vector<logged_message> test_log_copy()
{
    std::lock_guard<std::mutex> guard(test_log_lock());
    return test_log();
}

// The logged messages of one kind, in order.
inline std::vector<logged_message> test_messages(UINT message)
{
    std::vector<logged_message> out;
    for (const logged_message &m : test_log_copy())
        if (m.message == message)
            out.push_back(m);
    return out;
}

inline LRESULT CALLBACK logging_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The entry is logged before the hook runs, so messages the hook handles are logged too, and
    // an outer message appears before the messages it causes.
    logged_message entry{hwnd, message, wParam, lParam, DRAWITEMSTRUCT{}};
    if (message == WM_DRAWITEM)
        entry.item = *(const DRAWITEMSTRUCT *)lParam;
    {
        std::lock_guard<std::mutex> guard(test_log_lock());
        test_log().push_back(entry);
    }
    LRESULT result = 0;
    // With no hook, or a hook that returns false, the message goes to DefWindowProcA.
    if (test_hook() && test_hook()(hwnd, message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline const char *test_class_name()
{
    // A failed registration leaves the flag false, so the next call tries again. The name is
    // returned either way.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = logging_proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        // A system colour index plus 1 is the documented way to pass a system colour as a class
        // brush.
        wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "UiTest";
        registered = RegisterClassExA(&wc) != 0;
    }
    return "UiTest";
}

inline HWND make_test_window(DWORD style = WS_OVERLAPPEDWINDOW)
{
    return CreateWindowExA(0, test_class_name(), "test", style, 0, 0, 700, 448, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// The child id travels in the HMENU argument, as Windows expects for child windows. Without
// arguments, a control is 49 by 21 at 10,10.
inline HWND make_control(HWND parent, const char *cls, const char *text, DWORD style, int id, int x = 10,
                         int y = 10, int w = 49, int h = 21)
{
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           (HMENU)(intptr_t)id, GetModuleHandleA(nullptr), nullptr);
}

class UiTest : public ::testing::Test {
protected:
    // Resets the headless layer and clears the hook and the log, so no test sees messages or
    // handlers left by an earlier one.
    void SetUp() override
    {
        headless_reset();
        test_hook() = nullptr;
        std::lock_guard<std::mutex> guard(test_log_lock());
        test_log().clear();
    }
    void TearDown() override
    {
        // The hook is cleared first because its lambda captures locals of the test that just
        // ended. After this the procedure can no longer reach it.
        test_hook() = nullptr;
        headless_reset();
    }
    static void clear_log()
    {
        std::lock_guard<std::mutex> guard(test_log_lock());
        test_log().clear();
    }
};
