// Tests of the main window: its layout from the font's metrics, the painted
// top and header lines, the hint arrow, the clock, and the about box.
#include "main_window_fixture.h"

#include <cstring>

#include "app/main_ids.h"
#include "app/main_layout.h"
#include "platform/clock/clock_fake.h"
#include "platform/clock/time_helpers.h"

namespace {

// The expected rectangles follow from the headless backend's default text metrics;
// LayoutFollowsOtherMetrics shows they move when those metrics change.
TEST_F(MainWindowTest, WorkedExampleLayoutOfControls)
{
    writeHosts(3);
    open();
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer, (RECT{0, 0, 700, 448}));

    EXPECT_EQ(rectOf(child(ID_PREV)), (RECT{10, 10, 59, 31}));
    EXPECT_EQ(rectOf(child(ID_NEXT)), (RECT{80, 10, 129, 31}));
    EXPECT_EQ(rectOf(child(ID_ADJUST)), (RECT{408, 10, 485, 26}));
    EXPECT_EQ(rectOf(child(ID_TIMEOUT_BUTTON)), (RECT{150, 42, 206, 58}));
    // The entry starts exactly where the timeout button ends, at x 206, with no gap between them.
    EXPECT_EQ(rectOf(child(ID_TIMEOUT_ENTRY)), (RECT{206, 42, 241, 58}));
    // The timeout is shown right-aligned in four characters, so 300 gets one leading space.
    EXPECT_EQ(textOf(child(ID_TIMEOUT_ENTRY)), " 300");

    // Columns of row 0 and the tops of rows 0 and 11.
    const struct {
        // Id of the column's control in row 0; row r uses base + r, so base + 11 is the twelfth
        // row.
        int base;
        int x;
        int width;
    } columns[] = {
        {ID_ROW_RESOLVE, 10, 28},  {ID_ROW_HOST, 45, 127},     {ID_ROW_CHECK, 179, 21},
        {ID_ROW_IPV4, 207, 120},   {ID_ROW_RESPONSE, 334, 56}, {ID_ROW_SHIFT, 397, 56},
        {ID_ROW_VERSION, 460, 14}, {ID_ROW_STRATUM, 481, 14},  {ID_ROW_CODE, 502, 106},
        {ID_ROW_DELETE, 615, 21},
    };
    // Each column starts 7 pixels after the previous one ends, e.g. 10 + 28 + 7 = 45 and 45 + 127
    // + 7 = 179; rows step by 21, so row 11's top is 95 + 11 * 21 = 326.
    for (const auto &c : columns) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(rectOf(child(c.base)), (RECT{c.x, 95, c.x + c.width, 116}));
        EXPECT_EQ(rectOf(child(c.base + 11)), (RECT{c.x, 326, c.x + c.width, 347}));
    }
    // Twelve rows of controls exist although only three hosts were written, and there is no
    // thirteenth.
    EXPECT_EQ(child(ID_ROW_RESOLVE + 12), nullptr);
    // rowsBottom is the bottom edge of row 11, the last row.
    EXPECT_EQ(mainWin.layout.rowsBottom, 347);
}

