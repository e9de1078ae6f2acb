// diag/debug_fake: the test hooks of the debug log.
#pragma once

// Back to the state at program start: lines released, count and level 0, dump
// file closed, no window (the window itself is left to the caller).
void debug_fake_reset(void);
// The next count line allocations fail as if memory had run out.
void debug_fake_fail_allocations(int count);
