// Tests of the resolution workers that need no look-up: requests that start
// nothing, workers that cannot be started, and messages without an outcome.
#include <gtest/gtest.h>

#include "hostlist/host_table.h"
#include "support/thread_fake.h"
#include "tests/ntp/resolve_window.h"

namespace {

class ResolveStart : public ResolveWindowTest {
protected:
    void TearDown() override
    {
        thread_fake_fail_next(0);
        ResolveWindowTest::TearDown();
    }
};

TEST_F(ResolveStart, NoEntryNoWorker)
{
    newHlEntry(0);
    setHlName(0, "a.test");
    // Only entry 0 exists, so index 1 is an empty slot, while -1 and HL_TABLE_SIZE lie just
    // outside the table; all three return RESOLVE_NO_ENTRY, leave entry 0 not busy and post no
    // message.
    EXPECT_EQ(startResolveName(1, window, 0), RESOLVE_NO_ENTRY);
    EXPECT_EQ(startResolveName(-1, window, 0), RESOLVE_NO_ENTRY);
    EXPECT_EQ(startResolveName(HL_TABLE_SIZE, window, 0), RESOLVE_NO_ENTRY);
    EXPECT_EQ(hlBusy(0), 0);
    EXPECT_TRUE(resolve_messages.empty());
}

TEST_F(ResolveStart, WorkerThatCannotStartIsAFailedLookUp)
{
    newHlEntry(0);
    setHlName(0, "a.test");
    // Arms the thread fake so the worker's start fails; the failure is then reported through the
    // same message a finished worker posts.
    thread_fake_fail_next(1);
    EXPECT_EQ(startResolveName(0, window, 24), RESOLVE_NOT_STARTED);
    // Delivered before the call returned, like a worker's 1026.
    ASSERT_EQ(resolve_messages.size(), 1u);
    EXPECT_EQ(resolve_messages[0].message, 1026u);
    EXPECT_EQ(resolve_messages[0].wParam, 0u);
    // The 24 given to startResolveName comes back unchanged as lParam, and wParam carries the
    // table index 0.
    EXPECT_EQ(resolve_messages[0].lParam, 24);
    EXPECT_EQ(resolve_messages[0].applied, 1);
    EXPECT_STREQ(hlAddressOf(0), "Error");
    // A start that fails is stored as look-up error 11002, with "Error" as the address text, and
    // the entry is no longer busy.
    EXPECT_EQ(hlResolveError(0), 11002);
    EXPECT_EQ(hlBusy(0), 0);

    thread_fake_fail_next(1);
    EXPECT_EQ(startResolveAddr("127.0.0.5", window), -1);
    ASSERT_EQ(resolve_messages.size(), 2u);
    // An address look-up that cannot start returns -1, and its message text carries the same error
    // number after "-Error:".
    EXPECT_EQ(resolve_messages[1].text, "-Error:11002");
}

TEST_F(ResolveStart, MessageWithoutAnOutcomeAppliesNothing)
{
    newHlEntry(0);
    setHlName(0, "a.test");
    setHlAddress(0, "-");
    // Neither an existing entry nor an index past the table has an outcome to apply, so both calls
    // return 0 and the address "-" stays.
    EXPECT_EQ(resolve_apply(0, 0), 0);
    EXPECT_EQ(resolve_apply(HL_TABLE_SIZE, 0), 0);
    EXPECT_STREQ(hlAddressOf(0), "-");
}

}  // namespace
