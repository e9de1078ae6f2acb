// platform/win32 random: random_fill over the system's random source,
// RtlGenRandom (advapi32's SystemFunction036), which every Windows since XP
// has and which the C runtime's rand_s is built on.
#include "platform/random/random.h"
#include "platform/random/random_fake.h"

#include <windows.h>
#include <ntsecapi.h>

#include <atomic>

namespace {

// Bytes asked for in one call; its length is a ULONG.
const size_t CHUNK = 1u << 30;

std::atomic<bool> fail_next{false};

}  // namespace

int random_fill(void *buffer, size_t size)
{
    if (fail_next.exchange(false))
        return -1;
    unsigned char *at = static_cast<unsigned char *>(buffer);
    while (size > 0) {
        const size_t part = size < CHUNK ? size : CHUNK;
        if (!RtlGenRandom(at, static_cast<ULONG>(part)))
            return -1;
        at += part;
        size -= part;
    }
    return 0;
}

void random_fake_fail_next(void) { fail_next.store(true); }
