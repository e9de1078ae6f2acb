// Controls: buttons and owner-drawn cells, edits with their change and focus
// notices, statics and the dotted-address field, all reporting by WM_COMMAND.
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/ui/ui_test_support.h"

namespace {

using ControlsTest = UiTest;

// One WM_COMMAND split into its parts: the control id from the low word of wParam, the
// notification code from the high word, and the sending control's handle from lParam.
struct command {
    int id;
    int code;
    HWND control;
};

// Reads the logged WM_COMMANDs in the order they came and unpacks each one, so tests compare ids,
// codes and senders without decoding wParam themselves.
std::vector<command> commands()
{
    std::vector<command> out;
    for (const logged_message &m : test_messages(WM_COMMAND))
        out.push_back(command{LOWORD(m.wParam), HIWORD(m.wParam), (HWND)m.lParam});
    return out;
}

// Reads into a 1024-byte buffer, so GetWindowTextA cuts a longer text and still ends it with a
// terminator. The texts in these tests are far shorter.
std::string text_of(HWND hwnd)
{
    char buffer[1024];
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

TEST_F(ControlsTest, PushButtonClickSendsBnClickedWithIdAndHandle)
{
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND prev = make_control(w, "BUTTON", "Prev", 0, 1011);
    ASSERT_NE(prev, nullptr);
    headless_click(prev);
    std::vector<command> c = commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].id, 1011);
    EXPECT_EQ(c[0].code, BN_CLICKED);
    EXPECT_EQ(c[0].control, prev);
    // A press followed by a release with false is a let-go outside the button, so the count must
    // stay at the one BN_CLICKED from the earlier click.
    headless_press(prev);
    headless_release(prev, false);  // let go outside: no click
    EXPECT_EQ(commands().size(), 1u);
    EXPECT_EQ(text_of(prev), "Prev");
}

TEST_F(ControlsTest, OwnerDrawnButtonIsDrawnByItsParentOnShowPressReleaseTextAndInvalidation)
{
    HWND w = make_test_window();
    // The button sits at 612, 95 and is 21 by 21. The checks below expect rcItem to be 0, 0, 21,
    // 21, which is in the button's own coordinates and not the parent's.
    HWND cell = make_control(w, "BUTTON", "DEL", BS_OWNERDRAW, 2000, 612, 95, 21, 21);
    // Pumping first lets any pending drawing be logged. An empty WM_DRAWITEM log then shows that a
    // hidden parent is never asked to draw.
    headless_pump();
    EXPECT_TRUE(test_messages(WM_DRAWITEM).empty());  // parent not shown yet
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);

    // One action together with the itemState its single WM_DRAWITEM must carry. Only a press gives
    // ODS_SELECTED, and the release returns it to 0.
    struct step {
        const char *what;
        std::function<void()> act;
        UINT state;
    };
    const step steps[] = {
        {"show", [] {}, 0},
        {"press", [&] { headless_press(cell); }, ODS_SELECTED},
        {"release", [&] { headless_release(cell, true); }, 0},
        {"text", [&] { SetWindowTextA(cell, "OK"); }, 0},
        {"invalidate",
         [&] {
             InvalidateRect(cell, nullptr, TRUE);
             headless_pump();
         },
         0},
    };
    for (const step &s : steps) {
        // The "show" step checks the draw already caused by ShowWindow and UpdateWindow, so it
        // keeps the log. Every other step clears the log and then acts, so exactly one draw is
        // owed to that action.
        if (strcmp(s.what, "show") != 0) {
            clear_log();
            s.act();
        }
        std::vector<logged_message> draws = test_messages(WM_DRAWITEM);
        ASSERT_EQ(draws.size(), 1u) << s.what;
        const DRAWITEMSTRUCT &item = draws[0].item;
        EXPECT_EQ(draws[0].hwnd, w) << s.what;
        EXPECT_EQ(draws[0].wParam, 2000u) << s.what;
        EXPECT_EQ(item.CtlType, ODT_BUTTON);
        EXPECT_EQ(item.CtlID, 2000u);
        EXPECT_EQ(item.itemState, s.state) << s.what;
        EXPECT_EQ(item.hwndItem, cell);
        EXPECT_EQ(item.rcItem.left, 0);
        EXPECT_EQ(item.rcItem.top, 0);
        EXPECT_EQ(item.rcItem.right, 21);
        EXPECT_EQ(item.rcItem.bottom, 21);
    }
    EXPECT_EQ(test_messages(WM_COMMAND).size(), 0u);  // text set, no click since the log was cleared
}

