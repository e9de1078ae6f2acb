// fuzz/ntp_reply_fuzz: the test that a datagram answers the request, the
// reply decoder, the reply summary and its time-source verdict on arbitrary
// datagrams. The input is the datagram as the exchange receives it. Every
// datagram is put to the answer test (from a block of exactly its size, so
// that any read beyond it is caught); one shorter than a packet never
// answers and is never decoded, the rest is decoded from a block of exactly
// the packet's size. The summary then gets the decoded fields; the clock
// readings around the exchange come from the datagram's bytes after the
// packet when it has them (fixed ones otherwise), so that response times
// across a wrap of the millisecond counter and any delay are tried too.
#include "fuzz/harness.h"
#include "ntp/packet.h"
#include "ntp/reply_summary.h"
#include "platform/clock/clock.h"
#include "platform/clock/clock_fake.h"

#include <cmath>

namespace {

uint32_t big_endian_u32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// The clock readings an exchange takes: the tick at its start and at the
// summary, and the PC clock when the request left and the reply came.
struct clock_readings {
    uint32_t start_ms;
    uint32_t now_ms;
    double sent;
    double received;
};

clock_readings readings_of(const uint8_t *datagram, size_t size)
{
    clock_readings r = {1000, 1012, 1765540000.0, 1765540000.012};
    if (size >= NTP_PACKET_SIZE + 12) {
        const uint8_t *extra = datagram + NTP_PACKET_SIZE;
        r.start_ms = big_endian_u32(extra);
        r.now_ms = big_endian_u32(extra + 4);
        // The wall clock may be stepped between the readings: a round trip
        // of up to about 248 days either way, in steps of 10 ms.
        r.received = r.sent + static_cast<int32_t>(big_endian_u32(extra + 8)) / 100.0;
    }
    return r;
}

// The answer test against a nonce that the datagram gives back and one it
// does not: only a packet-sized datagram in server mode with the nonce in
// its originate answers.
void check_answers(const uint8_t *data, size_t size)
{
    const int length = size > 1024 ? 1024 : static_cast<int>(size);
    uint8_t *datagram = static_cast<uint8_t *>(malloc(length > 0 ? static_cast<size_t>(length) : 1));
    if (datagram == nullptr)
        abort();
    memcpy(datagram, data, static_cast<size_t>(length));
    const bool server_reply = length >= NTP_PACKET_SIZE && (datagram[0] & 7) == 4;
    uint8_t nonce[NTP_NONCE_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8};
    if (length >= NTP_PACKET_SIZE) {
        memcpy(nonce, datagram + 24, NTP_NONCE_SIZE);
        FUZZ_CHECK(ntp_reply_answers(datagram, length, nonce) == (server_reply ? 1 : 0));
        nonce[NTP_NONCE_SIZE - 1] ^= 0x40;
    }
    FUZZ_CHECK(ntp_reply_answers(datagram, length, nonce) == 0);
    free(datagram);
}

ntp_result check_decode(const uint8_t *datagram)
{
    uint8_t *packet = static_cast<uint8_t *>(malloc(NTP_PACKET_SIZE));
    if (packet == nullptr)
        abort();
    memcpy(packet, datagram, NTP_PACKET_SIZE);

    ntp_result result;
    result.delay = 1234;
    result.offset = -0.5;
    ntp_decode_reply(packet, &result);
    FUZZ_CHECK(result.version >= 0 && result.version <= 7);
    FUZZ_CHECK(result.version == ((packet[0] >> 3) & 7));
    FUZZ_CHECK(result.stratum == packet[1]);
    FUZZ_CHECK(result.refid == big_endian_u32(packet + 12));
    FUZZ_CHECK(result.leap == packet[0] >> 6);
    FUZZ_CHECK(result.no_transmit == (big_endian_u32(packet + 40) == 0 && big_endian_u32(packet + 44) == 0));
    // Any transmit stamp lands on 1970..2106 in steps of 1/1024 s.
    FUZZ_CHECK(std::isfinite(result.transmit) && result.transmit >= 0 && result.transmit < 4294967296.0);
    FUZZ_CHECK(result.transmit * 1024 == std::floor(result.transmit * 1024));
    FUZZ_CHECK(result.delay == 1234 && result.offset == -0.5);  // left as they were
    free(packet);
    return result;
}

// What a host file line or a row can show without breaking: no control
// character, no byte above 0x7E, no quote.
bool shows_safely(const char *text)
{
    for (const char *p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\'')
            return false;
    }
    return true;
}

void check_summary(ntp_result result, const clock_readings &clock)
{
    result.delay = ntp_delay_ms(clock.sent, clock.received);
    result.offset = ntp_offset(clock.received, result.delay, result.transmit);
    FUZZ_CHECK(std::isfinite(result.offset));

    clock_fake_set_tick(clock.now_ms);
    const hl_entry summary = ntp_summarize(clock.start_ms, result);
    FUZZ_CHECK(summary.resp == static_cast<int32_t>(clock.now_ms - clock.start_ms));
    FUZZ_CHECK(summary.shift == -result.offset);
    FUZZ_CHECK(summary.vn == result.version && summary.stratum == result.stratum);
    FUZZ_CHECK(summary.leap == result.leap && summary.no_transmit == result.no_transmit &&
               summary.shift_from_file == 0);
    FUZZ_CHECK(summary.name == nullptr && summary.address[0] == '\0' && summary.resolve_error == 0 &&
               summary.busy == 0 && summary.generation == 0);

    FUZZ_CHECK(strnlen(summary.code, HL_CODE_SIZE) <= HL_FIELD_MAX);
    FUZZ_CHECK(shows_safely(summary.code));
    char reference[NTP_REFERENCE_TEXT_SIZE];
    FUZZ_CHECK(ntp_reference_text(result.stratum, result.version, result.refid, reference) == reference);
    FUZZ_CHECK(strnlen(reference, NTP_REFERENCE_TEXT_SIZE) < NTP_REFERENCE_TEXT_SIZE);
    FUZZ_CHECK(shows_safely(reference));
    FUZZ_CHECK(strncmp(summary.code, reference, HL_FIELD_MAX) == 0);

    // An answer is a time source exactly when none of the four faults holds,
    // and the reason shown for one never breaks the box it goes into.
    const char *fault = ntp_source_fault(&summary);
    const bool time_source =
        result.stratum != 0 && result.stratum < 16 && !result.no_transmit && result.leap != 3;
    FUZZ_CHECK((fault == nullptr) == time_source);
    if (fault != nullptr) {
        FUZZ_CHECK(strlen(fault) < 40);
        FUZZ_CHECK(shows_safely(fault));
        if (result.stratum == 0)
            FUZZ_CHECK(strncmp(fault, "kiss code ", 10) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The summary reads the tick; the fake clock lets the input choose it.
    static const bool fake_clock = [] {
        clock_fake_install(133000000000000000ull, 0);
        return true;
    }();
    FUZZ_CHECK(fake_clock);

    check_answers(data, size);
    if (size < NTP_PACKET_SIZE)
        return 0;
    const ntp_result result = check_decode(data);
    check_summary(result, readings_of(data, size));
    return 0;
}
