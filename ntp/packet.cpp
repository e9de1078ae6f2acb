// ntp/packet: request bytes, the reply test, reply fields, timestamp conversion, the PC
// clock reading, and delay and offset arithmetic.
#include "ntp/packet.h"

#include "platform/clock/clock.h"
#include "platform/clock/time_helpers.h"

#include <cmath>
#include <cstring>

namespace {

uint32_t big_endian_u32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// 100-ns units from 1601-01-01 to 1970-01-01.
const uint64_t unix_epoch_units = 116444736000000000ull;

}  // namespace

ntp_packet ntp_build_request(int version, const uint8_t nonce[NTP_NONCE_SIZE])
{
    ntp_packet p;
    memset(p.bytes, 0, sizeof p.bytes);
    p.bytes[0] = static_cast<uint8_t>(0xC0 | (version & 7) << 3 | 3);
    p.bytes[1] = 0;
    p.bytes[2] = 4;
    p.bytes[3] = 0xFA;
    // The constant 0x12345678 in little-endian order, whatever this machine's.
    p.bytes[12] = 0x78;
    p.bytes[13] = 0x56;
    p.bytes[14] = 0x34;
    p.bytes[15] = 0x12;
    memcpy(p.bytes + 40, nonce, NTP_NONCE_SIZE);
    return p;
}

int ntp_reply_answers(const uint8_t *bytes, int length, const uint8_t nonce[NTP_NONCE_SIZE])
{
    if (length < NTP_PACKET_SIZE)
        return 0;
    if ((bytes[0] & 7) != 4)
        return 0;
    return memcmp(bytes + 24, nonce, NTP_NONCE_SIZE) == 0;
}

void ntp_decode_reply(const uint8_t *bytes, ntp_result *result)
{
    static const uint8_t zero[8] = {};
    result->leap = bytes[0] >> 6;
    result->version = (bytes[0] >> 3) & 7;
    result->stratum = bytes[1];
    result->refid = big_endian_u32(bytes + 12);
    result->transmit = ntp_ts_seconds(bytes + 40);
    result->no_transmit = memcmp(bytes + 40, zero, sizeof zero) == 0;
}

double ntp_ts_seconds(const uint8_t *timestamp)
{
    // Adding 2085978496 modulo 2^32 subtracts the 2208988800 seconds from
    // 1900 to 1970 and keeps dates after 2036 positive.
    const uint32_t seconds = big_endian_u32(timestamp) + 2085978496u;
    const uint32_t fraction = big_endian_u32(timestamp + 4) >> 22;
    return static_cast<double>(seconds) + static_cast<double>(fraction) / 1024.0;
}

double pc_seconds(void)
{
    FILETIME ft;
    clock_precise_filetime(&ft);
    const int64_t ms =
        (static_cast<int64_t>(filetime_to_u64(&ft)) - static_cast<int64_t>(unix_epoch_units)) / 10000;
    return static_cast<double>(ms / 1000) + static_cast<double>(ms % 1000) / 1000.0;
}

int32_t ntp_delay_ms(double t1, double t4)
{
    // Both readings are of the wall clock, which may be stepped between them
    // by any amount; converting a difference beyond int32 would be undefined.
    const double ms = (t4 - t1) * 1000;
    if (ms >= 2147483647.0)
        return INT32_MAX;
    if (ms <= -2147483648.0)
        return INT32_MIN;
    if (std::isnan(ms))
        return 0;
    return static_cast<int32_t>(ms);
}

double ntp_offset(double t4, int32_t delay_ms, double transmit)
{
    return t4 - (delay_ms / 2000.0 + transmit);
}
