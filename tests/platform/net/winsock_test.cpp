// Tests of platform/net that send no packet: byte order, address texts,
// socket sets, argument checks, the wait (timeouts, signals, high
// descriptors), the host name and failure injection.
#include "platform/net/winsock.h"
#include "tests/common/signal_pester.h"
#include "tests/platform/net/net_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono;

namespace {

wsock::sockaddr_in socket_address(wsock::u_long address)
{
    wsock::sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = wsock::AF_INET;
    sa.sin_port = wsock::htons(123);
    sa.sin_addr.s_addr = address;
    return sa;
}

TEST(ByteOrder, NetworkOrderPutsTheHighByteFirst)
{
    const wsock::u_short s = wsock::htons(0x1234);
    const wsock::u_long l = wsock::htonl(0x12345678u);
    const unsigned char *sb = reinterpret_cast<const unsigned char *>(&s);
    const unsigned char *lb = reinterpret_cast<const unsigned char *>(&l);
    EXPECT_EQ(sb[0], 0x12);
    EXPECT_EQ(sb[1], 0x34);
    EXPECT_EQ(lb[0], 0x12);
    EXPECT_EQ(lb[3], 0x78);
    EXPECT_EQ(wsock::ntohl(l), 0x12345678u);
    EXPECT_EQ(wsock::ntohs(s), 0x1234);
}

struct AddressCase {
    const char *text;
    wsock::u_long address;
};

TEST(InetAddr, ConvertsByTheClassicRules)
{
    const AddressCase cases[] = {
        {"1.2.3.4", address_of(1, 2, 3, 4)},
        {"127.0.0.5", address_of(127, 0, 0, 5)},
        {"127.1", address_of(127, 0, 0, 1)},
        {"10.1.2", address_of(10, 1, 0, 2)},
        {"0x7f.0.0.1", address_of(127, 0, 0, 1)},
        {"010.0.0.1", address_of(8, 0, 0, 1)},
        {"0.0.0.0", address_of(0, 0, 0, 0)},
        {"255.255.255.255", wsock::INADDR_NONE},
        {"1.2.3.256", wsock::INADDR_NONE},
        {"1.2.3.4.5", wsock::INADDR_NONE},
        {"1..2.3", wsock::INADDR_NONE},
        {"ntp-a.test", wsock::INADDR_NONE},
        {"", wsock::INADDR_NONE},
        {nullptr, wsock::INADDR_NONE},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(wsock::inet_addr(c.text), c.address);
    }
}

TEST(InetNtoa, GivesDottedDecimalInABufferOfTheThread)
{
    wsock::in_addr a;
    a.s_addr = address_of(192, 168, 10, 200);
    const char *text = wsock::inet_ntoa(a);
    EXPECT_STREQ(text, "192.168.10.200");
    std::thread other([] {
        wsock::in_addr b;
        b.s_addr = address_of(1, 2, 3, 4);
        EXPECT_STREQ(wsock::inet_ntoa(b), "1.2.3.4");
    });
    other.join();
    EXPECT_STREQ(text, "192.168.10.200");
}

TEST(SocketSet, HoldsEachSocketOnceUpToItsCapacity)
{
    wsock::fd_set set;
    wsock::fd_set_clear(&set);
    wsock::fd_set_add(5, &set);
    wsock::fd_set_add(5, &set);
    wsock::fd_set_add(2000, &set);
    EXPECT_EQ(set.fd_count, 2u);
    EXPECT_TRUE(wsock::__WSAFDIsSet(2000, &set));
    EXPECT_FALSE(wsock::__WSAFDIsSet(6, &set));
    for (int s = 0; s < 100; s++)
        wsock::fd_set_add(s, &set);
    EXPECT_EQ(set.fd_count, static_cast<wsock::u_int>(wsock::FD_SET_CAPACITY));
}

TEST(Startup, AcceptsVersionOneDotOneAndAbove)
{
    wsock::WSADATA data;
    EXPECT_EQ(wsock::WSAStartup(0x0101, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(wsock::WSAStartup(0x0001, &data), wsock::WSAVERNOTSUPPORTED);
    EXPECT_EQ(wsock::WSACleanup(), 0);
}

struct BadSocketCase {
    int af, type, protocol, error;
};

TEST(Sockets, RefuseWhatIsNotIpv4)
{
    const BadSocketCase cases[] = {
        {23, wsock::SOCK_DGRAM, 0, wsock::WSAEAFNOSUPPORT},
        {wsock::AF_INET, 3, 0, wsock::WSAESOCKTNOSUPPORT},
        {wsock::AF_INET, wsock::SOCK_DGRAM, 6, wsock::WSAEPROTONOSUPPORT},
    };
    for (const BadSocketCase &c : cases) {
        EXPECT_EQ(wsock::socket(c.af, c.type, c.protocol), wsock::INVALID_SOCKET);
        EXPECT_EQ(wsock::WSAGetLastError(), c.error);
        EXPECT_EQ(static_cast<int>(GetLastError()), c.error);
    }
}

TEST(Sockets, CloseOnceAndReportAClosedOne)
{
    const wsock::SOCKET s = wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0);
    ASSERT_NE(s, wsock::INVALID_SOCKET);
    EXPECT_EQ(wsock::closesocket(s), 0);
    EXPECT_EQ(wsock::closesocket(s), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAENOTSOCK);
}

TEST(Connect, RefusesTheUnspecifiedAndTheBroadcastAddress)
{
    const wsock::u_long refused[] = {address_of(0, 0, 0, 0), address_of(255, 255, 255, 255)};
    for (wsock::u_long address : refused) {
        const wsock::SOCKET s = wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0);
        ASSERT_NE(s, wsock::INVALID_SOCKET);
        const wsock::sockaddr_in sa = socket_address(address);
        EXPECT_EQ(wsock::connect(s, reinterpret_cast<const wsock::sockaddr *>(&sa), sizeof sa),
                  wsock::SOCKET_ERROR);
        EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEADDRNOTAVAIL);
        // Still unconnected: a send has nowhere to go.
        EXPECT_EQ(wsock::send(s, "x", 1, 0), wsock::SOCKET_ERROR);
        wsock::closesocket(s);
    }
}

