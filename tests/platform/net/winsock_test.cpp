// Tests of platform/net that send no packet: byte order, address texts,
// socket sets, argument checks, the wait (timeouts, signals, high
// descriptors), the host name and failure injection.
#include "platform/net/net_fake.h"
#include "platform/net/winsock.h"
#include "tests/common/signal_pester.h"
#include "tests/platform/net/net_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

using namespace std::chrono;

namespace {

// Builds an IPv4 address at port 123 from an address already in network order; zeroing first
// leaves sin_zero clear.
sockaddr_in socket_address(u_long address)
{
    sockaddr_in sa;
    memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_port = htons(123);
    sa.sin_addr.s_addr = address;
    return sa;
}

TEST(ByteOrder, NetworkOrderPutsTheHighByteFirst)
{
    // The checks read bytes in memory rather than values, so they hold on a host of either byte
    // order.
    const u_short s = htons(0x1234);
    const u_long l = htonl(0x12345678u);
    const unsigned char *sb = reinterpret_cast<const unsigned char *>(&s);
    const unsigned char *lb = reinterpret_cast<const unsigned char *>(&l);
    EXPECT_EQ(sb[0], 0x12);
    EXPECT_EQ(sb[1], 0x34);
    EXPECT_EQ(lb[0], 0x12);
    EXPECT_EQ(lb[3], 0x78);
    EXPECT_EQ(ntohl(l), 0x12345678u);
    EXPECT_EQ(ntohs(s), 0x1234);
}

struct AddressCase {
    const char *text;
    u_long address;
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
        {"255.255.255.255", INADDR_NONE},
        {"1.2.3.256", INADDR_NONE},
        {"1.2.3.4.5", INADDR_NONE},
        {"1..2.3", INADDR_NONE},
        {"ntp-a.test", INADDR_NONE},
        {"", INADDR_NONE},
        {nullptr, INADDR_NONE},
    };
    for (const AddressCase &c : cases) {
        // SCOPED_TRACE needs a string, so the null case gets a label.
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(inet_addr(c.text), c.address);
    }
}

TEST(InetNtoa, GivesDottedDecimalInABufferOfTheThread)
{
    in_addr a;
    a.s_addr = address_of(192, 168, 10, 200);
    // text points into storage kept for this thread, which is reused on this thread's next call.
    const char *text = inet_ntoa(a);
    EXPECT_STREQ(text, "192.168.10.200");
    // The other thread's call writes its own buffer, so text still reads the first address after
    // the join.
    std::thread other([] {
        in_addr b;
        b.s_addr = address_of(1, 2, 3, 4);
        EXPECT_STREQ(inet_ntoa(b), "1.2.3.4");
    });
    other.join();
    EXPECT_STREQ(text, "192.168.10.200");
}

// As WinSock 1.1's FD_SET, which adds without looking for the socket first.
TEST(SocketSet, HoldsSocketsUpToItsCapacity)
{
    fd_set set;
    FD_ZERO(&set);
    // Adding 5 twice stores two entries, so fd_count becomes 3 for two distinct sockets; 2000 is
    // kept as a value and found again.
    FD_SET(5, &set);
    FD_SET(5, &set);
    FD_SET(2000, &set);
    EXPECT_EQ(set.fd_count, 3u);
    EXPECT_TRUE(__WSAFDIsSet(2000, &set));
    EXPECT_FALSE(__WSAFDIsSet(6, &set));
    // Adding 100 more would pass the capacity; fd_count is expected to stop at FD_SETSIZE rather
    // than grow past it.
    for (int s = 0; s < 100; s++)
        FD_SET(s, &set);
    EXPECT_EQ(set.fd_count, static_cast<u_int>(FD_SETSIZE));
}

// WinSock's socket is an unsigned number of pointer size; a value that is
// no socket makes the wait fail at once, as WinSock's does.
TEST(SocketSet, WaitRefusesWhatIsNoSocket)
{
    // Checked at compile time, so a change in SOCKET's width or signedness breaks the build here.
    static_assert(std::is_unsigned_v<SOCKET> && sizeof(SOCKET) == sizeof(void *));
    // INVALID_SOCKET has every bit set and INT32_MAX + 1 is one past the largest int, so neither
    // value fits an int descriptor.
    for (const SOCKET none : {INVALID_SOCKET, static_cast<SOCKET>(INT32_MAX) + 1}) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(none, &set);
        timeval tv = {5, 0};
        EXPECT_EQ(select(0, &set, nullptr, nullptr, &tv), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    }
}