TEST_F(ControlsTest, OwnerDrawnDcHasItsOriginAtTheButtonAndItsTextIsNeverDrawn)
{
    HWND w = make_test_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The hook paints the cell itself for WM_DRAWITEM with a result of TRUE, and returns false for
    // every other message.
    test_hook() = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT *r) {
        if (m != WM_DRAWITEM)
            return false;
        const DRAWITEMSTRUCT *item = (const DRAWITEMSTRUCT *)lp;
        HBRUSH brush = CreateSolidBrush(RGB(100, 255, 200));
        SelectObject(item->hDC, brush);
        Rectangle(item->hDC, 0, 0, item->rcItem.right, item->rcItem.bottom);
        // The stock brush is selected back before the solid brush is deleted, so the DC never
        // holds a deleted brush.
        SelectObject(item->hDC, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
        *r = TRUE;
        return true;
    };
    // The cell is made after the hook is set, so the hook sees the cell's first WM_DRAWITEM.
    HWND cell = make_control(w, "BUTTON", "secret", BS_OWNERDRAW, 1300, 178, 95, 21, 21);
    UpdateWindow(w);
    EXPECT_FALSE(headless_find_text("secret", nullptr));
    bool found = false;
    // Each rectangle among the recorded drawing operations must target the cell, span x 0 to 21
    // and use the hook's brush colour. The found flag then demands at least one rectangle.
    for (int i = 0; i < headless_op_count(); ++i) {
        headless_op op;
        headless_op_at(i, &op);
        if (op.kind != HEADLESS_RECTANGLE)
            continue;
        found = true;
        EXPECT_EQ(op.target, cell);
        EXPECT_EQ(op.rect.left, 0);
        EXPECT_EQ(op.rect.right, 21);
        EXPECT_EQ(op.brush_colour, RGB(100, 255, 200));
    }
    EXPECT_TRUE(found);
}

TEST_F(ControlsTest, EditSendsEnChangeFromWmSetTextBeforeTheCallReturns)
{
    HWND w = make_test_window();
    // The creation text " 300" must raise no notice. Only the later WM_SETTEXT counts as a change.
    HWND edit = make_control(w, "EDIT", " 300", 0, 1033);
    EXPECT_TRUE(test_messages(WM_COMMAND).empty());  // creation text is no change
    std::string seen;
    test_hook() = [&](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT *) {
        if (m == WM_COMMAND && HIWORD(wp) == EN_CHANGE)
            seen = text_of((HWND)lp);
        return false;
    };
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM) " 250");
    EXPECT_EQ(seen, " 250");
    std::vector<command> c = commands();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].id, 1033);
    EXPECT_EQ(c[0].code, EN_CHANGE);
    EXPECT_EQ(c[0].control, edit);
}

// Windows sends no EN_CHANGE for a multi-line edit whose text is set with
// WM_SETTEXT; every other change of any edit is reported.
TEST_F(ControlsTest, MultiLineEditIsSilentOnlyOnWmSetText)
{
    // Pairs an edit style with the number of EN_CHANGE notices one SetWindowTextA must give: 1 for
    // single-line edits and 0 for multi-line ones.
    struct change_case {
        DWORD style;
        int on_set_text;
    };
    const change_case cases[] = {
        {0, 1}, {ES_AUTOHSCROLL, 1}, {ES_MULTILINE, 0}, {WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0}};
    for (const change_case &c : cases) {
        HWND w = make_test_window();
        HWND edit = make_control(w, "EDIT", "", c.style, 5060);
        // The log is cleared after each window's creation, so earlier cases and the creation
        // itself never count.
        clear_log();
        SetWindowTextA(edit, "192.0.2.16 : timeout");
        EXPECT_EQ((int)commands().size(), c.on_set_text) << c.style;
        EXPECT_EQ(text_of(edit), "192.0.2.16 : timeout");
        clear_log();
        // Replacing the whole selection with "x" and then setting text as the user would are both
        // changes, so every style must report 2.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, EM_REPLACESEL, FALSE, (LPARAM) "x");
        ASSERT_TRUE(headless_set_user_text(edit, "typed"));
        std::vector<command> after = commands();
        int changes = 0;
        for (const command &n : after)
            changes += n.code == EN_CHANGE;
        EXPECT_EQ(changes, 2) << c.style;
        DestroyWindow(w);
    }
}

