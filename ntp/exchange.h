// ntp/exchange: one NTP exchange with one server — request out over UDP to
// port 123, at most one wait for the reply to that request, decoded into an
// ntp_result — and the text of what went wrong. One exchange at a time per
// process: the working buffers are process-wide.
#pragma once

#include "ntp/packet.h"

// Result codes of ntproto.
enum {
    NTPROTO_OK = 0,           // "unknown"
    NTPROTO_NO_SOCKET = 1,    // "cannot get s-socket"
    NTPROTO_NO_OWN_NAME = 2,  // "error in gethostbyname(%s)" with the own host name
    NTPROTO_CONNECT = 3,      // "error in connect"
    NTPROTO_SEND = 9,         // "fatal error has occured in send";
                              // "cannot get random nonce" when no request could be made
    NTPROTO_TIMEOUT = 10,     // "timeout": the reply did not come in time
    NTPROTO_RECEIVE = 11,     // "recv: Connection reset by peer." for WinSock error 10054,
                              // "recv: short reply (%d bytes)" when the reply did not come
                              // but a datagram of fewer than 48 bytes did,
                              // else "recv: WSAerr=%d,Winerr=%d" (also when the wait fails)
};

enum { NTPROTO_ERROR_TEXT_SIZE = 80 };

// Asks the server at address_text (a dotted IPv4 text; only its first 15
// characters count, and a text that does not convert becomes
// 255.255.255.255, which connect refuses) and waits at most timeout_ms for
// the reply. The request carries a fresh random nonce; only a datagram of 48
// bytes or more in mode 4 that gives the nonce back is the reply, and every
// other datagram is dropped without making the wait any longer. Fills
// *result only when it returns NTPROTO_OK. Never retries.
int ntproto(const char *address_text, ntp_result *result, int timeout_ms);

// The last-error text of the most recent exchange, valid until the next one
// begins: "unknown" after a success.
const char *ntproto_error_text(void);
