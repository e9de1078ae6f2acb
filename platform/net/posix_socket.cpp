// platform/net: thin wrappers over the system's socket, poll and resolver
// calls. The only file of the folder that includes the system socket headers.
#include "platform/net/posix_socket.h"
#include "platform/net/lookup_cache.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

// Only IPv4 sockets are made; SOCK_CLOEXEC keeps the descriptor from passing into a program
// started by exec.
int posix_socket(bool stream)
{
    return ::socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
}

int posix_connect_ipv4(int fd, uint32_t address, uint16_t port)
{
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = port;
    sa.sin_addr.s_addr = address;
    return ::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa);
}

// MSG_NOSIGNAL makes a send on a connection the peer has closed fail with EPIPE in errno instead
// of raising SIGPIPE, which would end the process.
long posix_send(int fd, const void *buf, unsigned long len, int flags)
{
    return ::send(fd, buf, len, flags | MSG_NOSIGNAL);
}

// A receive cut short by a signal before any data arrives is simply retried, so callers never see
// EINTR from here.
long posix_recv(int fd, void *buf, unsigned long len, int flags)
{
    long n;
    do
        n = ::recv(fd, buf, len, flags);
    while (n < 0 && errno == EINTR);
    return n;
}

int posix_close(int fd) { return ::close(fd); }

int posix_set_nonblocking(int fd, bool on)
{
    // One call that changes only this flag, where reading and writing the
    // file flags would take two (every exchange makes its socket so).
    int value = on ? 1 : 0;
    return ioctl(fd, FIONBIO, &value);
}

int posix_gethostname(char *name, unsigned long size) { return ::gethostname(name, size); }

namespace {

// Microseconds on the monotonic clock, which setting the wall clock does not move; only
// differences of its values are used.
int64_t monotonic_us()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

}  // namespace

int posix_wait(posix_wait_item *items, int count, int64_t timeout_us)
{
    std::vector<pollfd> fds(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        fds[i].fd = items[i].fd;
        fds[i].events =
            static_cast<short>((items[i].want_read ? POLLIN : 0) | (items[i].want_write ? POLLOUT : 0) |
                               (items[i].want_except ? POLLPRI : 0));
        fds[i].revents = 0;
    }
    // With a negative timeout_us the deadline goes unused and ppoll gets a null limit, so it waits
    // without end.
    const int64_t deadline = timeout_us < 0 ? 0 : monotonic_us() + timeout_us;
    int n;
    for (;;) {
        timespec left;
        timespec *limit = nullptr;
        if (timeout_us >= 0) {
            // The limit is worked out again from the fixed deadline on every pass, so a restart
            // after EINTR waits only the time left: with 1500000 us asked and 200000 gone, ppoll
            // gets 1 s and 300000000 ns. A deadline already past gives a zero limit, and ppoll
            // then only checks.
            const int64_t us = deadline - monotonic_us();
            left.tv_sec = us > 0 ? us / 1000000 : 0;
            left.tv_nsec = us > 0 ? (us % 1000000) * 1000 : 0;
            limit = &left;
        }
        n = ppoll(fds.data(), static_cast<nfds_t>(count), limit, nullptr);
        if (n >= 0 || errno != EINTR)
            break;
    }
    if (n < 0)
        return -1;
    // Each requested condition that is met counts once, so an item both readable and writable adds
    // 2, the way select counts; POLLNVAL only sets invalid and adds nothing.
    int ready = 0;
    for (int i = 0; i < count; i++) {
        const short r = fds[i].revents;
        posix_wait_item &it = items[i];
        it.invalid = (r & POLLNVAL) != 0;
        // A pending error or hang-up makes a socket readable: the receive
        // then reports it instead of blocking.
        it.readable = it.want_read && (r & (POLLIN | POLLERR | POLLHUP));
        it.writable = it.want_write && (r & (POLLOUT | POLLERR | POLLHUP));
        it.excepted = it.want_except && (r & POLLPRI);
        ready += it.readable + it.writable + it.excepted;
    }
    return ready;
}

namespace {

// 11001 and 11004 are the failures the look-up cache may keep; every error not named here becomes
// 11003, and the ifdefs drop codes the C library does not define.
int lookup_error(int eai)
{
    switch (eai) {
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
#endif
        return 11004;
    default: return 11003;
    }
}

// Copies at most size - 1 bytes and always terminates dst; a size of 0 writes nothing.
void copy_cut(char *dst, unsigned long size, const char *src)
{
    if (size == 0)
        return;
    const size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace

namespace {

void lookup_name(const char *name, lookup_answer *answer)
{
    addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;  // one entry per address
    hints.ai_flags = AI_CANONNAME;
    addrinfo *list = nullptr;
    const int rc = getaddrinfo(name, nullptr, &hints, &list);
    // count and canonical are reset before the error check, so a failed answer carries no stale
    // addresses for the cache to test or keep.
    answer->count = 0;
    answer->canonical[0] = '\0';
    if (rc != 0) {
        answer->error = lookup_error(rc);
        return;
    }
    copy_cut(answer->canonical, sizeof answer->canonical, list->ai_canonname ? list->ai_canonname : name);
    // IPv4 addresses keep getaddrinfo's order, repeats are dropped, and copying stops at
    // LOOKUP_ADDRESSES_MAX. A success that leaves no address becomes 11004.
    for (addrinfo *ai = list; ai && answer->count < LOOKUP_ADDRESSES_MAX; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET)
            continue;
        const uint32_t a = reinterpret_cast<const sockaddr_in *>(ai->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (int i = 0; i < answer->count; i++)
            seen = seen || answer->addresses[i] == a;
        if (!seen)
            answer->addresses[answer->count++] = a;
    }
    freeaddrinfo(list);
    answer->error = answer->count > 0 ? 0 : 11004;
}

}  // namespace

int posix_lookup_name(const char *name, uint32_t *addresses, int max, int *count, char *canonical,
                      unsigned long name_size)
{
    lookup_answer answer;
    lookup_cached(name, &answer, lookup_name);
    *count = 0;
    // On error neither addresses nor canonical is written and *count stays 0; on success addresses
    // past max are dropped.
    if (answer.error != 0)
        return answer.error;
    copy_cut(canonical, name_size, answer.canonical);
    for (int i = 0; i < answer.count && *count < max; i++)
        addresses[(*count)++] = answer.addresses[i];
    return 0;
}

int posix_lookup_address(uint32_t address, char *name, unsigned long name_size)
{
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    char host[NI_MAXHOST];
    // NI_NAMEREQD makes an address that has no name fail instead of coming back as its own text.
    const int rc = getnameinfo(reinterpret_cast<const sockaddr *>(&sa), sizeof sa, host, sizeof host, nullptr,
                               0, NI_NAMEREQD);
    if (rc != 0)
        return lookup_error(rc);
    copy_cut(name, name_size, host);
    return 0;
}

// On failure *address is left untouched.
int posix_inet_aton(const char *text, uint32_t *address)
{
    in_addr a;
    if (inet_aton(text, &a) == 0)
        return 0;
    *address = a.s_addr;
    return 1;
}
