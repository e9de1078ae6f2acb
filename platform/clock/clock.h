// platform/clock: wall time, the millisecond tick, setting the system clock,
// and the per-thread last error, in the shape of the Windows kernel calls the
// program is written against.
//
// Every read of wall time and of the tick in the program goes through here, so
// tests can swap in a fake clock (clock_use_fake) that they set and step by
// hand. SetSystemTime on the fake clock only records the request; no test ever
// sets the machine's clock.
#pragma once

#include <cstdint>

typedef int BOOL;
typedef uint16_t WORD;
typedef uint32_t DWORD;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// 100-nanosecond units since 1601-01-01 UTC, split in two halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Error numbers of the system calls below.
enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_GEN_FAILURE = 31,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_PRIVILEGE_NOT_HELD = 1314,
};

void GetSystemTime(SYSTEMTIME *st);
void GetSystemTimeAsFileTime(FILETIME *ft);
// Sets the wall clock; FALSE with GetLastError 1314 when the process lacks the
// right to set the time, 87 for a time that is not valid.
BOOL SetSystemTime(const SYSTEMTIME *st);
BOOL SystemTimeToFileTime(const SYSTEMTIME *st, FILETIME *ft);
BOOL FileTimeToSystemTime(const FILETIME *ft, SYSTEMTIME *st);
// Milliseconds since an arbitrary start; wraps after 2^32 ms.
DWORD timeGetTime(void);
// Always waits in real time, also while the fake clock is installed.
void Sleep(DWORD ms);

// Last error of the calling thread.
DWORD GetLastError(void);
void SetLastError(DWORD err);

// True when every field lies in its range (years 1601..30827, the day
// within its month); wDayOfWeek is not looked at.
bool systemtime_is_valid(const SYSTEMTIME *st);

// Helpers on FILETIME as one 64-bit count.
uint64_t filetime_to_u64(const FILETIME *ft);
FILETIME filetime_from_u64(uint64_t units);

// ---- Fake clock for tests -------------------------------------------------
// Once installed, wall time, the tick and SetSystemTime are served by the fake
// until clock_use_real is called. All of it is safe across threads.
void clock_use_fake(uint64_t filetime_units, DWORD tick_ms);
void clock_use_real(void);
void clock_fake_set(uint64_t filetime_units);
// Moves wall time and the tick together by ms (a negative ms moves both back;
// the tick wraps like the real one).
void clock_fake_step_ms(int64_t ms);
// After every read of wall time the fake moves by ms on its own (0: it stands
// still). Lets a test see how many readings a computation takes.
void clock_fake_step_per_read_ms(int64_t ms);
void clock_fake_set_tick(DWORD tick_ms);
// The next SetSystemTime calls on the fake fail with this error (0: succeed).
void clock_fake_fail_set(DWORD err);
// How many times SetSystemTime succeeded on the fake, and the last time set.
int clock_fake_set_count(void);
uint64_t clock_fake_last_set(void);
