// tests/sandbox: whether we run inside in-sandbox, renaming the machine
// inside its host-name namespace, and the local port range of its network
// namespace.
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

namespace {

// True inside in-sandbox when this process's namespace of the kind ("uts",
// "net") is not one of those in-sandbox was started from.
bool own_namespace(const char *kind)
{
    if (!sandbox_active())
        return false;
    // in-sandbox leaves the ids of the namespaces it started from.
    const char *outside = getenv("TIKORA_SANDBOX_OUTSIDE");
    char path[32];
    snprintf(path, sizeof path, "/proc/self/ns/%s", kind);
    char ours[64] = "";
    return outside && readlink(path, ours, sizeof ours - 1) > 0 && !strstr(outside, ours);
}

const char PORT_RANGE[] = "/proc/sys/net/ipv4/ip_local_port_range";

}  // namespace

bool sandbox_set_host_name(const char *name)
{
    if (!own_namespace("uts"))
        return false;
    return sethostname(name, strlen(name)) == 0;
}

bool sandbox_local_port_range(int *first, int *last)
{
    FILE *f = fopen(PORT_RANGE, "r");
    if (!f)
        return false;
    const bool read = fscanf(f, "%d %d", first, last) == 2;
    fclose(f);
    return read;
}

bool sandbox_set_local_port_range(int first, int last)
{
    if (!own_namespace("net"))
        return false;
    FILE *f = fopen(PORT_RANGE, "w");
    if (!f)
        return false;
    fprintf(f, "%d %d\n", first, last);
    const bool written = fclose(f) == 0;
    int now_first = 0, now_last = 0;
    return written && sandbox_local_port_range(&now_first, &now_last) && now_first == first &&
           now_last == last;
}
