// tests/sandbox: NTP timestamps and a bare request/reply over POSIX sockets.
#include "tests/sandbox/ntp_wire.h"

#include <arpa/inet.h>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Works in nanoseconds since 1970, then adds 2208988800, the seconds from 1900 to 1970; the
// fraction is the nanosecond remainder scaled by 2^32 / 10^9, so half a second gives 0x80000000.
uint64_t wire_ntp_now(double offset_s)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t offset_ns = static_cast<int64_t>(offset_s * 1e9);
    const int64_t ns = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec + offset_ns;
    const uint64_t secs = static_cast<uint64_t>(ns / 1000000000) + 2208988800ull;
    // The remainder is below 10^9, so shifting it left by 32 still fits in 64 bits.
    const uint64_t frac = (static_cast<uint64_t>(ns % 1000000000) << 32) / 1000000000u;
    return (secs << 32) | frac;
}

// Big-endian: the most significant byte goes first, as NTP fields are sent.
void wire_put_u32(uint8_t *at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v >> 24);
    at[1] = static_cast<uint8_t>(v >> 16);
    at[2] = static_cast<uint8_t>(v >> 8);
    at[3] = static_cast<uint8_t>(v);
}

void wire_put_u64(uint8_t *at, uint64_t v)
{
    wire_put_u32(at, static_cast<uint32_t>(v >> 32));
    wire_put_u32(at + 4, static_cast<uint32_t>(v));
}

uint32_t wire_get_u32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | at[3];
}

int wire_query(const char *address, int timeout_ms, uint8_t *reply)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(123);
    inet_pton(AF_INET, address, &sa.sin_addr);
    // 0xE3 packs leap 3, version 4 and mode 3 (client); the transmit timestamp at byte 40 is what
    // a server hands back as the originate.
    uint8_t request[48] = {0xE3};
    wire_put_u64(request + 40, wire_ntp_now(0));
    int n = -1;
    if (connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0 &&
        send(fd, request, sizeof request, 0) == 48) {
        pollfd p = {fd, POLLIN, 0};
        // poll gives 1 only when a reply arrives before the timeout; otherwise n stays -1.
        if (poll(&p, 1, timeout_ms) == 1)
            n = static_cast<int>(recv(fd, reply, 1024, 0));
    }
    close(fd);
    return n;
}
