// platform/net on Windows: WinSock 1.1 itself (wsock32), with the names the
// program's code reaches through namespace wsock, and the small set helpers
// of ours it uses beside them.
//
// The real WinSock declares its calls and types globally and its constants
// (AF_INET, INVALID_SOCKET, WSAECONNRESET ...) as macros; only the calls and
// types can be named through the namespace.
#pragma once

#include <winsock.h>

#include "platform/clock/clock.h"

namespace wsock {

using ::SOCKET;
using ::u_char;
using ::u_short;
using ::u_int;
using ::u_long;
using ::WSADATA;
using ::in_addr;
using ::sockaddr;
using ::sockaddr_in;
using ::hostent;
using ::timeval;
using ::fd_set;

using ::WSAStartup;
using ::WSACleanup;
using ::WSAGetLastError;
using ::WSASetLastError;
using ::socket;
using ::connect;
using ::send;
using ::recv;
using ::closesocket;
using ::ioctlsocket;
using ::select;
using ::__WSAFDIsSet;
using ::gethostname;
using ::gethostbyname;
using ::gethostbyaddr;
using ::inet_addr;
using ::inet_ntoa;
using ::htons;
using ::ntohs;
using ::htonl;
using ::ntohl;

inline void fd_set_clear(fd_set *set) { FD_ZERO(set); }
// Adds s once; a full set stays as it is.
inline void fd_set_add(SOCKET s, fd_set *set)
{
    for (u_int i = 0; i < set->fd_count; i++)
        if (set->fd_array[i] == s)
            return;
    if (set->fd_count < FD_SETSIZE)
        set->fd_array[set->fd_count++] = s;
}

}  // namespace wsock
