// support/thread_start: the failures a test asked for.
#include "support/thread_start.h"

#include <atomic>

#include "support/thread_fake.h"

namespace {

std::atomic<int> failing_starts{0};

}  // namespace

bool thread_start_failure_due(void)
{
    int left = failing_starts.load();
    // The compare-exchange takes one failure only while no other thread changed the count; on a
    // race, left is reloaded and tried again, so two starts never share one failure.
    while (left > 0) {
        if (failing_starts.compare_exchange_weak(left, left - 1))
            return true;
    }
    return false;
}

void thread_fake_fail_next(int count) { failing_starts.store(count > 0 ? count : 0); }
