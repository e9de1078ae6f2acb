// platform/clock on Windows: the system's own time calls and last error
// (kernel32, and timeGetTime of winmm), plus the helpers of ours that the
// program uses beside them and Windows does not have.
//
// The Windows build puts platform/win32/include before the source tree on the
// include path, so this file stands in for the POSIX one of the same name.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

// True when every field lies in its range (years 1601..30827, the day within
// its month); wDayOfWeek is not looked at.
bool systemtime_is_valid(const SYSTEMTIME *st);

// Helpers on FILETIME as one 64-bit count.
uint64_t filetime_to_u64(const FILETIME *ft);
FILETIME filetime_from_u64(uint64_t units);

// The system time with the finest resolution the system offers:
// GetSystemTimePreciseAsFileTime where Windows has it (looked up once, at
// run time, so the program still starts where it is missing), otherwise
// GetSystemTimeAsFileTime, which moves in steps of the timer interrupt
// (15.6 ms on many machines).
void clock_precise_filetime(FILETIME *ft);
void clock_precise_systemtime(SYSTEMTIME *st);
