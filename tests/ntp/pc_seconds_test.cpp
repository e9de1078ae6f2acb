// Tests of pc_seconds of ntp/packet on the fake clock: the reading cut to
// the millisecond, and a single reading of wall time when the second turns.
// (Its agreement with the real clock is in packet_test.)
#include "ntp/packet.h"

#include "platform/clock/clock_fake.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class PcSeconds : public ::testing::Test {
protected:
    void TearDown() override { clock_fake_remove(); }
    // 100-ns units of 1970-01-01 plus the given milliseconds.
    static uint64_t at_ms(uint64_t ms) { return 116444736000000000ull + ms * 10000u; }
};

TEST_F(PcSeconds, CutsToTheMillisecond)
{
    clock_fake_install(at_ms(1700000000123ull) + 9999, 0);
    EXPECT_EQ(pc_seconds(), 1700000000.0 + 0.123);
}

TEST_F(PcSeconds, ReadsTheClockOnceWhenTheSecondTurns)
{
    // Each reading moves the fake clock on by 1 ms: a second reading within
    // pc_seconds would see the next second and give ...1.999.
    clock_fake_install(at_ms(1700000000999ull), 0);
    clock_fake_step_per_read_ms(1);
    EXPECT_EQ(pc_seconds(), 1700000000.0 + 0.999);
    EXPECT_EQ(pc_seconds(), 1700000001.0);
}

}  // namespace
