// platform/clock/clock_fake: the fake clock tests put in the place of the
// real one. Once installed, wall time, the tick and SetSystemTime of
// platform/clock are served by the fake until it is removed; SetSystemTime
// then only records the request. All of it is safe across threads.
//
// Test hooks of platform/ are named <area>_fake_<what> and live in a header
// <area>_fake.h of their own, apart from the Windows-shaped names.
#pragma once

#include "platform/clock/clock.h"

#include <cstdint>

void clock_fake_install(uint64_t filetime_units, DWORD tick_ms);
void clock_fake_remove(void);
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
