// platform/net: the WinSock-shaped calls over the posix_* wrappers — argument
// checks, error numbers, per-thread look-up results and failure injection.
#include "platform/net/winsock.h"

#include "platform/net/net_fake.h"
#include "platform/net/posix_socket.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// One pending error per call kind, zero meaning none; static storage starts them all at zero.
std::atomic<int> injected[NET_CALL_COUNT];

// True, with the error set, when a test asked this call to fail.
bool injected_failure(net_call call)
{
    // exchange takes and clears the pending error in one step, so it fires once, on whichever
    // thread gets there first.
    const int err = injected[call].exchange(0);
    if (err == 0)
        return false;
    WSASetLastError(err);
    return true;
}

// Any errno not listed here becomes WSAEINVAL.
int wsa_error_of(int err)
{
    switch (err) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    // A datagram socket learns of a closed port by ICMP. Windows documents
    // WSAECONNRESET for it on a UDP socket (a previous send drew a Port
    // Unreachable), so that is what a refused datagram gives here, not a
    // wait until the timeout.
    case ECONNREFUSED:
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

// Reads errno, so it must run right after the failing posix call, before anything else can change
// errno.
int fail_with_errno()
{
    WSASetLastError(wsa_error_of(errno));
    return SOCKET_ERROR;
}

// A data buffer of send or recv that cannot hold len bytes.
bool unusable_buffer(const char *buf, int len)
{
    // A null buffer passes only with len 0; a negative len fails even with a buffer.
    if (len >= 0 && (buf || len == 0))
        return false;
    WSASetLastError(WSAEFAULT);
    return true;
}

// The descriptor a socket stands for; -1 (which every call refuses as not a
// socket) for a value no descriptor has, such as INVALID_SOCKET.
int descriptor(SOCKET s) { return s <= static_cast<SOCKET>(INT32_MAX) ? static_cast<int>(s) : -1; }

int byte_count_or_error(long n) { return n < 0 ? fail_with_errno() : static_cast<int>(n); }

// Look-up results of this thread, in the shape of a hostent.
enum { MAX_ADDRESSES = 16, NAME_SIZE = 1025 };
struct lookup_storage {
    hostent entry;
    char name[NAME_SIZE];
    char *aliases[1];
    uint32_t addresses[MAX_ADDRESSES];
    char *address_list[MAX_ADDRESSES + 1];
};
// The hostent that gethostbyname or gethostbyaddr returns lives in this thread's storage and holds
// until the same thread's next such call overwrites it.
thread_local lookup_storage lookup;
thread_local char ntoa_text[16];

// The caller has already written the name into lookup.name. Each address_list entry points into
// the same thread's addresses, and count may be at most MAX_ADDRESSES so that the null terminator
// still fits.
hostent *fill_hostent(const uint32_t *addresses, int count)
{
    lookup_storage &l = lookup;
    l.aliases[0] = nullptr;
    for (int i = 0; i < count; i++) {
        l.addresses[i] = addresses[i];
        l.address_list[i] = reinterpret_cast<char *>(&l.addresses[i]);
    }
    l.address_list[count] = nullptr;
    l.entry.h_name = l.name;
    l.entry.h_aliases = l.aliases;
    l.entry.h_addrtype = AF_INET;
    l.entry.h_length = 4;
    l.entry.h_addr_list = l.address_list;
    return &l.entry;
}

}  // namespace

void net_fake_fail_next(net_call call, int wsa_error) { injected[call].store(wsa_error); }

int WSAStartup(WORD version_requested, WSADATA *data)
{
    // The low byte is the major version and the high byte the minor: 0x0202 asks for 2.2 and is
    // accepted, 0x0001 asks for 1.0 and is refused.
    const int major = version_requested & 0xFF, minor = version_requested >> 8;
    if (!data)
        return WSAEFAULT;
    // data is filled before the version check, so a refused request still reports 1.1 as the
    // version on offer.
    memset(data, 0, sizeof *data);
    data->wVersion = 0x0101;
    data->wHighVersion = 0x0101;
    snprintf(data->szDescription, sizeof data->szDescription, "WinSock 1.1 over POSIX sockets");
    snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
    data->iMaxSockets = 32767;
    data->iMaxUdpDg = 65467;
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    return 0;
}

