// SendMessageA across threads: served in every loop the owner sits in, and
// returning 0 at once when nobody will ever serve it.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/ui_test_support.h"

namespace {

// A private message number above WM_USER, so it cannot collide with a system message. Each hook
// answers only this value and returns false for everything else, which sends those messages on to
// DefWindowProcA.
constexpr UINT WM_PING = WM_USER + 1;

using SendMessageTest = UiTest;

// A worker that sends WM_PING and records the result.
struct ping_worker {
    // Set only after result has been stored. Both are sequentially consistent atomics, so a thread
    // that sees finished as true also sees the final result.
    std::atomic<bool> finished{false};
    // Starts at -1 so that a send that never returned can be told apart from the 0 a refused send
    // gives.
    std::atomic<LRESULT> result{-1};
    std::thread thread;
    // The thread starts at once and captures this, so the object must not move until the
    // destructor has joined. The tests therefore keep it on the stack or behind a unique_ptr.
    ping_worker(HWND target, WPARAM value)
    {
        thread = std::thread([this, target, value] {
            result = SendMessageA(target, WM_PING, value, 0);
            finished = true;
        });
    }
    // Joining here means leaving scope waits for the send to return, instead of destroying a
    // joinable std::thread, which would terminate the process.
    ~ping_worker()
    {
        if (thread.joinable())
            thread.join();
    }
};

// Polls once per millisecond until the flag is set or ms milliseconds have passed (5000 by
// default). A false result means the wait timed out.
bool wait_until(const std::atomic<bool> &flag, int ms = 5000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The flag is read once more because it may have been set just as the deadline passed.
    return flag;
}

// Each call with wp above 0 sends to itself with wp - 1 and adds 1, and wp 0 answers 100. For 3
// the calls nest as 3, 2, 1, 0, giving 100, 101, 102 and then 103 with four frames at once. So a
// send on the owner thread calls the procedure directly, even from inside itself.
TEST_F(SendMessageTest, OwnerThreadCallsTheProcedureDirectlyAndReentrantly)
{
    HWND w = make_test_window();
    int depth = 0, deepest = 0;
    test_hook() = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        if (m != WM_PING)
            return false;
        // depth counts the hook frames that are currently running, and deepest keeps the largest
        // count seen.
        ++depth;
        deepest = depth > deepest ? depth : deepest;
        *r = wp == 0 ? 100 : SendMessageA(hwnd, WM_PING, wp - 1, 0) + 1;
        --depth;
        return true;
    };
    EXPECT_EQ(SendMessageA(w, WM_PING, 3, 0), 103);
    EXPECT_EQ(deepest, 4);
}

// The worker's send of 21 waits until the main thread enters GetMessageA. The hook answers 21 * 2
// = 42 and posts a quit, so the loop ends only after the send has been served.
TEST_F(SendMessageTest, WorkerSendIsServedInsideGetMessageAndBlocksUntilHandled)
{
    HWND w = make_test_window();
    std::atomic<bool> handled{false};
    test_hook() = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        if (m != WM_PING)
            return false;
        EXPECT_EQ(hwnd, w);
        handled = true;
        *r = (LRESULT)wp * 2;
        // The quit makes the next GetMessageA return 0, which ends the loop right after this
        // message.
        PostQuitMessage(0);
        return true;
    };
    ping_worker worker(w, 21);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    EXPECT_TRUE(handled);
    // The hook ran on this thread, but the worker's SendMessageA can return slightly later, so the
    // result is read only after finished is set.
    ASSERT_TRUE(wait_until(worker.finished));
    EXPECT_EQ(worker.result, 42);
}

// The held box stays open until an answer is queued, so MessageBoxA's own loop is the only one
// running while the worker's send arrives.
TEST_F(SendMessageTest, WorkerSendIsServedWhileOwnerSitsInAMessageBox)
{
    HWND w = make_test_window();
    headless_hold_boxes(true);
    test_hook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *r) {
        if (m != WM_PING)
            return false;
        *r = 7;
        return true;
    };
    // Both are declared out here so the main thread can read worker->result after the join, and so
    // the worker is destroyed, and joined, at the end of the test.
    std::thread answerer;
    std::unique_ptr<ping_worker> worker;
    // The worker starts only once the box is open; the box ends only after
    // the worker's send came back.
    answerer = std::thread([&] {
        // Waits up to 5000 ms for one box to be open before the worker starts its send.
        ASSERT_TRUE(headless_wait_boxes(1, 5000));
        worker = std::make_unique<ping_worker>(w, 0);
        ASSERT_TRUE(wait_until(worker->finished));
        // The answer is queued only after the send came back, so the send can only have been
        // served inside the box. MessageBoxA must then return this IDCANCEL.
        headless_queue_box_answer(IDCANCEL);
    });
    int answer = MessageBoxA(w, "busy", "info", MB_OK);
    answerer.join();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(worker->result, 7);
    // Reads the first recorded box, to confirm that the box shown was the one opened here.
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "busy");
}

