// ntp/text/net_address: the length, making and comparing of addresses.
#include "ntp/text/net_address.h"

#include <cstring>

// Family NONE yields length 0, so such an address has no significant bytes.
int addressLength(net_address address) { return address.family == ADDRESS_FAMILY_IPV4 ? 4 : 0; }

net_address ipv4Address(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return net_address{ADDRESS_FAMILY_IPV4, {a, b, c, d}};
}

bool operator==(net_address a, net_address b)
{
    // Only addressLength(a) bytes are compared, so two addresses of family NONE are equal whatever
    // their bytes hold.
    return a.family == b.family && memcmp(a.bytes, b.bytes, static_cast<size_t>(addressLength(a))) == 0;
}
