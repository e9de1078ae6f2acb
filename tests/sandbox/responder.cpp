// tests/sandbox: the scripted NTP responder thread.
#include "tests/sandbox/responder.h"

#include "tests/sandbox/ntp_wire.h"
#include "tests/sandbox/sandbox.h"

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// One responder: a copy of its config, the socket bound to port 123, the stop pipe and the serving
// thread, plus the counters and records that callers read under lock.
struct responder {
    responder_config config;
    int fd;
    // responder_stop writes to the write end; a readable read end makes every wait in the thread
    // return.
    int stop_pipe[2];
    std::thread thread;
    std::mutex lock;  // guards the request record below
    // Counts every datagram received, answered or not.
    int requests;
    uint8_t last_request[1024];
    int last_request_len;
    // The first RESPONDER_NONCES_KEPT nonces: a fixed record, so that a long
    // run's memory does not grow with the requests it serves.
    uint64_t nonces[RESPONDER_NONCES_KEPT];
    // Counts forged datagrams sent by the spray and wrong-reply behaviours.
    long forged;
};

namespace {

// Waits for data on the socket or a stop; false on stop. timeout_ms < 0
// waits without end; a plain timeout returns true with *data false.
bool wait_socket(responder *r, int timeout_ms, bool *data)
{
    pollfd fds[2] = {{r->fd, POLLIN, 0}, {r->stop_pipe[0], POLLIN, 0}};
    *data = false;
    // A poll error counts as a wakeup without data, so the loop simply waits again.
    if (poll(fds, 2, timeout_ms) < 0)
        return true;
    // A stop wins over data that is ready at the same time.
    if (fds[1].revents)
        return false;
    *data = (fds[0].revents & POLLIN) != 0;
    return true;
}

// Sleeps for ms without missing a stop; false on stop.
bool pause_ms(responder *r, int ms)
{
    pollfd stop = {r->stop_pipe[0], POLLIN, 0};
    // poll returns 0 when the full time has passed and a positive value once the stop pipe is
    // readable; an error also counts as having slept.
    return poll(&stop, 1, ms) <= 0;
}

// Xorshift with shifts 13, 17 and 5; a zero state would stay zero, which the non-zero seed in run
// avoids.
uint32_t next_noise(uint32_t *noise)
{
    *noise ^= *noise << 13;
    *noise ^= *noise >> 17;
    *noise ^= *noise << 5;
    return *noise;
}

// What one reply says; a proper reply takes it from the config.
struct reply_values {
    uint8_t leap, version, mode, stratum;
    uint32_t refid;
    double offset_s;
    // A non-zero fixed_transmit replaces the live transmit timestamp; zero_transmit leaves that
    // field all zero.
    uint64_t fixed_transmit;
    bool zero_transmit;
};

reply_values proper_values(const responder_config &c, int request_index)
{
    reply_values v = {c.leap,  c.version,  c.mode,           c.stratum,
                      c.refid, c.offset_s, c.fixed_transmit, c.zero_transmit};
    // Adds the request's index, so with stratum 2 the first reply says 2, the second 3 and so on;
    // the sum wraps at 256.
    if (c.count_in_stratum)
        v.stratum = static_cast<uint8_t>(v.stratum + request_index);
    return v;
}

reply_values forged_values()
{
    // Leap 0, version 4 and server mode, with the forged stratum, refid and offset constants.
    return {0, 4, 4, RESPONDER_FORGED_STRATUM, RESPONDER_FORGED_REFID, RESPONDER_FORGED_OFFSET_S, 0, false};
}

// A 48-byte reply with the given originate timestamp.
void build_reply(const reply_values &v, const uint8_t *originate, uint8_t *reply)
{
    // The receive time is taken now and shifted by offset_s, so the replies make the server's
    // clock read offset_s ahead of real time.
    const uint64_t received = wire_ntp_now(v.offset_s);
    memset(reply, 0, 48);
    // Byte 0 holds leap in its top two bits, version in the next three and mode in the lowest
    // three; leap 0, version 4, mode 4 gives 0x24.
    reply[0] = static_cast<uint8_t>((v.leap & 3) << 6 | (v.version & 7) << 3 | (v.mode & 7));
    reply[1] = v.stratum;
    reply[2] = 4;
    reply[3] = static_cast<uint8_t>(-20);
    wire_put_u32(reply + 12, v.refid);
    // The reference time lies 16 seconds before the receive time; 1 << 32 is one second in this
    // format.
    wire_put_u64(reply + 16, received - (1ull << 32) * 16);
    memcpy(reply + 24, originate, 8);
    wire_put_u64(reply + 32, received);
    // The transmit time is read again after the receive time, so it is never the earlier of the
    // two.
    if (!v.zero_transmit)
        wire_put_u64(reply + 40, v.fixed_transmit ? v.fixed_transmit : wire_ntp_now(v.offset_s));
}

// The request's transmit timestamp, which a server gives back as the
// originate; zero for a request too short to have one.
void nonce_of(const uint8_t *request, long length, uint8_t nonce[8])
{
    memset(nonce, 0, 8);
    if (length >= 48)
        memcpy(nonce, request + 40, 8);
}

void send_to(responder *r, const uint8_t *bytes, int len, const sockaddr_in &to)
{
    // The result of sendto is not checked; a lost reply reaches the client as no reply.
    sendto(r->fd, bytes, static_cast<size_t>(len), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
}

// Forged replies to every port of the local port range at the requester's
// address, from the server's own address and port, as an attacker who sees
// no requests would send them. Their originates are guesses: zero (what a
// request without a nonce carried), the nonce of the request before, or
// random bytes.
void spray(responder *r, const sockaddr_in &from, const uint8_t previous_nonce[8], uint32_t *noise)
{
    int first = 0, last = -1;
    // Without a readable port range nothing is sprayed.
    if (!sandbox_local_port_range(&first, &last))
        return;
    uint8_t forged[48];
    // The reply is built once; only the originate at bytes 24 to 31 changes per port.
    build_reply(forged_values(), previous_nonce, forged);
    long sent = 0;
    for (int port = first; port <= last; port++) {
        uint8_t originate[8] = {};
        // The port modulo 3 picks the guess, so each kind covers about a third of the range.
        switch (port % 3) {
        case 0: break;
        case 1: memcpy(originate, previous_nonce, 8); break;
        default:
            wire_put_u32(originate, next_noise(noise));
            wire_put_u32(originate + 4, next_noise(noise));
            break;
        }
        memcpy(forged + 24, originate, 8);
        sockaddr_in to = from;
        to.sin_port = htons(static_cast<uint16_t>(port));
        // Sent through the responder's own socket, so each datagram comes from its address and
        // port 123.
        send_to(r, forged, 48, to);
        sent++;
    }
    // The counter is updated once after the loop, so the lock is held only briefly.
    std::lock_guard<std::mutex> guard(r->lock);
    r->forged += sent;
}

void run(responder *r)
{
    // A fixed non-zero seed makes garbage replies and random guesses repeat from run to run.
    uint32_t noise = 0x2545F491u;
    // Holds the nonce of the last request that was answered; behaviours that continue leave it
    // unchanged.
    uint8_t previous_nonce[8] = {};
    for (;;) {
        bool data;
        // Blocks until data or a stop; on a stop the thread returns and responder_stop does the
        // cleanup.
        if (!wait_socket(r, -1, &data))
            return;
        if (!data)
            continue;
        uint8_t request[1024];
        sockaddr_in from;
        socklen_t from_len = sizeof from;
        const long n =
            recvfrom(r->fd, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&from), &from_len);
        // A failed receive is skipped without counting a request.
        if (n < 0)
            continue;
        uint8_t nonce[8];
        nonce_of(request, n, nonce);
        int index;
        {
            std::lock_guard<std::mutex> guard(r->lock);
            // index is the request's number from 0; taking it in the same lock as the record keeps
            // the count and the last request consistent for callers.
            index = r->requests++;
            memcpy(r->last_request, request, static_cast<size_t>(n));
            r->last_request_len = static_cast<int>(n);
            // Only the first RESPONDER_NONCES_KEPT nonces are kept, each read big-endian as the
            // request carried it.
            if (index < RESPONDER_NONCES_KEPT)
                r->nonces[index] = static_cast<uint64_t>(wire_get_u32(nonce)) << 32 | wire_get_u32(nonce + 4);
        }
        // The config is read without the lock because it is copied before the thread starts and
        // not changed afterwards.
        const responder_config &c = r->config;
        uint8_t reply[1024];
        int len = 48;
        switch (c.behaviour) {
        // Counted but never answered; continue also skips the update of previous_nonce.
        case RESPOND_SILENT: continue;
        case RESPOND_LATE:
            if (!pause_ms(r, c.delay_ms))
                return;
            build_reply(proper_values(c, index), nonce, reply);
            break;
        case RESPOND_ANSWER: build_reply(proper_values(c, index), nonce, reply); break;
        case RESPOND_SHORT:
            build_reply(proper_values(c, index), nonce, reply);
            // The reply is cut to reply_bytes, at most 48.
            len = c.reply_bytes < 48 ? c.reply_bytes : 48;
            break;
        case RESPOND_GARBAGE:
            // reply_bytes random bytes, at most the size of the buffer.
            len = c.reply_bytes < 1024 ? c.reply_bytes : 1024;
            for (int i = 0; i < len; i++)
                reply[i] = static_cast<uint8_t>(next_noise(&noise));
            break;
        case RESPOND_WRONG_ORIGINATE:
            build_reply(proper_values(c, index), nonce, reply);
            // Flips the lowest bit of the last originate byte, so the echo differs from the
            // request's nonce by one bit.
            reply[31] ^= 0x01;
            break;
        case RESPOND_ECHO:
            // Sends the request back unchanged, its client mode included.
            len = static_cast<int>(n);
            memcpy(reply, request, static_cast<size_t>(n));
            break;
        case RESPOND_WRONG_THEN_RIGHT: {
            uint8_t wrong[8];
            memcpy(wrong, nonce, 8);
            // A forged reply whose originate has its top bit flipped goes first, then after
            // delay_ms the proper reply.
            wrong[0] ^= 0x80;
            build_reply(forged_values(), wrong, reply);
            send_to(r, reply, 48, from);
            {
                std::lock_guard<std::mutex> guard(r->lock);
                r->forged++;
            }
            if (!pause_ms(r, c.delay_ms))
                return;
            build_reply(proper_values(c, index), nonce, reply);
            break;
        }
        case RESPOND_WRONG_STREAM: {
            uint8_t wrong[8];
            memcpy(wrong, nonce, 8);
            wrong[7] ^= 0x01;
            build_reply(forged_values(), wrong, reply);
            // Repeats the forged reply every 5 ms for delay_ms, e.g. 20 copies for 100 ms, and
            // never sends a proper one.
            for (int waited = 0; waited < c.delay_ms; waited += 5) {
                send_to(r, reply, 48, from);
                {
                    std::lock_guard<std::mutex> guard(r->lock);
                    r->forged++;
                }
                if (!pause_ms(r, 5))
                    return;
            }
            continue;
        }
        case RESPOND_SPRAY:
            // The spray guesses with the previous request's nonce; the proper reply follows after
            // delay_ms.
            spray(r, from, previous_nonce, &noise);
            if (!pause_ms(r, c.delay_ms))
                return;
            build_reply(proper_values(c, index), nonce, reply);
            break;
        }
        // Recorded only once a reply is chosen, so the next spray guesses with this request's
        // nonce.
        memcpy(previous_nonce, nonce, 8);
        send_to(r, reply, len, from);
    }
}

}  // namespace

