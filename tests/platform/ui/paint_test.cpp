// Painting and drawing: update areas, WM_PAINT timing, the class brush
// erase, UpdateWindow, and device contexts drawing in client coordinates.
#include "platform/ui/ui_test_support.h"

namespace {

using PaintTest = UiTest;

// Walks the recorded drawing ops by index and keeps those of the given kind in record order; an
// index headless_op_at rejects is skipped.
std::vector<headless_op> ops_of(headless_op_kind kind)
{
    std::vector<headless_op> out;
    for (int i = 0; i < headless_op_count(); ++i) {
        headless_op op;
        if (headless_op_at(i, &op) && op.kind == kind)
            out.push_back(op);
    }
    return out;
}

// Compares all four edges.
bool same_rect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Two areas are invalidated without erase and a message is posted. The pump delivers the posted
// message first, then one WM_PAINT whose rcPaint bounds both: left min(10,50)=10, top min(10,5)=5,
// right max(20,60)=60, bottom max(20,15)=20.
TEST_F(PaintTest, InvalidateAccumulatesAndPaintComesWhenNothingElseIsDue)
{
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    headless_pump();  // the first paint after showing
    // Clears what the first paint logged and drew, so only the paint below is counted.
    clear_log();
    headless_ops_clear();
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
    ASSERT_TRUE(InvalidateRect(w, &a, FALSE));
    ASSERT_TRUE(InvalidateRect(w, &b, FALSE));
    PostMessageA(w, WM_USER, 0, 0);
    RECT paint{};
    test_hook() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT *) {
        if (m != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        paint = ps.rcPaint;
        EXPECT_FALSE(ps.fErase);
        EndPaint(hwnd, &ps);
        return true;
    };
    headless_pump();
    std::vector<logged_message> log = test_log_copy();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, WM_USER);
    EXPECT_EQ(log[1].message, WM_PAINT);  // one paint for both areas
    EXPECT_TRUE(same_rect(paint, RECT{10, 5, 60, 20}));
    EXPECT_TRUE(ops_of(HEADLESS_ERASE).empty());  // not asked to erase
}

// Invalidating with erase set makes the paint record exactly one erase on this window, covering
// just the invalidated rectangle and filled with the class brush's colour.
TEST_F(PaintTest, BeginPaintErasesWithTheClassBrushWhenAsked)
{
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    headless_pump();
    headless_ops_clear();
    RECT r{0, 0, 30, 40};
    InvalidateRect(w, &r, TRUE);
    headless_pump();
    std::vector<headless_op> erases = ops_of(HEADLESS_ERASE);
    ASSERT_EQ(erases.size(), 1u);
    EXPECT_EQ(erases[0].target, w);
    EXPECT_TRUE(same_rect(erases[0].rect, r));
    EXPECT_EQ(erases[0].brush_colour, RGB(171, 171, 171));  // COLOR_APPWORKSPACE
}

// The update area of a hidden window stays pending without a paint. ShowWindow returns FALSE
// because the window was hidden before the call, and the next pump delivers the pending paint.
TEST_F(PaintTest, HiddenWindowsGetNoPaintUntilShown)
{
    HWND w = make_test_window();
    InvalidateRect(w, nullptr, TRUE);
    headless_pump();
    EXPECT_TRUE(test_messages(WM_PAINT).empty());
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNOACTIVATE));
    headless_pump();
    EXPECT_EQ(test_messages(WM_PAINT).size(), 1u);
}

