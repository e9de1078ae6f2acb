// ntp/lookup: the name look-ups over WinSock.
#include "ntp/lookup.h"

#include <cstdio>
#include <cstring>

#include "platform/net/winsock.h"

namespace {

// The error of a look-up that gave no answer, never 0.
int failure(void)
{
    const int error = WSAGetLastError();
    return error != 0 ? error : WSANO_DATA;
}

}  // namespace

int lookup_name(const char *name, net_address *address)
{
    const hostent *host = gethostbyname(name);
    // An answer that lists no address counts as a failure, the same as no answer at all.
    if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr)
        return failure();
    // Only a 4-byte IPv4 answer is copied. Any other family gives WSANO_DATA rather than the
    // system's error.
    if (host->h_addrtype != AF_INET || host->h_length != 4)
        return WSANO_DATA;
    // The address is built locally and stored only on success, so *address is untouched by every
    // failing return.
    net_address found{};
    found.family = ADDRESS_FAMILY_IPV4;
    memcpy(found.bytes, host->h_addr_list[0], 4);
    *address = found;
    return 0;
}

int lookup_address(net_address address, char *name, size_t size)
{
    // Emptied first, so every failing return leaves name empty. With size 0, name is never
    // written.
    if (size > 0)
        name[0] = '\0';
    if (address.family != ADDRESS_FAMILY_IPV4)
        return WSAEAFNOSUPPORT;
    const hostent *host =
        gethostbyaddr(reinterpret_cast<const char *>(address.bytes), addressLength(address), AF_INET);
    if (host == nullptr || host->h_name == nullptr)
        return failure();
    // snprintf cuts a longer host name to size - 1 characters.
    if (size > 0)
        snprintf(name, size, "%s", host->h_name);
    return 0;
}

int lookup_own_name(char name[OWN_NAME_SIZE])
{
    if (gethostname(name, OWN_NAME_SIZE) != 0) {
        // Emptied so that the caller never reads whatever gethostname left behind on failure.
        name[0] = '\0';
        return failure();
    }
    // An empty name is reported as not found without asking the resolver.
    if (name[0] == '\0')
        return WSAHOST_NOT_FOUND;
    net_address ignored;
    // Only whether the name resolves is wanted here, so the address is dropped.
    return lookup_name(name, &ignored);
}

int lookup_own_address(net_address *address)
{
    char name[OWN_NAME_SIZE];
    // Unlike lookup_own_name, an empty name is not caught here; it goes to lookup_name as it is.
    if (gethostname(name, sizeof name) != 0)
        return failure();
    return lookup_name(name, address);
}
