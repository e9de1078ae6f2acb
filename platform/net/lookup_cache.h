// platform/net/lookup_cache: the answer of the last name look-up, handed out
// again while the system would give the very same answer.
//
// The search asks for the machine's own name before every exchange; asking
// the resolver means opening and reading /etc/hosts each time. An answer is
// kept only when the system's answer is a function of files alone and none
// of them has changed:
//   - /etc/nsswitch.conf sends host look-ups to "files" and nothing else (no
//     DNS, no module such as myhostname whose answer follows the network);
//   - /etc/hosts, /etc/nsswitch.conf, /etc/host.conf, /etc/resolv.conf and
//     /etc/gai.conf have the same device, inode, size, modification and
//     change times as when the answer was got (the test glibc itself makes
//     before it trusts its copy of resolv.conf); a file replaced, edited in
//     place, bind-mounted over or removed no longer matches;
//   - the answer is a failure that the files decide (host not found, no
//     data) or a single address (with several, getaddrinfo orders them by
//     the machine's interfaces and routes, which no file stamp covers).
// The host name needs no stamp of its own: a renamed machine asks for
// another name. The stamp is taken before the look-up, so a change while it
// runs makes the next call look up again.
#pragma once

#include <cstdint>

enum { LOOKUP_ADDRESSES_MAX = 16, LOOKUP_NAME_SIZE = 1025 };

struct lookup_answer {
    int error;  // 0, or a WinSock look-up error (11001..11004)
    int count;
    uint32_t addresses[LOOKUP_ADDRESSES_MAX];  // network byte order
    char canonical[LOOKUP_NAME_SIZE];
};

// What the system would answer for name now: the kept answer when it still
// holds, else lookup(name, answer) (the real look-up), which is then kept
// when it may be. Safe from several threads at once.
void lookup_cached(const char *name, lookup_answer *answer, void (*lookup)(const char *, lookup_answer *));
