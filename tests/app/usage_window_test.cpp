// Tests of the usage window and the about box: their exact texts, where the
// usage lines are drawn, and that closing the usage window ends its loop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/about_box.h"
#include "app/usage_window.h"
#include "platform/ui/headless/headless.h"

namespace {

TEST(UsageWindow, DrawsItsThreeLinesAndEndsWhenClosed)
{
    headless_reset();
    // The window runs its own loop on this thread; the user closes it from
    // outside once it has been painted.
    std::thread user([] {
        // A deadline of real time, not a count of tries, which a busy
        // machine under the sanitizers can overrun.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        HWND help = nullptr;
        while (!help && std::chrono::steady_clock::now() < deadline) {
            help = headless_find_window("Help");
            if (!help)
                Sleep(1);
        }
        while (!headless_find_text("usage:", nullptr) && std::chrono::steady_clock::now() < deadline)
            Sleep(1);
        if (help)
            headless_close(help);
    });
    EXPECT_EQ(showUsage(GetModuleHandleA(nullptr)), 0);
    user.join();

    const struct {
        const char *text;
        int y;
    } lines[] = {
        {"usage:", 16},
        {"       -s  search window", 32},
        {"        0.0.0.0    search window with IPV4", 48},
    };
    for (const auto &line : lines) {
        headless_op op;
        ASSERT_TRUE(headless_find_text(line.text, &op)) << line.text;
        EXPECT_EQ(op.x, 7);
        EXPECT_EQ(op.y, line.y);
    }
    EXPECT_EQ(headless_find_window("Help"), nullptr);
    headless_reset();
}

TEST(UsageWindow, CreationFailureIsReported)
{
    headless_reset();
    headless_fail_creations("Help", 1);
    EXPECT_EQ(showUsage(GetModuleHandleA(nullptr)), -1);
    headless_box box;
    ASSERT_TRUE(headless_box_at(headless_box_count() - 1, &box));
    EXPECT_STREQ(box.text, "error id=8\r\n");
    EXPECT_STREQ(box.caption, "error at help");
    headless_reset();
}

TEST(AboutBox, ThreeLinesEachEndedByALineBreak)
{
    headless_reset();
    EXPECT_STREQ(aboutText(), "Tikora ver 1, 0, 1\nFileVersion: 1,0,1,5\nCopyright (C) the Tikora authors\n");
    showAbout(nullptr);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, aboutText());
    EXPECT_STREQ(box.caption, "about Tikora");
    EXPECT_EQ(box.type, MB_OK);
    headless_reset();
}

}  // namespace
