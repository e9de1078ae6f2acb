// The debug log: level filtering, the stored line with its time stamp and
// sequence number, the dump file, wrap-around at 512 lines, allocation
// failure, and the debug window's painting and closing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "diag/debug_fake.h"
#include "diag/debug_log.h"
#include "platform/clock/clock_fake.h"
#include "platform/clock/time_helpers.h"
#include "platform/ui/headless/headless.h"
#include "tests/common/work_folder.h"

namespace {

// Builds a fixed day at the given time of day as the fake clock's unit count; only the time of day
// shows in stored lines.
uint64_t utc_units(int hour, int minute, int second, int ms)
{
    SYSTEMTIME st = {2024, 3, 5, 1, (WORD)hour, (WORD)minute, (WORD)second, (WORD)ms};
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return filetime_to_u64(&ft);
}

// Each test works in a fresh folder of its own, at 13:05:09.347 UTC.
class DebugLogTest : public ::testing::Test {
protected:
    work_folder folder;

    void SetUp() override
    {
        headless_reset();
        debug_fake_reset();
        // Installed before any line is logged, so every time stamp below reads 13:05:09.34 unless
        // a test sets the clock.
        clock_fake_install(utc_units(13, 5, 9, 347), 1000);
        folder.enter("debuglog");
    }

    void TearDown() override
    {
        headless_reset();
        debug_fake_reset();
        clock_fake_remove();
        folder.leave();
    }

    static std::string dump() { return fileText(DEBUG_DUMP_FILE); }

    static HWND open_window() { return debug_window_open(GetModuleHandleA(nullptr)); }

    // The window shown, with "line 0" to "line <count - 1>" logged at level 1.
    static HWND shown_with_lines(int count)
    {
        HWND w = open_window();
        if (w == nullptr)
            return nullptr;
        ShowWindow(w, SW_SHOWNORMAL);
        debug_set_level(1);
        for (int i = 0; i < count; ++i)
            dput(1, ("line " + std::to_string(i)).c_str());
        return w;
    }
};

TEST_F(DebugLogTest, StartUpLineIsStoredAndDumped)
{
    ASSERT_NE(open_window(), nullptr);
    debug_set_level(2);
    dput(1, "debug lev = 2");
    EXPECT_EQ(debug_line_count(), 1);
    // Stored form: a three-digit sequence number, the time truncated to hundredths (347 ms gives
    // .34), then the text; a dump line is the level, a colon and the text.
    EXPECT_STREQ(debug_line_text(0), "000 13:05:09.34 debug lev = 2");
    EXPECT_EQ(dump(), "1: debug lev = 2\n");
}

TEST_F(DebugLogTest, StartUpSequenceDependsOnlyOnTheLevelBeingAboveZero)
{
    // With level 0 nothing starts: no window, no line, and no dump file is created.
    EXPECT_EQ(debug_log_start(GetModuleHandleA(nullptr), 0, SW_SHOWNORMAL), nullptr);
    EXPECT_EQ(debug_line_count(), 0);
    EXPECT_NE(access(DEBUG_DUMP_FILE, F_OK), 0);

    HWND w = debug_log_start(GetModuleHandleA(nullptr), 5, SW_SHOWNORMAL);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE, 0);
    // Level 5 still logs the text "debug lev = 2"; the start-up line does not carry the level that
    // was passed.
    EXPECT_STREQ(debug_line_text(0), "000 13:05:09.34 debug lev = 2");
    EXPECT_EQ(dump(), "1: debug lev = 2\n");
    headless_pump();  // the line came after the first paint
    headless_op op;
    EXPECT_TRUE(headless_find_text("000 13:05:09.34 debug lev = 2", &op));
}

TEST_F(DebugLogTest, DumpFileIsAppendedTo)
{
    writeFile(DEBUG_DUMP_FILE, "1: from an earlier run\n");
    ASSERT_NE(open_window(), nullptr);
    debug_set_level(3);
    dput(3, "third");
    // A null text is stored and dumped as --NULL--.
    dput(1, nullptr);
    EXPECT_EQ(dump(), "1: from an earlier run\n3: third\n1: --NULL--\n");
    EXPECT_STREQ(debug_line_text(1), "001 13:05:09.34 --NULL--");
}

