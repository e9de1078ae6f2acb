// ntp/reply_summary: what the user sees of one answered exchange — the
// response time, the shift of the PC clock, version, stratum and the
// reference text — made into a host entry that the host check stores and
// the server search logs.
#pragma once

#include <cstdint>

#include "hostlist/host_table.h"
#include "ntp/packet.h"

// Room for a reference text and its NUL.
enum { NTP_REFERENCE_TEXT_SIZE = 24 };

// The reference text of a reply: at stratum 0 the four-character code in
// brackets ("[RATE]", "[null]"), at stratum 1 the code itself ("GPS",
// "null"), at strata 2 to 15 of a version 3 reply the upstream server's
// dotted address (empty for other versions), above 15 "Reserved st:%d ".
// In the code, bytes outside 0x21..0x7E and quote characters show as ".", so
// a server can never put a line break or a quote into a host file line.
// Returns out.
char *ntp_reference_text(unsigned stratum, int version, uint32_t refid, char out[NTP_REFERENCE_TEXT_SIZE]);

// The summary of a successful exchange: resp is the milliseconds since
// start_ms by timeGetTime (across a wrap of the counter), shift is minus the
// offset, then version, stratum, the reference text (at most 18 characters),
// the leap indicator and whether the reply gave no transmit time. Every
// other field is zero.
hl_entry ntp_summarize(uint32_t start_ms, ntp_result result);

// Why an answer is no time source that the PC clock may be set from, or
// null when it is one: "kiss code %s" at stratum 0 (the code from the
// reference text, brackets taken off), "stratum %d" at 16 and above, "no
// transmit time" for a transmit timestamp of zero, "not synchronised" for
// the leap indicator 3; the first of these that applies. The text lives in
// a buffer of the calling thread that its next call overwrites.
const char *ntp_source_fault(const hl_entry *answer);
