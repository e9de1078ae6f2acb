// The search window on the headless backend for the fault tests, with the
// real exchange behind a guard that never lets a query leave 127.0.0.0/8
// (nor go past an end address the test sets), and that counts the queries of
// every search thread.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "fault_fixture.h"
#include "ntp/exchange.h"
#include "search/address_step.h"
#include "search/search_engine.h"
#include "search/search_log.h"
#include "search/search_window.h"
#include "tests/sandbox/sandbox.h"
#include "tests/search/search_window_fixture.h"

struct guarded_exchange {
    std::mutex lock;
    std::map<int, int> perThread;  // queries sent, by search thread serial
    std::atomic<int> nextSerial{0};
    std::atomic<int> outside{0};  // addresses outside 127.0.0.0/8, kept back
    std::atomic<int> pastEnd{0};  // addresses past lastAllowed, kept back
    std::atomic<int> sent{0};
    // Set by the test: the last address a query may go to, and whether it has
    // been asked.
    uint32_t lastAllowed = 0xFFFFFFFFu;
    std::atomic<bool> lastAsked{false};
    HWND wakeOnLast = nullptr;  // gets WM_NULL posted once the last address is asked
};

inline guarded_exchange &guard()
{
    static guarded_exchange *g = new guarded_exchange;
    return *g;
}

inline thread_local bool guardRefusedLast = false;
// A number of each thread's own (thread ids may be reused after a thread ends).
inline thread_local int guardSerial = 0;

inline uint32_t octetsValue(const int o[4])
{
    return static_cast<uint32_t>(o[0]) << 24 | static_cast<uint32_t>(o[1]) << 16 |
           static_cast<uint32_t>(o[2]) << 8 | static_cast<uint32_t>(o[3]);
}

inline int guardedExchange(const char *address, ntp_result *result, int timeout_ms)
{
    guarded_exchange &g = guard();
    int o[4];
    const bool parsed = parseOctets(address, o) == 0;
    const bool loopback = parsed && o[0] == 127 && o[1] >= 0 && o[1] <= 255 && o[2] >= 0 && o[2] <= 255 &&
                          o[3] >= 0 && o[3] <= 255;
    guardRefusedLast = !loopback || octetsValue(o) > g.lastAllowed;
    if (guardRefusedLast) {
        (loopback ? g.pastEnd : g.outside)++;
        return NTPROTO_CONNECT;
    }
    {
        std::lock_guard<std::mutex> hold(g.lock);
        if (guardSerial == 0)
            guardSerial = ++g.nextSerial;
        g.perThread[guardSerial]++;
    }
    g.sent++;
    const int code = ntproto(address, result, timeout_ms);
    if (octetsValue(o) == g.lastAllowed) {
        g.lastAsked = true;
        if (g.wakeOnLast != nullptr)
            PostMessageA(g.wakeOnLast, WM_NULL, 0, 0);
    }
    return code;
}

inline const char *guardedErrorText(void)
{
    return guardRefusedLast ? "kept back by the test" : ntproto_error_text();
}

inline uint32_t dottedValue(const char *text)
{
    int o[4];
    return parseOctets(text, o) == 0 ? octetsValue(o) : 0;
}

class SearchFaults : public SearchWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_active());
        SearchWindowFixture::SetUp();
        guarded_exchange &g = guard();
        {
            std::lock_guard<std::mutex> hold(g.lock);
            g.perThread.clear();
        }
        g.outside = 0;
        g.pastEnd = 0;
        g.sent = 0;
        g.lastAllowed = dottedValue("127.255.255.255");
        g.lastAsked = false;
        g.wakeOnLast = nullptr;
        searchHooks.exchange = guardedExchange;
        searchHooks.error_text = guardedErrorText;
    }
    void TearDown() override
    {
        SearchWindowFixture::TearDown();
        EXPECT_EQ(guard().outside.load(), 0);  // no search left loopback
    }
};
