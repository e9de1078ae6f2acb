// Tests of the clock adjustment: choosing a server's shift (the pending move
// adds up over several choices, answered shifts are re-expressed, a 0 ms
// answer counts), shifts that are refused (answers that are no time source,
// shifts read from the host file), and ADJUST-> on the fake clock (file-time
// units, millisecond truncation, the privilege and other errors, values
// refused before the clock is touched).
#include "main_window_fixture.h"

#include <cmath>
#include <limits>

#include "app/clock_adjust.h"
#include "app/main_ids.h"
#include "platform/clock/clock_fake.h"
#include "platform/clock/time_helpers.h"

namespace {

// 2024-03-01 12:00:00.000 UTC in file-time units (a whole millisecond).
constexpr uint64_t T0 = 133537680000000000ull;

class ClockAdjustTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        clock_fake_install(T0, 1000);
    }

    // Hosts A (+1.5 s), B (+1.2 s), C (timed out, shift 0.7 kept from an
    // older answer), D (never answered) and E (answered in 0 ms, +2.0 s).
    void openWithAnswers()
    {
        writeHosts(5);
        open();
        const struct {
            int resp;
            double shift;
        } results[] = {{12, 1.5}, {30, 1.2}, {HL_RESP_TIMEOUT, 0.7}, {HL_RESP_NONE, 0.0}, {0, 2.0}};
        for (int i = 0; i < 5; i++) {
            setHlAddress(i, "192.0.2.1");
            checked(i, results[i].resp, results[i].shift);
        }
        refreshRows(window, mainWin.pageTop);
        headless_pump();
    }

    // What a check of this run leaves in entry i: a stratum 2 answer that is
    // a time source, unless the test changes it afterwards.
    static void checked(int i, int resp, double shift)
    {
        clearResultHl(i);
        hl_entry answer{};
        answer.resp = resp;
        answer.shift = shift;
        answer.vn = 4;
        answer.stratum = 2;
        answer.leap = 0;
        storeHlResult(i, &answer);
    }

    void clickShift(int r)
    {
        headless_click(child(ID_ROW_SHIFT + r));
        headless_pump();
    }

    void pressAdjust()
    {
        headless_click(child(ID_ADJUST));
        headless_pump();
    }

    // The one box a refused click showed: owned by the main window.
    std::string refusalBox()
    {
        headless_box box{};
        EXPECT_EQ(headless_box_count(), 1);
        if (!headless_box_at(0, &box))
            return "";
        EXPECT_STREQ(box.caption, "Info");
        EXPECT_EQ(box.type, (UINT)(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(box.owner, window);
        return box.text;
    }

    std::string lastBoxText()
    {
        headless_box box{};
        if (!headless_box_at(headless_box_count() - 1, &box))
            return "";
        EXPECT_STREQ(box.caption, "Error");
        EXPECT_EQ(box.type & MB_ICONWARNING, MB_ICONWARNING);
        EXPECT_EQ(box.owner, nullptr);
        return box.text;
    }
};

TEST_F(ClockAdjustTest, ChoosingAServerReexpressesTheAnsweredShifts)
{
    openWithAnswers();
    clickShift(0);
    EXPECT_DOUBLE_EQ(mainWin.pendingShift, 1.5);
    headless_op op;
    EXPECT_TRUE(headless_find_text("      +1.500 sec", &op));
    EXPECT_EQ(hlShift(0), 0.0);
    EXPECT_NEAR(hlShift(1), -0.3, 1e-12);
    EXPECT_EQ(hlShift(2), 0.7);  // the timed-out host keeps its shift
    EXPECT_EQ(hlShift(3), 0.0);
    EXPECT_NEAR(hlShift(4), 0.5, 1e-12);  // a 0 ms answer is an answer
    EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 0)), " +0ms");
    EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 1)), "-300ms");
    EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 2)), "-");

    pressAdjust();
    EXPECT_EQ(clock_fake_set_count(), 1);
    EXPECT_EQ(clock_fake_last_set(), T0 + 15000000);
    EXPECT_EQ(mainWin.pendingShift, 0.0);
    EXPECT_TRUE(headless_find_text("      +0.000 sec", &op));
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(ClockAdjustTest, SecondChoiceAddsToThePendingMove)
{
    openWithAnswers();
    clickShift(0);
    clickShift(1);
    // B is 0.3 s behind A: the PC must move 1.2 s, B's own shift.
    EXPECT_NEAR(mainWin.pendingShift, 1.2, 1e-12);
    EXPECT_NEAR(hlShift(1), 0.0, 1e-12);
    EXPECT_NEAR(hlShift(0), 0.3, 1e-12);
    EXPECT_EQ(hlShift(2), 0.7);
    headless_op op;
    EXPECT_TRUE(headless_find_text("      +1.200 sec", &op));

    pressAdjust();
    EXPECT_EQ(clock_fake_last_set(), T0 + 12000000);
}