TEST(Connect, ChecksItsArguments)
{
    const wsock::SOCKET s = wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0);
    wsock::sockaddr_in sa = socket_address(address_of(127, 0, 0, 5));
    EXPECT_EQ(wsock::connect(s, reinterpret_cast<const wsock::sockaddr *>(&sa), 8), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEFAULT);
    sa.sin_family = 23;
    EXPECT_EQ(wsock::connect(s, reinterpret_cast<const wsock::sockaddr *>(&sa), sizeof sa), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEAFNOSUPPORT);
    wsock::closesocket(s);
}

class Wait : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0);
        ASSERT_NE(s, wsock::INVALID_SOCKET);
    }
    void TearDown() override { wsock::closesocket(s); }
    wsock::SOCKET s = wsock::INVALID_SOCKET;
};

TEST_F(Wait, TimesOutWithAnEmptiedSet)
{
    wsock::fd_set readable;
    wsock::fd_set_clear(&readable);
    wsock::fd_set_add(s, &readable);
    const wsock::timeval tv = {0, 30000};
    const auto start = steady_clock::now();
    EXPECT_EQ(wsock::select(0, &readable, nullptr, nullptr, &tv), 0);
    EXPECT_GE(steady_clock::now() - start, milliseconds(30));
    EXPECT_EQ(readable.fd_count, 0u);
}

TEST_F(Wait, ReportsAWritableSocketAtOnce)
{
    wsock::fd_set readable, writable;
    wsock::fd_set_clear(&readable);
    wsock::fd_set_clear(&writable);
    wsock::fd_set_add(s, &readable);
    wsock::fd_set_add(s, &writable);
    const wsock::timeval tv = {5, 0};
    EXPECT_EQ(wsock::select(0, &readable, &writable, nullptr, &tv), 1);
    EXPECT_TRUE(wsock::__WSAFDIsSet(s, &writable));
    EXPECT_FALSE(wsock::__WSAFDIsSet(s, &readable));
}

