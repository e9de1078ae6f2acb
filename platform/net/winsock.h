// platform/net: the WinSock 1.1 calls the program makes — sockets, the wait
// for a readable socket, name look-ups and address texts — with WinSock's
// numbers, over POSIX sockets.
//
// Everything lives in namespace wsock. Our names (socket, connect, send,
// recv, select, fd_set, timeval, hostent, htons, gethostname ...) are the
// same as POSIX ones that the C library declares globally, and some of them
// arrive unasked through common headers (<unistd.h> brings gethostname,
// <sys/types.h> brings select, fd_set and the FD_* macros). Inside the
// namespace they never clash or silently overload; callers write
// wsock::socket(...). Do not include the system's socket headers
// (<sys/socket.h>, <netinet/in.h>, <arpa/inet.h>, <netdb.h>) in a file that
// includes this one: their macros (AF_INET, htons ...) would rewrite ours.
// The implementation keeps them apart the same way: posix_socket.cpp alone
// includes the system headers and offers the plain posix_* calls of
// platform/net/posix_socket.h.
//
// Error numbers go to the thread's last error (GetLastError of
// platform/clock), which WSAGetLastError reads, as on the system this API
// comes from. WSAStartup is accepted but not required.
#pragma once

#include "platform/clock/clock.h"

#include <bit>
#include <cstdint>

namespace wsock {

typedef int SOCKET;  // a POSIX descriptor
typedef uint8_t u_char;
typedef uint16_t u_short;
typedef uint32_t u_int;
typedef uint32_t u_long;

constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr int AF_UNSPEC = 0;
constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_UDP = 17;
constexpr u_long INADDR_ANY = 0x00000000u;
constexpr u_long INADDR_NONE = 0xFFFFFFFFu;
constexpr long FIONBIO = static_cast<long>(0x8004667Eu);

// WinSock error numbers.
enum : int {
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAENOTSOCK = 10038,
    WSAEMSGSIZE = 10040,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAEHOSTUNREACH = 10065,
    WSAVERNOTSUPPORTED = 10092,
    WSAHOST_NOT_FOUND = 11001,
    WSATRY_AGAIN = 11002,
    WSANO_RECOVERY = 11003,
    WSANO_DATA = 11004,
};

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
    u_long s_addr;  // network byte order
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

struct timeval {
    long tv_sec;
    long tv_usec;
};

// A set of sockets in the WinSock layout: a count and an array. It has no
// limit on descriptor values (select is built on poll), only on how many
// sockets one set holds.
enum { FD_SET_CAPACITY = 64 };
struct fd_set {
    u_int fd_count;
    SOCKET fd_array[FD_SET_CAPACITY];
};

inline void fd_set_clear(fd_set *set) { set->fd_count = 0; }
// Adds s once; a full set stays as it is.
inline void fd_set_add(SOCKET s, fd_set *set)
{
    for (u_int i = 0; i < set->fd_count; i++)
        if (set->fd_array[i] == s)
            return;
    if (set->fd_count < FD_SET_CAPACITY)
        set->fd_array[set->fd_count++] = s;
}

int WSAStartup(WORD version_requested, WSADATA *data);
int WSACleanup(void);
int WSAGetLastError(void);
void WSASetLastError(int error);

// socket, connect, send, recv, closesocket: INVALID_SOCKET / SOCKET_ERROR
// with the WinSock error on failure. Sockets are IPv4 only and closed on
// exec. connect refuses 0.0.0.0 and 255.255.255.255 with WSAEADDRNOTAVAIL, so
// nothing is ever sent to the unspecified or the broadcast address. A UDP
// socket whose peer answered with "port unreachable" fails its next send or
// recv with WSAECONNRESET.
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
int select(int nfds, fd_set *readfds, fd_set *writefds, fd_set *exceptfds, const timeval *timeout);
// Non-zero when s is in the set (what FD_ISSET asks).
int __WSAFDIsSet(SOCKET s, fd_set *set);

// The host name, NUL-terminated; WSAEFAULT when namelen cannot hold it.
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
constexpr u_long htonl(u_long v)
{
    return std::endian::native == std::endian::big
               ? v
               : (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
constexpr u_long ntohl(u_long v) { return htonl(v); }

// ---- Failure injection for tests -------------------------------------------
// The next call of the named function on any thread fails with the given
// WinSock error without reaching the system. Lets tests reach failures the
// loopback network never shows (a refused socket, a failing send or wait).
enum net_call { NET_SOCKET, NET_GETHOSTNAME, NET_CONNECT, NET_SEND, NET_SELECT, NET_RECV, NET_CALL_COUNT };
void net_fail_next(net_call call, int wsa_error);

}  // namespace wsock
