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

const bool in_sandbox = (sandbox_require(), true);

wsock::u_long first_address(const wsock::hostent *h)
{
    wsock::u_long v;
    memcpy(&v, h->h_addr_list[0], 4);
    return v;
}

struct NameCase {
    const char *name;
    wsock::u_long address;
};

TEST(Lookup, FindsTheSandboxNames)
{
    char own[300];
    ASSERT_EQ(wsock::gethostname(own, sizeof own), 0);
    const NameCase cases[] = {
        {SANDBOX_NTP_A, address_of(127, 0, 0, 5)},
        {SANDBOX_NTP_B, address_of(127, 0, 0, 6)},
        {SANDBOX_LONG_HOST_NAME, address_of(127, 0, 0, 9)},
        {own, address_of(127, 0, 1, 1)},
        {"127.0.0.7", address_of(127, 0, 0, 7)},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name);
        const wsock::hostent *h = wsock::gethostbyname(c.name);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->h_addrtype, wsock::AF_INET);
        EXPECT_EQ(h->h_length, 4);
        EXPECT_EQ(first_address(h), c.address);
        EXPECT_EQ(h->h_addr_list[1], nullptr);
    }
    EXPECT_EQ(wsock::gethostbyname("nowhere.test"), nullptr);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAHOST_NOT_FOUND);
}

TEST(Lookup, FindsNamesOfAddresses)
{
    const wsock::u_long b = address_of(127, 0, 0, 6);
    const wsock::hostent *h = wsock::gethostbyaddr(reinterpret_cast<const char *>(&b), 4, wsock::AF_INET);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->h_name, SANDBOX_NTP_B);
    EXPECT_EQ(first_address(h), b);

    const wsock::u_long unnamed = address_of(127, 0, 0, 77);
    EXPECT_EQ(wsock::gethostbyaddr(reinterpret_cast<const char *>(&unnamed), 4, wsock::AF_INET), nullptr);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAHOST_NOT_FOUND);
    EXPECT_EQ(wsock::gethostbyaddr(reinterpret_cast<const char *>(&b), 16, wsock::AF_INET), nullptr);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEFAULT);
}

TEST(Lookup, ThreadsKeepTheirOwnResults)
{
    const NameCase cases[] = {
        {SANDBOX_NTP_A, address_of(127, 0, 0, 5)},
        {SANDBOX_NTP_B, address_of(127, 0, 0, 6)},
    };
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; i++) {
                const NameCase &c = cases[(t + i) % 2];
                const wsock::hostent *h = wsock::gethostbyname(c.name);
                const wsock::u_long reverse_of = cases[(t + i + 1) % 2].address;
                const wsock::hostent *r =
                    wsock::gethostbyaddr(reinterpret_cast<const char *>(&reverse_of), 4, wsock::AF_INET);
                // Both share this thread's storage: the second result stands.
                if (!h || !r || h != r || first_address(r) != reverse_of ||
                    strcmp(r->h_name, cases[(t + i + 1) % 2].name) != 0)
                    wrong++;
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

wsock::SOCKET connected_socket(wsock::u_long address)
{
    const wsock::SOCKET s = wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0);
    wsock::sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = wsock::AF_INET;
    sa.sin_port = wsock::htons(123);
    sa.sin_addr.s_addr = address;
    if (wsock::connect(s, reinterpret_cast<const wsock::sockaddr *>(&sa), sizeof sa) != 0) {
        wsock::closesocket(s);
        return wsock::INVALID_SOCKET;
    }
    return s;
}

int wait_readable(wsock::SOCKET s)
{
    wsock::fd_set readable;
    wsock::fd_set_clear(&readable);
    wsock::fd_set_add(s, &readable);
    const wsock::timeval tv = {2, 0};
    return wsock::select(0, &readable, nullptr, nullptr, &tv);
}

TEST(Datagrams, AClosedPortIsAReset)
{
    const wsock::SOCKET s = connected_socket(address_of(127, 0, 0, 3));
    ASSERT_NE(s, wsock::INVALID_SOCKET);
    char request[48] = {};
    EXPECT_EQ(wsock::send(s, request, sizeof request, 0), 48);
    EXPECT_EQ(wait_readable(s), 1);
    char reply[1024];
    EXPECT_EQ(wsock::recv(s, reply, sizeof reply, 0), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAECONNRESET);
    wsock::closesocket(s);
}

TEST(Datagrams, GoThereAndBack)
{
    const responder_config config = responder_defaults("127.0.0.5");
    responder *server = responder_start(&config);
    ASSERT_NE(server, nullptr);
    const wsock::SOCKET s = connected_socket(address_of(127, 0, 0, 5));
    ASSERT_NE(s, wsock::INVALID_SOCKET);
    char request[48] = {static_cast<char>(0xDB)};
    EXPECT_EQ(wsock::send(s, request, sizeof request, 0), 48);
    EXPECT_EQ(wait_readable(s), 1);
    char reply[1024];
    EXPECT_EQ(wsock::recv(s, reply, sizeof reply, 0), 48);
    EXPECT_EQ(static_cast<unsigned char>(reply[0]), 0x24);  // version 4, server
    EXPECT_EQ(responder_requests(server), 1);
    wsock::closesocket(s);
    responder_stop(server);
}

}  // namespace