TEST_F(Wait, RefusesEmptySetsAndClosedSockets)
{
    const wsock::timeval tv = {0, 1000};
    EXPECT_EQ(wsock::select(0, nullptr, nullptr, nullptr, &tv), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEINVAL);

    const wsock::SOCKET closed = wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0);
    wsock::closesocket(closed);
    wsock::fd_set readable;
    wsock::fd_set_clear(&readable);
    wsock::fd_set_add(closed, &readable);
    EXPECT_EQ(wsock::select(0, &readable, nullptr, nullptr, &tv), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAENOTSOCK);
}

TEST_F(Wait, HandlesDescriptorsAboveTheSystemSetSize)
{
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur <= 1500 && limit.rlim_max > 1500) {
        limit.rlim_cur = 1501;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    const int high = dup2(s, 1500);
    ASSERT_EQ(high, 1500) << "needs a descriptor limit above 1500";
    wsock::fd_set readable, writable;
    wsock::fd_set_clear(&readable);
    wsock::fd_set_clear(&writable);
    wsock::fd_set_add(high, &readable);
    wsock::fd_set_add(high, &writable);
    const wsock::timeval tv = {1, 0};
    EXPECT_EQ(wsock::select(0, &readable, &writable, nullptr, &tv), 1);
    EXPECT_TRUE(wsock::__WSAFDIsSet(high, &writable));
    close(high);
}

TEST_F(Wait, GoesOnWithTheTimeLeftWhenASignalArrives)
{
    signal_pester pester;
    startPester(&pester, 10);
    wsock::fd_set readable;
    wsock::fd_set_clear(&readable);
    wsock::fd_set_add(s, &readable);
    const wsock::timeval tv = {0, 150000};
    const auto start = steady_clock::now();
    const int rc = wsock::select(0, &readable, nullptr, nullptr, &tv);
    const auto elapsed = steady_clock::now() - start;
    stopPester(&pester);
    EXPECT_EQ(rc, 0);
    EXPECT_GE(elapsed, milliseconds(150));
}

TEST_F(Wait, NonBlockingReceiveWithoutDataSaysWouldBlock)
{
    wsock::u_long on = 1;
    ASSERT_EQ(wsock::ioctlsocket(s, wsock::FIONBIO, &on), 0);
    char buf[64];
    EXPECT_EQ(wsock::recv(s, buf, sizeof buf, 0), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEWOULDBLOCK);
    EXPECT_EQ(wsock::ioctlsocket(s, 42, &on), wsock::SOCKET_ERROR);
}

TEST(HostName, MatchesTheSystemsAndNeedsRoomForIt)
{
    char ours[300], systems[300];
    ASSERT_EQ(wsock::gethostname(ours, sizeof ours), 0);
    ASSERT_EQ(::gethostname(systems, sizeof systems), 0);
    EXPECT_STREQ(ours, systems);
    const int needed = static_cast<int>(strlen(systems)) + 1;
    EXPECT_EQ(wsock::gethostname(ours, needed - 1), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEFAULT);
    EXPECT_EQ(wsock::gethostname(ours, needed), 0);
}

TEST(FailureInjection, FailsTheNextCallOnly)
{
    wsock::net_fail_next(wsock::NET_SOCKET, wsock::WSAEMFILE);
    EXPECT_EQ(wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0), wsock::INVALID_SOCKET);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEMFILE);
    const wsock::SOCKET s = wsock::socket(wsock::AF_INET, wsock::SOCK_DGRAM, 0);
    EXPECT_NE(s, wsock::INVALID_SOCKET);

    char name[300];
    wsock::net_fail_next(wsock::NET_GETHOSTNAME, wsock::WSAENETDOWN);
    EXPECT_EQ(wsock::gethostname(name, sizeof name), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAENETDOWN);
    EXPECT_EQ(wsock::gethostname(name, sizeof name), 0);

    wsock::net_fail_next(wsock::NET_SELECT, wsock::WSAEINTR);
    wsock::fd_set readable;
    wsock::fd_set_clear(&readable);
    wsock::fd_set_add(s, &readable);
    const wsock::timeval tv = {0, 0};
    EXPECT_EQ(wsock::select(0, &readable, nullptr, nullptr, &tv), wsock::SOCKET_ERROR);
    EXPECT_EQ(wsock::WSAGetLastError(), wsock::WSAEINTR);
    EXPECT_EQ(wsock::select(0, &readable, nullptr, nullptr, &tv), 0);
    wsock::closesocket(s);
}

}  // namespace
