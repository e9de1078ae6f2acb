// tests/ntp/resolve_window: a bare window for the resolution worker tests, and
// their fixture. Its procedure records every WM_RESOLVED, WM_RESOLVE_FAILED
// and WM_SETTEXT it gets and, like the main window, hands the name outcomes to
// resolve_apply.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "hostlist/host_table.h"
#include "ntp/resolve_workers.h"
#include "platform/ui/headless/headless.h"
#include "tests/common/headless_reading.h"
#include "tests/common/test_window.h"

struct resolve_message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int applied;       // what resolve_apply answered
    std::string text;  // of WM_SETTEXT
};

inline std::vector<resolve_message> resolve_messages;

inline LRESULT resolveWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RESOLVED || message == WM_RESOLVE_FAILED) {
        resolve_messages.push_back({message, wParam, lParam, resolve_apply(wParam, lParam), ""});
        return 0;
    }
    if (message == WM_SETTEXT) {
        resolve_messages.push_back({message, wParam, lParam, 0, reinterpret_cast<const char *>(lParam)});
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline HWND makeResolveWindow()
{
    resolve_messages.clear();
    return makeTestWindow("ResolveTestWindow", resolveWindowProc);
}

// Serves the window's messages until count of them have arrived or a few
// seconds have passed; true when they arrived.
inline bool awaitResolveMessages(size_t count)
{
    return pumpUntil([count] { return resolve_messages.size() >= count; }, 5000);
}

// Serves messages for a while, for tests that expect nothing more to come.
inline void serveResolveMessagesFor(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (headless_pump() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A fresh host table and headless backend with the recording window.
class ResolveWindowTest : public ::testing::Test {
protected:
    HWND window = nullptr;

    void SetUp() override
    {
        headless_reset();
        initHl();
        window = makeResolveWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        initHl();
    }
};
