// The search over 65,536 silent addresses, 127.1.0.0 to 127.1.255.255, at a
// 1 ms timeout, inside the network sandbox with the real exchange: the open
// descriptors, the threads and the memory of the process are the same after
// it as before. A responder on 0.0.0.0 reads and drops every request, so each
// address is silent (an address with no listener would refuse instead). The
// slow test of the fault tests: about a minute and a half.
#include "search_fixture.h"

#include <malloc.h>

#include "tests/sandbox/responder.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

struct process_use {
    int descriptors;
    int threads;
    long residentKb;
    size_t heapBytes;
};

process_use processUse()
{
    headless_ops_clear();  // the test backend's record of drawing is no part of the program
    malloc_trim(0);
    return {openDescriptors(), runningThreads(), residentKb(), heapInUse()};
}

class SearchSoak : public SearchFaults {
protected:
    // Runs the window's message loop, as the program does, until the search
    // has asked its last allowed address; then Stop, and the loop runs on
    // until the search thread has ended.
    void runUntilLastAsked()
    {
        guard().wakeOnLast = window;
        MSG msg;
        while (!guard().lastAsked && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            // Keep the test backend's record of the clock's drawing small, so
            // that its own bookkeeping does not grow with the run.
            if (headless_op_count() > 64)
                headless_ops_clear();
        }
        click(SEARCH_ID_STOP);
        ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    }
    void searchFrom(const char *start, const char *last)
    {
        ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_START_ADDRESS), start));
        // The host label's look-up of the typed address has answered.
        ASSERT_TRUE(
            pumpUntil([this] { return textOf(child(SEARCH_ID_HOST_LABEL)).rfind("-Error:", 0) == 0; }));
        guard().lastAllowed = dottedValue(last);
        guard().lastAsked = false;
        click(SEARCH_ID_START_UP);
        runUntilLastAsked();
    }
};

TEST_F(SearchSoak, SixtyFiveThousandSilentAddressesLeaveNothingBehind)
{
    // One malloc arena for every thread, so that the heap count below also
    // sees what the search thread allocates.
    mallopt(M_ARENA_MAX, 1);
    responder_config config = responder_defaults("0.0.0.0");
    config.behaviour = RESPOND_SILENT;
    responder *silent = responder_start(&config);
    ASSERT_NE(silent, nullptr);
    ASSERT_NE(open("127.0.254.0"), nullptr);
    setTimeout(1);

    // A first, short search makes whatever the exchange and the name service
    // set up once.
    searchFrom("127.0.254.255", "127.0.255.255");
    ASSERT_TRUE(pumpUntil([] { return runningThreads() == 2; }));  // this one and the responder
    const process_use before = processUse();
    const int sentBefore = guard().sent.load();

    const auto started = std::chrono::steady_clock::now();
    searchFrom("127.0.255.255", "127.1.255.255");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count() /
        1000.0;
    ASSERT_TRUE(pumpUntil([] { return runningThreads() == 2; }));
    const process_use after = processUse();
    printf("65,536 silent addresses at 1 ms: %.1f s, %.2f ms each; descriptors %d -> %d, threads %d -> %d, "
           "heap %zu -> %zu bytes, resident %ld -> %ld kB\n",
           seconds, seconds * 1000.0 / 65536, before.descriptors, after.descriptors, before.threads,
           after.threads, before.heapBytes, after.heapBytes, before.residentKb, after.residentKb);

    EXPECT_EQ(guard().sent.load() - sentBefore, 65536);
    // Every request reached the responder: none went elsewhere.
    EXPECT_TRUE(pumpUntil([silent] { return responder_requests(silent) == 256 + 65536; }, 5000))
        << responder_requests(silent);
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_LE(after.heapBytes, before.heapBytes + 16 * 1024) << "heap before " << before.heapBytes;
#if !defined(__SANITIZE_ADDRESS__)
    // (Under AddressSanitizer freed memory waits in quarantine, so the
    // resident size says nothing there.)
    EXPECT_LE(after.residentKb, before.residentKb + 1024) << "resident before " << before.residentKb << " kB";
#endif
    EXPECT_EQ(textOf(child(SEARCH_ID_RESULTS)), "");
    EXPECT_EQ(headless_box_count(), 0);
    EXPECT_EQ(fileText("127.0.254.0.txt"), "");  // made by the open test at the start, nothing logged
    responder_stop(silent);
}

}  // namespace