TEST_F(ClockAdjustTest, RowsWithoutAnAnswerChangeNothing)
{
    openWithAnswers();
    for (int r : {2, 3, 7}) {  // timeout, none, a free row
        SCOPED_TRACE(r);
        clickShift(r);
        EXPECT_EQ(mainWin.pendingShift, 0.0);
        EXPECT_EQ(hlShift(0), 1.5);
        EXPECT_EQ(hlShift(1), 1.2);
        EXPECT_EQ(hlShift(4), 2.0);
    }
    EXPECT_EQ(headless_box_count(), 0);
}

// The nearest servers, the best ones, answer within the millisecond.
TEST_F(ClockAdjustTest, AnAnswerInZeroMillisecondsIsPicked)
{
    openWithAnswers();
    clickShift(4);
    EXPECT_DOUBLE_EQ(mainWin.pendingShift, 2.0);
    EXPECT_EQ(hlShift(4), 0.0);
    EXPECT_NEAR(hlShift(0), -0.5, 1e-12);
    EXPECT_TRUE(headless_find_text("      +2.000 sec", nullptr));
    EXPECT_EQ(headless_box_count(), 0);
    pressAdjust();
    EXPECT_EQ(clock_fake_last_set(), T0 + 20000000);
}

// Answers shown as they came, whose shift may not set the clock: the shift
// cell is drawn on the rejected colour, and a click shows why and changes
// nothing.
TEST_F(ClockAdjustTest, AnswerThatIsNoTimeSourceIsNeverPicked)
{
    const struct {
        const char *what;
        int stratum, leap, no_transmit;
        const char *code;
        const char *box;
    } cases[] = {
        {"leap indicator 3", 2, 3, 0, "192.0.2.7", "not a time source: not synchronised"},
        {"kiss code", 0, 0, 0, "[RATE]", "not a time source: kiss code RATE"},
        {"stratum 16", 16, 0, 0, "Reserved st:16 ", "not a time source: stratum 16"},
        {"zero transmit time", 1, 0, 1, "GPS", "not a time source: no transmit time"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        headless_reset();
        initHl();
        mainWin.pendingShift = 0.0;
        openWithAnswers();
        // Row 1 gets the answer under test, 109.6 months ahead as a zero
        // transmit time reads.
        clearResultHl(1);
        hl_entry answer{};
        answer.resp = 30;
        answer.shift = 2085978496.0 - 1709294400.0;
        answer.vn = 4;
        answer.stratum = c.stratum;
        answer.leap = c.leap;
        answer.no_transmit = c.no_transmit;
        snprintf(answer.code, sizeof answer.code, "%s", c.code);
        storeHlResult(1, &answer);
        refreshRows(window, mainWin.pageTop);
        headless_pump();

        // Shown for what it is: the row as any answer, the shift on (255, 128, 30).
        EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 1)), "+142.9mon");
        EXPECT_EQ(textOf(child(ID_ROW_CODE + 1)), c.code);
        EXPECT_EQ(cellColour(child(ID_ROW_SHIFT + 1)), RGB(255, 128, 30));
        EXPECT_EQ(cellColour(child(ID_ROW_SHIFT + 0)), RGB(230, 230, 235));

        clickShift(1);
        EXPECT_EQ(refusalBox(), c.box);
        EXPECT_EQ(mainWin.pendingShift, 0.0);
        EXPECT_EQ(hlShift(0), 1.5);
        EXPECT_EQ(hlShift(1), answer.shift);
        pressAdjust();
        EXPECT_EQ(clock_fake_last_set(), T0);  // ADJUST-> moves by nothing
    }
}

TEST_F(ClockAdjustTest, ShiftReadFromTheHostFileIsRefusedUntilChecked)
{
    // Saved hours ago, when the PC was an hour behind this server.
    FILE *f = fopen("ntphosts.txt", "w");
    ASSERT_NE(f, nullptr);
    fputs("old.test 0 192.0.2.1 15     3600.000 4 2 GPS\n", f);
    fputs("new.test 0 192.0.2.2 20        0.250 4 2 GPS\n", f);
    fclose(f);
    open();
    EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 0)), "+1h");
    EXPECT_EQ(cellColour(child(ID_ROW_SHIFT + 0)), RGB(230, 230, 235));

    clickShift(0);
    EXPECT_EQ(refusalBox(), "check the server first: this shift was read from the host file");
    EXPECT_EQ(mainWin.pendingShift, 0.0);
    EXPECT_EQ(hlShift(0), 3600.0);
    EXPECT_EQ(hlShift(1), 0.25);

    // A check of the other row makes only that one pickable.
    checked(1, 20, 0.5);
    clickShift(1);
    EXPECT_EQ(mainWin.pendingShift, 0.5);
    EXPECT_EQ(headless_box_count(), 1);

    // Once row 0 is checked again, its fresh shift can be picked.
    checked(0, 15, 1.5);
    keepShiftReference(0);
    clickShift(0);
    EXPECT_DOUBLE_EQ(mainWin.pendingShift, 1.5);
    EXPECT_EQ(headless_box_count(), 1);
}

