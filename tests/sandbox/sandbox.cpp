// tests/sandbox: whether we run inside in-sandbox, and renaming the machine
// inside its host-name namespace.
#include "tests/sandbox/sandbox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <unistd.h>

bool sandbox_active(void)
{
    const char *mark = getenv("TIKORA_SANDBOX");
    if (!mark || strcmp(mark, "1") != 0)
        return false;
    struct if_nameindex *list = if_nameindex();
    if (!list)
        return false;
    bool only_loopback = true;
    for (struct if_nameindex *i = list; i->if_index != 0; i++)
        only_loopback = only_loopback && strcmp(i->if_name, "lo") == 0;
    if_freenameindex(list);
    return only_loopback;
}

void sandbox_require(void)
{
    if (sandbox_active())
        return;
    fprintf(stderr, "this network test runs only inside tests/sandbox/in-sandbox\n");
    _exit(2);
}

bool sandbox_set_host_name(const char *name)
{
    if (!sandbox_active())
        return false;
    // in-sandbox leaves the ids of the namespaces it started from.
    const char *outside = getenv("TIKORA_SANDBOX_OUTSIDE");
    char ours[64] = "";
    if (!outside || readlink("/proc/self/ns/uts", ours, sizeof ours - 1) <= 0 || strstr(outside, ours))
        return false;
    return sethostname(name, strlen(name)) == 0;
}
