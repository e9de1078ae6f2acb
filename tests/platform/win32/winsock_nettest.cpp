// WinSock 1.1 as the Windows build reaches it through platform/net, under
// Wine inside the network sandbox: the sandbox's names resolve forwards and
// backwards, the own host name is found, and a UDP request on loopback is
// answered through connect, send, select and recv.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/net/winsock.h"

namespace {

class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    }
    void TearDown() override { WSACleanup(); }
};

std::string dotted(const hostent *host)
{
    in_addr address;
    memcpy(&address, host->h_addr_list[0], sizeof address);
    return inet_ntoa(address);
}

TEST_F(WinsockTest, SandboxNamesResolveBothWays)
{
    const hostent *host = gethostbyname("ntp-a.test");
    ASSERT_NE(host, nullptr) << WSAGetLastError();
    EXPECT_EQ(host->h_addrtype, AF_INET);
    EXPECT_EQ(dotted(host), "127.0.0.5");

    const u_long address = inet_addr("127.0.0.6");
    host = gethostbyaddr(reinterpret_cast<const char *>(&address), sizeof address, AF_INET);
    ASSERT_NE(host, nullptr) << WSAGetLastError();
    EXPECT_STREQ(host->h_name, "ntp-b.test");

    EXPECT_EQ(gethostbyname("no-such-host.test"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

TEST_F(WinsockTest, OwnHostNameResolves)
{
    char name[256];
    ASSERT_EQ(gethostname(name, sizeof name), 0) << WSAGetLastError();
    const hostent *host = gethostbyname(name);
    ASSERT_NE(host, nullptr) << name;
    EXPECT_EQ(dotted(host), "127.0.1.1");
}

TEST_F(WinsockTest, UdpRequestOnLoopbackIsAnswered)
{
    // A server socket on 127.0.0.1, and a client connected to it. (Wine binds
    // a datagram socket to every address, so a server of its own on another
    // loopback address would answer from 127.0.0.1, which a connected client
    // does not take.)
    const SOCKET server = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    ASSERT_NE(server, INVALID_SOCKET);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(12300);
    at.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr *>(&at), sizeof at), 0) << WSAGetLastError();

    const SOCKET client = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    ASSERT_NE(client, INVALID_SOCKET);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
    ASSERT_EQ(send(client, "ping", 4, 0), 4);

    sockaddr_in from{};
    int from_length = sizeof from;
    char buffer[16];
    ASSERT_EQ(recvfrom(server, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &from_length),
              4);
    ASSERT_EQ(sendto(server, "pong", 4, 0, reinterpret_cast<sockaddr *>(&from), from_length), 4);

    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(client, &readable);
    EXPECT_EQ(readable.fd_count, 1u);
    timeval wait{2, 0};
    ASSERT_EQ(select(0, &readable, nullptr, nullptr, &wait), 1);
    EXPECT_TRUE(__WSAFDIsSet(client, &readable));
    ASSERT_EQ(recv(client, buffer, sizeof buffer, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), "pong");

    EXPECT_EQ(closesocket(client), 0);
    EXPECT_EQ(closesocket(server), 0);
}

}  // namespace
