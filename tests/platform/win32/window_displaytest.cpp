// A real window of the Windows build, under Wine on a display of its own:
// a window class that names the menu and the icon of the resource script,
// as the main and the search window do, gets both on its window.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui.h"
#include "res/resources.h"

namespace {

LRESULT CALLBACK plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(WindowOnADisplay, ClassMenuAndIconReachTheWindow)
{
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    for (const char *menuName : {"MainMenu", "SearchMenu"}) {
        const std::string className = std::string("TikoraTest") + menuName;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = plainProc;
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(instance, "TIKORAICON");
        wc.hIconSm = wc.hIcon;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszMenuName = menuName;
        wc.lpszClassName = className.c_str();
        ASSERT_NE(wc.hIcon, nullptr);
        ASSERT_NE(RegisterClassExA(&wc), 0) << GetLastError();

        const HWND window = CreateWindowExA(0, className.c_str(), "Tikora test", WS_OVERLAPPEDWINDOW, 10, 10,
                                            400, 300, nullptr, nullptr, instance, nullptr);
        ASSERT_NE(window, nullptr) << GetLastError();
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);

        const HMENU menu = GetMenu(window);
        ASSERT_NE(menu, nullptr) << menuName;
        const res_menu *table = res_find_menu(menuName);
        EXPECT_EQ(GetMenuItemCount(menu), table->count) << menuName;
        const HMENU file = GetSubMenu(menu, 0);
        EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(table->popups[0].items[0].id)) << menuName;
        EXPECT_NE(GetClassLongPtrA(window, GCLP_HICON), 0) << menuName;
        EXPECT_NE(GetClassLongPtrA(window, GCLP_HICONSM), 0) << menuName;

        // The menu bar takes its room above the client area.
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        EXPECT_GT((outer.bottom - outer.top) - client.bottom, GetSystemMetrics(SM_CYMENU)) << menuName;

        EXPECT_TRUE(DestroyWindow(window));
        EXPECT_TRUE(UnregisterClassA(className.c_str(), instance));
    }
}

}  // namespace