TEST_F(ControlsTest, EditChangeFromAWorkerIsReportedBeforeTheWorkerGoesOn)
{
    HWND w = make_test_window();
    HWND edit = make_control(w, "EDIT", "", 0, 5060);
    // These are atomics because the worker writes them while the main thread reads them. The -1
    // start tells "never set" apart from a count of 0.
    std::atomic<bool> done{false};
    std::atomic<int> notices_at_return{-1};
    std::thread worker([&] {
        SetWindowTextA(edit, "192.0.2.1 : timeout");
        notices_at_return = (int)commands().size();
        done = true;
    });
    // The worker's SetWindowTextA waits until this thread serves it. Without pumping, the worker
    // would never return and done would never become true.
    while (!done)
        headless_pump();
    worker.join();
    // A count of 1 at the worker's return shows the notice was dispatched before its call came
    // back.
    EXPECT_EQ(notices_at_return, 1);
}

TEST_F(ControlsTest, TypingAndFocusNotices)
{
    HWND w = make_test_window();
    HWND edit = make_control(w, "EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 1203);
    HWND button = make_control(w, "BUTTON", "timeout", 0, 1031);
    // In "ab\bc" the backspace removes "b", leaving "ac". Four keys give four EN_CHANGE notices,
    // which follow the one EN_SETFOCUS for five in all.
    ASSERT_TRUE(headless_type(edit, "ab\bc"));
    EXPECT_EQ(text_of(edit), "ac");
    std::vector<command> c = commands();
    ASSERT_EQ(c.size(), 5u);  // the focus, then one change per key
    EXPECT_EQ(c[0].code, EN_SETFOCUS);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(c[i].code, EN_CHANGE);
    clear_log();
    // The edit's EN_KILLFOCUS (1203) must come before the button's BN_CLICKED (1031).
    headless_click(button);  // pressing takes the focus
    c = commands();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].id, 1203);
    EXPECT_EQ(c[0].code, EN_KILLFOCUS);
    EXPECT_EQ(c[1].id, 1031);
    EXPECT_EQ(c[1].code, BN_CLICKED);
}