// UpdateWindow delivers WM_PAINT at once and leaves no update area, so neither a second
// UpdateWindow nor a pump adds another.
TEST_F(PaintTest, UpdateWindowPaintsAtOnce)
{
    HWND w = make_test_window();
    ShowWindow(w, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_EQ(test_messages(WM_PAINT).size(), 1u);
    UpdateWindow(w);  // nothing left to paint
    EXPECT_EQ(test_messages(WM_PAINT).size(), 1u);
    headless_pump();
    EXPECT_EQ(test_messages(WM_PAINT).size(), 1u);
}

// A context from GetDC draws outside any paint. With format 0 the text starts at the rectangle's
// top left, (492,10), and carries the set background colour with the default OPAQUE mode.
TEST_F(PaintTest, GetDcDrawsOutsidePaintInClientCoordinates)
{
    HWND w = make_test_window();
    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    SetBkColor(dc, RGB(100, 255, 200));
    RECT clock{492, 10, 551, 26};
    DrawTextA(dc, "09:05:07 ", -1, &clock, 0);
    ReleaseDC(w, dc);
    headless_op op;
    ASSERT_TRUE(headless_find_text("09:05:07 ", &op));
    EXPECT_EQ(op.kind, HEADLESS_DRAW_TEXT);
    EXPECT_EQ(op.target, w);
    EXPECT_EQ(op.x, 492);
    EXPECT_EQ(op.y, 10);
    EXPECT_TRUE(same_rect(op.rect, clock));
    EXPECT_EQ(op.bk_colour, RGB(100, 255, 200));
    EXPECT_EQ(op.bk_mode, OPAQUE);
}

// Right alignment puts the text's start at the right edge minus its width: 16 characters at the
// default 7 pixels each is 112, so 405 - 112 = 293.
TEST_F(PaintTest, DrawTextRightAlignsInItsRectangle)
{
    HWND w = make_test_window();
    HDC dc = GetDC(w);
    RECT r{290, 10, 405, 26};
    DrawTextA(dc, "      -0.250 sec", -1, &r, DT_RIGHT);
    ReleaseDC(w, dc);
    headless_op op;
    ASSERT_TRUE(headless_find_text("      -0.250 sec", &op));
    EXPECT_EQ(op.x, 405 - 16 * 7);
    EXPECT_EQ(op.format, DT_RIGHT);
}

// Each op takes the context's state when it was drawn. The first has the default black text with
// OPAQUE and the set background; the second, after the mode and text colour change, has
// TRANSPARENT and the new colour.
TEST_F(PaintTest, TextOutKeepsColoursModeAndPosition)
{
    HWND w = make_test_window();
    HDC dc = GetDC(w);
    SetBkColor(dc, RGB(160, 160, 255));
    TextOutA(dc, 10, 74, "DNS", 3);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(1, 2, 3));
    TextOutA(dc, 0, 0, "04xx", 2);
    ReleaseDC(w, dc);
    std::vector<headless_op> texts = ops_of(HEADLESS_TEXT_OUT);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_STREQ(texts[0].text, "DNS");
    EXPECT_EQ(texts[0].x, 10);
    EXPECT_EQ(texts[0].y, 74);
    EXPECT_EQ(texts[0].bk_mode, OPAQUE);
    EXPECT_EQ(texts[0].bk_colour, RGB(160, 160, 255));
    EXPECT_EQ(texts[0].text_colour, RGB(0, 0, 0));
    EXPECT_STREQ(texts[1].text, "04");  // the length counts, not the NUL
    EXPECT_EQ(texts[1].bk_mode, TRANSPARENT);
    EXPECT_EQ(texts[1].text_colour, RGB(1, 2, 3));
}

