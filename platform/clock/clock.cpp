// platform/clock: the real clock over clock_gettime/clock_settime, the fake
// clock tests install in its place, and the per-thread last error.
#include "platform/clock/clock.h"
#include "platform/clock/clock_fake.h"
#include "platform/clock/time_helpers.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

// 100-ns units from 1601-01-01 to 1970-01-01.
const uint64_t unix_epoch_units = 116444736000000000ull;
// Turns the fake's millisecond steps into FILETIME units: 1 ms is 10000 units of 100 ns.
const int64_t units_per_ms = 10000;

// One per thread, so a failure on one thread never changes what GetLastError returns on another.
thread_local DWORD last_error = ERROR_SUCCESS;

// The fake clock: every field is atomic on its own, so readers on any thread
// see consistent single values; a test changes it from one thread at a time.
std::atomic<bool> fake_on{false};
// fake_wall is in FILETIME units and fake_tick in milliseconds; fake_step_per_read counts
// milliseconds.
std::atomic<uint64_t> fake_wall{0};
std::atomic<DWORD> fake_tick{0};
std::atomic<int64_t> fake_step_per_read{0};
std::atomic<DWORD> fake_set_error{0};
std::atomic<int> fake_set_count{0};
std::atomic<uint64_t> fake_last_set{0};

uint64_t real_wall_units()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // Moves the 1970-based reading to the 1601 base: tv_sec 1, tv_nsec 500 gives
    // 116444736000000000 + 10000000 + 5 units.
    return unix_epoch_units + static_cast<uint64_t>(ts.tv_sec) * 10000000ull +
           static_cast<uint64_t>(ts.tv_nsec) / 100;
}

uint64_t wall_units()
{
    if (!fake_on.load())
        return real_wall_units();
    const int64_t step = fake_step_per_read.load() * units_per_ms;
    // fetch_add returns the value before the step, so the first read after install sees exactly
    // the installed time and each later read sees it step units further on; a step of 5 ms moves
    // 50000 units per read.
    return fake_wall.fetch_add(static_cast<uint64_t>(step));
}

}  // namespace

void GetSystemTimeAsFileTime(FILETIME *ft) { *ft = filetime_from_u64(wall_units()); }

void GetSystemTime(SYSTEMTIME *st)
{
    const FILETIME ft = filetime_from_u64(wall_units());
    FileTimeToSystemTime(&ft, st);
}

BOOL SetSystemTime(const SYSTEMTIME *st)
{
    FILETIME ft;
    if (!SystemTimeToFileTime(st, &ft))  // refuses invalid times with ERROR_INVALID_PARAMETER
        return FALSE;
    const uint64_t units = filetime_to_u64(&ft);
    // Checked only after validation, so an invalid time fails with ERROR_INVALID_PARAMETER on both
    // clocks and the fake never records it.
    if (fake_on.load()) {
        const DWORD err = fake_set_error.load();
        if (err != 0) {
            SetLastError(err);
            return FALSE;
        }
        fake_last_set.store(units);
        fake_set_count.fetch_add(1);
        return TRUE;
    }
    if (units < unix_epoch_units) {  // before 1970: no time_t for it
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t since_1970 = units - unix_epoch_units;
    timespec ts;
    ts.tv_sec = static_cast<time_t>(since_1970 / 10000000ull);
    // The leftover 100-ns units times 100 give nanoseconds, always below 1000000000.
    ts.tv_nsec = static_cast<long>(since_1970 % 10000000ull) * 100;
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        const int err = errno;
        // Refusals for lack of rights map to 1314 and a bad value to 87, as the header promises;
        // any other errno becomes ERROR_GEN_FAILURE.
        SetLastError(err == EPERM || err == EACCES ? ERROR_PRIVILEGE_NOT_HELD
                     : err == EINVAL               ? ERROR_INVALID_PARAMETER
                                                   : ERROR_GEN_FAILURE);
        return FALSE;
    }
    return TRUE;
}

DWORD timeGetTime(void)
{
    if (fake_on.load())
        return fake_tick.load();
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                              static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void Sleep(DWORD ms)
{
    timespec left;
    left.tv_sec = ms / 1000;
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // nanosleep writes the time still left into left, so a sleep cut short by a signal resumes
    // with the rest instead of starting over.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// On POSIX the precise readings are the plain ones, so the fake clock serves them too.
void clock_precise_filetime(FILETIME *ft) { GetSystemTimeAsFileTime(ft); }

void clock_precise_systemtime(SYSTEMTIME *st) { GetSystemTime(st); }

DWORD GetLastError(void) { return last_error; }
void SetLastError(DWORD err) { last_error = err; }

void clock_fake_install(uint64_t filetime_units, DWORD tick_ms)
{
    fake_wall.store(filetime_units);
    fake_tick.store(tick_ms);
    fake_step_per_read.store(0);
    fake_set_error.store(0);
    fake_set_count.store(0);
    fake_last_set.store(0);
    // Stored last, so a reader that sees the fake on also sees its new time, tick and cleared
    // counters.
    fake_on.store(true);
}

// Leaves the fake's values as they are; the next install resets them all.
void clock_fake_remove(void) { fake_on.store(false); }
void clock_fake_set(uint64_t filetime_units) { fake_wall.store(filetime_units); }

void clock_fake_step_ms(int64_t ms)
{
    // A negative ms wraps through uint64_t, and adding it modulo 2^64 moves wall time back by the
    // same amount.
    fake_wall.fetch_add(static_cast<uint64_t>(ms * units_per_ms));
    fake_tick.fetch_add(static_cast<DWORD>(ms));
}

void clock_fake_step_per_read_ms(int64_t ms) { fake_step_per_read.store(ms); }
void clock_fake_set_tick(DWORD tick_ms) { fake_tick.store(tick_ms); }
void clock_fake_fail_set(DWORD err) { fake_set_error.store(err); }
int clock_fake_set_count(void) { return fake_set_count.load(); }
uint64_t clock_fake_last_set(void) { return fake_last_set.load(); }
