// Windows and classes: registration once per name, creation with WM_CREATE
// before the call returns, failures with GetLastError, destruction from
// inside the window's own procedure, handles never reused, geometry.
#include <set>
#include <thread>

#include "platform/ui/ui_test_support.h"

namespace {

using WindowTest = UiTest;

// A procedure that returns -1 from WM_CREATE, which must make CreateWindowExA fail and return
// null.
LRESULT CALLBACK refusing_proc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_CREATE)
        return -1;
    return DefWindowProcA(hwnd, m, wp, lp);
}

TEST_F(WindowTest, ClassRegistersOncePerName)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = logging_proc;
    // Classes stay registered for the whole process, so each repeated run uses a new name: Once0,
    // Once1, and so on.
    static int run = 0;  // classes live for the process; a fresh name per run
    std::string name = "Once" + std::to_string(run++);
    wc.lpszClassName = name.c_str();
    EXPECT_NE(RegisterClassExA(&wc), 0);
    // The same name in upper case, for example ONCE0 for Once0, must be refused as a duplicate.
    std::string upper = "ONCE" + name.substr(4);
    wc.lpszClassName = upper.c_str();  // names are not case-sensitive
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_ALREADY_EXISTS);
    // Button is a system class, so registering that name again must also fail.
    wc.lpszClassName = "Button";
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST_F(WindowTest, CreationFailuresReturnNullWithTheError)
{
    HWND parent = make_test_window();
    struct failure {
        const char *cls;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    // The cases are an unknown class, a child style with no parent, and a child whose parent
    // handle belongs to no window. Each has its expected error code.
    const failure cases[] = {
        {"NoSuchClass", WS_OVERLAPPEDWINDOW, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"BUTTON", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"EDIT", WS_CHILD, (HWND)(uintptr_t)0x7777770, ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const failure &f : cases) {
        // The error is cleared first so that a stale code from an earlier call cannot satisfy the
        // check.
        SetLastError(0);
        HWND w = CreateWindowExA(0, f.cls, "", f.style, 0, 0, 10, 10, f.parent, nullptr, nullptr, nullptr);
        EXPECT_EQ(w, nullptr) << f.cls;
        EXPECT_EQ(GetLastError(), f.error) << f.cls;
    }
    // The class name is given in lower case while the control uses "EDIT". The test expects it to
    // match anyway and exactly one creation to fail, so the next one succeeds.
    headless_fail_creations("edit", 1);
    EXPECT_EQ(make_control(parent, "EDIT", "", 0, 1), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_NE(make_control(parent, "EDIT", "", 0, 1), nullptr);

    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = refusing_proc;
    wc.lpszClassName = "Refusing";
    // The result is not checked because on a repeated run the class already exists with the same
    // procedure.
    RegisterClassExA(&wc);
    EXPECT_EQ(CreateWindowExA(0, "Refusing", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
}

TEST_F(WindowTest, WmCreateRunsBeforeCreationReturnsWithTheCreationData)
{
    int param = 0;
    HINSTANCE seen_instance = nullptr;
    HWND seen = nullptr;
    bool child_made = false;
    test_hook() = [&](HWND hwnd, UINT m, WPARAM, LPARAM lp, LRESULT *r) {
        if (m != WM_CREATE)
            return false;
        const CREATESTRUCTA *cs = (const CREATESTRUCTA *)lp;
        seen_instance = cs->hInstance;
        seen = hwnd;
        EXPECT_EQ(cs->lpCreateParams, &param);
        // Children and message boxes work during creation.
        child_made = make_control(hwnd, "BUTTON", "Prev", 0, 1011) != nullptr;
        MoveWindow(hwnd, 0, 0, 700, 448, TRUE);
        *r = 0;
        return true;
    };
    HWND w = CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, test_class_name(), "Tikora", WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             GetModuleHandleA(nullptr), &param);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seen, w);
    EXPECT_EQ(seen_instance, GetModuleHandleA(nullptr));
    EXPECT_TRUE(child_made);
    EXPECT_EQ((HINSTANCE)GetWindowLongPtrA(w, GWLP_HINSTANCE), GetModuleHandleA(nullptr));
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(r.right - r.left, 700);
    EXPECT_EQ(r.bottom - r.top, 448);
    // The last WM_SIZE packs the client width into the low word of lParam and the height into the
    // high word. Here the test expects the same 700 by 448 as the outer rectangle.
    std::vector<logged_message> sizes = test_messages(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(sizes.back().lParam), 700);
    EXPECT_EQ(HIWORD(sizes.back().lParam), 448);
}

TEST_F(WindowTest, DefaultSizeFrameAndChildGeometry)
{
    headless_set_default_rect(20, 30, 640, 480);
    headless_set_frame(4, 40, 4, 4);
    // With CW_USEDEFAULT for x and for the width, the y and height given as 0 are ignored too, and
    // the default rectangle is used.
    HWND w = CreateWindowExA(0, test_class_name(), "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT,
                             0, nullptr, nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    // The default rectangle gives a right edge of 20 + 640 = 660. The frame of 4, 40, 4 and 4
    // leaves a client area of 640 - 4 - 4 = 632 by 480 - 40 - 4 = 436.
    EXPECT_EQ(r.right, 660);
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 632);
    EXPECT_EQ(r.bottom, 436);
    HWND child = make_control(w, "STATIC", "", 0, 7, 10, 20, 30, 16);
    GetWindowRect(child, &r);
    // The child's position in the client area is added to the parent's origin and the frame,
    // giving 34 and 90 on screen. The control has no frame of its own, so its client width is its
    // full 30.
    EXPECT_EQ(r.left, 20 + 4 + 10);
    EXPECT_EQ(r.top, 30 + 40 + 20);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 7);
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & (LONG_PTR)WS_CHILD);
}

// Menu item 99 sends WM_CLOSE, which DefWindowProcA turns into WM_DESTROY. Inside WM_DESTROY the
// text length query arrives as WM_GETTEXTLENGTH and still finds "test", 4 characters. The
// WM_COMMAND code then continues and records WM_NULL. The edit control uses its own class
// procedure, so only the parent's messages reach the hook.
TEST_F(WindowTest, ExitDestroysFromInsideTheWindowsOwnProcedure)
{
    HWND w = make_test_window();
    HWND child = make_control(w, "EDIT", "", 0, 3);
    std::vector<UINT> order;
    bool alive_in_destroy = false;
    test_hook() = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT *r) {
        order.push_back(m);
        if (m == WM_COMMAND && LOWORD(wp) == 99) {
            SendMessageA(hwnd, WM_CLOSE, 0, 0);  // E&xit
            order.push_back(WM_NULL);            // the procedure goes on afterwards
            *r = 0;
            return true;
        }
        if (m == WM_DESTROY) {
            alive_in_destroy = GetWindowTextLengthA(hwnd) == 4;  // still usable
            PostQuitMessage(0);
        }
        return false;
    };
    headless_menu(w, 99);
    const std::vector<UINT> expected = {WM_COMMAND, WM_CLOSE, WM_DESTROY, WM_GETTEXTLENGTH, WM_NULL};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(alive_in_destroy);
    ui_window_info info;
    // Destroying the parent also took its child, and a second DestroyWindow fails with the
    // invalid-handle error.
    EXPECT_FALSE(ui_window_query(w, &info));
    EXPECT_FALSE(ui_window_query(child, &info));
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    MSG msg;
    // The quit posted during WM_DESTROY is still queued, so GetMessageA returns 0.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
}