TEST_F(DebugLogTest, OnlyCallsAtOrBelowTheLevelAreAccepted)
{
    struct level_case {
        int debug_level;
        int call_level;
        bool accepted;
    } cases[] = {
        {0, 1, false}, {1, 1, true}, {1, 2, false}, {2, 1, true}, {5, 5, true}, {-3, 0, false},
    };
    ASSERT_NE(open_window(), nullptr);
    std::string expected_dump;
    int64_t expected_count = 0;
    // Each case is accepted exactly when the call level is not above the debug level; 0 with call
    // 1 and -3 with call 0 are refused.
    for (const level_case &c : cases) {
        debug_set_level(c.debug_level);
        dput(c.call_level, "line");
        if (c.accepted) {
            ++expected_count;
            expected_dump += std::to_string(c.call_level) + ": line\n";
        }
        // The count is checked after every case, and the dump once at the end, as the accepted
        // lines in order.
        EXPECT_EQ(debug_line_count(), expected_count)
            << "level " << c.debug_level << ", call " << c.call_level;
    }
    EXPECT_EQ(dump(), expected_dump);
}

TEST_F(DebugLogTest, TimeStampShowsTruncatedHundredths)
{
    struct time_case {
        int hour, minute, second, ms;
        const char *stored;
    } cases[] = {
        {0, 0, 0, 9, "000 00:00:00.00 t"},
        {23, 59, 59, 999, "001 23:59:59.99 t"},
        {9, 5, 7, 120, "002 09:05:07.12 t"},
    };
    debug_set_level(1);
    int slot = 0;
    // 9 ms shows .00 and 999 ms shows .99: hundredths are truncated, never rounded up into the
    // next second.
    for (const time_case &c : cases) {
        clock_fake_set(utc_units(c.hour, c.minute, c.second, c.ms));
        dput(1, "t");
        // Sequence numbers run on across the cases, so case k lands in slot k.
        EXPECT_STREQ(debug_line_text(slot++), c.stored);
    }
}

TEST_F(DebugLogTest, LongestTextIsStoredAndALongerOneOnlyDumped)
{
    ASSERT_NE(open_window(), nullptr);
    debug_set_level(1);
    std::string longest(DEBUG_TEXT_MAX, 'a');
    std::string too_long(DEBUG_TEXT_MAX + 1, 'b');
    dput(1, longest.c_str());
    dput(1, too_long.c_str());
    dput(1, "next");
    // The too-long text is dumped but not stored and takes no sequence number, which is why next
    // is 001 and the count is 2.
    EXPECT_EQ(debug_line_count(), 2);
    EXPECT_EQ(std::string(debug_line_text(0)), "000 13:05:09.34 " + longest);
    EXPECT_STREQ(debug_line_text(1), "001 13:05:09.34 next");
    EXPECT_EQ(dump(), "1: " + longest + "\n1: " + too_long + "\n1: next\n");
}

TEST_F(DebugLogTest, WrapsAtFiveHundredTwelveLinesAndNumbersGrowPastThreeDigits)
{
    debug_set_level(1);
    for (int i = 0; i < 513; ++i)
        dput(1, ("line " + std::to_string(i)).c_str());
    // The count is of all lines ever stored, not of slots.
    EXPECT_EQ(debug_line_count(), 513);
    EXPECT_STREQ(debug_line_text(0), "512 13:05:09.34 line 512");
    EXPECT_STREQ(debug_line_text(1), "001 13:05:09.34 line 1");
    EXPECT_STREQ(debug_line_text(511), "511 13:05:09.34 line 511");
    for (int i = 513; i < 1001; ++i)
        dput(1, "x");
    EXPECT_STREQ(debug_line_text(999 % 512), "999 13:05:09.34 x");
    EXPECT_STREQ(debug_line_text(1000 % 512), "1000 13:05:09.34 x");
}

TEST_F(DebugLogTest, FailedAllocationStoresTheFailureLineAndCountingGoesOn)
{
    debug_set_level(1);
    debug_fake_fail_allocations(1);
    dput(1, "lost");
    dput(1, "kept");
    EXPECT_EQ(debug_line_count(), 2);
    // The failed slot gets the constant text, with its newline and without a number or time, and
    // the sequence still advances, so kept is 001.
    EXPECT_STREQ(debug_line_text(0), "----- cannot malloc -----\n");
    EXPECT_STREQ(debug_line_text(1), "001 13:05:09.34 kept");
    ASSERT_EQ(headless_box_count(), 1);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "cannot malloc");
    EXPECT_STREQ(box.caption, "Error");
    // The error box has no owner and only an OK button.
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, nullptr);
    // Reusing the slot replaces the constant line without releasing it.
    for (int i = 2; i < 513; ++i)
        dput(1, "more");
    EXPECT_STREQ(debug_line_text(0), "512 13:05:09.34 more");
}