int WSACleanup(void) { return 0; }
int WSAGetLastError(void) { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET socket(int af, int type, int protocol)
{
    if (injected_failure(NET_SOCKET))
        return INVALID_SOCKET;
    if (af != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    if (type != SOCK_DGRAM && type != SOCK_STREAM) {
        WSASetLastError(WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    // Protocol 0 takes the default; otherwise a datagram socket needs IPPROTO_UDP and a stream
    // socket needs 6, the TCP protocol number.
    if (protocol != 0 && protocol != (type == SOCK_DGRAM ? IPPROTO_UDP : 6)) {
        WSASetLastError(WSAEPROTONOSUPPORT);
        return INVALID_SOCKET;
    }
    const int fd = posix_socket(type == SOCK_STREAM);
    if (fd < 0) {
        fail_with_errno();
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(fd);
}

int connect(SOCKET s, const sockaddr *name, int namelen)
{
    if (injected_failure(NET_CONNECT))
        return SOCKET_ERROR;
    if (!name || namelen < static_cast<int>(sizeof(sockaddr_in))) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    sockaddr_in sa;
    // namelen was checked first, so copying sizeof sa bytes stays inside the caller's address.
    memcpy(&sa, name, sizeof sa);
    if (sa.sin_family != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return SOCKET_ERROR;
    }
    // Windows documents WSAEADDRNOTAVAIL for a remote address that is not
    // valid, such as INADDR_ANY; Linux would take 0.0.0.0 for this host and
    // connect.
    if (sa.sin_addr.s_addr == INADDR_ANY) {
        WSASetLastError(WSAEADDRNOTAVAIL);
        return SOCKET_ERROR;
    }
    // Windows documents WSAEACCES for a broadcast address on a socket
    // without SO_BROADCAST, and no socket here ever has it. Linux refuses a
    // subnet's broadcast address the same way (EACCES), but fails
    // 255.255.255.255 by its routes (ENETUNREACH without one), so that one is
    // answered here.
    if (sa.sin_addr.s_addr == INADDR_NONE) {
        WSASetLastError(WSAEACCES);
        return SOCKET_ERROR;
    }
    if (posix_connect_ipv4(descriptor(s), sa.sin_addr.s_addr, sa.sin_port) != 0) {
        // A refused connect reports WSAECONNREFUSED, where wsa_error_of would give WSAECONNRESET.
        WSASetLastError(errno == ECONNREFUSED ? WSAECONNREFUSED : wsa_error_of(errno));
        return SOCKET_ERROR;
    }
    return 0;
}

int send(SOCKET s, const char *buf, int len, int flags)
{
    // The injected failure is taken before the buffer check, so a pending failure fires even for a
    // call with a bad buffer.
    if (injected_failure(NET_SEND) || unusable_buffer(buf, len))
        return SOCKET_ERROR;
    return byte_count_or_error(posix_send(descriptor(s), buf, static_cast<unsigned long>(len), flags));
}

int recv(SOCKET s, char *buf, int len, int flags)
{
    if (injected_failure(NET_RECV) || unusable_buffer(buf, len))
        return SOCKET_ERROR;
    return byte_count_or_error(posix_recv(descriptor(s), buf, static_cast<unsigned long>(len), flags));
}

int closesocket(SOCKET s) { return posix_close(descriptor(s)) != 0 ? fail_with_errno() : 0; }

int ioctlsocket(SOCKET s, long cmd, u_long *argp)
{
    // Only FIONBIO is handled: a null argp is WSAEFAULT whatever cmd is, and any other cmd is
    // WSAEINVAL.
    if (cmd != FIONBIO || !argp) {
        WSASetLastError(argp ? WSAEINVAL : WSAEFAULT);
        return SOCKET_ERROR;
    }
    return posix_set_nonblocking(descriptor(s), *argp != 0) != 0 ? fail_with_errno() : 0;
}

// The first argument is ignored; the sets alone say what to wait for.
int select(int, fd_set *readfds, fd_set *writefds, fd_set *exceptfds, timeval *timeout)
{
    if (injected_failure(NET_SELECT))
        return SOCKET_ERROR;
    fd_set *sets[3] = {readfds, writefds, exceptfds};
    // Room for every entry of three full sets, the most items the merge can make.
    posix_wait_item items[3 * FD_SETSIZE];
    int count = 0;
    for (int k = 0; k < 3; k++) {
        if (!sets[k])
            continue;
        if (sets[k]->fd_count > FD_SETSIZE) {
            WSASetLastError(WSAEINVAL);
            return SOCKET_ERROR;
        }
        for (u_int i = 0; i < sets[k]->fd_count; i++) {
            const int fd = descriptor(sets[k]->fd_array[i]);
            if (fd < 0) {
                WSASetLastError(WSAENOTSOCK);
                return SOCKET_ERROR;
            }
            // A descriptor found in several sets shares one item: socket 5 in both the read and
            // the write set becomes one item wanting both, and counts 2 when both come ready.
            int at = 0;
            while (at < count && items[at].fd != fd)
                at++;
            if (at == count)
                items[count++] = posix_wait_item{fd, false, false, false, false, false, false, false};
            (k == 0 ? items[at].want_read : k == 1 ? items[at].want_write : items[at].want_except) = true;
        }
    }
    // No socket in any set, or a negative timeout field, is WSAEINVAL before any wait.
    if (count == 0 || (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0))) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    const int64_t timeout_us =
        timeout ? static_cast<int64_t>(timeout->tv_sec) * 1000000 + timeout->tv_usec : -1;
    const int ready = posix_wait(items, count, timeout_us);
    if (ready < 0)
        return fail_with_errno();
    // If any descriptor turns out not to be open, the call fails with WSAENOTSOCK and leaves every
    // set as it came in.
    for (int i = 0; i < count; i++) {
        if (items[i].invalid) {
            WSASetLastError(WSAENOTSOCK);
            return SOCKET_ERROR;
        }
    }
    // Keep in each set only the sockets that are ready for it.
    for (int k = 0; k < 3; k++) {
        if (!sets[k])
            continue;
        u_int kept = 0;
        for (u_int i = 0; i < sets[k]->fd_count; i++) {
            const SOCKET s = sets[k]->fd_array[i];
            int at = 0;
            // Each socket in the sets was given an item in the first pass, so this search always
            // stops inside items.
            while (items[at].fd != descriptor(s))
                at++;
            const bool ready_here = k == 0   ? items[at].readable
                                    : k == 1 ? items[at].writable
                                             : items[at].excepted;
            // Kept sockets move down in place in their first order; a socket listed twice in a set
            // is kept twice when ready.
            if (ready_here)
                sets[k]->fd_array[kept++] = s;
        }
        sets[k]->fd_count = kept;
    }
    return ready;
}

int __WSAFDIsSet(SOCKET s, fd_set *set)
{
    // The FD_SETSIZE bound stops the scan at the array's end even when fd_count is larger; a null
    // set holds nothing.
    for (u_int i = 0; set && i < set->fd_count && i < FD_SETSIZE; i++)
        if (set->fd_array[i] == s)
            return 1;
    return 0;
}

int gethostname(char *name, int namelen)
{
    if (injected_failure(NET_GETHOSTNAME))
        return SOCKET_ERROR;
    char own[NAME_SIZE];
    if (!name || namelen <= 0 || posix_gethostname(own, sizeof own) != 0) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    // The name is terminated by hand, as gethostname need not terminate a name it had to cut.
    own[sizeof own - 1] = '\0';
    const size_t len = strlen(own);
    // A name that does not fit with its terminator fails with WSAEFAULT and leaves name unwritten.
    if (len + 1 > static_cast<size_t>(namelen)) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    memcpy(name, own, len + 1);
    return 0;
}

hostent *gethostbyname(const char *name)
{
    if (!name) {
        WSASetLastError(WSAEFAULT);
        return nullptr;
    }
    uint32_t found[MAX_ADDRESSES];
    int count = 0;
    // The canonical name goes straight into this thread's lookup.name; on error it is left as it
    // was.
    const int err = posix_lookup_name(name, found, MAX_ADDRESSES, &count, lookup.name, sizeof lookup.name);
    if (err != 0) {
        WSASetLastError(err);
        return nullptr;
    }
    return fill_hostent(found, count);
}

hostent *gethostbyaddr(const char *addr, int len, int type)
{
    if (!addr || len != 4) {
        WSASetLastError(WSAEFAULT);
        return nullptr;
    }
    if (type != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return nullptr;
    }
    uint32_t address;
    // The bytes are copied as they lie, so the address stays in network byte order.
    memcpy(&address, addr, 4);
    const int err = posix_lookup_address(address, lookup.name, sizeof lookup.name);
    if (err != 0) {
        WSASetLastError(err);
        return nullptr;
    }
    return fill_hostent(&address, 1);
}

u_long inet_addr(const char *cp)
{
    uint32_t address;
    if (!cp || posix_inet_aton(cp, &address) == 0)
        return INADDR_NONE;
    return address;
}

char *inet_ntoa(in_addr in)
{
    const unsigned char *b = reinterpret_cast<const unsigned char *>(&in.s_addr);
    snprintf(ntoa_text, sizeof ntoa_text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return ntoa_text;
}
