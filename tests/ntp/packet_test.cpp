// Tests of ntp/packet: the request bytes, the reply fields, timestamp
// conversion, the single reading of the PC clock, and the delay and offset
// arithmetic with its truncation.
#include "ntp/packet.h"

#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(NtpRequest, HasTheFixedBytes)
{
    const uint8_t expected[NTP_PACKET_SIZE] = {0xDB, 0x00, 0x04, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    const ntp_packet p = ntp_build_request(3);
    EXPECT_EQ(memcmp(p.bytes, expected, NTP_PACKET_SIZE), 0);
}

TEST(NtpRequest, CarriesTheLowThreeBitsOfTheVersion)
{
    const struct {
        int version;
        uint8_t first_byte;
    } cases[] = {{3, 0xDB}, {4, 0xE3}, {0, 0xC3}, {7, 0xFB}, {11, 0xDB}};
    for (const auto &c : cases)
        EXPECT_EQ(ntp_build_request(c.version).bytes[0], c.first_byte) << c.version;
}

struct TimestampCase {
    uint32_t seconds, fraction;
    double expected;
};

TEST(NtpTimestamp, ConvertsToPcSeconds)
{
    const TimestampCase cases[] = {
        {0x83AA7E80u, 0x00000000u, 0.0},
        {0x83AA7E80u, 0x80000000u, 0.5},
        {0x83AA7E80u, 0x003FFFFFu, 0.0},
        {0x83AA7E80u, 0xFFC00000u, 0.9990234375},
        {0x83AA7E80u, 0xFFFFFFFFu, 0.9990234375},
        {0x83AA7E80u, 0x00400000u, 0.0009765625},
        {0x00000000u, 0x00000000u, 2085978496.0},
        {0x00000000u, 0x40000000u, 2085978496.25},
        {0xEEC7B7E8u, 0x80000000u, 1797077352.5},
        {0x83AA7E7Fu, 0x00000000u, 4294967295.0},
    };
    for (const TimestampCase &c : cases) {
        uint8_t ts[8] = {
            static_cast<uint8_t>(c.seconds >> 24),  static_cast<uint8_t>(c.seconds >> 16),
            static_cast<uint8_t>(c.seconds >> 8),   static_cast<uint8_t>(c.seconds),
            static_cast<uint8_t>(c.fraction >> 24), static_cast<uint8_t>(c.fraction >> 16),
            static_cast<uint8_t>(c.fraction >> 8),  static_cast<uint8_t>(c.fraction),
        };
        EXPECT_EQ(ntp_ts_seconds(ts), c.expected) << std::hex << c.seconds << " " << c.fraction;
    }
}

TEST(NtpReply, ReadsVersionStratumRefidAndTransmit)
{
    uint8_t reply[NTP_PACKET_SIZE] = {};
    reply[0] = 0xE4;  // leap 3, version 4, mode 4
    reply[1] = 255;
    reply[12] = 'G';
    reply[13] = 'P';
    reply[14] = 'S';
    reply[15] = 0;
    const uint8_t transmit[8] = {0x83, 0xAA, 0x7E, 0x80 + 100, 0x80, 0, 0, 0};
    memcpy(reply + 40, transmit, 8);

    ntp_result r;
    r.delay = 77;
    r.offset = 1.25;
    ntp_decode_reply(reply, &r);
    EXPECT_EQ(r.version, 4);
    EXPECT_EQ(r.stratum, 255);
    EXPECT_EQ(r.refid, 0x47505300u);
    EXPECT_EQ(r.transmit, 100.5);
    EXPECT_EQ(r.delay, 77);  // untouched
    EXPECT_EQ(r.offset, 1.25);
}

struct ArithmeticCase {
    double t1, t4, transmit;
    int32_t delay;
    double offset;
};

TEST(NtpArithmetic, DelayTruncatesAndOffsetUsesTheIntegerDelay)
{
    const ArithmeticCase cases[] = {
        {100.5, 100.625, 99.0, 125, 1.5625},
        // Doubles near 1.7e9: the difference is 0.99992752... ms, so 0.
        {1700000000.000, 1700000000.001, 1700000000.0, 0, 0.00099992752075195312},
        {1700000000.000, 1700000000.250, 1700000001.0, 250, -0.875},
        // A reply "before" the request (a stepped clock): truncation toward zero.
        {100.0, 99.9995, 99.0, 0, 0.9995},
        {100.0, 99.9, 99.0, -99, 0.9495},
    };
    for (const ArithmeticCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t1 << " " << c.t4);
        const int32_t delay = ntp_delay_ms(c.t1, c.t4);
        EXPECT_EQ(delay, c.delay);
        EXPECT_NEAR(ntp_offset(c.t4, delay, c.transmit), c.offset, 1e-9);
    }
}

// The clock stepped by weeks or months between the two readings.
TEST(NtpArithmetic, DelayBeyondInt32IsTheNearestEnd)
{
    EXPECT_EQ(ntp_delay_ms(1700000000.0, 1702500000.0), INT32_MAX);
    EXPECT_EQ(ntp_delay_ms(1702500000.0, 1700000000.0), INT32_MIN);
    EXPECT_EQ(ntp_delay_ms(0.0, 2147483.648), INT32_MAX);
    EXPECT_EQ(ntp_delay_ms(0.0, 2147483.5), 2147483500);
    EXPECT_EQ(ntp_delay_ms(0.0, 1e300), INT32_MAX);
}

class PcSeconds : public ::testing::Test {
protected:
    void TearDown() override { clock_use_real(); }
    // 100-ns units of 1970-01-01 plus the given milliseconds.
    static uint64_t at_ms(uint64_t ms) { return 116444736000000000ull + ms * 10000u; }
};

TEST_F(PcSeconds, CutsToTheMillisecond)
{
    clock_use_fake(at_ms(1700000000123ull) + 9999, 0);
    EXPECT_EQ(pc_seconds(), 1700000000.0 + 0.123);
}

TEST_F(PcSeconds, ReadsTheClockOnceWhenTheSecondTurns)
{
    // Each reading moves the fake clock on by 1 ms: a second reading within
    // pc_seconds would see the next second and give ...1.999.
    clock_use_fake(at_ms(1700000000999ull), 0);
    clock_fake_step_per_read_ms(1);
    EXPECT_EQ(pc_seconds(), 1700000000.0 + 0.999);
    EXPECT_EQ(pc_seconds(), 1700000001.0);
}

TEST_F(PcSeconds, FollowsTheRealClock)
{
    clock_use_real();
    const double a = pc_seconds();
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const double b = (static_cast<double>(filetime_to_u64(&ft)) - 116444736000000000.0) / 1e7;
    EXPECT_NEAR(a, b, 0.5);
}

}  // namespace
