// Tests of platform/clock: calendar conversions, the real clock's readings,
// the fake clock tests rely on, and the per-thread last error. Nothing here
// sets the machine's clock: the real SetSystemTime is only given times it
// refuses before asking the system.
#include "platform/clock/clock.h"
#include "platform/clock/clock_fake.h"
#include "platform/clock/time_helpers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>
#include <vector>

namespace {

// Every field is cast to WORD; wDayOfWeek stays 0 from the value-initialisation and is only
// checked on times converted back.
SYSTEMTIME make_time(int y, int mo, int d, int h, int mi, int s, int ms)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = static_cast<WORD>(ms);
    return st;
}

// The span from 1601-01-01 to 1970-01-01 in 100-ns units: 11644473600 seconds times 10^7.
const uint64_t epoch_1970 = 116444736000000000ull;

struct CalendarCase {
    SYSTEMTIME time;
    uint64_t units;
    int day_of_week;  // 0 is Sunday
};

// Unit 0 is 1601-01-01, a Monday; the last row lies just under the top bit, which the test
// RefusesFileTimesWithTheTopBitSet shows is refused.
const CalendarCase calendar_cases[] = {
    {make_time(1601, 1, 1, 0, 0, 0, 0), 0, 1},
    {make_time(1970, 1, 1, 0, 0, 0, 0), epoch_1970, 4},
    {make_time(1900, 3, 1, 0, 0, 0, 0), 94405824000000000ull, 4},
    {make_time(2000, 2, 29, 12, 34, 56, 789), 125963012967890000ull, 2},
    // 2^32 seconds after 1900: where the NTP seconds count wraps
    {make_time(2036, 2, 7, 6, 28, 16, 0), 137304520960000000ull, 4},
    {make_time(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0ull, 5},
};

TEST(ClockCalendar, ConvertsBothWays)
{
    for (const CalendarCase &c : calendar_cases) {
        // Tags any failure with the row's year, so the failing row is named.
        SCOPED_TRACE(c.time.wYear);
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
        EXPECT_EQ(filetime_to_u64(&ft), c.units);

        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
        // The input's day of week was 0, so a match here shows the conversion back computes the
        // weekday itself.
        EXPECT_EQ(back.wDayOfWeek, c.day_of_week);
    }
}

TEST(ClockCalendar, RefusesTimesThatDoNotExist)
{
    // 1900 is a century year not divisible by 400, so it has no 29 February; 2023 is not a leap
    // year; the other rows have a field one past its range, and 1600 lies before the start of the
    // count.
    const SYSTEMTIME bad[] = {
        make_time(1900, 2, 29, 0, 0, 0, 0),  make_time(2023, 2, 29, 0, 0, 0, 0),
        make_time(2024, 4, 31, 0, 0, 0, 0),  make_time(2024, 13, 1, 0, 0, 0, 0),
        make_time(2024, 0, 1, 0, 0, 0, 0),   make_time(2024, 1, 0, 0, 0, 0, 0),
        make_time(2024, 1, 1, 24, 0, 0, 0),  make_time(2024, 1, 1, 0, 60, 0, 0),
        make_time(2024, 1, 1, 0, 0, 60, 0),  make_time(2024, 1, 1, 0, 0, 0, 1000),
        make_time(1600, 12, 31, 0, 0, 0, 0),
    };
    for (const SYSTEMTIME &st : bad) {
        SCOPED_TRACE(::testing::Message() << st.wYear << "-" << st.wMonth << "-" << st.wDay);
        FILETIME ft;
        // The error is cleared first, so the check shows the failing call itself set
        // ERROR_INVALID_PARAMETER rather than a call before it.
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // 2024 is a leap year, so its 29 February must be accepted. Without this case, a conversion
    // that refused every 29 February would still pass.
    const SYSTEMTIME leap = make_time(2024, 2, 29, 0, 0, 0, 0);
    FILETIME ft;
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));
}