TEST_F(ClockAdjustTest, PendingMoveInFileTimeUnits)
{
    const struct {
        double seconds;
        int64_t units;    // the move, truncated toward zero
        int64_t applied;  // what the calendar time keeps: whole milliseconds, rounded down
    } cases[] = {
        {-0.25, -2500000, -2500000},
        {0.12345678, 1234567, 1230000},
        {-0.12345678, -1234567, -1240000},  // the dropped part lies below: earlier
        {0.0, 0, 0},
        {86400.0 * 365, 315360000000000, 315360000000000},
    };
    openWithAnswers();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        int64_t units = 0;
        ASSERT_EQ(shiftToFileTimeUnits(c.seconds, &units), 0);
        EXPECT_EQ(units, c.units);
        mainWin.pendingShift = c.seconds;
        int before = clock_fake_set_count();
        EXPECT_EQ(setClock(), 0);
        EXPECT_EQ(clock_fake_set_count(), before + 1);
        EXPECT_EQ((int64_t)(clock_fake_last_set() - T0), c.applied);
        EXPECT_EQ(mainWin.pendingShift, 0.0);
    }
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(ClockAdjustTest, RefusedSetKeepsThePendingMove)
{
    const struct {
        DWORD error;
        const char *text;
    } cases[] = {
        {1314, "PRIVILEGE NOT HELD"},
        {5, "SetSystemTime error:5"},
        {31, "SetSystemTime error:31"},
    };
    openWithAnswers();
    clickShift(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        clock_fake_fail_set(c.error);
        headless_ops_clear();
        pressAdjust();
        EXPECT_EQ(lastBoxText(), c.text);
        EXPECT_EQ(clock_fake_set_count(), 0);
        EXPECT_DOUBLE_EQ(mainWin.pendingShift, 1.5);
        // The window is not invalidated: the top line is not painted again.
        headless_op op;
        EXPECT_FALSE(headless_find_text("      +1.500 sec", &op));
    }
    // A retry once the right is there succeeds with the kept value.
    clock_fake_fail_set(0);
    pressAdjust();
    EXPECT_EQ(clock_fake_last_set(), T0 + 15000000);
}

TEST_F(ClockAdjustTest, ValuesWithoutACalendarTimeAreRefused)
{
    const double refused[] = {
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        1e300,
        -1e300,
        -1.4e10,  // before 1601
        9.2e11,   // after 30827
    };
    openWithAnswers();
    for (double seconds : refused) {
        SCOPED_TRACE(seconds);
        mainWin.pendingShift = seconds;
        int boxes = headless_box_count();
        EXPECT_EQ(setClock(), -1);
        EXPECT_EQ(headless_box_count(), boxes + 1);
        EXPECT_EQ(lastBoxText(), "SetSystemTime error:87");
        EXPECT_EQ(clock_fake_set_count(), 0);
        if (std::isnan(seconds))
            EXPECT_TRUE(std::isnan(mainWin.pendingShift));
        else
            EXPECT_EQ(mainWin.pendingShift, seconds);
    }
    int64_t units;
    EXPECT_EQ(shiftToFileTimeUnits(std::numeric_limits<double>::quiet_NaN(), &units), -1);
    EXPECT_EQ(shiftToFileTimeUnits(9.3e11, &units), -1);  // 9.3e18 units: beyond 64 bits

    // Far, but still within the calendar: 1.3e10 s back is the year 1612.
    mainWin.pendingShift = -1.3e10;
    EXPECT_EQ(setClock(), 0);
    SYSTEMTIME st;
    FILETIME ft = filetime_from_u64(clock_fake_last_set());
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(st.wYear, 1612);
}

TEST_F(ClockAdjustTest, FreshCheckIsTakenAgainstThePendingMove)
{
    openWithAnswers();
    clickShift(0);
    // A later check found host D 2.0 s ahead of the PC: against A's time,
    // which the PC will take on, that is 0.5 s.
    setHlResp(3, 25);
    setHlShift(3, 2.0);
    keepShiftReference(3);
    EXPECT_NEAR(hlShift(3), 0.5, 1e-12);
    // A check without an answer keeps what it stored.
    setHlResp(2, HL_RESP_TIMEOUT);
    setHlShift(2, 0.0);
    keepShiftReference(2);
    EXPECT_EQ(hlShift(2), 0.0);
}

}  // namespace
