// The debug window's scroll arithmetic: metrics, ranges and the clamped step
// of every request code.
#include <gtest/gtest.h>

#include "diag/debug_log.h"

namespace {

// Gives a 7 by 16 variable-pitch font, so cxCaps is 10 and maxWidth is 500, then sizes the view
// for the given count of lines.
debug_view sized_view(int lines, int cxClient, int cyClient)
{
    TEXTMETRICA tm = {};
    tm.tmAveCharWidth = 7;
    tm.tmHeight = 16;
    tm.tmPitchAndFamily = 1;
    debug_view view = {};
    debug_view_set_metrics(&view, &tm);
    debug_view_resize(&view, cxClient, cyClient, lines);
    return view;
}

TEST(DebugView, MetricsFollowTheFont)
{
    struct metrics_case {
        int width, height, leading, pitch;
        int cxCaps, cyChar, maxWidth;
    } cases[] = {
        {7, 16, 0, 1, 10, 16, 40 * 7 + 22 * 10},  // variable pitch: capitals 3/2 wide
        {7, 16, 2, 0, 7, 18, 40 * 7 + 22 * 7},    // fixed pitch
        {8, 13, 0, 0x31, 12, 13, 40 * 8 + 22 * 12},
    };
    // The low bit of the pitch byte marks variable pitch, so 0x31 gives 8 * 3 / 2 = 12 wide
    // capitals; cyChar adds the external leading, 16 + 2 = 18.
    for (const metrics_case &c : cases) {
        TEXTMETRICA tm = {};
        tm.tmAveCharWidth = c.width;
        tm.tmHeight = c.height;
        tm.tmExternalLeading = c.leading;
        tm.tmPitchAndFamily = (BYTE)c.pitch;
        debug_view view = {};
        debug_view_set_metrics(&view, &tm);
        EXPECT_EQ(view.cxChar, c.width);
        EXPECT_EQ(view.cxCaps, c.cxCaps);
        EXPECT_EQ(view.cyChar, c.cyChar);
        EXPECT_EQ(view.maxWidth, c.maxWidth);
    }
}

TEST(DebugView, ResizeComputesRangesAndKeepsPositionsInside)
{
    debug_view view = sized_view(20, 304, 300);
    EXPECT_EQ(view.vMax, 20 + 2 - 300 / 16);    // 4
    EXPECT_EQ(view.hMax, 2 + (500 - 304) / 7);  // 30
    // Positions left at the old maxima must be pulled back to 0 once the ranges shrink.
    view.vPos = 4;
    view.hPos = 30;
    debug_view_resize(&view, 600, 480, 20);  // everything fits now
    EXPECT_EQ(view.vMax, 0);
    EXPECT_EQ(view.vPos, 0);
    EXPECT_EQ(view.hMax, 0);  // 2 + (-100 / 7) truncates toward zero, then max 0
    EXPECT_EQ(view.hPos, 0);
}

TEST(DebugView, VerticalStepPerRequestCode)
{
    struct step_case {
        int vPos;
        int code;
        int thumb;
        int step;
    } cases[] = {
        {0, SB_PAGEDOWN, 0, 4},  // 18 lines asked, clamped to vMax 4
        {0, SB_LINEDOWN, 0, 1},      {4, SB_LINEDOWN, 0, 0},   {0, SB_LINEUP, 0, 0}, {3, SB_PAGEUP, 0, -3},
        {1, SB_THUMBTRACK, 3, 2},    {1, SB_THUMBTRACK, 9, 3}, {2, SB_TOP, 0, -2},   {2, SB_BOTTOM, 0, 2},
        {1, SB_THUMBPOSITION, 3, 0}, {1, SB_ENDSCROLL, 0, 0},
    };
    // Every case starts from vMax 4: a page down asks for 18 and gets 4, line moves stop at 0 and
    // 4, and thumb tracking goes to the thumb clamped to 4 (9 gives 3 from 1), while
    // SB_THUMBPOSITION and SB_ENDSCROLL move nothing.
    for (const step_case &c : cases) {
        debug_view view = sized_view(20, 304, 300);
        view.vPos = c.vPos;
        EXPECT_EQ(debug_view_vertical_step(&view, c.code, c.thumb), c.step)
            << "code " << c.code << " from " << c.vPos;
    }
}

TEST(DebugView, PageStepIsAtLeastOneLine)
{
    debug_view view = sized_view(40, 304, 10);  // client lower than one line
    view.vPos = 5;
    // 10 / 16 would be 0 rows here, so the page is raised to one line each way.
    EXPECT_EQ(debug_view_vertical_step(&view, SB_PAGEDOWN, 0), 1);
    EXPECT_EQ(debug_view_vertical_step(&view, SB_PAGEUP, 0), -1);
}

TEST(DebugView, HorizontalStepPerRequestCode)
{
    struct step_case {
        int hPos;
        int code;
        int thumb;
        int step;
    } cases[] = {
        {0, SB_LINERIGHT, 0, 1},       {0, SB_LINELEFT, 0, 0},
        {5, SB_LINELEFT, 0, -1},       {0, SB_PAGERIGHT, 0, 8},
        {26, SB_PAGERIGHT, 0, 4},      {5, SB_PAGELEFT, 0, -5},
        {2, SB_THUMBPOSITION, 12, 10}, {2, SB_THUMBPOSITION, 40, 28},
        {2, SB_THUMBTRACK, 12, 0},     {2, SB_LEFT, 0, 0},
    };
    // hMax is 30 and a page is 8 columns, so from 26 a page right gets 4; SB_THUMBPOSITION is
    // followed (12 from 2 is 10, and 40 clamps to 30, giving 28), while SB_THUMBTRACK and SB_LEFT
    // move nothing, the opposite of the vertical rules.
    for (const step_case &c : cases) {
        debug_view view = sized_view(20, 304, 300);
        view.hPos = c.hPos;
        EXPECT_EQ(debug_view_horizontal_step(&view, c.code, c.thumb), c.step)
            << "code " << c.code << " from " << c.hPos;
    }
}

TEST(DebugView, ZeroHeightFontDoesNotDivideByZero)
{
    TEXTMETRICA tm = {};
    debug_view view = {};
    debug_view_set_metrics(&view, &tm);
    debug_view_resize(&view, 320, 480, 10);
    // All metrics are zero here; the test asks only that ranges and steps stay non-negative.
    EXPECT_GE(view.vMax, 0);
    EXPECT_GE(debug_view_vertical_step(&view, SB_PAGEDOWN, 0), 0);
}

}  // namespace
