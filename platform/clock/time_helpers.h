// platform/clock/time_helpers: our own time helpers beside the Windows clock
// calls of platform/clock/clock.h — FILETIME as one 64-bit count, the range
// check of a SYSTEMTIME, and the system time at the finest resolution the
// system offers. Both builds compile the first two from time_helpers.cpp;
// the precise reading is the POSIX clock's (clock.cpp) or the Windows one's
// (platform/win32/win32_clock.cpp).
#pragma once

#include "platform/clock/clock.h"

#include <cstdint>

// True when every field lies in its range (years 1601..30827, the day
// within its month); wDayOfWeek is not looked at.
bool systemtime_is_valid(const SYSTEMTIME *st);

// Helpers on FILETIME as one 64-bit count.
uint64_t filetime_to_u64(const FILETIME *ft);
FILETIME filetime_from_u64(uint64_t units);

// The system time with the finest resolution the system offers. On Windows
// GetSystemTimePreciseAsFileTime where the system has it (looked up once, at
// run time, so the program still starts where it is missing), otherwise
// GetSystemTimeAsFileTime, which moves in steps of the timer interrupt (15.6
// ms on many machines). On POSIX systems GetSystemTimeAsFileTime itself,
// which is fine-grained there and served by the fake clock in tests.
void clock_precise_filetime(FILETIME *ft);
void clock_precise_systemtime(SYSTEMTIME *st);