TEST_F(WindowTest, CloseBoxSendsWmClose)
{
    HWND w = make_test_window();
    headless_close(w);
    EXPECT_EQ(test_messages(WM_CLOSE).size(), 1u);
    // The close box produces exactly one WM_CLOSE. The hook is unset, so the default handling
    // destroys the window exactly once.
    EXPECT_EQ(test_messages(WM_DESTROY).size(), 1u);  // by DefWindowProcA
}

// Across 50 rounds all 100 handles are different, even though each round's windows are destroyed
// before the next are made. Afterwards not one of them can be queried.
TEST_F(WindowTest, HandlesAreNeverReused)
{
    std::set<HWND> seen;
    for (int i = 0; i < 50; ++i) {
        HWND w = make_test_window();
        HWND c = make_control(w, "BUTTON", "", 0, 1);
        EXPECT_TRUE(seen.insert(w).second);
        EXPECT_TRUE(seen.insert(c).second);
        DestroyWindow(w);
    }
    ui_window_info info;
    for (HWND w : seen)
        EXPECT_FALSE(ui_window_query(w, &info));
}

TEST_F(WindowTest, LastErrorIsPerThread)
{
    SetLastError(0);
    DWORD other = 0;
    std::thread([&] {
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        other = GetLastError();
    }).join();
    EXPECT_EQ(other, (DWORD)ERROR_CANNOT_FIND_WND_CLASS);
    // The worker's failed creation changes only its own last error, so this thread still reads 0.
    EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(WindowTest, ShowMoveAndFindTheLatestWindowOfAClass)
{
    HWND first = make_test_window();
    HWND second = make_test_window();
    // The class name matches whatever its case, and the newest window of the class is the one
    // found.
    EXPECT_EQ(headless_find_window("uitest"), second);
    // ShowWindow returns whether the window was visible before the call. It returns false first
    // because the window started hidden, then true because it is now visible.
    EXPECT_FALSE(ShowWindow(first, SW_SHOWNOACTIVATE));
    EXPECT_TRUE(ShowWindow(first, SW_HIDE));
    clear_log();
    MoveWindow(first, 0, 0, 480, 288, TRUE);
    ASSERT_EQ(test_messages(WM_SIZE).size(), 1u);
    // Moving without changing the size sends no WM_SIZE, so the count stays at 1.
    MoveWindow(first, 10, 10, 480, 288, TRUE);  // same size: no WM_SIZE
    EXPECT_EQ(test_messages(WM_SIZE).size(), 1u);
    headless_resize(first, 300, 200);
    std::vector<logged_message> sizes = test_messages(WM_SIZE);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(LOWORD(sizes[1].lParam), 300);
    EXPECT_EQ(HIWORD(sizes[1].lParam), 200);
}

TEST_F(WindowTest, OtherThreadsCannotChangeAWindow)
{
    HWND w = make_test_window();
    BOOL destroyed = TRUE, moved = TRUE;
    // dc starts as a non-null value, so reading nullptr afterwards proves GetDC ran on the other
    // thread and failed.
    HDC dc = (HDC)1;
    std::thread([&] {
        destroyed = DestroyWindow(w);
        moved = MoveWindow(w, 0, 0, 1, 1, FALSE);
        dc = GetDC(w);
    }).join();
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(moved);
    EXPECT_EQ(dc, nullptr);
    ui_window_info info;
    // The window survives every attempt made from the other thread.
    EXPECT_TRUE(ui_window_query(w, &info));
}

}  // namespace
