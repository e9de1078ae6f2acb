// The exchange of the Windows build (ntp/exchange over WinSock) against
// chronyd, which in-wine --chronyd starts with -x inside the same sandbox
// (local stratum 3, every address of 127.0.0.0/8): a valid answer with
// chronyd's stratum, version and reference, a shift of the PC clock near
// zero (chronyd serves this machine's own clock), the request's nonce given
// back, and the check of a host entry as a row of the main window does it.
#include "hostlist/host_table.h"
#include "ntp/exchange.h"
#include "ntp/host_check.h"
#include "ntp/lookup.h"
#include "ntp/packet.h"
#include "ntp/text/address_text.h"
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// chronyd's reference when it serves its local clock: 127.127.1.1.
const uint32_t LOCAL_REFID = 0x7F7F0101u;
// The same machine's clock on both ends: what is left is the reading and
// the way through Wine.
const double SMALL_SHIFT_S = 0.05;

class AgainstChronyd : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    }
    void TearDown() override
    {
        initHl();
        WSACleanup();
    }
};

TEST_F(AgainstChronyd, AnswersWithItsStratumVersionAndReference)
{
    // 127.0.0.1 and the address ntp-a.test stands for: chronyd answers on
    // every loopback address, from the address it was asked on.
    for (const char *address : {"127.0.0.1", "127.0.0.5"}) {
        SCOPED_TRACE(address);
        const double before = pc_seconds();
        ntp_result r;
        ASSERT_EQ(ntproto(address, &r, 2000), NTPROTO_OK) << ntproto_error_text();
        const double after = pc_seconds();
        EXPECT_STREQ(ntproto_error_text(), "unknown");
        EXPECT_EQ(r.stratum, 3);
        EXPECT_EQ(r.version, 3);  // the version of the request
        EXPECT_EQ(r.leap, 0);
        EXPECT_EQ(r.refid, LOCAL_REFID);
        EXPECT_EQ(r.no_transmit, 0);
        EXPECT_LT(std::fabs(r.offset), SMALL_SHIFT_S);
        EXPECT_GE(r.delay, 0);
        EXPECT_LE(r.delay, static_cast<int32_t>((after - before) * 1000.0) + 1);
        EXPECT_GT(r.transmit, before - SMALL_SHIFT_S);
        EXPECT_LT(r.transmit, after + SMALL_SHIFT_S);
    }
}

// The request through WinSock itself: the reply carries the nonce of the
// request in its originate time, and answers only that request.
TEST_F(AgainstChronyd, GivesTheRequestsNonceBack)
{
    const uint8_t nonce[NTP_NONCE_SIZE] = {0x3C, 0x6E, 0xF3, 0x72, 0xA5, 0x4F, 0xF5, 0x3A};
    const ntp_packet request = ntp_build_request(3, nonce);

    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    ASSERT_NE(s, INVALID_SOCKET) << WSAGetLastError();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(123);
    to.sin_addr.s_addr = inet_addr("127.0.0.5");
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to), 0) << WSAGetLastError();
    ASSERT_EQ(send(s, reinterpret_cast<const char *>(request.bytes), NTP_PACKET_SIZE, 0), NTP_PACKET_SIZE);

    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval wait{5, 0};
    ASSERT_EQ(select(0, &readable, nullptr, nullptr, &wait), 1) << "no reply within 5 s";
    uint8_t reply[128];
    const int length = recv(s, reinterpret_cast<char *>(reply), sizeof reply, 0);
    EXPECT_EQ(closesocket(s), 0);

    ASSERT_GE(length, NTP_PACKET_SIZE) << WSAGetLastError();
    EXPECT_EQ(reply[0] & 7, 4) << "mode";
    EXPECT_EQ(reply[1], 3) << "stratum";
    EXPECT_EQ(memcmp(reply + 24, nonce, NTP_NONCE_SIZE), 0) << "originate time";
    EXPECT_EQ(ntp_reply_answers(reply, length, nonce), 1);
    uint8_t other[NTP_NONCE_SIZE];
    memcpy(other, nonce, sizeof other);
    other[7] ^= 1;
    EXPECT_EQ(ntp_reply_answers(reply, length, other), 0);
}

// A row's road: ntp-a.test looked up through WinSock, then checked, and the
// entry holds what the row then shows.
TEST_F(AgainstChronyd, AHostEntryIsLookedUpAndChecked)
{
    initHl();
    ASSERT_EQ(newHlEntry(0), 0);
    setHlName(0, "ntp-a.test");
    net_address address;
    ASSERT_EQ(lookup_name("ntp-a.test", &address), 0);
    char text[ADDRESS_TEXT_SIZE];
    addrToText(address, text);
    ASSERT_STREQ(text, "127.0.0.5");
    setHlAddress(0, text);

    checkHl(0, 2000);
    EXPECT_GE(hlResp(0), 0);
    EXPECT_LT(std::fabs(hlShift(0)), SMALL_SHIFT_S);
    EXPECT_EQ(hlVn(0), 3);
    EXPECT_EQ(hlStratum(0), 3);
    // Stratum 2 to 15 with version 3: the server's own source as an address.
    EXPECT_STREQ(hlCode(0), "127.127.1.1");
    EXPECT_EQ(hlLeap(0), 0);
    EXPECT_STREQ(hlAddressOf(0), "127.0.0.5");
}

}  // namespace
