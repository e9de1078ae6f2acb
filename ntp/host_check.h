// ntp/host_check: one check of a host entry's server — an NTP exchange with
// its address, and the outcome written into the entry: the result, the
// timeout mark, or a cleared result and an error box.
#pragma once

// Checks entry i of hl_table on the calling (window) thread, waiting up to
// timeoutMs (the caller's query timeout; below 1 counts as 1) for the reply.
// A free entry or an index outside the table is left alone.
void checkHl(int i, int timeoutMs);
