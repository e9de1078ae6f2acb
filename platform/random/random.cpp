// platform/random: random_fill over getrandom(2).
#include "platform/random/random.h"
#include "platform/random/random_fake.h"

#include <atomic>
#include <cerrno>
#include <sys/random.h>

namespace {

std::atomic<bool> fail_next{false};

}  // namespace

int random_fill(void *buffer, size_t size)
{
    if (fail_next.exchange(false))
        return -1;
    unsigned char *at = static_cast<unsigned char *>(buffer);
    while (size > 0) {
        // Without flags the call waits until the kernel's pool is ready, so
        // what it returns is never predictable early-boot output. A signal
        // may cut a large request short or interrupt it: go on for the rest.
        const ssize_t got = getrandom(at, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        at += got;
        size -= static_cast<size_t>(got);
    }
    return 0;
}

void random_fake_fail_next(void) { fail_next.store(true); }