TEST(Startup, AcceptsVersionOneDotOneAndAbove)
{
    WSADATA data;
    // 0x0101 asks for version 1.1 (major in the low byte, minor in the high byte); 0x0001 asks for
    // 1.0 and is refused.
    EXPECT_EQ(WSAStartup(0x0101, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(WSAStartup(0x0001, &data), WSAVERNOTSUPPORTED);
    // Only the first WSAStartup succeeded, so one WSACleanup balances it.
    EXPECT_EQ(WSACleanup(), 0);
}

struct BadSocketCase {
    int af, type, protocol, error;
};

TEST(Sockets, RefuseWhatIsNotIpv4)
{
    // Each case breaks exactly one of family, type or protocol, so each expected error names the
    // argument that was checked.
    const BadSocketCase cases[] = {
        {23, SOCK_DGRAM, 0, WSAEAFNOSUPPORT},
        {AF_INET, 3, 0, WSAESOCKTNOSUPPORT},
        {AF_INET, SOCK_DGRAM, 6, WSAEPROTONOSUPPORT},
    };
    for (const BadSocketCase &c : cases) {
        EXPECT_EQ(socket(c.af, c.type, c.protocol), INVALID_SOCKET);
        EXPECT_EQ(WSAGetLastError(), c.error);
        // The same error number is also expected from GetLastError.
        EXPECT_EQ(static_cast<int>(GetLastError()), c.error);
    }
}

TEST(Sockets, CloseOnceAndReportAClosedOne)
{
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    EXPECT_EQ(closesocket(s), 0);
    // The second close of the same value finds no socket and reports WSAENOTSOCK.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

struct RefusedCase {
    u_long address;
    int error;
};

// The errors Windows documents for connect: WSAEADDRNOTAVAIL for a remote
// address that is not valid (ADDR_ANY), WSAEACCES for the broadcast address
// on a socket without SO_BROADCAST.
TEST(Connect, RefusesTheUnspecifiedAndTheBroadcastAddressAsWindowsDoes)
{
    const RefusedCase cases[] = {
        {address_of(0, 0, 0, 0), WSAEADDRNOTAVAIL},
        {address_of(255, 255, 255, 255), WSAEACCES},
    };
    // Fixes the two codes to their WinSock numbers, so callers that compare raw numbers get the
    // same values.
    static_assert(WSAEADDRNOTAVAIL == 10049 && WSAEACCES == 10013);
    for (const RefusedCase &c : cases) {
        const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_NE(s, INVALID_SOCKET);
        const sockaddr_in sa = socket_address(c.address);
        EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr *>(&sa), sizeof sa), SOCKET_ERROR);
        // On failure the address is printed in hex to show which case failed.
        EXPECT_EQ(WSAGetLastError(), c.error) << std::hex << c.address;
        // Still unconnected: a send has nowhere to go.
        EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
        closesocket(s);
    }
}

TEST(Connect, ChecksItsArguments)
{
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa = socket_address(address_of(127, 0, 0, 5));
    // A length of 8, shorter than sockaddr_in, is refused with WSAEFAULT before the family is
    // looked at.
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr *>(&sa), 8), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // The length is now right, so the changed family is what gets refused.
    sa.sin_family = 23;
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr *>(&sa), sizeof sa), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    closesocket(s);
}

// Each test gets a fresh unconnected datagram socket; TearDown closes it even when the test fails,
// and a failed ASSERT in SetUp stops the test.
class Wait : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_NE(s, INVALID_SOCKET);
    }
    void TearDown() override { closesocket(s); }
    SOCKET s = INVALID_SOCKET;
};

TEST_F(Wait, TimesOutWithAnEmptiedSet)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval tv = {0, 30000};
    const auto start = steady_clock::now();
    EXPECT_EQ(select(0, &readable, nullptr, nullptr, &tv), 0);
    // At least the 30 ms asked for must pass, and a timeout empties the set, so callers must
    // rebuild their sets before every wait.
    EXPECT_GE(steady_clock::now() - start, milliseconds(30));
    EXPECT_EQ(readable.fd_count, 0u);
}

TEST_F(Wait, ReportsAWritableSocketAtOnce)
{
    fd_set readable, writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_SET(s, &readable);
    FD_SET(s, &writable);
    timeval tv = {5, 0};
    // An unconnected datagram socket is writable with nothing to read: the count is 1 and only the
    // writable set keeps s.
    EXPECT_EQ(select(0, &readable, &writable, nullptr, &tv), 1);
    EXPECT_TRUE(__WSAFDIsSet(s, &writable));
    EXPECT_FALSE(__WSAFDIsSet(s, &readable));
}

