// Test support for the platform/net tests: an address from its four octets,
// as the network holds it.
#pragma once

#include <cstring>

#include "platform/net/winsock.h"

inline wsock::u_long address_of(int a, int b, int c, int d)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                    static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    wsock::u_long v;
    memcpy(&v, bytes, 4);
    return v;
}