// This mirrors the message-box test for a held open dialog. The answerer polls the dialog count,
// starts the worker, and queues a file name once the send has returned.
TEST_F(SendMessageTest, WorkerSendIsServedWhileOwnerSitsInAFileDialog)
{
    HWND w = make_test_window();
    headless_hold_file_dialogs(true);
    test_hook() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT *r) {
        if (m != WM_PING)
            return false;
        *r = 9;
        return true;
    };
    std::unique_ptr<ping_worker> worker;
    std::thread answerer([&] {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (headless_file_dialog_count() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        worker = std::make_unique<ping_worker>(w, 0);
        wait_until(worker->finished);
        headless_queue_file_answer("chosen.txt");
    });
    // The buffer starts with a default name. nMaxFile is the size of the buffer, 260 bytes, and
    // the chosen name must be written into it.
    char path[260] = "ntphosts.txt";
    OPENFILENAMEA ofn{};
    // This is the size of the older OPENFILENAMEA layout, which omits the newest trailing fields.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = w;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    answerer.join();
    EXPECT_STREQ(path, "chosen.txt");
    EXPECT_EQ(worker->result, 9);
}

// The outer SendMessageA from the owner thread runs the WM_COMMAND branch directly. That branch
// starts a worker sending 5 and runs its own loop. The loop serves the send (5 + 1 = 6), and the
// posted quit ends only that inner loop, after which the outer send returns.
TEST_F(SendMessageTest, WorkerSendIsServedInANestedLoop)
{
    HWND w = make_test_window();
    std::unique_ptr<ping_worker> worker;
    bool nested_done = false;
    test_hook() = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        if (m == WM_COMMAND) {
            // A window procedure running a loop of its own, as the Explain
            // window does.
            worker = std::make_unique<ping_worker>(w, 5);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
            nested_done = true;
            return true;
        }
        if (m == WM_PING) {
            *r = (LRESULT)wp + 1;
            PostQuitMessage(3);
            return true;
        }
        return false;
    };
    SendMessageA(w, WM_COMMAND, 1, 0);
    EXPECT_TRUE(nested_done);
    ASSERT_TRUE(wait_until(worker->finished));
    EXPECT_EQ(worker->result, 6);
}

// Sends from another thread and from the owner thread both return 0 for a destroyed window. The
// two-second bound shows that neither waits for an answer.
TEST_F(SendMessageTest, SendToADestroyedWindowReturnsZeroAtOnce)
{
    HWND w = make_test_window();
    ASSERT_TRUE(DestroyWindow(w));
    auto start = std::chrono::steady_clock::now();
    std::atomic<LRESULT> result{-1};
    std::thread([&] { result = SendMessageA(w, WM_PING, 1, 0); }).join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SendMessageA(w, WM_PING, 1, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// This thread never pumps messages, so the worker's send stays pending. Destroying the window must
// release it with 0.
TEST_F(SendMessageTest, PendingSendEndsWithZeroWhenTheWindowIsDestroyed)
{
    HWND w = make_test_window();
    ping_worker worker(w, 1);
    // Wait until the send is queued (nobody serves it yet), then destroy.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // After the 20 ms pause the send must still be unanswered, which shows nothing served it
    // before the window was destroyed.
    EXPECT_FALSE(worker.finished);
    DestroyWindow(w);
    ASSERT_TRUE(wait_until(worker.finished));
    EXPECT_EQ(worker.result, 0);
}

// Once GetMessageA has returned 0 for WM_QUIT, this thread's loop is over. A send from another
// thread must then return 0 instead of waiting.
TEST_F(SendMessageTest, SendToAThreadWhoseLoopEndedReturnsZero)
{
    HWND w = make_test_window();
    PostQuitMessage(0);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    std::atomic<LRESULT> result{-1};
    std::thread([&] { result = SendMessageA(w, WM_PING, 1, 0); }).join();
    EXPECT_EQ(result, 0);
}

// The window belongs to a thread that has already ended, so no loop can ever serve the send and it
// must return 0.
TEST_F(SendMessageTest, SendToAWindowOfAnEndedThreadReturnsZero)
{
    HWND w = nullptr;
    std::thread([&] {
        w = make_test_window();
        headless_pump();
    }).join();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SendMessageA(w, WM_PING, 1, 0), 0);
}

// The edit control belongs to the main thread, so the worker's text calls reach it only while the
// main thread pumps. The 8-byte buffer holds 7 characters plus the terminator. The 9-character
// text therefore reads back as "192.0.2", while the length still reports 9.
TEST_F(SendMessageTest, WindowTextCallsFromAWorkerGoThroughTheOwner)
{
    HWND w = make_test_window();
    HWND edit = make_control(w, "EDIT", "", 0, 5050);
    std::atomic<bool> done{false};
    // These are plain variables, written by the worker. They are read only after join, which
    // orders the accesses.
    int length = -1;
    char text[8];
    std::thread worker([&] {
        SetWindowTextA(edit, "192.0.2.1");
        length = GetWindowTextLengthA(edit);
        GetWindowTextA(edit, text, sizeof text);
        done = true;
    });
    // The worker's calls are served only in this pump, which runs until the worker reports it is
    // done.
    while (!done)
        headless_pump();
    worker.join();
    EXPECT_EQ(length, 9);
    EXPECT_STREQ(text, "192.0.2");
}

// The process must exit cleanly with code 0 while a detached thread is still blocked in a send
// that no one serves. The threadsafe style runs the child as a fresh run of the test binary, which
// gtest recommends when threads exist.
TEST(SendMessageDeathTest, ProcessEndsWhileAWorkerIsBlockedInASend)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HWND w = make_test_window();
            std::atomic<bool> started{false};
            std::thread([&] {
                // Set before the send, so the main thread knows the thread is running. The main
                // thread then waits 20 ms more so the send is likely blocked before exit(0).
                started = true;
                SendMessageA(w, WM_PING, 0, 0);
            }).detach();
            while (!started)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
