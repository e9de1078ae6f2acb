// ntp/lookup: every name look-up of the program — a host name to its first
// address, an address to its host name, and the machine's own name and
// address — through WinSock's gethostname, gethostbyname and gethostbyaddr.
// Each call copies its answer out of the system's storage of the calling
// thread before it returns, so several threads may look up at once.
#pragma once

#include <cstddef>

#include "ntp/text/net_address.h"

// Room for the machine's own name and its NUL: 256 bytes hold any name
// gethostname gives.
enum { OWN_NAME_SIZE = 256 };

// The first address of name: 0 with the address in *address, or the WinSock
// error of the failed look-up (never 0: WSANO_DATA when the system gives no
// error of its own).
int lookup_name(const char *name, net_address *address);

// The host name of address, cut to size - 1 characters: 0, or the WinSock
// error of the failed look-up (never 0); name is then empty.
int lookup_address(net_address address, char *name, size_t size);

// The machine's own name into name (empty when it cannot be read): 0 when it
// resolves to an address, else the WinSock error.
int lookup_own_name(char name[OWN_NAME_SIZE]);

// The first address of the machine's own name: 0 with the address in
// *address, or the WinSock error.
int lookup_own_address(net_address *address);
