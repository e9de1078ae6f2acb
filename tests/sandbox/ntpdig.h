// tests/sandbox: ntpdig (package ntpsec-ntpdig) as the peer client that our
// exchange is compared with.
#pragma once

#include <cstdint>

struct ntpdig_reading {
    bool ok;
    int stratum;      // of the reply
    uint32_t refid;   // first byte on the wire is the most significant
    double offset_s;  // as ntpdig reports it: the server's clock minus ours
    double error_s;   // the bound it gives with the offset (half the round trip)
};

// Asks address once and reads ntpdig's packet dump and result line.
ntpdig_reading ntpdig_query(const char *address);
