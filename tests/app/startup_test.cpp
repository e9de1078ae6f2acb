// Tests of the start-up roads on the headless backend: the main window with
// and without its clock timer, the debug window, the usage window, and the
// failures that end the program before its loop.
#include "main_window_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "app/startup.h"
#include "app/usage_window.h"
#include "diag/debug_fake.h"
#include "diag/debug_log.h"
#include "ntp/text/address_text.h"
#include "platform/clock/clock_fake.h"
#include "platform/clock/time_helpers.h"

namespace {

class StartupTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        debug_fake_reset();
        // Just after a whole second, so the wait for it ends at once.
        SYSTEMTIME st{2024, 3, 0, 1, 9, 5, 7, 3};
        FILETIME ft;
        SystemTimeToFileTime(&st, &ft);
        clock_fake_install(filetime_to_u64(&ft), 1000);
        writeHosts(2);
    }
    void TearDown() override
    {
        debug_fake_reset();
        std::remove("debugwin-out.txt");
        MainWindowTest::TearDown();
    }

    // Runs the program with text; once a window of the class has appeared
    // (and, when asked, the clock has been drawn) the user closes it.
    int runAndClose(const char *text, const char *closeClass, bool waitForClock = false)
    {
        std::thread user([closeClass, waitForClock] {
            // A deadline of real time, not a count of tries: under the
            // sanitizers on a busy machine the window and the timer's first
            // tick can take far longer than a few hundred steps.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            HWND w = nullptr;
            while (!w && std::chrono::steady_clock::now() < deadline) {
                w = headless_find_window(closeClass);
                if (!w)
                    Sleep(1);
            }
            while (waitForClock && !headless_find_text("UTC", nullptr) &&
                   std::chrono::steady_clock::now() < deadline) {
                clock_fake_step_ms(100);
                Sleep(1);
            }
            if (w)
                headless_close(w);
        });
        int code = runTikora(GetModuleHandleA(nullptr), text, SW_SHOWNORMAL);
        user.join();
        return code;
    }
};

TEST_F(StartupTest, MainWindowWithClockEndsWithZero)
{
    EXPECT_EQ(runAndClose("", "MAIN", true), 0);
    EXPECT_TRUE(headless_find_text("UTC", nullptr)) << "timer 1 drew the clock";
    EXPECT_EQ(headless_find_window("Debugwin"), nullptr);
    EXPECT_EQ(headless_box_count(), 0);
    EXPECT_EQ(mainWin.timeoutMs, 300);
    EXPECT_TRUE(isIpv4Text(ownAddress));
}

TEST_F(StartupTest, WithoutTimerNoClockIsDrawn)
{
    EXPECT_EQ(runAndClose("-t", "MAIN"), 0);
    EXPECT_FALSE(headless_find_text("UTC", nullptr));
    EXPECT_TRUE(headless_find_text("DNS", nullptr)) << "the main window was painted";
}

TEST_F(StartupTest, DebugWindowOpensAndLogsTheStartLine)
{
    writeFile("debugwin-out.txt", "1: an earlier run\n");
    EXPECT_EQ(runAndClose("-dw2", "Debugwin"), 0);
    EXPECT_EQ(fileText("debugwin-out.txt"), "1: an earlier run\n1: debug lev = 2\n");
    EXPECT_EQ(debug_line_count(), 1);
}

TEST_F(StartupTest, NoDebugWindowForLevelZeroOrBelow)
{
    EXPECT_EQ(runAndClose("-dw0 -dw-3", "MAIN"), 0);
    EXPECT_EQ(debug_line_count(), 0);
    std::ifstream dump("debugwin-out.txt");
    EXPECT_FALSE(dump.good());
}

TEST_F(StartupTest, UnrecognisedSwitchShowsOnlyTheUsageWindow)
{
    EXPECT_EQ(runAndClose("-s -x", "Help"), 0);
    EXPECT_TRUE(headless_find_text("usage:", nullptr));
    EXPECT_FALSE(headless_find_text("DNS", nullptr)) << "no main window";
}

TEST_F(StartupTest, UsageLinesAlsoGoToStandardError)
{
    const std::string usage =
        std::string(USAGE_LINES[0]) + "\n" + USAGE_LINES[1] + "\n" + USAGE_LINES[2] + "\n";
    for (const char *text : {"-h", "--help", "-x", "-s -?"}) {
        SCOPED_TRACE(text);
        headless_reset();
        testing::internal::CaptureStderr();
        EXPECT_EQ(runAndClose(text, "Help"), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), usage);
        EXPECT_TRUE(headless_find_text(USAGE_LINES[0], nullptr)) << "and the window shows them";
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(runAndClose("-t", "MAIN"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a normal start writes nothing";
}

TEST_F(StartupTest, MainWindowThatCannotBeCreated)
{
    headless_fail_creations("MAIN", 1);
    EXPECT_EQ(runTikora(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL), 0);
    headless_box box;
    ASSERT_TRUE(headless_box_at(headless_box_count() - 1, &box));
    EXPECT_STREQ(box.text, "error id=8\r\n");
    EXPECT_STREQ(box.caption, "error");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, nullptr);
}

TEST_F(StartupTest, TimerThatCannotBeSetEndsBeforeTheLoop)
{
    headless_fail_timers(1);
    EXPECT_EQ(runTikora(GetModuleHandleA(nullptr), "", SW_SHOWNORMAL), 0);
    headless_box box;
    ASSERT_EQ(headless_box_count(), 1);
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "error in SetTimer time");
    EXPECT_STREQ(box.caption, "Tikora");
    EXPECT_EQ(box.type, MB_ICONWARNING);
    EXPECT_EQ(box.owner, mainWindow);
}

TEST(FindOwnAddress, GivesADottedAddress) { EXPECT_TRUE(isIpv4Text(findOwnAddress())); }

}  // namespace
