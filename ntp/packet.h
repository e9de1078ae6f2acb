// ntp/packet: the 48-byte NTP client request with its nonce, the test that
// a datagram is the reply to it, the fields read from a reply, NTP timestamps on the engine's time scale (PC
// seconds: seconds since 1970-01-01 UTC, millisecond resolution), and delay and offset of one exchange.
#pragma once

#include <cstdint>

enum {
    NTP_PACKET_SIZE = 48,
    // Random bytes in the request's transmit timestamp; a server copies them
    // into the originate timestamp of its reply.
    NTP_NONCE_SIZE = 8,
};

// The decoded outcome of one exchange.
struct ntp_result {
    int32_t delay;        // round trip measured on the PC, milliseconds
    double offset;        // PC clock minus server clock, seconds
    int32_t version;      // version bits of the reply, 0..7
    uint8_t stratum;      // stratum of the reply
    uint32_t refid;       // reference identifier, first byte on the wire most significant
    double transmit;      // transmit timestamp of the reply, PC seconds
    int32_t leap;         // leap indicator of the reply, 0..3; 3: the server is not synchronised
    uint8_t no_transmit;  // 1 when the reply's transmit timestamp is all zero: it gave no time
};

struct ntp_packet {
    uint8_t bytes[NTP_PACKET_SIZE];
};

// The client request: leap indicator 3, the low three bits of version, mode
// 3; poll 4, precision -6, the reference identifier 0x12345678 stored
// little-endian, the nonce in the transmit timestamp (offset 40), everything
// else zero.
ntp_packet ntp_build_request(int version, const uint8_t nonce[NTP_NONCE_SIZE]);

// 1 when a datagram of length bytes is the reply to the request that carried
// nonce: at least 48 bytes, mode 4 (server), and the nonce in its originate
// timestamp (offset 24). Anything else (a forgery that cannot know the
// nonce, a late reply to an earlier request, an echo of the request, another
// mode, a short datagram) gives 0.
int ntp_reply_answers(const uint8_t *bytes, int length, const uint8_t nonce[NTP_NONCE_SIZE]);

// Reads leap indicator, version, stratum, refid and transmit from the first
// 48 bytes of a reply, and whether its transmit timestamp is all zero; delay
// and offset are left as they are. Whether the reply answers the request is
// ntp_reply_answers's question, whether it is a time source the summary's.
void ntp_decode_reply(const uint8_t *bytes, ntp_result *result);

// An 8-byte NTP timestamp (seconds since 1900, 32-bit fraction, both
// big-endian) in PC seconds. The seconds wrap modulo 2^32 onto 1970..2106;
// only the ten top bits of the fraction count (steps of 1/1024 s, rounded
// down).
double ntp_ts_seconds(const uint8_t *timestamp);

// The PC clock now, in PC seconds, from a single reading of wall time cut to
// the millisecond (reading it in two steps could be a whole second off when
// the second turns between them). The reading is the precise one of
// platform/clock/time_helpers.h, so that it is millisecond-true also where
// the plain system time moves in steps of 15.6 ms.
double pc_seconds(void);

// Round trip t4 - t1 in milliseconds, truncated toward zero; beyond the
// range of int32 (the clock was stepped between the readings) the nearest
// end of it.
int32_t ntp_delay_ms(double t1, double t4);
// PC clock minus server clock: t4 - (delay / 2000 + transmit).
double ntp_offset(double t4, int32_t delay_ms, double transmit);
