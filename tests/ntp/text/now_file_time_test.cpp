// Tests of nowFileTime of ntp/text/value_text on the fake clock.
#include "ntp/text/value_text.h"

#include "platform/clock/clock_fake.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class NowFileTime : public testing::Test {
protected:
    void TearDown() override { clock_fake_remove(); }
};

TEST_F(NowFileTime, ReadsTheClockCutToTheMillisecond)
{
    // 2024-01-01 00:00:00 UTC in 100-ns units since 1601, plus 123.4567 ms.
    const uint64_t new_year = 133485408000000000ull;
    clock_fake_install(new_year + 1234567, 1000);
    EXPECT_EQ(nowFileTime(), new_year + 1230000);
    clock_fake_step_ms(1500);
    EXPECT_EQ(nowFileTime(), new_year + 1230000 + 15000000);
}

}  // namespace
