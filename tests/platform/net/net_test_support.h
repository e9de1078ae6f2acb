// Test support for the platform/net tests: an address from its four octets,
// as the network holds it.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/net/winsock.h"

inline uint32_t address_of(int a, int b, int c, int d)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                    static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    uint32_t v;
    memcpy(&v, bytes, 4);
    return v;
}
