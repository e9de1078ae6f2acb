// platform/net: the WinSock 1.1 calls the program makes — sockets, the wait
// for a readable socket, name look-ups and address texts — with WinSock's
// names, types, constants and error numbers, over POSIX sockets. Code written
// exactly as for the real WinSock compiles against this header on Linux and
// against <winsock.h> on Windows (platform/win32/include/platform/net).
//
// Why some names are macros
//   The C library already declares a few of WinSock's names, differently,
//   in headers that every C++ file pulls in: <sys/select.h> (through
//   <cstdlib>) brings select, fd_set, the FD_* macros and struct timeval;
//   <unistd.h> (through <thread>) brings gethostname(char *, size_t); and
//   <sys/types.h> brings u_char .. u_long. A second declaration beside
//   those would either not compile or, worse, lose to the C library's in
//   overload resolution: gethostname(buffer, sizeof buffer) passes a size_t
//   and would silently call the C library. So this header includes those
//   system headers first (their include guards keep them from being read
//   again) and then maps each colliding name onto ours with a macro:
//       fd_set -> tikora_fd_set, select -> tikora_select,
//       gethostname -> tikora_gethostname, FD_SETSIZE / FD_ZERO / FD_SET /
//       FD_ISSET redefined (FD_CLR taken away: nothing here needs it).
//   Every use of these names after this header is ours; none can reach the
//   C library. Where the C library's type is already WinSock's, it stays:
//   u_char, u_short, u_int and u_long are the same typedefs in both, and
//   struct timeval holds two longs on Linux as on Windows (checked below).
//   The other names (socket, connect, send, recv, hostent, in_addr,
//   sockaddr_in, htons ...) come only from the system's socket headers,
//   which no file that includes this one may include: mixing them fails to
//   compile. posix_socket.cpp alone includes those and offers the plain
//   posix_* calls of posix_socket.h that winsock.cpp builds on. WinSock's
//   constants (AF_INET, SOCKET_ERROR, WSAECONNRESET ...) are macros here as
//   they are there.
//
// Where Linux cannot have Windows' types: Windows' 32-bit unsigned long
// (ULONG) inside in_addr is uint32_t here, so that in_addr and sockaddr_in
// keep their sizes; u_long itself is unsigned long as on Windows, and the
// calls that take or give one (htonl, inet_addr, ioctlsocket) use its low 32
// bits for an address.
//
// Error numbers go to the thread's last error (GetLastError of
// platform/clock), which WSAGetLastError reads, as on the system this API
// comes from. WSAStartup is accepted but not required. Test hooks are in
// platform/net/net_fake.h.
#pragma once

#include <sys/types.h>
#include <sys/select.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <type_traits>

#include "platform/clock/clock.h"

typedef uintptr_t SOCKET;  // a POSIX descriptor, in WinSock's unsigned type of pointer size
typedef unsigned char u_char;
typedef unsigned short u_short;
typedef unsigned int u_int;
typedef unsigned long u_long;

static_assert(std::is_same_v<decltype(timeval::tv_sec), long> &&
                  std::is_same_v<decltype(timeval::tv_usec), long>,
              "WinSock's timeval holds two longs");

#define INVALID_SOCKET ((SOCKET)(~0))
#define SOCKET_ERROR (-1)

#define AF_UNSPEC 0
#define AF_INET 2
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define IPPROTO_UDP 17
#define INADDR_ANY ((u_long)0x00000000)
#define INADDR_NONE ((u_long)0xffffffff)
#define FIONBIO ((long)0x8004667Eu)

// WinSock error numbers.
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSAVERNOTSUPPORTED 10092
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char *lpVendorInfo;
};

struct in_addr {
    uint32_t s_addr;  // network byte order
};

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    u_short sin_port;  // network byte order
    in_addr sin_addr;
    char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16);

struct hostent {
    char *h_name;
    char **h_aliases;
    short h_addrtype;
    short h_length;
    char **h_addr_list;  // addresses in network byte order, null-terminated
};

// A set of sockets in the WinSock layout: a count and an array. It has no
// limit on descriptor values (select is built on poll), only on how many
// sockets one set holds.
#undef FD_SETSIZE
#define FD_SETSIZE 64
#define fd_set tikora_fd_set
struct tikora_fd_set {
    u_int fd_count;
    SOCKET fd_array[FD_SETSIZE];
};