TEST_F(ControlsTest, GetWindowTextCutsAndTerminates)
{
    HWND w = make_test_window();
    HWND edit = make_control(w, "EDIT", "resolve host", 0, 1);
    struct cut_case {
        int max;
        const char *expected;
        int result;
    };
    // max counts the terminator, so at most max - 1 characters are copied and the result leaves
    // the terminator out. With max 8 the result is "resolve" and 7, and with max 1 it is "" and 0.
    const cut_case cases[] = {
        {1, "", 0}, {2, "r", 1}, {8, "resolve", 7}, {13, "resolve host", 12}, {64, "resolve host", 12}};
    for (const cut_case &c : cases) {
        char buffer[64];
        // Filling with 'X' makes any byte written past the terminator visible.
        memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(GetWindowTextA(edit, buffer, c.max), c.result) << c.max;
        EXPECT_STREQ(buffer, c.expected) << c.max;
        // buffer[result] holds the terminator, so the byte after it must still be 'X'.
        EXPECT_EQ(buffer[c.result + 1], 'X') << c.max;  // nothing written past the end
    }
    char untouched[4] = "abc";
    // A max of 0 writes nothing at all, not even a terminator, so "abc" survives.
    EXPECT_EQ(GetWindowTextA(edit, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(GetWindowTextLengthA(edit), 12);
}

TEST_F(ControlsTest, ReadOnlyMultiLineEditTakesSelectionAndReplacement)
{
    HWND w = make_test_window();
    HWND box = make_control(w, "EDIT", "",
                            WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 5050);
    // EM_SETREADONLY answers nonzero. After it, typing is refused, but the program's own
    // EM_REPLACESEL still works.
    EXPECT_TRUE(SendMessageA(box, EM_SETREADONLY, TRUE, 0));
    EXPECT_FALSE(headless_type(box, "x"));  // the user cannot type
    const char *lines[] = {"192.0.2.15   23 ms\r\n", "192.0.2.16   41 ms\r\n"};
    for (const char *line : lines) {
        int length = GetWindowTextLengthA(box);
        // An empty selection at the text's length puts the caret at the end, so the replacement
        // appends the line.
        SendMessageA(box, EM_SETSEL, (WPARAM)length, length);
        SendMessageA(box, EM_REPLACESEL, FALSE, (LPARAM)line);
    }
    EXPECT_EQ(text_of(box), std::string(lines[0]) + lines[1]);
    // Only the two appends are changes; EM_SETREADONLY gave no notice.
    EXPECT_EQ(commands().size(), 2u);  // each insertion is a change
    SendMessageA(box, EM_SETSEL, 0, 3);
    // Selection 0 to 3 covers the first three characters, so "10." replaces "192" and the rest of
    // the line stays, giving "10..0.2.15  ".
    SendMessageA(box, EM_REPLACESEL, FALSE, (LPARAM) "10.");
    EXPECT_EQ(text_of(box).substr(0, 12), "10..0.2.15  ");
    // An end of -1 selects to the end of the text, so replacing with "" leaves the box empty.
    SendMessageA(box, EM_SETSEL, 0, -1);  // everything
    SendMessageA(box, EM_REPLACESEL, FALSE, (LPARAM) "");
    EXPECT_EQ(text_of(box), "");
}

TEST_F(ControlsTest, StaticShowsItsTextWithoutNotices)
{
    HWND w = make_test_window();
    HWND label = make_control(w, "STATIC", " - ", WS_BORDER, 5012);
    SetWindowTextA(label, "ntp-a.test");
    EXPECT_EQ(text_of(label), "ntp-a.test");
    // A static takes its new text but sends no WM_COMMAND at all.
    EXPECT_TRUE(commands().empty());
}

// The messages carry Windows' numbers, and the address packs the first
// field into the high byte, so the program's code means the same on both.
static_assert(IPM_CLEARADDRESS == WM_USER + 100 && IPM_SETADDRESS == WM_USER + 101 &&
              IPM_GETADDRESS == WM_USER + 102 && IPM_ISBLANK == WM_USER + 105);
// MAKEIPADDRESS puts the first field in the top byte: 192, 0, 2 and 10 become bytes C0, 00, 02 and
// 0A.
static_assert(MAKEIPADDRESS(192, 0, 2, 10) == 0xC000020A);
static_assert(FIRST_IPADDRESS(0xC000020Au) == 192 && SECOND_IPADDRESS(0xC000020Au) == 0 &&
              THIRD_IPADDRESS(0xC000020Au) == 2 && FOURTH_IPADDRESS(0xC000020Au) == 10);

class AddressFieldTest : public ControlsTest {
protected:
    HWND make_address_field(const char *text = "")
    {
        // ICC_INTERNET_CLASSES is the class set that registers SysIPAddress32. Without it,
        // creation fails, as the test below shows.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_INTERNET_CLASSES};
        EXPECT_TRUE(InitCommonControlsEx(&icc));
        HWND ip = make_control(make_test_window(), "SysIPAddress32", text, 0, 5010);
        EXPECT_NE(ip, nullptr);
        return ip;
    }
    // IPM_GETADDRESS: the fields that are not blank, and the address.
    static int get_address(HWND ip, DWORD *address)
    {
        *address = 0xDEADBEEF;
        // The preset value must be overwritten. Even a blank field has to write 0 for the checks
        // against 0 to pass.
        return (int)SendMessageA(ip, IPM_GETADDRESS, 0, (LPARAM)address);
    }
    static std::string shown(HWND ip)
    {
        ui_window_info info;
        // "?" marks a failed query, so it cannot be mistaken for the "" of a blank field.
        return ui_window_query(ip, &info) ? info.address : "?";
    }
    // The EN_CHANGE notices of the field since the log was cleared.
    static int changes(HWND ip)
    {
        int n = 0;
        // Counts only EN_CHANGE notices that carry id 5010 and this field's handle.
        for (const command &c : commands())
            n += c.id == 5010 && c.code == EN_CHANGE && c.control == ip;
        return n;
    }
};

TEST_F(AddressFieldTest, NeedsTheCommonControls)
{
    // The missing class can be seen only before the process's first InitCommonControlsEx, so this
    // check runs on the test's first pass only.
    static bool initialised = false;  // once per process, like the program
    if (!initialised) {
        EXPECT_EQ(make_control(make_test_window(), "SysIPAddress32", "", 0, 5010), nullptr);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANNOT_FIND_WND_CLASS);
        initialised = true;
    }
    EXPECT_NE(make_address_field(), nullptr);
}

TEST_F(AddressFieldTest, SetAndGetAddressRoundTrip)
{
    HWND ip = make_address_field();
    DWORD address;
    // A new field has 0 filled fields, and the reply still writes 0 over the preset address.
    EXPECT_EQ(get_address(ip, &address), 0);  // a new field is blank
    EXPECT_EQ(address, 0u);
    EXPECT_NE(SendMessageA(ip, IPM_ISBLANK, 0, 0), 0);
    struct round_trip {
        LPARAM set;
        const char *shown;
    };
    const round_trip cases[] = {{MAKEIPADDRESS(192, 0, 2, 10), "192.0.2.10"},
                                {MAKEIPADDRESS(255, 255, 255, 255), "255.255.255.255"},
                                {MAKEIPADDRESS(0, 0, 0, 0), "0.0.0.0"},  // four zeros, not blank
                                {MAKEIPADDRESS(10, 0, 0, 1), "10.0.0.1"}};
    for (const round_trip &c : cases) {
        clear_log();
        SendMessageA(ip, IPM_SETADDRESS, 0, c.set);
        // Each IPM_SETADDRESS gives exactly one EN_CHANGE. Even four zeros count as 4 filled
        // fields, and the field is not blank.
        EXPECT_EQ(changes(ip), 1) << c.shown;
        EXPECT_EQ(get_address(ip, &address), 4) << c.shown;
        EXPECT_EQ(address, (DWORD)c.set) << c.shown;
        EXPECT_EQ(SendMessageA(ip, IPM_ISBLANK, 0, 0), 0) << c.shown;
        EXPECT_EQ(shown(ip), c.shown);
    }
    clear_log();
    // Clearing also sends one notice and brings back the blank state of a new field: 0 fields,
    // address 0, IPM_ISBLANK nonzero, empty display.
    SendMessageA(ip, IPM_CLEARADDRESS, 0, 0);
    EXPECT_EQ(changes(ip), 1);
    EXPECT_EQ(get_address(ip, &address), 0);
    EXPECT_EQ(address, 0u);
    EXPECT_NE(SendMessageA(ip, IPM_ISBLANK, 0, 0), 0);
    EXPECT_EQ(shown(ip), "");
}

TEST_F(AddressFieldTest, TypedFieldsCountOnlyWhenFilled)
{
    HWND ip = make_address_field();
    struct typed_case {
        const char *typed;
        int filled;
        DWORD address;  // blank fields as 0
        const char *shown;
    };
    // "10.1" fills two fields and shows "10.1..". "10..3.4" leaves the second field blank, so 3
    // are filled. "300" is held at 255. A fifth group is dropped.
    const typed_case cases[] = {
        {"192.0.2.77", 4, (DWORD)MAKEIPADDRESS(192, 0, 2, 77), "192.0.2.77"},
        {"10.1", 2, (DWORD)MAKEIPADDRESS(10, 1, 0, 0), "10.1.."},
        {"10..3.4", 3, (DWORD)MAKEIPADDRESS(10, 0, 3, 4), "10..3.4"},
        {"300.2.3.4", 4, (DWORD)MAKEIPADDRESS(255, 2, 3, 4), "255.2.3.4"},
        {"1.2.3.4.5", 4, (DWORD)MAKEIPADDRESS(1, 2, 3, 4), "1.2.3.4"},
        {"", 0, 0, ""},
    };
    for (const typed_case &c : cases) {
        clear_log();
        ASSERT_TRUE(headless_set_user_text(ip, c.typed)) << c.typed;
        EXPECT_EQ(changes(ip), 1) << c.typed;
        DWORD address;
        EXPECT_EQ(get_address(ip, &address), c.filled) << c.typed;
        EXPECT_EQ(address, c.address) << c.typed;
        // IPM_ISBLANK answers nonzero exactly when no field is filled.
        EXPECT_EQ(SendMessageA(ip, IPM_ISBLANK, 0, 0) != 0, c.filled == 0) << c.typed;
        EXPECT_EQ(shown(ip), c.shown);
    }
}

TEST_F(AddressFieldTest, WindowTextIsNotTheAddress)
{
    // The real control takes its address only through IPM_SETADDRESS: a
    // creation text or WM_SETTEXT leaves the fields blank and tells nobody,
    // and WM_GETTEXT does not read them.
    HWND ip = make_address_field("192.0.2.10");
    DWORD address;
    EXPECT_EQ(get_address(ip, &address), 0);
    SendMessageA(ip, IPM_SETADDRESS, 0, MAKEIPADDRESS(127, 0, 0, 5));
    clear_log();
    EXPECT_TRUE(SetWindowTextA(ip, "10.0.0.1"));
    EXPECT_EQ(changes(ip), 0);
    EXPECT_EQ(get_address(ip, &address), 4);
    EXPECT_EQ(address, (DWORD)MAKEIPADDRESS(127, 0, 0, 5));
    EXPECT_EQ(shown(ip), "127.0.0.5");
    EXPECT_EQ(text_of(ip), "10.0.0.1");
    EXPECT_EQ(GetWindowTextLengthA(ip), 8);
}

TEST_F(AddressFieldTest, OtherControlsIgnoreTheAddressMessages)
{
    HWND edit = make_control(make_test_window(), "EDIT", "192.0.2.10", 0, 1033);
    DWORD address = 7;
    // An edit answers 0 to IPM_GETADDRESS, leaves the 7 in place, and keeps its text through
    // IPM_CLEARADDRESS.
    EXPECT_EQ(SendMessageA(edit, IPM_GETADDRESS, 0, (LPARAM)&address), 0);
    EXPECT_EQ(address, 7u);
    SendMessageA(edit, IPM_CLEARADDRESS, 0, 0);
    EXPECT_EQ(text_of(edit), "192.0.2.10");
}

TEST_F(ControlsTest, FontIsKeptForTheControl)
{
    HWND w = make_test_window();
    HWND box = make_control(w, "EDIT", "", ES_MULTILINE, 5050);
    LOGFONTA lf{};
    lf.lfHeight = 16;
    lf.lfWidth = 7;
    // snprintf is bounded by lfFaceName's size, so the face name is always terminated.
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Terminal");
    HFONT font = CreateFontIndirectA(&lf);
    SendMessageA(box, WM_SETFONT, (WPARAM)font, TRUE);
    ui_window_info info;
    ASSERT_TRUE(ui_window_query(box, &info));
    // The query returns the font as it was passed: the face name "Terminal" and a width of 7.
    EXPECT_TRUE(info.has_font);
    EXPECT_STREQ(info.font.lfFaceName, "Terminal");
    EXPECT_EQ(info.font.lfWidth, 7);
}

}  // namespace
