// tests/sandbox: NTP timestamps of the real clock and a bare request, for
// the test servers' own use (independent of the code under test).
#pragma once

#include <cstdint>

// Current real time plus offset_s as a 64-bit NTP timestamp (seconds since
// 1900 in the high half, fraction in the low half).
uint64_t wire_ntp_now(double offset_s);
void wire_put_u32(uint8_t *at, uint32_t v);
void wire_put_u64(uint8_t *at, uint64_t v);
uint32_t wire_get_u32(const uint8_t *at);

// Sends one 48-byte client request to address:123 over a fresh socket and
// waits up to timeout_ms for the reply; returns its length (-1 for none)
// with the bytes in reply (room for 1024).
int wire_query(const char *address, int timeout_ms, uint8_t *reply);
