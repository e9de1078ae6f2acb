// tests/sandbox: checks that a network test runs inside the private
// namespaces made by tests/sandbox/in-sandbox, and ways to rename the
// machine and narrow its local port range there. Test-only code; it uses
// the POSIX calls directly.
#pragma once

// True inside in-sandbox: its environment mark is set and loopback is the
// only network interface.
bool sandbox_active(void);
// Ends the program with a message when it does not run inside the sandbox,
// so no network test ever starts servers or sends packets outside it.
void sandbox_require(void);
// Sets the host name of the sandbox's own host-name namespace; false, with
// nothing changed, unless this process runs in a host-name namespace other
// than the one in-sandbox was started from.
bool sandbox_set_host_name(const char *name);
// The range local ports are taken from when a socket gets one of its own
// (net.ipv4.ip_local_port_range, kept per network namespace). Setting it is
// refused, with nothing changed, outside the sandbox's own network
// namespace; false also when the system refuses the range.
bool sandbox_local_port_range(int *first, int *last);
bool sandbox_set_local_port_range(int first, int last);

// Names of in-sandbox's hosts file.
#define SANDBOX_NTP_A "ntp-a.test"  // 127.0.0.5
#define SANDBOX_NTP_B "ntp-b.test"  // 127.0.0.6
#define SANDBOX_LONG_HOST_NAME                                                                               \
    "tikora-sandbox-host-name-of-sixty-four-characters-for-long-names"  // 127.0.0.9