TEST(ClockCalendar, RefusesFileTimesWithTheTopBitSet)
{
    const FILETIME ft = filetime_from_u64(0x8000000000000000ull);
    SYSTEMTIME st;
    EXPECT_FALSE(FileTimeToSystemTime(&ft, &st));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(RealClock, WallTimeAgreesWithTheSystem)
{
    const time_t before = time(nullptr);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const time_t after = time(nullptr);
    // The time is taken between two whole-second readings of time(). Dividing the units since 1970
    // by 10^7 cuts them to seconds, so the result must lie in that range.
    const uint64_t seconds = (filetime_to_u64(&ft) - epoch_1970) / 10000000u;
    EXPECT_GE(seconds, static_cast<uint64_t>(before));
    EXPECT_LE(seconds, static_cast<uint64_t>(after));

    SYSTEMTIME st;
    GetSystemTime(&st);
    EXPECT_GE(st.wYear, 2024);
}

TEST(RealClock, TickFollowsSleep)
{
    const DWORD start = timeGetTime();
    Sleep(20);
    // The unsigned subtraction gives the right span even if the tick wraps while the thread
    // sleeps.
    const DWORD elapsed = timeGetTime() - start;
    EXPECT_GE(elapsed, 20u);
}

// The real clock is never asked to change, not even with a time that ought
// to be refused: a fault in the checks would then set the machine's clock.
// Only the null pointer, refused before anything is read, goes to the real
// SetSystemTime; invalid calendar times are checked on the fake, which runs
// the same validation first.
TEST(RealClock, SetSystemTimeRefusesANullTime)
{
    SetLastError(0);
    EXPECT_FALSE(SetSystemTime(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(FakeClockSet, SetSystemTimeRefusesInvalidCalendarTimes)
{
    // With the fake in place, SetSystemTime never reaches the system; a set count of 0 shows each
    // invalid time is refused before it is recorded.
    clock_fake_install(0, 0);
    const SYSTEMTIME bad[] = {make_time(2024, 2, 30, 0, 0, 0, 0), make_time(2023, 13, 1, 0, 0, 0, 0),
                              make_time(2024, 1, 1, 24, 0, 0, 0)};
    for (const SYSTEMTIME &st : bad) {
        SetLastError(0);
        EXPECT_FALSE(SetSystemTime(&st));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(clock_fake_set_count(), 0);
    clock_fake_remove();
}

TEST(LastError, IsKeptPerThread)
{
    SetLastError(1314);
    DWORD seen_by_other = 99;
    std::thread other([&] {
        seen_by_other = GetLastError();
        SetLastError(87);
    });
    other.join();
    // A new thread starts with last error 0, and its 87 does not change the 1314 set by this
    // thread.
    EXPECT_EQ(seen_by_other, 0u);
    EXPECT_EQ(GetLastError(), 1314u);
}

class FakeClock : public ::testing::Test {
protected:
    // The wall time is 12345678 seconds after 1970 and the tick is 4000.
    void SetUp() override { clock_fake_install(epoch_1970 + 12345678ull * 10000000u, 4000); }
    void TearDown() override { clock_fake_remove(); }
};

TEST_F(FakeClock, ServesTheTimeItWasGiven)
{
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(filetime_to_u64(&ft), epoch_1970 + 12345678ull * 10000000u);
    EXPECT_EQ(timeGetTime(), 4000u);

    // Changes only the wall time; 1970-01-01 was a Thursday, which is 4.
    clock_fake_set(epoch_1970);
    SYSTEMTIME st;
    GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 1970);
    EXPECT_EQ(st.wDayOfWeek, 4);
    clock_fake_set_tick(7);
    EXPECT_EQ(timeGetTime(), 7u);
}

TEST_F(FakeClock, StepsMoveWallTimeAndTickTogether)
{
    clock_fake_set(epoch_1970);
    // 16 below the wrap: a step of 1500 ms gives a tick of 1484 and adds 15,000,000 units to the
    // wall time.
    clock_fake_set_tick(0xFFFFFFF0u);
    clock_fake_step_ms(1500);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(filetime_to_u64(&ft), epoch_1970 + 15000000u);
    EXPECT_EQ(timeGetTime(), 1500u - 16u);  // wrapped like the real tick

    // A negative step moves both values back: the wall time ends 1000 ms after 1970 (10^7 units),
    // and the tick reads 984.
    clock_fake_step_ms(-500);
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(filetime_to_u64(&ft), epoch_1970 + 10000000u);
    EXPECT_EQ(timeGetTime(), 1000u - 16u);
}

TEST_F(FakeClock, CanMoveOnEveryRead)
{
    clock_fake_set(epoch_1970);
    // The first read returns the time as it was set, and the second is 3 ms (30000 units) later,
    // so the step is applied after each read.
    clock_fake_step_per_read_ms(3);
    FILETIME first, second;
    GetSystemTimeAsFileTime(&first);
    GetSystemTimeAsFileTime(&second);
    EXPECT_EQ(filetime_to_u64(&first), epoch_1970);
    EXPECT_EQ(filetime_to_u64(&second), epoch_1970 + 30000u);
}

TEST_F(FakeClock, SetSystemTimeOnlyRecords)
{
    const SYSTEMTIME target = make_time(2001, 9, 9, 1, 46, 40, 0);
    // On the fake, SetSystemTime only records the time it is given, as units like those of
    // SystemTimeToFileTime; the clock it serves keeps the time from SetUp.
    ASSERT_TRUE(SetSystemTime(&target));
    EXPECT_EQ(clock_fake_set_count(), 1);
    FILETIME expected;
    ASSERT_TRUE(SystemTimeToFileTime(&target, &expected));
    EXPECT_EQ(clock_fake_last_set(), filetime_to_u64(&expected));
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    EXPECT_EQ(filetime_to_u64(&now), epoch_1970 + 12345678ull * 10000000u);

    // With a forced error the call fails with that code and records nothing, so the count stays 1.
    clock_fake_fail_set(ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_FALSE(SetSystemTime(&target));
    EXPECT_EQ(GetLastError(), ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_EQ(clock_fake_set_count(), 1);

    clock_fake_fail_set(0);
    // 2001 is not a leap year, so its 29 February is refused before anything is recorded, even
    // after the forced error is cleared.
    const SYSTEMTIME bad = make_time(2001, 2, 29, 0, 0, 0, 0);
    EXPECT_FALSE(SetSystemTime(&bad));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(clock_fake_set_count(), 1);
}

TEST_F(FakeClock, StepsFromManyThreadsAddUp)
{
    clock_fake_set(epoch_1970);
    clock_fake_set_tick(0);
    std::vector<std::thread> threads;
    // Four threads each take 1000 steps of 1 ms and read the clock between steps. No step may be
    // lost, so the tick ends at 4000 and the wall time 4000 ms (40,000,000 units) after 1970.
    for (int t = 0; t < 4; t++)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; i++) {
                clock_fake_step_ms(1);
                FILETIME ft;
                GetSystemTimeAsFileTime(&ft);
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(timeGetTime(), 4000u);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    EXPECT_EQ(filetime_to_u64(&ft), epoch_1970 + 4000u * 10000u);
}

}  // namespace