// SelectObject returns what was selected before: the stock white brush and black pen are the
// defaults. The rectangle takes the new brush with the default pen, and the line and polyline take
// the new pen.
TEST_F(PaintTest, BrushesPensRectanglesAndLines)
{
    HWND w = make_test_window();
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(RGB(32, 255, 32));
    HGDIOBJ old_brush = SelectObject(dc, brush);
    EXPECT_EQ(old_brush, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 0, 0, 21, 21);
    // Selects the stock brush back before deleting the custom one, which DeleteObject then
    // accepts.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 32, 255));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    MoveToEx(dc, 5, 80, nullptr);
    LineTo(dc, 61, 80);
    POINT pts[3] = {{24, 352}, {44, 372}, {4, 374}};
    Polyline(dc, pts, 3);
    ReleaseDC(w, dc);
    DeleteObject(pen);

    std::vector<headless_op> rects = ops_of(HEADLESS_RECTANGLE);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(same_rect(rects[0].rect, RECT{0, 0, 21, 21}));
    EXPECT_EQ(rects[0].brush_colour, RGB(32, 255, 32));
    EXPECT_EQ(rects[0].pen_colour, RGB(0, 0, 0));
    std::vector<headless_op> lines = ops_of(HEADLESS_LINE);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0].x, 5);
    EXPECT_EQ(lines[0].points[1].x, 61);
    EXPECT_EQ(lines[0].pen_colour, RGB(0, 32, 255));
    std::vector<headless_op> polys = ops_of(HEADLESS_POLYLINE);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].point_count, 3);
    EXPECT_EQ(polys[0].points[2].y, 374);
    EXPECT_EQ(polys[0].pen_colour, RGB(0, 32, 255));
}

// A deleted brush is refused by SelectObject and by a second DeleteObject, and a released context
// is refused by TextOutA, so no op is recorded at all.
TEST_F(PaintTest, StaleObjectsAndContextsAreRefused)
{
    HWND w = make_test_window();
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    DeleteObject(brush);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    EXPECT_FALSE(DeleteObject(brush));
    ReleaseDC(w, dc);
    EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
    EXPECT_EQ(headless_op_count(), 0);
}

// The default metrics are 7 by 16, so 8 characters measure 56 by 16. headless_set_text_metrics
// changes the default width to 8. Selecting a font created with height 20 and width 9 makes the
// metrics follow the font.
TEST_F(PaintTest, TextMetricsAreFixedAndSettable)
{
    HWND w = make_test_window();
    HDC dc = GetDC(w);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmHeight, 16);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPointA(dc, "http://x", 8, &size));
    EXPECT_EQ(size.cx, 56);
    EXPECT_EQ(size.cy, 16);
    headless_set_text_metrics(8, 16);
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    LOGFONTA lf{};
    lf.lfHeight = 20;
    lf.lfWidth = 9;
    lf.lfCharSet = DEFAULT_CHARSET;
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Terminal");
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    SelectObject(dc, font);
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmAveCharWidth, 9);
    ReleaseDC(w, dc);
}

// SetScrollPos clamps 9 to the maximum 4 and returns the old position 0. The next call returns 4.
// Shrinking the range to 0..1 pulls the stored position down to 1. Scrolling up 32 pixels
// invalidates only the strip it uncovers at the bottom of this window's 700 by 448 client area:
// 416 to 448.
TEST_F(PaintTest, ScrollBarsClampAndScrollWindowInvalidatesTheUncoveredStrip)
{
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
    headless_pump();
    EXPECT_TRUE(SetScrollRange(w, SB_VERT, 0, 4, FALSE));
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 9, TRUE), 0);
    ui_window_info info;
    ASSERT_TRUE(ui_window_query(w, &info));
    EXPECT_EQ(info.scroll_pos[SB_VERT], 4);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 2, TRUE), 4);
    SetScrollRange(w, SB_VERT, 0, 1, FALSE);
    ASSERT_TRUE(ui_window_query(w, &info));
    EXPECT_EQ(info.scroll_pos[SB_VERT], 1);

    EXPECT_TRUE(ScrollWindow(w, 0, -32, nullptr, nullptr));
    ASSERT_TRUE(ui_window_query(w, &info));
    EXPECT_TRUE(info.has_update);
    EXPECT_TRUE(same_rect(info.update, RECT{0, 448 - 32, 700, 448}));
    std::vector<headless_op> scrolls = ops_of(HEADLESS_SCROLL);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].y, -32);
}

