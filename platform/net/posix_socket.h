// platform/net: the plain POSIX socket and resolver calls that winsock.cpp
// builds on. Only posix_socket.cpp includes the system's socket headers;
// this header uses plain types so that it can sit beside winsock.h.
// Every call returns -1 and leaves errno on failure unless it says otherwise.
#pragma once

#include <cstdint>

int posix_socket(bool stream);
// address and port in network byte order.
int posix_connect_ipv4(int fd, uint32_t address, uint16_t port);
long posix_send(int fd, const void *buf, unsigned long len, int flags);
long posix_recv(int fd, void *buf, unsigned long len, int flags);
int posix_close(int fd);
int posix_set_nonblocking(int fd, bool on);
int posix_gethostname(char *name, unsigned long size);

// One socket for posix_wait: what to wait for, and what came.
struct posix_wait_item {
    int fd;
    bool want_read, want_write, want_except;
    bool readable, writable, excepted, invalid;
};
// Waits with poll until an item is ready; timeout_us < 0 waits without end.
// A signal does not end the wait: it resumes with the time left. Returns the
// number of ready items, 0 on timeout.
int posix_wait(posix_wait_item *items, int count, int64_t timeout_us);

// Look-ups. Both return 0 or a WinSock look-up error (11001..11004).
// posix_lookup_name fills up to max addresses (network byte order) and the
// canonical name (cut to name_size); *count is the number found.
int posix_lookup_name(const char *name, uint32_t *addresses, int max, int *count, char *canonical,
                      unsigned long name_size);
int posix_lookup_address(uint32_t address, char *name, unsigned long name_size);

// 1 and the address (network byte order) when text converts by inet_aton.
int posix_inet_aton(const char *text, uint32_t *address);
