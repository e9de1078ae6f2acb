// Tests of search/search_layout with metrics other than the headless
// backend's: the size the window takes, and positions that depend on H / 3,
// W / 2 and the outer size.
#include <gtest/gtest.h>

#include "search/search_layout.h"

namespace {

struct size_case {
    int W, H, defaultWidth, defaultHeight;
    search_window_size size;
};

const size_case sizeCases[] = {
    {9, 20, 216, 300, {0, 216, 300}},  // 24W is not less than the default width
    {9, 20, 217, 301, {1, 216 + 72, 400 + 100}},
    {7, 16, 640, 480, {1, 168 + 213, 320 + 160}},
};

TEST(SearchLayout, WindowSize)
{
    for (const size_case &c : sizeCases) {
        const search_window_size size = searchWindowSize(c.W, c.H, c.defaultWidth, c.defaultHeight);
        EXPECT_EQ(size.resize, c.size.resize) << c.defaultWidth;
        EXPECT_EQ(size.width, c.size.width) << c.defaultWidth;
        EXPECT_EQ(size.height, c.size.height) << c.defaultWidth;
    }
}

void expectBox(const layout_box &box, int x, int y, int width, int height)
{
    EXPECT_EQ(box.x, x);
    EXPECT_EQ(box.y, y);
    EXPECT_EQ(box.width, width);
    EXPECT_EQ(box.height, height);
}

TEST(SearchLayout, PositionsFollowTheMetricsAndTheOuterSize)
{
    // W 9 and H 20: t = 6, w2 = 4.
    const search_layout l = computeSearchLayout(9, 20, 500, 600);
    EXPECT_EQ(l.t, 6);
    EXPECT_EQ(l.w2, 4);
    expectBox(l.startAddress, 95, 34, 144, 26);
    expectBox(l.hostLabel, 95, 60, 500 - 99 - 4 - 10, 26);
    expectBox(l.stop, 406, 152, 54, 26);
    expectBox(l.results, 10, 304, 472, 600 - 320 - 36 - 8);
    expectBox(l.packet, 10, 238, 472, 26);
    expectBox(l.elapsed, 289, 152, 108, 20);
    EXPECT_EQ(l.startClass.x, 248);
    EXPECT_EQ(l.startClass.y, 40);
    EXPECT_EQ(l.currentScope.y, 198);
    EXPECT_EQ(l.headingShift.x, 203);
    EXPECT_EQ(l.headingShift.y, 284);
}

}  // namespace
