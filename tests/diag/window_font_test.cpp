// The per-window font registry: a "Terminal" font of the asked size per
// window, slots reused per window, at most 32 windows.
#include <gtest/gtest.h>

#include <cstdint>

#include "diag/window_font.h"
#include "platform/ui/headless/headless.h"
#include "tests/common/test_window.h"

namespace {

// The registry uses handles only as keys, so made-up ones will do.
HWND key(uintptr_t n) { return reinterpret_cast<HWND>(n * 16); }

class WindowFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_reset();
        window_fonts_reset();
    }
    void TearDown() override { window_fonts_reset(); }
};

LRESULT CALLBACK plain_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The font as text drawn with it is recorded.
LOGFONTA drawn_font(HFONT font)
{
    HWND w = makeTestWindow("FontTest", plain_procedure);
    HDC dc = GetDC(w);
    SelectObject(dc, font);
    TextOutA(dc, 0, 0, "font probe", 10);
    ReleaseDC(w, dc);
    headless_op op = {};
    EXPECT_TRUE(headless_find_text("font probe", &op));
    EXPECT_FALSE(op.font_default);
    return op.font;
}

TEST_F(WindowFontTest, MakesATerminalFontOfTheAskedSize)
{
    EXPECT_EQ(window_font_make(key(1), 16, 7), 0);
    HFONT font = window_font_get(key(1));
    ASSERT_NE(font, nullptr);
    LOGFONTA lf = drawn_font(font);
    EXPECT_STREQ(lf.lfFaceName, "Terminal");
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWidth, 7);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(lf.lfItalic, 0);
}

TEST_F(WindowFontTest, AnUnknownWindowHasNoFont)
{
    EXPECT_EQ(window_font_get(key(1)), nullptr);
    EXPECT_EQ(window_font_make(key(1), 16, 7), 0);
    EXPECT_EQ(window_font_get(key(2)), nullptr);
}

TEST_F(WindowFontTest, SecondRequestReplacesTheFontInTheSameSlot)
{
    for (uintptr_t n = 1; n <= FONT_WINDOWS_MAX; ++n)
        ASSERT_EQ(window_font_make(key(n), 16, 7), 0);
    HFONT first = window_font_get(key(1));
    // Full: a listed window still gets a new font, a new window none.
    EXPECT_EQ(window_font_make(key(1), 20, 9), 0);
    HFONT second = window_font_get(key(1));
    EXPECT_NE(second, first);
    EXPECT_EQ(drawn_font(second).lfHeight, 20);
    EXPECT_EQ(window_font_make(key(FONT_WINDOWS_MAX + 1), 16, 7), 1);
    EXPECT_EQ(window_font_get(key(FONT_WINDOWS_MAX + 1)), nullptr);
    for (uintptr_t n = 1; n <= FONT_WINDOWS_MAX; ++n)
        EXPECT_NE(window_font_get(key(n)), nullptr) << n;
}

}  // namespace
