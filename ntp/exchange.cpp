// ntp/exchange: ntproto, one request and the one reply to it over a UDP
// socket, with its result codes and last-error text.
#include "ntp/exchange.h"

#include "ntp/lookup.h"
#include "ntp/text/address_text.h"
#include "platform/clock/clock.h"
#include "platform/net/winsock.h"
#include "platform/random/random.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Process-wide working state of the one exchange that may run at a time.
net_address server_address;
sockaddr_in server_socket_address;
uint8_t send_buffer[NTP_PACKET_SIZE];
char receive_buffer[1024];
char error_text[NTPROTO_ERROR_TEXT_SIZE];
char own_host_name[OWN_NAME_SIZE];

__attribute__((format(printf, 1, 2))) void set_error(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(error_text, sizeof error_text, format, args);  // cut to the buffer
    va_end(args);
}

int finish(SOCKET s, int code)
{
    if (s != INVALID_SOCKET)
        closesocket(s);
    return code;
}

int receive_failure(int wsa_error)
{
    if (wsa_error == WSAECONNRESET)
        set_error("recv: Connection reset by peer.");
    else
        set_error("recv: WSAerr=%d,Winerr=%d", wsa_error, static_cast<int>(GetLastError()));
    return NTPROTO_RECEIVE;
}

// A nonce no one can guess, fresh for every exchange. Never all zero: a
// blank reply or an echo of a request carries zeros in its originate field.
bool make_nonce(uint8_t nonce[NTP_NONCE_SIZE])
{
    for (int attempt = 0; attempt < 4; attempt++) {
        if (random_fill(nonce, NTP_NONCE_SIZE) != 0)
            return false;
        for (int k = 0; k < NTP_NONCE_SIZE; k++)
            if (nonce[k] != 0)
                return true;
    }
    return false;
}

// Waits for the reply to the request that carried nonce and receives it;
// the number of bytes, or -1 with the code in *code. Every other datagram is
// dropped and the wait goes on, always towards the one deadline set at its
// start, so no stream of datagrams can make it longer. The socket is
// non-blocking, so a readiness without data (which poll may report) also
// just sends us back to the wait with the time left.
int wait_for_reply(SOCKET s, const uint8_t nonce[NTP_NONCE_SIZE], int timeout_ms, int *code)
{
    const DWORD start = timeGetTime();
    int left = timeout_ms > 0 ? timeout_ms : 0;
    // Bytes of the latest datagram dropped for being too short to be a
    // reply: a broken server is told apart from a silent one.
    int short_length = -1;
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval tv = {left / 1000, (left % 1000) * 1000L};
        const int ready = select(0, &readable, nullptr, nullptr, &tv);
        if (ready == 0)
            break;
        if (ready < 0) {
            *code = receive_failure(WSAGetLastError());
            return -1;
        }
        if (FD_ISSET(s, &readable)) {
            const int got = recv(s, receive_buffer, sizeof receive_buffer, 0);
            if (got >= 0) {
                if (ntp_reply_answers(reinterpret_cast<const uint8_t *>(receive_buffer), got, nonce))
                    return got;
                if (got < NTP_PACKET_SIZE)
                    short_length = got;
            } else {
                const int err = WSAGetLastError();
                // A datagram larger than the buffer is no reply to a 48-byte
                // request either: dropped like the rest.
                if (err != WSAEWOULDBLOCK && err != WSAEMSGSIZE) {
                    *code = receive_failure(err);
                    return -1;
                }
            }
        }
        const int elapsed = static_cast<int>(timeGetTime() - start);
        left = timeout_ms - elapsed;
        if (left <= 0)
            break;
    }
    if (short_length >= 0) {
        set_error("recv: short reply (%d bytes)", short_length);
        *code = NTPROTO_RECEIVE;
    } else {
        set_error("timeout");
        *code = NTPROTO_TIMEOUT;
    }
    return -1;
}

}  // namespace

int ntproto(const char *address_text, ntp_result *result, int timeout_ms)
{
    set_error("unknown");
    // Without a nonce the reply could not be told from a forgery: no request.
    uint8_t nonce[NTP_NONCE_SIZE];
    if (!make_nonce(nonce)) {
        set_error("cannot get random nonce");
        return NTPROTO_SEND;
    }
    const ntp_packet request = ntp_build_request(3, nonce);
    memcpy(send_buffer, request.bytes, sizeof send_buffer);
    // A text that does not convert leaves 255.255.255.255, which connect
    // refuses; the exchange goes on and fails there.
    textToAddr(address_text, &server_address);

    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    u_long non_blocking = 1;
    if (s == INVALID_SOCKET || ioctlsocket(s, FIONBIO, &non_blocking) != 0) {
        set_error("cannot get s-socket");
        return finish(s, NTPROTO_NO_SOCKET);
    }

    memset(&server_socket_address, 0, sizeof server_socket_address);
    server_socket_address.sin_family = AF_INET;
    server_socket_address.sin_port = htons(123);
    // textToAddr gives an IPv4 address, whatever the text.
    memcpy(&server_socket_address.sin_addr, server_address.bytes, sizeof server_socket_address.sin_addr);

    if (lookup_own_name(own_host_name) != 0) {
        set_error("error in gethostbyname(%s)", own_host_name);
        return finish(s, NTPROTO_NO_OWN_NAME);
    }

    const double t1 = pc_seconds();
    if (connect(s, reinterpret_cast<const sockaddr *>(&server_socket_address),
                sizeof server_socket_address) != 0) {
        set_error("error in connect");
        return finish(s, NTPROTO_CONNECT);
    }
    if (send(s, reinterpret_cast<const char *>(send_buffer), sizeof send_buffer, 0) < 0) {
        set_error("fatal error has occured in send");
        return finish(s, NTPROTO_SEND);
    }

    int code = NTPROTO_OK;
    if (wait_for_reply(s, nonce, timeout_ms, &code) < 0)
        return finish(s, code);
    const double t4 = pc_seconds();

    ntp_result reply;
    reply.delay = ntp_delay_ms(t1, t4);
    ntp_decode_reply(reinterpret_cast<const uint8_t *>(receive_buffer), &reply);
    reply.offset = ntp_offset(t4, reply.delay, reply.transmit);
    *result = reply;
    return finish(s, NTPROTO_OK);
}

const char *ntproto_error_text(void) { return error_text; }
