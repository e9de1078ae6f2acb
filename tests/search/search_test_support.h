// Test support for the search tests: a fake exchange, reverse look-up and
// host label look-up that never touch the network (with the shared working
// folder, file reading and window reading of tests/common).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ntp/exchange.h"
#include "ntp/packet.h"
#include "platform/clock/clock.h"
#include "platform/clock/clock_fake.h"
#include "platform/ui/headless/headless.h"
#include "search/search_engine.h"
#include "tests/common/headless_reading.h"
#include "tests/common/work_folder.h"

// ---- The fake exchange --------------------------------------------------------

// What the fake does: addresses in `answering` answer (stratum 2, version 3,
// reference 192.0.2.9, offset +0.012 s, after stepping the fake clock by
// answer_ms), all others time out. An address in `block_at` makes the
// exchange wait there until release(). Every call is recorded.
struct fake_exchange_state {
    std::mutex lock;
    std::condition_variable changed;
    std::set<std::string> answering;
    std::set<std::string> block_at;
    std::vector<std::string> asked;
    std::vector<int> timeouts;
    std::string blocked_on;  // the address a call waits at, or empty
    int releases = 0;
    int active = 0;
    int max_active = 0;
    int delay_ms = 0;  // real time spent in every call
    int answer_ms = 23;
    char error_text[NTPROTO_ERROR_TEXT_SIZE] = "unknown";
};

inline fake_exchange_state &fake()
{
    static fake_exchange_state *state = new fake_exchange_state;
    return *state;
}

inline void fake_reset()
{
    fake_exchange_state &f = fake();
    std::lock_guard<std::mutex> guard(f.lock);
    f.answering.clear();
    f.block_at.clear();
    f.asked.clear();
    f.timeouts.clear();
    f.blocked_on.clear();
    f.releases = 0;
    f.active = 0;
    f.max_active = 0;
    f.delay_ms = 0;
    f.answer_ms = 23;
    snprintf(f.error_text, sizeof f.error_text, "unknown");
}

inline int fake_exchange(const char *address, ntp_result *result, int timeout_ms)
{
    fake_exchange_state &f = fake();
    std::unique_lock<std::mutex> guard(f.lock);
    f.asked.push_back(address);
    f.timeouts.push_back(timeout_ms);
    f.active++;
    if (f.active > f.max_active)
        f.max_active = f.active;
    if (f.block_at.count(address) != 0) {
        f.blocked_on = address;
        const int seen = f.releases;
        f.changed.notify_all();
        f.changed.wait(guard, [&] { return f.releases != seen; });
        f.blocked_on.clear();
    }
    const int delay = f.delay_ms;
    const bool answers = f.answering.count(address) != 0;
    const int answer_ms = f.answer_ms;
    guard.unlock();
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    guard.lock();
    f.active--;
    f.changed.notify_all();
    if (!answers) {
        snprintf(f.error_text, sizeof f.error_text, "timeout");
        return NTPROTO_TIMEOUT;
    }
    snprintf(f.error_text, sizeof f.error_text, "unknown");
    guard.unlock();
    clock_fake_step_ms(answer_ms);
    result->delay = answer_ms;
    result->offset = 0.012;
    result->version = 3;
    result->stratum = 2;
    result->refid = 0xC0000209u;  // 192.0.2.9
    result->transmit = 0;
    return NTPROTO_OK;
}

inline const char *fake_error_text(void) { return fake().error_text; }

// The address itself stands for the name, as when a reverse look-up fails.
inline char *fake_reverse_name(const char *address, char *name, size_t size)
{
    snprintf(name, size, "%s", address);
    return name;
}

// Host label look-ups: recorded, answered only when the test says so.
struct label_request {
    std::string text;
    HWND target;
};
inline std::vector<label_request> &label_requests()
{
    static std::vector<label_request> *requests = new std::vector<label_request>;
    return *requests;
}
inline int fake_label_lookup(const char *text, HWND window)
{
    label_requests().push_back(label_request{text, window});
    return 0;
}

inline void fake_release()
{
    fake_exchange_state &f = fake();
    std::lock_guard<std::mutex> guard(f.lock);
    f.releases++;
    f.changed.notify_all();
}

inline std::string fake_blocked_on()
{
    std::lock_guard<std::mutex> guard(fake().lock);
    return fake().blocked_on;
}

inline std::vector<std::string> fake_asked()
{
    std::lock_guard<std::mutex> guard(fake().lock);
    return fake().asked;
}

inline void use_fake_hooks()
{
    fake_reset();
    label_requests().clear();
    searchHooks = search_hooks{fake_exchange, fake_error_text, fake_reverse_name, fake_label_lookup};
}
