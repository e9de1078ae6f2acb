// Tests of platform/net inside the network sandbox: look-ups through the
// sandbox's hosts file (also from several threads at once), a refused
// exchange and a real datagram round trip with the scripted responder.
#include "platform/net/winsock.h"
#include "tests/platform/net/net_test_support.h"

#include "tests/sandbox/responder.h"
#include "tests/sandbox/sandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Evaluated during static initialization, so sandbox_require is called once before any test in
// this file runs; the bool itself is never read.
const bool in_sandbox = (sandbox_require(), true);

// Reads the first entry of h_addr_list as a 4-byte address in network order, so h must be non-null
// and hold at least one address.
uint32_t first_address(const hostent *h)
{
    uint32_t v;
    // memcpy is used because the entry is a char pointer with no promise of alignment for a
    // uint32_t.
    memcpy(&v, h->h_addr_list[0], 4);
    return v;
}

struct NameCase {
    const char *name;
    uint32_t address;
};

TEST(Lookup, FindsTheSandboxNames)
{
    char own[300];
    ASSERT_EQ(gethostname(own, sizeof own), 0);
    // Each name is expected to give exactly one loopback address; the last case is a dotted
    // numeral, expected back as the address it spells.
    const NameCase cases[] = {
        {SANDBOX_NTP_A, address_of(127, 0, 0, 5)},
        {SANDBOX_NTP_B, address_of(127, 0, 0, 6)},
        {SANDBOX_LONG_HOST_NAME, address_of(127, 0, 0, 9)},
        {own, address_of(127, 0, 1, 1)},
        {"127.0.0.7", address_of(127, 0, 0, 7)},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name);
        const hostent *h = gethostbyname(c.name);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->h_addrtype, AF_INET);
        EXPECT_EQ(h->h_length, 4);
        EXPECT_EQ(first_address(h), c.address);
        // A null second entry means the list holds exactly one address.
        EXPECT_EQ(h->h_addr_list[1], nullptr);
    }
    // A name missing from the sandbox's hosts file must give null, with WSAHOST_NOT_FOUND kept for
    // WSAGetLastError.
    EXPECT_EQ(gethostbyname("nowhere.test"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

TEST(Lookup, FindsNamesOfAddresses)
{
    const uint32_t b = address_of(127, 0, 0, 6);
    const hostent *h = gethostbyaddr(reinterpret_cast<const char *>(&b), 4, AF_INET);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->h_name, SANDBOX_NTP_B);
    EXPECT_EQ(first_address(h), b);

    const uint32_t unnamed = address_of(127, 0, 0, 77);
    EXPECT_EQ(gethostbyaddr(reinterpret_cast<const char *>(&unnamed), 4, AF_INET), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    // Even for an address that resolves, a length of 16 with AF_INET is refused with WSAEFAULT.
    EXPECT_EQ(gethostbyaddr(reinterpret_cast<const char *>(&b), 16, AF_INET), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST(Lookup, ThreadsKeepTheirOwnResults)
{
    const NameCase cases[] = {
        {SANDBOX_NTP_A, address_of(127, 0, 0, 5)},
        {SANDBOX_NTP_B, address_of(127, 0, 0, 6)},
    };
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    // Four threads of 200 rounds each; thread t starts on case t % 2 and then alternates, so
    // threads ask for different names at the same time.
    for (int t = 0; t < 4; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; i++) {
                const NameCase &c = cases[(t + i) % 2];
                const hostent *h = gethostbyname(c.name);
                const uint32_t reverse_of = cases[(t + i + 1) % 2].address;
                const hostent *r = gethostbyaddr(reinterpret_cast<const char *>(&reverse_of), 4, AF_INET);
                // Both share this thread's storage: the second result stands.
                if (!h || !r || h != r || first_address(r) != reverse_of ||
                    strcmp(r->h_name, cases[(t + i + 1) % 2].name) != 0)
                    wrong++;
            }
        });
    for (std::thread &t : threads)
        t.join();
    // wrong is atomic because every thread increments it concurrently; each failing round adds
    // one.
    EXPECT_EQ(wrong.load(), 0);
}

// Connects a datagram socket to port 123 at address (network order); when connect fails the socket
// is closed and INVALID_SOCKET returned.
SOCKET connected_socket(uint32_t address)
{
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(123);
    sa.sin_addr.s_addr = address;
    if (connect(s, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

int wait_readable(SOCKET s)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval tv = {2, 0};
    // Waits at most 2 s for s to become readable and returns the count of ready sockets, 0 on
    // timeout.
    return select(0, &readable, nullptr, nullptr, &tv);
}

// Windows documents WSAECONNRESET on a UDP socket whose earlier send drew
// a Port Unreachable; that, not a wait until the timeout (as under Wine), is
// what a closed port gives.
TEST(Datagrams, AClosedPortIsAReset)
{
    const SOCKET s = connected_socket(address_of(127, 0, 0, 3));
    ASSERT_NE(s, INVALID_SOCKET);
    char request[48] = {};
    EXPECT_EQ(send(s, request, sizeof request, 0), 48);
    // The socket is expected to turn readable so that recv can collect the pending error.
    EXPECT_EQ(wait_readable(s), 1);
    char reply[1024];
    EXPECT_EQ(recv(s, reply, sizeof reply, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    closesocket(s);
}

// A subnet's broadcast address is refused like 255.255.255.255: the socket
// has no SO_BROADCAST.
TEST(Datagrams, TheLoopbackBroadcastAddressIsRefused)
{
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(123);
    sa.sin_addr.s_addr = address_of(127, 255, 255, 255);
    // The refusal comes from connect itself, before any send.
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr *>(&sa), sizeof sa), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEACCES);
    closesocket(s);
}

TEST(Datagrams, GoThereAndBack)
{
    // The responder must be running before the request is sent; it is stopped only after the
    // socket is closed.
    const responder_config config = responder_defaults("127.0.0.5");
    responder *server = responder_start(&config);
    ASSERT_NE(server, nullptr);
    const SOCKET s = connected_socket(address_of(127, 0, 0, 5));
    ASSERT_NE(s, INVALID_SOCKET);
    // 48 bytes: the first byte is set and the rest stay zero.
    char request[48] = {static_cast<char>(0xDB)};
    EXPECT_EQ(send(s, request, sizeof request, 0), 48);
    EXPECT_EQ(wait_readable(s), 1);
    char reply[1024];
    EXPECT_EQ(recv(s, reply, sizeof reply, 0), 48);
    EXPECT_EQ(static_cast<unsigned char>(reply[0]), 0x24);  // version 4, server
    // The responder counted exactly this one request.
    EXPECT_EQ(responder_requests(server), 1);
    closesocket(s);
    responder_stop(server);
}

}  // namespace
