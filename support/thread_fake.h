// support/thread_fake: the test hook of thread_start.
#pragma once

// The next count thread starts fail, whichever code starts them; 0 (or less)
// lets every start through again.
void thread_fake_fail_next(int count);
