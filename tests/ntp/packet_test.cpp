// Tests of ntp/packet: the request bytes with the nonce, which datagram
// answers the request, the reply fields, timestamp conversion, the reading
// of the real PC clock, and the delay and offset arithmetic with its
// truncation. No fake clock, so that the Windows build runs them too.
#include "ntp/packet.h"

#include "platform/clock/clock.h"
#include "platform/clock/time_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const uint8_t NONCE[NTP_NONCE_SIZE] = {0x9E, 0x37, 0x79, 0xB9, 0x7F, 0x4A, 0x7C, 0x15};

TEST(NtpRequest, HasTheFixedBytesAndTheNonceInItsTransmitTime)
{
    const uint8_t expected[NTP_PACKET_SIZE] = {
        0xDB, 0x00, 0x04, 0xFA, 0, 0, 0, 0, 0,    0,    0,    0,    0x78, 0x56, 0x34, 0x12,
        0,    0,    0,    0,    0, 0, 0, 0, 0,    0,    0,    0,    0,    0,    0,    0,
        0,    0,    0,    0,    0, 0, 0, 0, 0x9E, 0x37, 0x79, 0xB9, 0x7F, 0x4A, 0x7C, 0x15};
    const ntp_packet p = ntp_build_request(3, NONCE);
    EXPECT_EQ(memcmp(p.bytes, expected, NTP_PACKET_SIZE), 0);
}

TEST(NtpRequest, CarriesTheLowThreeBitsOfTheVersion)
{
    const struct {
        int version;
        uint8_t first_byte;
    } cases[] = {{3, 0xDB}, {4, 0xE3}, {0, 0xC3}, {7, 0xFB}, {11, 0xDB}};
    for (const auto &c : cases)
        EXPECT_EQ(ntp_build_request(c.version, NONCE).bytes[0], c.first_byte) << c.version;
}

// A server reply to the request with NONCE, changed by one case.
struct AnswerTestCase {
    const char *what;
    int length;
    uint8_t first_byte;
    int originate_byte;  // index 0..7 of a byte of the originate to change; -1 none
    int answers;
};

TEST(NtpReply, OnlyTheReplyToThisRequestAnswersIt)
{
    const AnswerTestCase cases[] = {
        {"server reply, version 4", 48, 0x24, -1, 1},
        {"server reply, version 3, leap 3", 48, 0xDC, -1, 1},  // answers; a time source or not is asked later
        {"longer than a packet", 1024, 0x24, -1, 1},
        {"one byte short", 47, 0x24, -1, 0},
        {"empty", 0, 0x24, -1, 0},
        {"first originate byte differs", 48, 0x24, 0, 0},
        {"last originate byte differs", 48, 0x24, 7, 0},
        {"mode 0", 48, 0x20, -1, 0},
        {"mode 1", 48, 0x21, -1, 0},
        {"mode 2", 48, 0x22, -1, 0},
        {"mode 3, the request's own mode", 48, 0x23, -1, 0},
        {"mode 5, broadcast", 48, 0x25, -1, 0},
        {"mode 6, control", 48, 0x26, -1, 0},
        {"mode 7, private", 48, 0x27, -1, 0},
    };
    for (const AnswerTestCase &c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t reply[1024] = {};
        reply[0] = c.first_byte;
        reply[1] = 2;
        memcpy(reply + 24, NONCE, NTP_NONCE_SIZE);
        if (c.originate_byte >= 0)
            reply[24 + c.originate_byte] ^= 0x01;
        EXPECT_EQ(ntp_reply_answers(reply, c.length, NONCE), c.answers);
    }
}

TEST(NtpReply, AnEchoOfTheRequestDoesNotAnswerIt)
{
    // The nonce stands at the transmit time, the originate is zero.
    const ntp_packet request = ntp_build_request(3, NONCE);
    uint8_t echo[NTP_PACKET_SIZE];
    memcpy(echo, request.bytes, sizeof echo);
    EXPECT_EQ(ntp_reply_answers(echo, sizeof echo, NONCE), 0);
    echo[0] = (echo[0] & ~7) | 4;  // even in server mode
    EXPECT_EQ(ntp_reply_answers(echo, sizeof echo, NONCE), 0);
}

struct TimestampCase {
    uint32_t seconds, fraction;
    double expected;
};

TEST(NtpTimestamp, ConvertsToPcSeconds)
{
    const TimestampCase cases[] = {
        {0x83AA7E80u, 0x00000000u, 0.0},          {0x83AA7E80u, 0x80000000u, 0.5},
        {0x83AA7E80u, 0x003FFFFFu, 0.0},          {0x83AA7E80u, 0xFFC00000u, 0.9990234375},
        {0x83AA7E80u, 0xFFFFFFFFu, 0.9990234375}, {0x83AA7E80u, 0x00400000u, 0.0009765625},
        {0x00000000u, 0x00000000u, 2085978496.0}, {0x00000000u, 0x40000000u, 2085978496.25},
        {0xEEC7B7E8u, 0x80000000u, 1797077352.5}, {0x83AA7E7Fu, 0x00000000u, 4294967295.0},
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

TEST(NtpReply, ReadsLeapVersionStratumRefidAndTransmit)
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
    EXPECT_EQ(r.leap, 3);
    EXPECT_EQ(r.no_transmit, 0);
    EXPECT_EQ(r.delay, 77);  // untouched
    EXPECT_EQ(r.offset, 1.25);
}

TEST(NtpReply, TellsATransmitTimeOfZero)
{
    const struct {
        uint8_t first_byte;
        int changed;  // byte 40..47 set to 1; -1 none
        int leap;
        uint8_t no_transmit;
    } cases[] = {
        {0x24, -1, 0, 1},
        {0x64, -1, 1, 1},
        {0xA4, 47, 2, 0},
        {0xE4, 40, 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.changed);
        uint8_t reply[NTP_PACKET_SIZE] = {};
        reply[0] = c.first_byte;
        if (c.changed >= 0)
            reply[c.changed] = 1;
        ntp_result r{};
        ntp_decode_reply(reply, &r);
        EXPECT_EQ(r.leap, c.leap);
        EXPECT_EQ(r.no_transmit, c.no_transmit);
    }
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

// On the fake clock: pc_seconds_test.
TEST(PcSeconds, FollowsTheRealClock)
{
    const double a = pc_seconds();
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const double b = (static_cast<double>(filetime_to_u64(&ft)) - 116444736000000000.0) / 1e7;
    EXPECT_NEAR(a, b, 0.5);
}

}  // namespace
