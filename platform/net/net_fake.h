// platform/net/net_fake: the test hooks of platform/net (POSIX build):
// failures the loopback network never shows, and what the look-up cache did.
#pragma once

// The next call of the named function on any thread fails with the given
// WinSock error without reaching the system (a refused socket, a failing
// send or wait, a host name that cannot be read).
enum net_call { NET_SOCKET, NET_GETHOSTNAME, NET_CONNECT, NET_SEND, NET_SELECT, NET_RECV, NET_CALL_COUNT };
void net_fake_fail_next(net_call call, int wsa_error);

// Answers the look-up cache (lookup_cache.h) handed out again without a
// look-up so far.
int net_fake_lookup_hits(void);
