// The thread's loops: the order GetMessageA hands out work, quit ending only
// the innermost loop, and timers that coalesce in every loop.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock/clock_fake.h"
#include "platform/ui/ui_test_support.h"

namespace {

// Tests the thread's message queue under a fake clock: each test queues work, runs GetMessageA
// loops (some nested inside the test hook or a message box) and checks the order of what comes out
// and what the hooked window procedure logged. The fixture installs the fake clock after the base
// setup and removes it after the base teardown, so timers become due only when a test calls
// clock_fake_step_ms. Where another thread moves the clock while the main thread waits in a
// message box, wait_for_count polls the log in real time. WM_SENT and WM_POSTED are distinct user
// codes so the log can tell the cross-thread send from the posted message.
constexpr UINT WM_SENT = WM_USER + 1;
constexpr UINT WM_POSTED = WM_USER + 5;

class MessageLoopTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        clock_fake_install(0, 1000);
    }
    void TearDown() override
    {
        UiTest::TearDown();
        clock_fake_remove();
    }
};

// Counts log entries with this code by taking the size of the vector test_messages returns.
int count_of(UINT message) { return (int)test_messages(message).size(); }

// Polls every real millisecond until the count is reached or ms pass, then checks once more, so a
// count reached right at the deadline still returns true.
bool wait_for_count(UINT message, int count, int ms = 5000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (count_of(message) < count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return count_of(message) >= count;
}

// One item of each kind is queued before the loop runs: a due timer, a quit with code 4, a menu
// input, a posted message and a send from another thread. The loop serves the send inside
// GetMessageA, hands out only the posted message and then the WM_COMMAND, and stops at the quit.
// Paint and timer are still pending after it.
TEST_F(MessageLoopTest, OrderIsSentPostedInputQuitPaintTimer)
{
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
    // 150 ms is past the 100 ms period, so the timer is due before the loop starts.
    clock_fake_step_ms(150);
    // The quit is queued before the input and the posted message, yet it comes out after both.
    PostQuitMessage(4);
    ui_input menu{};
    menu.kind = UI_INPUT_MENU;
    menu.hwnd = w;
    menu.id = 40;
    ui_input_post(&menu);
    PostMessageA(w, WM_POSTED, 0, 0);
    std::atomic<bool> sending{false};
    std::thread worker([&] {
        sending = true;
        SendMessageA(w, WM_SENT, 0, 0);
    });
    // The flag is set just before SendMessageA is called, so this only shows the thread has
    // started; the sleep below gives the send time to reach the queue.
    while (!sending)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the send is queued by now
    // Drops what window creation logged, so log[0] can be checked to be the send.
    clear_log();

    std::vector<UINT> handed_out;
    MSG msg;
    // A return of 0 means WM_QUIT; requiring > 0 also ends the loop on -1.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        handed_out.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    // The worker's SendMessageA returns only after the main thread has served it in the loop
    // above.
    worker.join();
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    ASSERT_EQ(handed_out.size(), 2u);
    EXPECT_EQ(handed_out[0], WM_POSTED);
    EXPECT_EQ(handed_out[1], WM_COMMAND);
    std::vector<logged_message> log = test_log_copy();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].message, WM_SENT);  // served before anything was handed out

    // Then paint, then the timer.
    ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
    // After the quit, the same thread can call GetMessageA again; paint comes out before the
    // timer.
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessageA(&msg);
    ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 1u);
}

// The outer loop dispatches command 1, and the hook runs an inner loop that delivers WM_POSTED to
// the other window. That message posts quit 7, which ends only the inner loop. The hook then posts
// quit 9, which ends the outer loop after one round.
TEST_F(MessageLoopTest, QuitEndsOnlyTheInnermostLoop)
{
    HWND w = make_test_window();
    HWND other = make_test_window();
    int inner_exit = -1;
    bool other_seen_inside = false;
    bool inner_running = false;
    test_hook() = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT *) {
        if (m == WM_COMMAND && wp == 1) {
            // A nested loop inside a command, as the Explain window runs.
            inner_running = true;
            PostMessageA(other, WM_POSTED, 0, 0);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
            // After GetMessageA returns 0, msg.wParam holds the quit code.
            inner_exit = (int)msg.wParam;
            inner_running = false;
            // The inner loop has used up quit 7, so the outer loop needs a quit of its own.
            PostQuitMessage(9);  // for the outer loop
            return true;
        }
        if (m == WM_POSTED && hwnd == other) {
            other_seen_inside = inner_running;
            PostQuitMessage(7);
            return true;
        }
        return false;
    };
    PostMessageA(w, WM_COMMAND, 1, 0);
    MSG msg;
    int outer_rounds = 0;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageA(&msg);
        ++outer_rounds;
    }
    EXPECT_EQ(inner_exit, 7);
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_TRUE(other_seen_inside);  // the inner loop serves every window of the thread
    // The only counted round is the command; WM_POSTED was dispatched by the inner loop.
    EXPECT_EQ(outer_rounds, 1);
}

