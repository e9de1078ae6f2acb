// Benchmark of the server search, inside tests/sandbox/in-sandbox: the real
// search window (headless backend) and its search thread with the real
// exchange, walking upwards from a 127.x.x.x address.
//   - answering: chronyd answers on all of 127.0.0.0/8; addresses per second,
//     each with its reverse look-up, results line and log line;
//   - silent: a responder on 0.0.0.0 that never answers; time per address
//     beyond the timeout, at 300, 50 and 10 ms.
// An exchange hook counts the queries, times them and refuses any address
// outside 127.0.0.0/8 before it could be asked; a reverse look-up hook times
// the look-ups.
//
//   search_bench answering LABEL [COUNT]   (LABEL only names the run)
//   search_bench silent [COUNT_AT_10MS]
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "ntp/exchange.h"
#include "platform/ui/backend.h"
#include "platform/ui/headless/headless.h"
#include "search/address_step.h"
#include "search/search_engine.h"
#include "search/search_window.h"
#include "tests/sandbox/chronyd.h"
#include "tests/sandbox/responder.h"
#include "tests/sandbox/sandbox.h"

using namespace std::chrono;

namespace {

std::mutex countLock;
std::condition_variable countChanged;
int queriesBegun = 0;
int answers = 0;
steady_clock::time_point firstBegun;
thread_local bool lastRefused = false;
// Time spent inside the exchange and inside the reverse look-up, so the rest
// (window updates, the log line) shows as what our own code costs.
double exchangeSeconds = 0;
double reverseSeconds = 0;
double measuredExchange = 0;
double measuredReverse = 0;

int countingExchange(const char *address, ntp_result *result, int timeout_ms)
{
    {
        std::lock_guard<std::mutex> guard(countLock);
        if (queriesBegun++ == 0)
            firstBegun = steady_clock::now();
        countChanged.notify_all();
    }
    int o[4];
    lastRefused = parseOctets(address, o) != 0 || o[0] != 127;
    if (lastRefused)
        return NTPROTO_CONNECT;
    const auto before = steady_clock::now();
    const int code = ntproto(address, result, timeout_ms);
    const double spent = duration<double>(steady_clock::now() - before).count();
    std::lock_guard<std::mutex> guard(countLock);
    exchangeSeconds += spent;
    if (code == NTPROTO_OK)
        answers++;
    return code;
}

char *timedReverseName(const char *address, char *name, size_t size)
{
    const auto before = steady_clock::now();
    reverseName(address, name, size);
    const double spent = duration<double>(steady_clock::now() - before).count();
    std::lock_guard<std::mutex> guard(countLock);
    reverseSeconds += spent;
    return name;
}

const char *countingErrorText(void)
{
    return lastRefused ? "refused outside loopback" : ntproto_error_text();
}

// Runs the search window's own loop on this thread while a second thread
// presses Start(UP) and waits until count queries have finished (the next
// one has begun). Returns the seconds from the first query's start to then.
double timedSearch(const char *start, int count, int *answered)
{
    {
        std::lock_guard<std::mutex> guard(countLock);
        queriesBegun = 0;
        answers = 0;
        exchangeSeconds = 0;
        reverseSeconds = 0;
    }
    double seconds = 0;
    std::thread driver([&] {
        HWND window = nullptr;
        for (;;) {
            window = headless_find_window(SEARCH_WINDOW_CLASS);
            HWND button = window != nullptr ? ui_child_by_id(window, SEARCH_ID_START_UP) : nullptr;
            if (button != nullptr)
                headless_click(button);
            std::unique_lock<std::mutex> guard(countLock);
            if (countChanged.wait_for(guard, milliseconds(5), [] { return queriesBegun > 0; }))
                break;
        }
        std::unique_lock<std::mutex> guard(countLock);
        countChanged.wait(guard, [count] { return queriesBegun > count; });
        seconds = duration<double>(steady_clock::now() - firstBegun).count();
        *answered = answers;
        // What the queries of the measured span spent, not the one after it.
        measuredExchange = exchangeSeconds;
        measuredReverse = reverseSeconds;
        guard.unlock();
        headless_click(ui_child_by_id(window, SEARCH_ID_STOP));
        headless_close(window);
    });
    openSearchWindow(GetModuleHandleA(nullptr), start);
    driver.join();
    while (searchThreadsRunning() != 0)
        std::this_thread::sleep_for(milliseconds(1));
    headless_reset();
    return seconds;
}

int answering(const char *label, int count)
{
    chronyd_server chronyd;
    if (!chronyd_start(&chronyd, nullptr)) {
        fprintf(stderr, "chronyd did not start\n");
        return 1;
    }
    searchTimeoutMs = 300;
    int answered = 0;
    timedSearch("127.0.1.255", 50, &answered);  // warm up
    const double seconds = timedSearch("127.0.1.255", count, &answered);
    chronyd_stop(&chronyd);
    printf("answering (%s): %d addresses in %.3f s, %d answered: %.0f addresses/s, %.1f us each"
           " (exchange %.1f us, reverse look-up %.1f us, window and log %.1f us)\n",
           label, count, seconds, answered, count / seconds, seconds * 1e6 / count,
           measuredExchange * 1e6 / count, measuredReverse * 1e6 / count,
           (seconds - measuredExchange - measuredReverse) * 1e6 / count);
    return answered == count ? 0 : 1;
}

int silent(int countAt10)
{
    responder_config config = responder_defaults("0.0.0.0");
    config.behaviour = RESPOND_SILENT;
    responder *r = responder_start(&config);
    if (r == nullptr) {
        fprintf(stderr, "the silent responder did not start\n");
        return 1;
    }
    const int timeouts[] = {300, 50, 10};
    for (int timeout : timeouts) {
        searchTimeoutMs = timeout;
        const int count = countAt10 * 10 / timeout < 10 ? 10 : countAt10 * 10 / timeout;
        int answered = 0;
        const double seconds = timedSearch("127.0.1.255", count, &answered);
        const double each_ms = seconds * 1000 / count;
        const double exchange_ms = measuredExchange * 1000 / count;
        printf("silent, timeout %3d ms: %d addresses in %.3f s: %.3f ms each, %.3f ms beyond the timeout"
               " (%.3f ms of it in the exchange's wait and socket, %.3f ms in the window)\n",
               timeout, count, seconds, each_ms, each_ms - timeout, exchange_ms - timeout,
               each_ms - exchange_ms);
    }
    responder_stop(r);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    sandbox_require();
    char folder[] = "/tmp/tikora-search-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0)
        return 1;
    searchHooks.exchange = countingExchange;
    searchHooks.error_text = countingErrorText;
    searchHooks.reverse_name = timedReverseName;
    int rc = 2;
    if (argc >= 3 && strcmp(argv[1], "answering") == 0)
        rc = answering(argv[2], argc > 3 ? atoi(argv[3]) : 2000);
    else if (argc >= 2 && strcmp(argv[1], "silent") == 0)
        rc = silent(argc > 2 ? atoi(argv[2]) : 300);
    else
        fprintf(stderr, "usage: search_bench answering LABEL [COUNT] | silent [COUNT_AT_10MS]\n");
    char command[128];
    snprintf(command, sizeof command, "rm -rf %s", folder);
    if (chdir("/") == 0 && system(command) != 0)
        fprintf(stderr, "could not remove %s\n", folder);
    return rc;
}