TEST_F(MainWindowTest, WorkedExampleLayoutOfPainting)
{
    writeHosts(3);
    open();
    headless_op op;
    ASSERT_TRUE(headless_find_text("ms", &op));
    // The "ms" label starts at x 241, the right edge of the timeout entry.
    EXPECT_EQ(op.x, 241);
    EXPECT_EQ(op.y, 42);
    EXPECT_EQ(op.bk_colour, RGB(100, 255, 200));

    ASSERT_TRUE(headless_find_text("      +0.000 sec", &op));
    EXPECT_EQ(op.kind, HEADLESS_DRAW_TEXT);
    // The pending shift is right-aligned in a box that ends 3 pixels before the adjust button at x
    // 408.
    EXPECT_EQ(op.rect, (RECT{290, 10, 405, 26}));
    EXPECT_EQ(op.format, DT_RIGHT);
    EXPECT_EQ(op.bk_colour, RGB(100, 255, 200));

    const struct {
        const char *text;
        int x;
        COLORREF bk;
    } header[] = {
        {"DNS", 10, RGB(160, 160, 255)},        {"  3  ", 45, RGB(100, 255, 200)},
        {"NTP HOSTs", 80, RGB(160, 160, 255)},  {"send", 179, RGB(160, 160, 255)},
        {"response", 334, RGB(160, 160, 255)},  {"shift", 397, RGB(160, 160, 255)},
        {"vn", 460, RGB(160, 160, 255)},        {"st", 481, RGB(160, 160, 255)},
        {"CODE/HOST", 502, RGB(160, 160, 255)},
    };
    // Header texts sit on y 74 at their column's x; the host count and the "NTP HOSTs" label share
    // the host column (45 to 172), and only the count has the green background.
    for (const auto &h : header) {
        SCOPED_TRACE(h.text);
        ASSERT_TRUE(headless_find_text(h.text, &op));
        EXPECT_EQ(op.x, h.x);
        EXPECT_EQ(op.y, 74);
        EXPECT_EQ(op.bk_colour, h.bk);
    }

    ASSERT_TRUE(headless_find_text("resolve host and Send packet", &op));
    EXPECT_EQ(op.x, 134);
    EXPECT_EQ(op.y, 378);
    EXPECT_EQ(op.bk_colour, RGB(0, 128, 0));
    bool arrow = false;
    headless_op line;
    // Only polylines drawn on the main window itself are checked, not those on child controls;
    // every such line must be the 7-point arrow, and at least one must exist.
    for (int k = 0; headless_op_at(k, &line); k++) {
        if (line.kind != HEADLESS_POLYLINE || line.target != window)
            continue;
        arrow = true;
        // The arrow's last point, (134, 386), is at the x where the hint text starts.
        const POINT expected[7] = {{24, 352}, {44, 372}, {4, 374},  {24, 354},
                                   {34, 384}, {84, 388}, {134, 386}};
        ASSERT_EQ(line.point_count, 7);
        for (int p = 0; p < 7; p++) {
            EXPECT_EQ(line.points[p].x, expected[p].x) << p;
            EXPECT_EQ(line.points[p].y, expected[p].y) << p;
        }
    }
    EXPECT_TRUE(arrow);
}

TEST_F(MainWindowTest, LayoutFollowsOtherMetrics)
{
    // With other metrics every size changes: rows now step by 26, so row 0's top is 4 * 20 + 10 +
    // 26 = 116 = 90 + 26, and rowsBottom is 90 + 13 * 26 = 428.
    headless_set_text_metrics(8, 20);
    writeHosts(1);
    open();
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer, (RECT{0, 0, 800, 560}));
    EXPECT_EQ(rectOf(child(ID_PREV)), (RECT{10, 10, 66, 36}));
    EXPECT_EQ(rectOf(child(ID_ROW_RESOLVE)).top, 4 * 20 + 10 + 26);
    EXPECT_EQ(mainWin.layout.rowsBottom, 90 + 13 * 26);
}

TEST_F(MainWindowTest, ResizeLaysNothingOut)
{
    writeHosts(1);
    open();
    // Layout is fixed at creation; shrinking the window to 300 by 200 leaves the controls where
    // they were.
    headless_resize(window, 300, 200);
    headless_pump();
    EXPECT_EQ(rectOf(child(ID_NEXT)), (RECT{80, 10, 129, 31}));
    EXPECT_EQ(rectOf(child(ID_ROW_DELETE + 11)).top, 326);
}

TEST_F(MainWindowTest, HeaderShowsTheHostCount)
{
    const struct {
        int hosts;
        const char *count;
        const char *label;
    } cases[] = {{0, "  0  ", "NTP HOST"},
                 {1, "  1  ", "NTP HOST"},
                 {12, " 12  ", "NTP HOSTs"},
                 {1024, "1024 ", "NTP HOSTs"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hosts);
        headless_reset();
        writeHosts(c.hosts);
        open();
        EXPECT_EQ(countHl(), c.hosts);
        headless_op op;
        // The count is padded to five characters, so 1024 keeps one trailing space; the label is
        // singular for 0 and 1 hosts.
        ASSERT_TRUE(headless_find_text(c.count, &op));
        EXPECT_EQ(op.x, 45);
        EXPECT_EQ(op.y, 74);
        ASSERT_TRUE(headless_find_text(c.label, &op));
        EXPECT_EQ(op.x, 80);
        // No message box appears, even with 1024 hosts.
        EXPECT_EQ(headless_box_count(), 0);
    }
}