// Scroll input puts the code in the low word of wParam and the position in the high word. Mouse
// input puts x and y in lParam's words, and 65000 survives because HIWORD is unsigned.
TEST_F(PaintTest, ScrollAndMouseInputReachTheProcedureWithTheirCodes)
{
    HWND w = make_test_window();
    headless_scroll(w, SB_VERT, SB_THUMBTRACK, 17);
    headless_scroll(w, SB_HORZ, SB_PAGERIGHT, 0);
    headless_mouse(w, WM_MOUSEMOVE, 134, 378);
    headless_mouse(w, WM_LBUTTONDOWN, 3, 65000);
    std::vector<logged_message> v = test_messages(WM_VSCROLL);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(LOWORD(v[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(v[0].wParam), 17);
    std::vector<logged_message> h = test_messages(WM_HSCROLL);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(LOWORD(h[0].wParam), SB_PAGERIGHT);
    std::vector<logged_message> moves = test_messages(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(LOWORD(moves[0].lParam), 134);
    EXPECT_EQ(HIWORD(moves[0].lParam), 378);
    std::vector<logged_message> downs = test_messages(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(HIWORD(downs[0].lParam), 65000);
}

// The buttons are 21 high at y 95 and y 300. The invalidated strip, y 90 to 100, overlaps only the
// first, so only that button gets WM_DRAWITEM.
TEST_F(PaintTest, InvalidatingAParentRepaintsTheChildrenUnderIt)
{
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND inside = make_control(w, "BUTTON", "", BS_OWNERDRAW, 1100, 10, 95, 28, 21);
    HWND outside = make_control(w, "BUTTON", "", BS_OWNERDRAW, 1101, 10, 300, 28, 21);
    headless_pump();
    clear_log();
    RECT r{0, 90, 100, 100};
    InvalidateRect(w, &r, TRUE);
    headless_pump();
    std::vector<logged_message> draws = test_messages(WM_DRAWITEM);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].item.hwndItem, inside);
    (void)outside;
}

TEST_F(PaintTest, EveryContextIsClippedToItsWindowsClientArea)
{
    // A cell's owner draws at whatever coordinates it likes; what shows is
    // only the part on the cell, as with a child window of its own.
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The hook is set before the cell exists, so the cell's first WM_DRAWITEM draws 30 characters
    // starting at x -5. The recorded clip is still the cell's own 28 by 21 client area.
    test_hook() = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT *result) {
        if (message != WM_DRAWITEM)
            return false;
        const DRAWITEMSTRUCT *item = (const DRAWITEMSTRUCT *)lParam;
        TextOutA(item->hDC, -5, 0, "a text far wider than the cell", 30);
        *result = TRUE;
        return true;
    };
    HWND cell = make_control(w, "BUTTON", "", BS_OWNERDRAW, 1100, 10, 95, 28, 21);
    headless_pump();
    // Clears the hook so the windows made below use default handling.
    test_hook() = nullptr;
    std::vector<headless_op> texts = ops_of(HEADLESS_TEXT_OUT);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().target, cell);
    EXPECT_TRUE(same_rect(texts.back().clip, RECT{0, 0, 28, 21}));

    // A context from GetDC on a child is clipped to the child's 50 by 20 client area, and the
    // parent's context to the parent's full client rectangle.
    HWND child = make_control(w, "STATIC", "x", 0, 1200, 40, 95, 50, 20);
    HDC dc = GetDC(child);
    TextOutA(dc, 0, 0, "child", 5);
    ReleaseDC(child, dc);
    dc = GetDC(w);
    TextOutA(dc, 0, 0, "parent", 6);
    ReleaseDC(w, dc);
    headless_op op;
    ASSERT_TRUE(headless_find_text("child", &op));
    EXPECT_TRUE(same_rect(op.clip, RECT{0, 0, 50, 20}));
    ASSERT_TRUE(headless_find_text("parent", &op));
    RECT client;
    ASSERT_TRUE(GetClientRect(w, &client));
    EXPECT_TRUE(same_rect(op.clip, client));
}

}  // namespace