TEST_F(DebugLogTest, WindowIsCreatedHiddenWithItsClassAndSize)
{
    HWND w = open_window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(debug_window(), w);
    EXPECT_EQ(headless_find_window("Debugwin"), w);
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    // The window is 320 by 480, hidden until shown, and has both scroll bars.
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 480);
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ((DWORD)GetWindowLongA(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
}

TEST_F(DebugLogTest, WithoutAWindowLinesAreStillStoredAndDumped)
{
    headless_fail_creations("Debugwin", 1);
    EXPECT_EQ(open_window(), nullptr);
    debug_set_level(1);
    dput(1, "still here");
    EXPECT_STREQ(debug_line_text(0), "000 13:05:09.34 still here");
    EXPECT_EQ(dump(), "1: still here\n");
    // Losing the window is silent: no message box appears, and lines keep reaching both the store
    // and the dump.
    EXPECT_EQ(headless_box_count(), 0);
}

// Row i of the window shows slot i, one line down and one character in.
TEST_F(DebugLogTest, WindowPaintsSlotsInRowsAndTheNewestWrappedLineFirst)
{
    HWND w = shown_with_lines(513);
    ASSERT_NE(w, nullptr);
    // Clearing first leaves only this paint's records to search.
    headless_ops_clear();
    UpdateWindow(w);
    headless_op op;
    ASSERT_TRUE(headless_find_text("512 13:05:09.34 line 512", &op));
    EXPECT_EQ(op.target, w);
    // x is one character (7 pixels) in and y one row (16 pixels) down, so slot 0 lands at (7, 16)
    // and slot 1 at y 32.
    EXPECT_EQ(op.x, 7);
    EXPECT_EQ(op.y, 16);
    ASSERT_TRUE(headless_find_text("001 13:05:09.34 line 1", &op));
    EXPECT_EQ(op.y, 32);
}

TEST_F(DebugLogTest, ScrollingMovesTheContentAndThePaintedRows)
{
    HWND w = shown_with_lines(40);
    ASSERT_NE(w, nullptr);
    headless_resize(w, 320, 300);  // 18 rows of 16 pixels: vMax = 40 + 2 - 18
    const debug_view *view = debug_window_view();
    EXPECT_EQ(view->vMax, 24);
    headless_pump();
    headless_ops_clear();

    headless_scroll(w, SB_VERT, SB_PAGEDOWN, 0);
    // A page is the 18 rows that fit, and the window contents are scrolled up by 18 rows of 16
    // pixels.
    EXPECT_EQ(view->vPos, 18);
    headless_op op;
    bool scrolled = false;
    for (int i = 0; i < headless_op_count(); ++i) {
        if (headless_op_at(i, &op) && op.kind == HEADLESS_SCROLL && op.target == w) {
            EXPECT_EQ(op.x, 0);
            EXPECT_EQ(op.y, -16 * 18);
            scrolled = true;
        }
    }
    EXPECT_TRUE(scrolled);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    ASSERT_TRUE(headless_find_text("018 13:05:09.34 line 18", &op));
    // After scrolling to 18, slot 18 is painted in the first row.
    EXPECT_EQ(op.y, 16);

    headless_scroll(w, SB_VERT, SB_BOTTOM, 0);
    // SB_BOTTOM goes to vMax, 24; a page right then moves 8 columns.
    EXPECT_EQ(view->vPos, 24);
    headless_scroll(w, SB_HORZ, SB_PAGERIGHT, 0);
    EXPECT_EQ(view->hPos, 8);
    headless_ops_clear();
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    ASSERT_TRUE(headless_find_text("024 13:05:09.34 line 24", &op));
    // Rows shift left by hPos characters: 7 * (1 - 8) = -49.
    EXPECT_EQ(op.x, 7 * (1 - 8));
}

TEST_F(DebugLogTest, ClosingTheWindowEndsTheInnermostLoop)
{
    HWND w = open_window();
    ASSERT_NE(w, nullptr);
    headless_close(w);
    EXPECT_EQ(debug_window(), nullptr);
    MSG msg;
    // Closing quits the loop: GetMessageA returns 0, as for WM_QUIT, with exit code 0.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 0u);
    debug_set_level(1);
    dput(1, "after close");  // no window to repaint any more
    // Logging after the close still stores the line.
    EXPECT_EQ(debug_line_count(), 1);
}

}  // namespace
