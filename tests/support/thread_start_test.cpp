// Tests of thread_start: the body runs on a thread of its own with its
// argument, and the test hook makes exactly the next starts fail.
#include "support/thread_start.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "support/thread_fake.h"

namespace {

struct run_record {
    std::atomic<int> runs{0};
    std::atomic<bool> other_thread{false};
    std::thread::id starter;
};

void body(run_record *record)
{
    record->other_thread.store(std::this_thread::get_id() != record->starter);
    record->runs.fetch_add(1);
}

bool waitForRuns(const run_record &record, int runs)
{
    for (int i = 0; i < 5000 && record.runs.load() < runs; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return record.runs.load() == runs;
}

TEST(ThreadStart, RunsTheBodyOnAThreadOfItsOwn)
{
    run_record record;
    record.starter = std::this_thread::get_id();
    ASSERT_TRUE(thread_start(body, &record));
    ASSERT_TRUE(waitForRuns(record, 1));
    EXPECT_TRUE(record.other_thread.load());
}

TEST(ThreadStart, TheNextCountStartsFail)
{
    run_record record;
    thread_fake_fail_next(2);
    EXPECT_FALSE(thread_start(body, &record));
    EXPECT_FALSE(thread_start(body, &record));
    EXPECT_TRUE(thread_start(body, &record));
    ASSERT_TRUE(waitForRuns(record, 1));

    thread_fake_fail_next(3);
    thread_fake_fail_next(0);  // takes back what is left
    EXPECT_TRUE(thread_start(body, &record));
    thread_fake_fail_next(-1);
    EXPECT_TRUE(thread_start(body, &record));
    ASSERT_TRUE(waitForRuns(record, 3));
}

}  // namespace