#undef FD_CLR
#undef FD_ZERO
#undef FD_SET
#undef FD_ISSET
#define FD_ZERO(set) (((fd_set *)(set))->fd_count = 0)
// Adds s at the end while there is room, without looking for it first, as
// WinSock 1.1's FD_SET does; a full set stays as it is.
#define FD_SET(s, set)                                                                                       \
    do {                                                                                                     \
        fd_set *fd_set_to_ = (fd_set *)(set);                                                                \
        if (fd_set_to_->fd_count < FD_SETSIZE)                                                               \
            fd_set_to_->fd_array[fd_set_to_->fd_count++] = (SOCKET)(s);                                      \
    } while (0)
#define FD_ISSET(s, set) __WSAFDIsSet((SOCKET)(s), (fd_set *)(set))

int WSAStartup(WORD version_requested, WSADATA *data);
int WSACleanup(void);
int WSAGetLastError(void);
void WSASetLastError(int error);

// socket, connect, send, recv, closesocket: INVALID_SOCKET / SOCKET_ERROR
// with the WinSock error on failure. Sockets are IPv4 only and closed on
// exec. As Windows does, connect refuses 0.0.0.0 with WSAEADDRNOTAVAIL and a
// broadcast address (255.255.255.255, or a subnet's) with WSAEACCES (there
// is no SO_BROADCAST here), so nothing is ever sent to the unspecified or a
// broadcast address. A UDP socket whose peer answered with "port
// unreachable" fails its next send or recv with WSAECONNRESET.
SOCKET socket(int af, int type, int protocol);
int connect(SOCKET s, const sockaddr *name, int namelen);
int send(SOCKET s, const char *buf, int len, int flags);
int recv(SOCKET s, char *buf, int len, int flags);
int closesocket(SOCKET s);
// FIONBIO with *argp non-zero makes the socket non-blocking.
int ioctlsocket(SOCKET s, long cmd, u_long *argp);

// Waits until a socket of the read set is readable (data or a pending
// error), one of the write set writable or one of the except set has urgent
// data; the sets are cut down to those. nfds is ignored. A null timeout
// waits without end. A signal does not end the wait: it goes on with the
// time that is left. Returns how many sockets are ready, 0 on timeout.
#define select tikora_select
int select(int nfds, fd_set *readfds, fd_set *writefds, fd_set *exceptfds, timeval *timeout);
// Non-zero when s is in the set (what FD_ISSET asks).
int __WSAFDIsSet(SOCKET s, fd_set *set);

// The host name, NUL-terminated; WSAEFAULT when namelen cannot hold it.
#define gethostname tikora_gethostname
int gethostname(char *name, int namelen);
// Look-ups through the system's resolver (getaddrinfo / getnameinfo), IPv4
// only. The result lives in storage of the calling thread, overwritten by
// that thread's next look-up, so several threads may look up at once. Null
// with WSAHOST_NOT_FOUND, WSATRY_AGAIN, WSANO_RECOVERY or WSANO_DATA.
hostent *gethostbyname(const char *name);
hostent *gethostbyaddr(const char *addr, int len, int type);

// Dotted text to address in network byte order by the inet_addr rules (one
// to four parts, each decimal, octal with a leading 0 or hex with 0x);
// INADDR_NONE when the text does not convert.
u_long inet_addr(const char *cp);
// Dotted decimal text of an address, in a buffer of the calling thread.
char *inet_ntoa(in_addr in);

constexpr u_short htons(u_short v)
{
    return std::endian::native == std::endian::big ? v : static_cast<u_short>(v << 8 | v >> 8);
}
constexpr u_short ntohs(u_short v) { return htons(v); }
// Of an address's 32 bits.
constexpr u_long htonl(u_long v)
{
    const uint32_t low = static_cast<uint32_t>(v);
    return std::endian::native == std::endian::big
               ? low
               : (low >> 24) | ((low >> 8) & 0xFF00u) | ((low << 8) & 0xFF0000u) | (low << 24);
}
constexpr u_long ntohl(u_long v) { return htonl(v); }