TEST_F(Wait, RefusesEmptySetsAndClosedSockets)
{
    timeval tv = {0, 1000};
    // A wait with no sets at all fails with WSAEINVAL instead of sleeping out the timeout.
    EXPECT_EQ(select(0, nullptr, nullptr, nullptr, &tv), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);

    // The value is closed at once, so the wait below sees a number that is no longer a socket.
    const SOCKET closed = socket(AF_INET, SOCK_DGRAM, 0);
    closesocket(closed);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(closed, &readable);
    EXPECT_EQ(select(0, &readable, nullptr, nullptr, &tv), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(Wait, HandlesDescriptorsAboveTheSystemSetSize)
{
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Raises the soft limit only when the hard limit allows it; the result goes unchecked because
    // dup2 below reports whether 1500 is usable.
    if (limit.rlim_cur <= 1500 && limit.rlim_max > 1500) {
        limit.rlim_cur = 1501;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Descriptor 1500 is meant to lie above the system's set size; the wait must still watch it.
    const int high = dup2(s, 1500);
    ASSERT_EQ(high, 1500) << "needs a descriptor limit above 1500";
    fd_set readable, writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_SET(high, &readable);
    FD_SET(high, &writable);
    timeval tv = {1, 0};
    // Only the writable side is ready, so the count is 1.
    EXPECT_EQ(select(0, &readable, &writable, nullptr, &tv), 1);
    EXPECT_TRUE(__WSAFDIsSet(high, &writable));
    // Only the duplicate is closed here; s itself is closed by TearDown.
    close(high);
}

TEST_F(Wait, GoesOnWithTheTimeLeftWhenASignalArrives)
{
    signal_pester pester;
    startPester(&pester, 10);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval tv = {0, 150000};
    const auto start = steady_clock::now();
    const int rc = select(0, &readable, nullptr, nullptr, &tv);
    // elapsed is taken before stopPester, so it measures the wait alone.
    const auto elapsed = steady_clock::now() - start;
    stopPester(&pester);
    EXPECT_EQ(rc, 0);
    // A wait that a signal cut short would return before 150 ms, or return an error instead of 0.
    EXPECT_GE(elapsed, milliseconds(150));
}

TEST_F(Wait, NonBlockingReceiveWithoutDataSaysWouldBlock)
{
    u_long on = 1;
    // A non-zero value with FIONBIO turns on non-blocking mode.
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    char buf[64];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    // An unknown command number is refused with SOCKET_ERROR.
    EXPECT_EQ(ioctlsocket(s, 42, &on), SOCKET_ERROR);
}

TEST(HostName, MatchesTheSystemsAndNeedsRoomForIt)
{
    // gethostname is ours here whatever way it is written (the header maps
    // the name): the system's name comes from uname.
    char ours[300], systems[300];
    ASSERT_EQ(gethostname(ours, sizeof ours), 0);
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    // Copies nodename bounded by the buffer and always NUL-terminated.
    snprintf(systems, sizeof systems, "%s", system.nodename);
    EXPECT_STREQ(ours, systems);
    // needed counts the terminating NUL: a name "box" needs 4 bytes, so 3 fails with WSAEFAULT and
    // 4 succeeds.
    const int needed = static_cast<int>(strlen(systems)) + 1;
    EXPECT_EQ(gethostname(ours, needed - 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(gethostname(ours, needed), 0);
}

TEST(FailureInjection, FailsTheNextCallOnly)
{
    // Only one failure is armed: the first socket call fails with the given code and the next one
    // succeeds.
    net_fake_fail_next(NET_SOCKET, WSAEMFILE);
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEMFILE);
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_NE(s, INVALID_SOCKET);

    char name[300];
    net_fake_fail_next(NET_GETHOSTNAME, WSAENETDOWN);
    EXPECT_EQ(gethostname(name, sizeof name), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENETDOWN);
    EXPECT_EQ(gethostname(name, sizeof name), 0);

    net_fake_fail_next(NET_SELECT, WSAEINTR);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    // A zero timeout makes this a poll; with nothing to read the second call returns 0.
    timeval tv = {0, 0};
    EXPECT_EQ(select(0, &readable, nullptr, nullptr, &tv), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR);
    EXPECT_EQ(select(0, &readable, nullptr, nullptr, &tv), 0);
    closesocket(s);
}

}  // namespace
