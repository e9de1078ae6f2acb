// tests/sandbox: our own scripted NTP responder, a thread with a UDP socket
// bound to one address, port 123, that answers each request as told.
#pragma once

#include <cstdint>

enum responder_behaviour {
    RESPOND_ANSWER,   // a proper server reply
    RESPOND_SILENT,   // reads requests and never answers
    RESPOND_LATE,     // a proper reply, but only after delay_ms
    RESPOND_SHORT,    // only the first reply_bytes bytes of a proper reply
    RESPOND_GARBAGE,  // reply_bytes bytes of noise
};

struct responder_config {
    const char *address;  // a loopback address, or "0.0.0.0" to catch everything
    responder_behaviour behaviour;
    uint8_t stratum;
    uint8_t version;      // version bits of the reply
    uint32_t refid;       // first byte on the wire is the most significant
    double offset_s;      // the server's clock minus the real clock
    int delay_ms;         // RESPOND_LATE
    int reply_bytes;      // RESPOND_SHORT, RESPOND_GARBAGE
    // When non-zero, the transmit timestamp of every reply, whatever the clock.
    uint64_t fixed_transmit;
};

// A default proper server: stratum 2, version 4, refid "GPS\0", no offset.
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
