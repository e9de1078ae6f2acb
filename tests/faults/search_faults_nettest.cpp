// Fault rows of the server search, inside the network sandbox with the real
// exchange: a search stopped and started a hundred times in a row, and the
// search window closed while a query waits. A silent responder on 0.0.0.0
// swallows every request to 127.0.0.0/8; responders bound to single
// addresses answer there (a socket bound to one address wins over the
// wildcard).
#include "search_fixture.h"

#include "tests/sandbox/responder.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

struct responders {
    std::vector<responder *> all;
    ~responders()
    {
        for (responder *r : all)
            responder_stop(r);
    }
    responder *start(const char *address, responder_behaviour behaviour, int delayMs = 0)
    {
        responder_config config = responder_defaults(address);
        config.behaviour = behaviour;
        config.delay_ms = delayMs;
        responder *r = responder_start(&config);
        if (r != nullptr)
            all.push_back(r);
        return r;
    }
};

// Each Stop ends exactly the search it was meant for; the hundredth Start
// runs on and finds the one server in the range, logged once.
TEST_F(SearchFaults, StoppedAndStartedAHundredTimes)
{
    responders servers;
    ASSERT_NE(servers.start("0.0.0.0", RESPOND_SILENT), nullptr);
    ASSERT_NE(servers.start("127.1.0.3", RESPOND_ANSWER), nullptr);
    ASSERT_NE(open("127.1.0.0"), nullptr);
    setTimeout(200);
    // The host label's look-up has answered and its worker is gone.
    ASSERT_TRUE(pumpUntil([this] { return textOf(child(SEARCH_ID_HOST_LABEL)) != " - "; }));
    ASSERT_TRUE(pumpUntil([] { return runningThreads() == 3; }));  // this one and two responders
    const int descriptors = openDescriptors();
    const int threads = runningThreads();

    for (int k = 0; k < 100; k++) {
        click(SEARCH_ID_START_UP);
        ASSERT_EQ(searchWin.searchState, 1);
        click(SEARCH_ID_STOP);
        ASSERT_EQ(searchWin.searchState, 0);
    }
    // The searches stopped so far end by themselves, each after at most the
    // query it was in.
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    std::map<int, int> stopped;
    {
        std::lock_guard<std::mutex> hold(guard().lock);
        stopped = guard().perThread;
    }
    for (const auto &[thread, queries] : stopped)
        EXPECT_LE(queries, 1);

    click(SEARCH_ID_START_UP);
    ASSERT_TRUE(pumpUntil([this] { return addressOf(child(SEARCH_ID_CURRENT_ADDRESS)) == "127.1.0.6"; }));
    click(SEARCH_ID_STOP);
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));

    const std::vector<std::string> log = fileLines("127.1.0.0.txt");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("127.1.0.3 0 127.1.0.3 ", 0), 0u) << log[0];
    const std::vector<std::string> results = splitLines(textOf(child(SEARCH_ID_RESULTS)));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].rfind("127.1.0.3       ", 0), 0u) << results[0];
    // The query under way at Stop still ends, and is the last one.
    EXPECT_EQ(textOf(child(SEARCH_ID_PACKET)), "127.1.0.6 : timeout");
    EXPECT_EQ(addressOf(child(SEARCH_ID_CURRENT_ADDRESS)), "127.1.0.6");
    EXPECT_EQ(headless_box_count(), 0);
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_EQ(runningThreads(), threads);
}

// The user closes the window while the search waits for a late reply: the
// program ends at once (it does not wait for the query), after the box
// "stop_searchthread done."; the log holds every answer logged before the
// close, each line whole, and nothing after.
TEST_F(SearchFaults, WindowClosedMidQuery)
{
    responders servers;
    ASSERT_NE(servers.start("0.0.0.0", RESPOND_SILENT), nullptr);
    ASSERT_NE(servers.start("127.1.0.1", RESPOND_ANSWER), nullptr);
    ASSERT_NE(servers.start("127.1.0.2", RESPOND_ANSWER), nullptr);
    responder *late = servers.start("127.1.0.3", RESPOND_LATE, 800);
    ASSERT_NE(late, nullptr);

    std::atomic<int64_t> closedAtMs{0};
    auto nowMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // The user, on a thread of its own while the window runs its loop.
    std::thread user([&] {
        HWND found = nullptr;
        while ((found = headless_find_window(SEARCH_WINDOW_CLASS)) == nullptr ||
               searchWin.searchWindowReady == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        headless_set_user_text(ui_child_by_id(found, SEARCH_ID_TIMEOUT_BOX), "3000");
        headless_click(ui_child_by_id(found, SEARCH_ID_TIMEOUT_BUTTON));
        headless_click(ui_child_by_id(found, SEARCH_ID_START_UP));
        while (responder_requests(late) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        closedAtMs = nowMs();
        headless_close(found);
    });
    const int exitCode = openSearchWindow(GetModuleHandleA(nullptr), "127.1.0.0");
    const int64_t endedAfterMs = nowMs() - closedAtMs.load();
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_LT(endedAfterMs, 400);  // the late reply leaves 800 ms after the request
    EXPECT_EQ(searchTimeoutMs.load(), 3000);
    const std::vector<headless_box> boxes = allBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0].text, "stop_searchthread done.");
    EXPECT_STREQ(boxes[0].caption, "info");
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(searchWin.searchState, 0);

    // The query in progress still ends (here, where the process lives on),
    // but nothing more reaches the log.
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    EXPECT_EQ(responder_requests(late), 1);
    const std::string log = fileText("127.1.0.0.txt");
    const std::vector<std::string> lines = splitLines(log);
    ASSERT_EQ(lines.size(), 2u) << log;
    EXPECT_EQ(log.back(), '\n');
    EXPECT_EQ(lines[0].rfind("127.1.0.1 0 127.1.0.1 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("127.1.0.2 0 127.1.0.2 ", 0), 0u) << lines[1];
}

}  // namespace
