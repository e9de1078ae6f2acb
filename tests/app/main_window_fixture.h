// A main window on the headless backend, made in a temporary folder that
// holds the host file it reads at creation.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host_rows.h"
#include "app/main_window.h"
#include "app/startup_state.h"
#include "app/timeout_entry.h"
#include "hostlist/host_table.h"
#include "platform/ui/headless/headless.h"

class MainWindowTest : public ::testing::Test {
protected:
    std::string folder;
    std::string oldFolder;
    HWND window = nullptr;

    void SetUp() override
    {
        headless_reset();
        clock_use_real();
        timeoutMs = DEFAULT_TIMEOUT_MS;
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldFolder = cwd;
        char pattern[] = "/tmp/tikora-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }

    void TearDown() override
    {
        headless_reset();
        clock_use_real();
        initHl();
        std::remove((folder + "/ntphosts.txt").c_str());
        EXPECT_EQ(chdir(oldFolder.c_str()), 0);
        rmdir(folder.c_str());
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

    static std::string textOf(HWND control)
    {
        char text[1024] = "";
        GetWindowTextA(control, text, sizeof text);
        return text;
    }

    static std::vector<headless_op> opsOn(HWND target)
    {
        std::vector<headless_op> out;
        headless_op op;
        for (int k = 0; headless_op_at(k, &op); k++)
            if (op.target == target)
                out.push_back(op);
        return out;
    }

    // The text the latest drawing of an owner-drawn cell put in it, "" none.
    static std::string cellText(HWND cell)
    {
        std::string text;
        for (const headless_op &op : opsOn(cell))
            if (op.kind == HEADLESS_RECTANGLE)
                text.clear();
            else if (op.kind == HEADLESS_TEXT_OUT)
                text = op.text;
        return text;
    }

    // The fill colour of the latest drawing of a cell.
    static COLORREF cellColour(HWND cell)
    {
        COLORREF colour = 0xFFFFFFFFu;
        for (const headless_op &op : opsOn(cell))
            if (op.kind == HEADLESS_RECTANGLE)
                colour = op.brush_colour;
        return colour;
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
