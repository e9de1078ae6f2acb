// tests/ntp/resolve_window: a bare window for the resolution worker tests. Its
// procedure records every WM_RESOLVED, WM_RESOLVE_FAILED and WM_SETTEXT it
// gets and, like the main window, hands the name outcomes to applyResolved.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ntp/resolve_workers.h"
#include "platform/ui/headless/headless.h"

struct resolve_message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int applied;      // what applyResolved answered
    std::string text; // of WM_SETTEXT
};

inline std::vector<resolve_message> resolve_messages;

inline LRESULT resolveWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RESOLVED || message == WM_RESOLVE_FAILED) {
        resolve_messages.push_back({message, wParam, lParam, applyResolved(wParam, lParam), ""});
        return 0;
    }
    if (message == WM_SETTEXT) {
        resolve_messages.push_back({message, wParam, lParam, 0, reinterpret_cast<const char *>(lParam)});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline HWND makeResolveWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = resolveWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ResolveTestWindow";
        registered = RegisterClassExA(&wc) != 0;
    }
    resolve_messages.clear();
    return CreateWindowExA(0, "ResolveTestWindow", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Serves the window's messages until count of them have arrived or a few
// seconds have passed; true when they arrived.
inline bool awaitResolveMessages(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (resolve_messages.size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (headless_pump() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Serves messages for a while, for tests that expect nothing more to come.
inline void serveResolveMessagesFor(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (headless_pump() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
