// A main window on the headless backend, made in a fresh working folder that
// holds the host file it reads at creation, and the user's actions on it.
// The fault tests build on it too.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "app/host_rows.h"
#include "app/main_state.h"
#include "app/main_window.h"
#include "app/startup_state.h"
#include "app/timeout_entry.h"
#include "hostlist/host_table.h"
#include "platform/clock/clock.h"
#include "platform/clock/clock_fake.h"
#include "platform/ui/headless/headless.h"
#include "tests/common/headless_reading.h"
#include "tests/common/work_folder.h"

class MainWindowTest : public ::testing::Test {
protected:
    work_folder folder;
    HWND window = nullptr;

    void SetUp() override
    {
        headless_reset();
        clock_fake_remove();
        initHl();
        mainWin.timeoutMs = DEFAULT_TIMEOUT_MS;
        folder.enter("app");
    }

    void TearDown() override
    {
        headless_reset();
        clock_fake_remove();
        initHl();
        folder.leave();
    }

    // count hosts named h00.test, h01.test, ...
    void writeHosts(int count)
    {
        FILE *f = fopen("ntphosts.txt", "w");
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < count; k++)
            fprintf(f, "h%02d.test\n", k);
        fclose(f);
    }

    HWND open()
    {
        window = createMainWindow(GetModuleHandleA(nullptr));
        EXPECT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
        headless_pump();
        return window;
    }

    HWND child(int id) { return ui_child_by_id(window, id); }

    void click(int id)
    {
        headless_click(child(id));
        headless_pump();
    }

    // A menu command, as the user picks it.
    void command(int id)
    {
        headless_menu(window, id);
        headless_pump();
    }

    static RECT rectOf(HWND control)
    {
        ui_window_info info{};
        EXPECT_TRUE(ui_window_query(control, &info));
        return info.rect;
    }
};

inline bool operator==(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream &operator<<(std::ostream &out, const RECT &r)
{
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