responder_config responder_defaults(const char *address)
{
    responder_config c;
    // Zeroed first, so every field not set below is zero or null: no delay, no offset, leap 0.
    memset(&c, 0, sizeof c);
    c.address = address;
    c.behaviour = RESPOND_ANSWER;
    c.stratum = 2;
    c.version = 4;
    c.mode = 4;
    c.refid = 0x47505300;  // "GPS"
    return c;
}

responder *responder_start(const responder_config *config)
{
    sandbox_require();
    // new responder() value-initializes, so counters, records and nonces start at zero.
    responder *r = new responder();
    r->config = *config;
    // SOCK_CLOEXEC keeps the socket out of processes spawned later.
    r->fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    // Set before bind; on a failed socket this call does nothing useful, and the check below
    // catches the bad descriptor.
    setsockopt(r->fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(123);
    // Any failure releases what was acquired and returns null, so a caller never gets a responder
    // without its thread.
    if (r->fd < 0 || inet_pton(AF_INET, config->address, &sa.sin_addr) != 1 ||
        bind(r->fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 ||
        pipe2(r->stop_pipe, O_CLOEXEC) != 0) {
        if (r->fd >= 0)
            close(r->fd);
        delete r;
        return nullptr;
    }
    // The thread starts only once socket, pipe and config are in place.
    r->thread = std::thread(run, r);
    return r;
}

void responder_stop(responder *r)
{
    if (!r)
        return;
    const char stop = 1;
    // One byte is enough: the thread never reads the pipe, so it stays readable for every later
    // wait.
    if (write(r->stop_pipe[1], &stop, 1) != 1)
        return;  // cannot reach the thread; leave it rather than hang
    // Joined before closing, so the thread never waits on closed descriptors.
    r->thread.join();
    close(r->fd);
    close(r->stop_pipe[0]);
    close(r->stop_pipe[1]);
    delete r;
}

int responder_requests(responder *r)
{
    std::lock_guard<std::mutex> guard(r->lock);
    return r->requests;
}

int responder_last_request(responder *r, uint8_t *bytes)
{
    std::lock_guard<std::mutex> guard(r->lock);
    // bytes needs room for 1024; before any request this copies nothing and returns 0.
    memcpy(bytes, r->last_request, static_cast<size_t>(r->last_request_len));
    return r->last_request_len;
}

int responder_nonces(responder *r, uint64_t *nonces, int max)
{
    std::lock_guard<std::mutex> guard(r->lock);
    int n = 0;
    // Bounded by max, by the requests received and by the number of nonces kept.
    for (; n < max && n < r->requests && n < RESPONDER_NONCES_KEPT; n++)
        nonces[n] = r->nonces[n];
    return n;
}

long responder_forged(responder *r)
{
    std::lock_guard<std::mutex> guard(r->lock);
    return r->forged;
}
