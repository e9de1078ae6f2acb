// app/clock_adjust: choosing a server's time for the PC clock (a click on
// its shift cell) and setting the clock to it (ADJUST->).
//
// pendingShift (app/main_state) is the move that brings the PC clock to the
// chosen server. Shown shifts are expressed against that future clock, so
// choosing another server adds its shown shift to the pending move, and a
// check that ends while a move is pending has the move taken off its shift.
#pragma once

#include <cstdint>

#include "platform/ui/ui.h"

// Shift cell of row r: when its host answered in this run (resp 0 or more)
// and the answer is a time source, its shown shift is added to pendingShift
// and taken off every answered host's shift; the window is invalidated and
// the rows refreshed. A row without an answer changes nothing; a shift read
// from the host file or an answer that is no time source shows the box of
// shiftRefusal and changes nothing.
void selectShift(HWND window, int r);

// Why entry i's shift may not become the pending move, or null when it may:
// "check the server first: this shift was read from the host file", or "not
// a time source: %s" with the reason of ntp_source_fault. A buffer of its
// own that the next call overwrites.
const char *shiftRefusal(int i);

// ADJUST->: the system clock (UTC) moved by pendingShift. 0 on success, with
// pendingShift back at 0.0; -1 after the box "PRIVILEGE NOT HELD" (error
// 1314) or "SetSystemTime error:%d", pendingShift kept. A pending value that
// is not finite or would leave the years 1601..30827 is refused with the
// error 87 and the clock is not touched.
int setClock(void);

// The pending move in file-time units (100 ns), truncated toward zero; -1
// when seconds is not finite or the units do not fit in 64 bits, else 0.
int shiftToFileTimeUnits(double seconds, int64_t *units);

// Once a check of entry i has stored a fresh shift against the PC clock as
// it is now: the pending move taken off it, so it stands beside the other
// shown shifts. Entries without an answer are left alone.
void keepShiftReference(int i);
