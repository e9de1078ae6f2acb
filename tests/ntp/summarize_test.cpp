// Tests of ntp_summarize of ntp/reply_summary on the fake clock: the result
// fields it fills, the shift, and the response time across a wrap of the
// millisecond counter.
#include <gtest/gtest.h>

#include "ntp/reply_summary.h"
#include "platform/clock/clock_fake.h"

namespace {

uint32_t refidOf(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return static_cast<uint32_t>(b0) << 24 | static_cast<uint32_t>(b1) << 16 |
           static_cast<uint32_t>(b2) << 8 | b3;
}

class Summarize : public ::testing::Test {
protected:
    // Each test starts with the tick at 1000; TearDown removes the fake, so later tests read the
    // real clock.
    void SetUp() override { clock_fake_install(133000000000000000ull, 1000); }
    void TearDown() override { clock_fake_remove(); }
};

TEST_F(Summarize, FillsTheResultFieldsOnly)
{
    ntp_result result{};
    result.delay = 0;
    result.offset = 0.25;
    result.version = 3;
    result.stratum = 2;
    result.refid = refidOf(10, 0, 0, 200);
    result.leap = 3;
    result.no_transmit = 1;
    clock_fake_set_tick(1023);
    // The request was sent at tick 1000 and the tick now reads 1023, so resp is 23; the shift is
    // the offset with its sign turned, so 0.25 becomes -0.25.
    const hl_entry summary = ntp_summarize(1000, result);
    EXPECT_EQ(summary.resp, 23);
    EXPECT_EQ(summary.shift, -0.25);
    EXPECT_EQ(summary.vn, 3);
    EXPECT_EQ(summary.stratum, 2);
    EXPECT_STREQ(summary.code, "10.0.0.200");
    EXPECT_EQ(summary.leap, 3);
    EXPECT_EQ(summary.no_transmit, 1);
    EXPECT_EQ(summary.shift_from_file, 0);
    EXPECT_EQ(summary.name, nullptr);
    EXPECT_STREQ(summary.address, "");
    EXPECT_EQ(summary.resolve_error, 0);
    EXPECT_EQ(summary.busy, 0);
}

TEST_F(Summarize, ResponseTimeAcrossAWrapOfTheCounter)
{
    ntp_result result{};
    result.stratum = 1;
    clock_fake_set_tick(0x0000000Au);
    // The subtraction is unsigned and wraps: 0xFFFFFFF6 is 10 below the wrap and 0x0000000A is 10
    // past it, so the response time is 20.
    EXPECT_EQ(ntp_summarize(0xFFFFFFF6u, result).resp, 20);
    clock_fake_set_tick(0xFFFFFFFFu);
    EXPECT_EQ(ntp_summarize(0xFFFFFFFEu, result).resp, 1);
}

}  // namespace
