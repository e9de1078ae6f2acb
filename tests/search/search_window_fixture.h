// The search window on the headless backend, in a fresh working folder, for
// the search tests and the fault tests: opening it, the user's actions on it,
// and a tear-down that stops a search still running and waits until its
// threads have ended. A test puts its own exchange hooks in after SetUp.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "diag/window_font.h"
#include "search/search_engine.h"
#include "search/search_window.h"
#include "tests/common/headless_reading.h"
#include "tests/common/work_folder.h"

// The address an address control holds, read through the control's own
// messages as the real one must be read; "" for a blank control or none.
inline std::string addressOf(HWND control)
{
    if (control == nullptr || SendMessageA(control, IPM_ISBLANK, 0, 0) != 0)
        return "";
    DWORD address = 0;
    SendMessageA(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(FIRST_IPADDRESS(address)),
             static_cast<unsigned>(SECOND_IPADDRESS(address)),
             static_cast<unsigned>(THIRD_IPADDRESS(address)),
             static_cast<unsigned>(FOURTH_IPADDRESS(address)));
    return text;
}

class SearchWindowFixture : public ::testing::Test {
protected:
    work_folder folder;
    HWND window = nullptr;

    void SetUp() override
    {
        headless_reset();
        window_fonts_reset();
        searchHooks = searchDefaultHooks();
        searchTimeoutMs = 300;
        folder.enter("search");
    }
    // A test whose exchange can hold a search thread lets it go first.
    void TearDown() override
    {
        if (searchWin.window != nullptr && searchWin.searchState != 0)
            headless_click(ui_child_by_id(searchWin.window, SEARCH_ID_STOP));
        EXPECT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }, 20000));
        headless_reset();
        searchHooks = searchDefaultHooks();
        folder.leave();
    }

    HWND open(const char *start)
    {
        window = searchWindowCreate(GetModuleHandleA(nullptr), start);
        headless_pump();
        return window;
    }
    HWND child(int id) { return ui_child_by_id(window, id); }
    void click(int id)
    {
        headless_click(child(id));
        headless_pump();
    }
    // The user types a timeout into the box and applies it.
    void setTimeout(int ms)
    {
        ASSERT_TRUE(headless_set_user_text(child(SEARCH_ID_TIMEOUT_BOX), std::to_string(ms).c_str()));
        click(SEARCH_ID_TIMEOUT_BUTTON);
        ASSERT_EQ(searchTimeoutMs.load(), ms);
    }
    void stopAndWait()
    {
        headless_click(child(SEARCH_ID_STOP));
        ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    }
};
