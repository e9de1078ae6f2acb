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

struct responder {
    responder_config config;
    int fd;
    int stop_pipe[2];
    std::thread thread;
    std::mutex lock;  // guards the request record below
    int requests;
    uint8_t last_request[1024];
    int last_request_len;
};

namespace {

// Waits for data on the socket or a stop; false on stop. timeout_ms < 0
// waits without end; a plain timeout returns true with *data false.
bool wait_socket(responder *r, int timeout_ms, bool *data)
{
    pollfd fds[2] = {{r->fd, POLLIN, 0}, {r->stop_pipe[0], POLLIN, 0}};
    *data = false;
    if (poll(fds, 2, timeout_ms) < 0)
        return true;
    if (fds[1].revents)
        return false;
    *data = (fds[0].revents & POLLIN) != 0;
    return true;
}

int build_reply(const responder_config &c, const uint8_t *request, int request_len, uint8_t *reply)
{
    const uint64_t received = wire_ntp_now(c.offset_s);
    memset(reply, 0, 48);
    reply[0] = static_cast<uint8_t>((c.version & 7) << 3 | 4);
    reply[1] = c.stratum;
    reply[2] = 4;
    reply[3] = static_cast<uint8_t>(-20);
    wire_put_u32(reply + 12, c.refid);
    wire_put_u64(reply + 16, received - (1ull << 32) * 16);
    if (request_len >= 48)
        memcpy(reply + 24, request + 40, 8);
    wire_put_u64(reply + 32, received);
    wire_put_u64(reply + 40, c.fixed_transmit ? c.fixed_transmit : wire_ntp_now(c.offset_s));
    return 48;
}

void run(responder *r)
{
    uint32_t noise = 0x2545F491u;
    for (;;) {
        bool data;
        if (!wait_socket(r, -1, &data))
            return;
        if (!data)
            continue;
        uint8_t request[1024];
        sockaddr_in from;
        socklen_t from_len = sizeof from;
        const long n = recvfrom(r->fd, request, sizeof request, 0, reinterpret_cast<sockaddr *>(&from), &from_len);
        if (n < 0)
            continue;
        {
            std::lock_guard<std::mutex> guard(r->lock);
            r->requests++;
            memcpy(r->last_request, request, static_cast<size_t>(n));
            r->last_request_len = static_cast<int>(n);
        }
        const responder_config &c = r->config;
        uint8_t reply[1024];
        int len = 0;
        switch (c.behaviour) {
        case RESPOND_SILENT:
            continue;
        case RESPOND_LATE: {
            // Sleep without missing a stop.
            bool ignored;
            if (!wait_socket(r, 0, &ignored))
                return;
            pollfd stop = {r->stop_pipe[0], POLLIN, 0};
            if (poll(&stop, 1, c.delay_ms) > 0)
                return;
            len = build_reply(c, request, static_cast<int>(n), reply);
            break;
        }
        case RESPOND_ANSWER:
            len = build_reply(c, request, static_cast<int>(n), reply);
            break;
        case RESPOND_SHORT:
            build_reply(c, request, static_cast<int>(n), reply);
            len = c.reply_bytes < 48 ? c.reply_bytes : 48;
            break;
        case RESPOND_GARBAGE:
            len = c.reply_bytes < 1024 ? c.reply_bytes : 1024;
            for (int i = 0; i < len; i++) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                reply[i] = static_cast<uint8_t>(noise);
            }
            break;
        }
        sendto(r->fd, reply, static_cast<size_t>(len), 0, reinterpret_cast<sockaddr *>(&from), from_len);
    }
}

}  // namespace

responder_config responder_defaults(const char *address)
{
    responder_config c;
    memset(&c, 0, sizeof c);
    c.address = address;
    c.behaviour = RESPOND_ANSWER;
    c.stratum = 2;
    c.version = 4;
    c.refid = 0x47505300;  // "GPS"
    return c;
}

responder *responder_start(const responder_config *config)
{
    sandbox_require();
    responder *r = new responder();
    r->config = *config;
    r->fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(r->fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(123);
    if (r->fd < 0 || inet_pton(AF_INET, config->address, &sa.sin_addr) != 1 ||
        bind(r->fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || pipe2(r->stop_pipe, O_CLOEXEC) != 0) {
        if (r->fd >= 0)
            close(r->fd);
        delete r;
        return nullptr;
    }
    r->thread = std::thread(run, r);
    return r;
}

void responder_stop(responder *r)
{
    if (!r)
        return;
    const char stop = 1;
    if (write(r->stop_pipe[1], &stop, 1) != 1)
        return;  // cannot reach the thread; leave it rather than hang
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
    memcpy(bytes, r->last_request, static_cast<size_t>(r->last_request_len));
    return r->last_request_len;
}