// With boxes held, the posted message is dispatched while MessageBoxA waits. Its hook posts quit 5
// and queues the answer. The box returns IDOK without ending on the quit, and the quit stays
// queued until the next GetMessageA returns 0 with code 5.
TEST_F(MessageLoopTest, QuitPostedDuringAMessageBoxWaitsForTheLoop)
{
    HWND w = make_test_window();
    test_hook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *) {
        if (m != WM_POSTED)
            return false;
        PostQuitMessage(5);
        headless_queue_box_answer(IDOK);
        return true;
    };
    headless_hold_boxes(true);
    PostMessageA(w, WM_POSTED, 0, 0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 5u);
}

// Ten periods pass before the pump, yet one WM_TIMER comes out. The next one is due a full 100 ms
// later: 99 more ms give none, 1 more gives the second. After KillTimer nothing fires, and a
// second KillTimer fails because the timer is gone.
TEST_F(MessageLoopTest, TimerCoalescesToOnePendingMessage)
{
    HWND w = make_test_window();
    ASSERT_EQ(SetTimer(w, 20, 100, nullptr), 20u);
    // No fake time has passed yet, so nothing is due.
    headless_pump();
    EXPECT_EQ(count_of(WM_TIMER), 0);
    clock_fake_step_ms(1000);  // ten periods
    headless_pump();
    EXPECT_EQ(count_of(WM_TIMER), 1);
    headless_pump();
    EXPECT_EQ(count_of(WM_TIMER), 1);
    clock_fake_step_ms(99);
    headless_pump();
    EXPECT_EQ(count_of(WM_TIMER), 1);
    clock_fake_step_ms(1);
    headless_pump();
    EXPECT_EQ(count_of(WM_TIMER), 2);
    EXPECT_EQ(test_messages(WM_TIMER)[1].wParam, 20u);
    EXPECT_TRUE(KillTimer(w, 20));
    clock_fake_step_ms(500);
    headless_pump();
    EXPECT_EQ(count_of(WM_TIMER), 2);
    EXPECT_FALSE(KillTimer(w, 20));
}

// The driver waits for the box to open, then steps 100 ms (one timer) and 700 ms (seven periods,
// yet only one more). The 30 ms real sleep lets the box's loop dispatch any extra timer before the
// answer, so the final count of 2 would show one.
TEST_F(MessageLoopTest, TimerRunsAndCoalescesInsideAMessageBox)
{
    HWND w = make_test_window();
    ASSERT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
    headless_hold_boxes(true);
    std::thread driver([&] {
        ASSERT_TRUE(headless_wait_boxes(1, 5000));
        clock_fake_step_ms(100);
        EXPECT_TRUE(wait_for_count(WM_TIMER, 1));
        clock_fake_step_ms(700);
        EXPECT_TRUE(wait_for_count(WM_TIMER, 2));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        headless_queue_box_answer(IDOK);
    });
    MessageBoxA(w, "open", "info", MB_OK);
    driver.join();
    EXPECT_EQ(count_of(WM_TIMER), 2);
}

// SendMessageA runs the command handler directly. That handler steps 300 ms and runs a nested
// loop. The first WM_TIMER it dispatches posts the quit, so three periods yield one timer message.
TEST_F(MessageLoopTest, TimerRunsInsideANestedLoop)
{
    HWND w = make_test_window();
    ASSERT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
    test_hook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *) {
        if (m == WM_COMMAND) {
            clock_fake_step_ms(300);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
            return true;
        }
        if (m == WM_TIMER) {
            PostQuitMessage(0);  // ends the nested loop
            return true;
        }
        return false;
    };
    SendMessageA(w, WM_COMMAND, 1, 0);
    EXPECT_EQ(count_of(WM_TIMER), 1);
}

TEST_F(MessageLoopTest, TimerFailsForAStaleWindowAndWhenRefused)
{
    HWND w = make_test_window();
    // One refusal is armed: the first SetTimer returns 0, the next succeeds.
    headless_fail_timers(1);
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 0u);
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 1u);
    DestroyWindow(w);
    // The destroyed window's handle is stale: SetTimer returns 0 and sets the last error.
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 0u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
}

// A window filter or a nonzero message range makes GetMessageA return -1; only unfiltered calls
// are served.
TEST_F(MessageLoopTest, GetMessageRefusesFilters)
{
    HWND w = make_test_window();
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, w, 0, 0), -1);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 1, 2), -1);
}

}  // namespace
