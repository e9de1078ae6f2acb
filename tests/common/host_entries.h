// Shared test support: host table entries appended as a test sets them up
// (header only: only tests that link hostlist include it).
#pragma once

#include "hostlist/host_table.h"

// Appends an entry of that name and address text; its index, or -1 when the
// table has no room.
inline int addHostEntry(const char *name, const char *address = "-")
{
    const int a = countHl();
    if (newHlEntry(a) != 0)
        return -1;
    setHlName(a, name);
    setHlAddress(a, address);
    return a;
}