TEST_F(MainWindowTest, PendingShiftTexts)
{
    // The text is padded to 16 characters, with a sign and three decimals.
    EXPECT_STREQ(pendingShiftText(-0.25), "      -0.250 sec");
    EXPECT_STREQ(pendingShiftText(0.0), "      +0.000 sec");
    EXPECT_STREQ(pendingShiftText(1.5), "      +1.500 sec");

    writeHosts(1);
    open();
    // The box holds 16 characters and a half; a value too wide for it is
    // shown as its signed compact shift text instead of being cut at the
    // left, where the sign is.
    const struct {
        double seconds;
        const char *shown;
    } cases[] = {
        {-0.25, "      -0.250 sec"},     {-1000000000.0, "-379.5mon"},
        {12345678.9, "+4.7mon"},         {-99999999.999, "-37.9mon"},  // 17 characters: one too many
        {9999999.5, "+9999999.500 sec"},                               // 16 characters still fit
    };
    // Each value is set straight into mainWin and a full repaint is forced after clearing the
    // recorded operations, so only this value's text can match.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        mainWin.pendingShift = c.seconds;
        headless_ops_clear();
        InvalidateRect(window, nullptr, TRUE);
        headless_pump();
        headless_op op;
        ASSERT_TRUE(headless_find_text(c.shown, &op));
        EXPECT_EQ(op.kind, HEADLESS_DRAW_TEXT);
        EXPECT_EQ(op.rect, (RECT{290, 10, 405, 26}));
        EXPECT_EQ(op.format, DT_RIGHT);
    }
}

TEST_F(MainWindowTest, HintArrowGoesAfterTheFirstResolve)
{
    writeHosts(1);
    open();
    EXPECT_TRUE(headless_find_text("resolve host and Send packet", nullptr));
    mainWin.resolveClicks = 1;
    headless_ops_clear();
    InvalidateRect(window, nullptr, TRUE);
    headless_pump();
    // Finding "DNS" proves a repaint took place, so the missing hint is not just a skipped paint.
    EXPECT_TRUE(headless_find_text("DNS", nullptr));
    EXPECT_FALSE(headless_find_text("resolve host and Send packet", nullptr));
}

TEST_F(MainWindowTest, ClockShowsUtcTimeOfTheFakeClock)
{
    // Fields in SYSTEMTIME order, giving 09:05:07.120 on the fake clock.
    SYSTEMTIME st{2024, 3, 0, 1, 9, 5, 7, 120};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    clock_fake_install(filetime_to_u64(&ft), 1000);
    writeHosts(1);
    open();
    EXPECT_FALSE(headless_find_text("UTC", nullptr)) << "the clock is not painted";
    // The clock is drawn only when timer 1 ticks, so the tick is sent directly here instead of
    // waiting for it.
    SendMessageA(window, WM_TIMER, 1, 0);
    headless_op op;
    ASSERT_TRUE(headless_find_text("09:05:07 ", &op));
    EXPECT_EQ(op.kind, HEADLESS_DRAW_TEXT);
    EXPECT_EQ(op.rect, (RECT{492, 10, 551, 26}));
    EXPECT_EQ(op.bk_colour, RGB(100, 255, 200));
    ASSERT_TRUE(headless_find_text("UTC", &op));
    EXPECT_EQ(op.rect, (RECT{553, 10, 612, 26}));

    // Stepping the fake clock by 3 hours and 1 second moves 09:05:07 to 12:05:08.
    clock_fake_step_ms(3 * 3600 * 1000 + 1000);
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_TRUE(headless_find_text("12:05:08 ", nullptr));
}

}  // namespace
