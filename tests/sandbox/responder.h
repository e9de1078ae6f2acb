// tests/sandbox: our own scripted NTP responder, a thread with a UDP socket
// bound to one address, port 123, that answers each request as told.
//
// Like a real server, a proper reply carries the request's transmit
// timestamp (the client's nonce) in its originate timestamp.
#pragma once

#include <cstdint>

enum responder_behaviour {
    RESPOND_ANSWER,            // a proper server reply
    RESPOND_SILENT,            // reads requests and never answers
    RESPOND_LATE,              // a proper reply, but only after delay_ms
    RESPOND_SHORT,             // only the first reply_bytes bytes of a proper reply
    RESPOND_GARBAGE,           // reply_bytes bytes of noise
    RESPOND_WRONG_ORIGINATE,   // a proper reply whose originate is not the request's nonce
    RESPOND_ECHO,              // the request sent back as it came
    RESPOND_WRONG_THEN_RIGHT,  // a forged reply (wrong originate), then after delay_ms the proper one
    // Forged replies from the server's address and port to every port of the
    // local port range at the requester's address, then after delay_ms the
    // proper reply.
    RESPOND_SPRAY,
    // Forged replies (wrong originate) to the requester every 5 ms for
    // delay_ms, and no proper reply.
    RESPOND_WRONG_STREAM,
};

// What the forged replies of RESPOND_WRONG_THEN_RIGHT, RESPOND_SPRAY and
// RESPOND_WRONG_STREAM claim: a stratum 1 "GPS" server 59 minutes ahead.
constexpr uint8_t RESPONDER_FORGED_STRATUM = 1;
constexpr uint32_t RESPONDER_FORGED_REFID = 0x47505300;  // "GPS"
constexpr double RESPONDER_FORGED_OFFSET_S = 3540.0;

struct responder_config {
    const char *address;  // a loopback address, or "0.0.0.0" to catch everything
    responder_behaviour behaviour;
    uint8_t stratum;
    uint8_t version;  // version bits of the reply
    uint8_t mode;     // mode bits of the reply; 4 (server) for a proper one
    uint8_t leap;     // leap indicator of the reply, 0..3
    uint32_t refid;   // first byte on the wire is the most significant
    double offset_s;  // the server's clock minus the real clock
    int delay_ms;     // RESPOND_LATE, RESPOND_WRONG_THEN_RIGHT, RESPOND_SPRAY, RESPOND_WRONG_STREAM
    int reply_bytes;  // RESPOND_SHORT, RESPOND_GARBAGE
    // When non-zero, the transmit timestamp of every reply, whatever the clock.
    uint64_t fixed_transmit;
    bool zero_transmit;  // every reply's transmit timestamp is zero
    // The reply to the n-th request (counted from 0) carries stratum + n, so
    // a test can tell which request a reply belonged to.
    bool count_in_stratum;
};

// A default proper server: stratum 2, version 4, mode 4, leap 0, refid
// "GPS\0", no offset.
responder_config responder_defaults(const char *address);

struct responder;
// Binds the socket (with SO_REUSEADDR, so chronyd on every address can run
// beside it) and starts the thread; null when the bind fails.
responder *responder_start(const responder_config *config);
// Stops the thread, closes the socket and frees the responder.
void responder_stop(responder *r);
// Requests received so far, and the bytes of the last one (up to 1024).
int responder_requests(responder *r);
int responder_last_request(responder *r, uint8_t *bytes);
// The transmit timestamps (the nonces) of the first max requests received
// (at most RESPONDER_NONCES_KEPT), in order; returns how many were stored.
enum { RESPONDER_NONCES_KEPT = 1024 };
int responder_nonces(responder *r, uint64_t *nonces, int max);
// Forged datagrams sent so far.
long responder_forged(responder *r);
