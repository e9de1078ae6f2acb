// Tests of ntp/exchange inside the network sandbox: the nonce of every
// request, which datagram counts as the reply (and that every other one is
// dropped without lengthening the wait), every result code with its exact
// text against the scripted responder, failures that leave the caller's
// result alone, the wait (timeout, late replies, signals), the own host
// name, descriptor hygiene over many exchanges, and agreement with ntpdig
// against chronyd.
#include "ntp/exchange.h"

#include "platform/clock/clock.h"
#include "platform/clock/clock_fake.h"
#include "platform/net/net_fake.h"
#include "platform/net/winsock.h"
#include "platform/random/random.h"
#include "platform/random/random_fake.h"
#include "tests/common/signal_pester.h"
#include "tests/sandbox/chronyd.h"
#include "tests/sandbox/ntpdig.h"
#include "tests/sandbox/responder.h"
#include "tests/sandbox/sandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

namespace {

const bool in_sandbox = (sandbox_require(), true);

// A result the exchange must not touch when it fails.
ntp_result untouched_result()
{
    ntp_result r;
    memset(&r, 0xA5, sizeof r);
    return r;
}

bool same_result(const ntp_result &a, const ntp_result &b) { return memcmp(&a, &b, sizeof a) == 0; }

int open_descriptors()
{
    DIR *d = opendir("/proc/self/fd");
    int n = 0;
    while (readdir(d))
        n++;
    closedir(d);
    return n;
}

// A responder on 127.0.0.5 for one test.
class Exchange : public ::testing::Test {
protected:
    void TearDown() override
    {
        responder_stop(server);
        clock_fake_remove();
    }
    void serve(const responder_config &config)
    {
        responder_stop(server);
        server = responder_start(&config);
        ASSERT_NE(server, nullptr);
    }
    responder *server = nullptr;
};

struct AnswerCase {
    uint8_t stratum, version, leap;
    uint32_t refid;
    double server_ahead_s;
};

// Whether an answer may set the clock is the summary's question: the
// exchange takes and decodes every reply to its request.
TEST_F(Exchange, DecodesWhatTheServerAnswers)
{
    const AnswerCase cases[] = {
        {1, 3, 0, 0x50505300u, 2.5},       // "PPS", the server 2.5 s ahead
        {2, 4, 1, 0x7F000001u, -3600.25},  // the address of its source, an hour behind
        {255, 7, 0, 0x4C4F434Cu, 0.0},
        {0, 0, 3, 0x52415445u, 86400.0 * 3},  // "RATE", a kiss of death is decoded too
        {3, 4, 3, 0x7F000001u, 0.0},          // not synchronised
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.refid);
        responder_config config = responder_defaults("127.0.0.5");
        config.stratum = c.stratum;
        config.version = c.version;
        config.leap = c.leap;
        config.refid = c.refid;
        config.offset_s = c.server_ahead_s;
        serve(config);

        ntp_result r = untouched_result();
        ASSERT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_OK);
        EXPECT_STREQ(ntproto_error_text(), "unknown");
        EXPECT_EQ(r.stratum, c.stratum);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.refid, c.refid);
        EXPECT_EQ(r.leap, c.leap);
        EXPECT_EQ(r.no_transmit, 0);
        EXPECT_GE(r.delay, 0);
        EXPECT_LT(r.delay, 500);
        // PC minus server, off by at most half the round trip plus the cuts
        // of the PC readings (1 ms) and of the transmit fraction (1/1024 s).
        EXPECT_NEAR(r.offset, -c.server_ahead_s, r.delay / 2000.0 + 0.003);
    }
}

TEST_F(Exchange, SendsTheVersionThreeRequestWithAFreshNonce)
{
    serve(responder_defaults("127.0.0.5"));
    const uint8_t zero[NTP_NONCE_SIZE] = {};
    const ntp_packet fixed = ntp_build_request(3, zero);
    std::set<std::string> nonces;
    for (int i = 0; i < 50; i++) {
        ntp_result r;
        ASSERT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_OK);
        uint8_t request[1024];
        ASSERT_EQ(responder_last_request(server, request), NTP_PACKET_SIZE);
        EXPECT_EQ(memcmp(request, fixed.bytes, 40), 0);
        EXPECT_NE(memcmp(request + 40, zero, NTP_NONCE_SIZE), 0);
        nonces.insert(std::string(reinterpret_cast<const char *>(request + 40), NTP_NONCE_SIZE));
    }
    EXPECT_EQ(nonces.size(), 50u);
}

// Narrows the sandbox's local ports to one, so that every exchange's socket
// gets the port of the one before it; the range as it was comes back after.
class OneLocalPort {
public:
    OneLocalPort()
    {
        narrowed = sandbox_local_port_range(&first, &last) && sandbox_set_local_port_range(40123, 40123);
    }
    ~OneLocalPort()
    {
        if (narrowed)
            sandbox_set_local_port_range(first, last);
    }
    bool narrowed = false;

private:
    int first = 0, last = 0;
};

struct ReplyCase {
    const char *name;
    responder_config config;
    // The exchange before this one gave up on its reply, which then comes
    // while this one waits, to the same local port.
    bool previous_gave_up;
    int timeout_ms;
    int code;
    const char *text;
    int stratum;  // of the reply taken, for code 0
};

responder_config replying(responder_behaviour b, int delay_ms = 0, int reply_bytes = 0)
{
    responder_config c = responder_defaults("127.0.0.5");
    c.behaviour = b;
    c.delay_ms = delay_ms;
    c.reply_bytes = reply_bytes;
    return c;
}

responder_config in_mode(uint8_t mode)
{
    responder_config c = responder_defaults("127.0.0.5");
    c.mode = mode;
    return c;
}

responder_config counting_late(int delay_ms)
{
    responder_config c = replying(RESPOND_LATE, delay_ms);
    c.count_in_stratum = true;
    return c;
}

// A datagram counts as the reply only when it is at least a packet long, in
// server mode and gives the request's nonce back; every other one is
// dropped and the wait goes on for the rest of the timeout.
TEST_F(Exchange, OnlyTheReplyToThisRequestCounts)
{
    const ReplyCase cases[] = {
        {"a proper server", replying(RESPOND_ANSWER), false, 1000, NTPROTO_OK, "unknown", 2},
        {"wrong originate", replying(RESPOND_WRONG_ORIGINATE), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"echo of the request", replying(RESPOND_ECHO), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"mode 0", in_mode(0), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"mode 3", in_mode(3), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"mode 5", in_mode(5), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"mode 6", in_mode(6), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"mode 7", in_mode(7), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"noise of 300 bytes", replying(RESPOND_GARBAGE, 0, 300), false, 300, NTPROTO_TIMEOUT, "timeout", 0},
        {"short reply only", replying(RESPOND_SHORT, 0, 47), false, 300, NTPROTO_RECEIVE,
         "recv: short reply (47 bytes)", 0},
        {"empty datagram only", replying(RESPOND_SHORT, 0, 0), false, 300, NTPROTO_RECEIVE,
         "recv: short reply (0 bytes)", 0},
        {"short noise only", replying(RESPOND_GARBAGE, 0, 12), false, 300, NTPROTO_RECEIVE,
         "recv: short reply (12 bytes)", 0},
        {"a wrong reply, then the right one", replying(RESPOND_WRONG_THEN_RIGHT, 50), false, 1000, NTPROTO_OK,
         "unknown", 2},
        // Request 1 (stratum 2) is given up at 100 ms; its reply comes at
        // 300 ms, while this exchange waits on the same port, and is dropped.
        // This exchange's own reply (stratum 3) comes at about 600 ms.
        {"a late reply of the exchange before", counting_late(300), true, 2000, NTPROTO_OK, "unknown", 3},
    };
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.config);
        OneLocalPort one_port;
        if (c.previous_gave_up) {
            ASSERT_TRUE(one_port.narrowed);
            ntp_result given_up;
            ASSERT_EQ(ntproto("127.0.0.5", &given_up, 100), NTPROTO_TIMEOUT);
        }
        ntp_result r = untouched_result();
        const auto start = steady_clock::now();
        EXPECT_EQ(ntproto("127.0.0.5", &r, c.timeout_ms), c.code);
        const auto elapsed = steady_clock::now() - start;
        EXPECT_STREQ(ntproto_error_text(), c.text);
        if (c.code == NTPROTO_OK) {
            EXPECT_EQ(r.stratum, c.stratum);
            EXPECT_EQ(r.refid, 0x47505300u);
            EXPECT_NEAR(r.offset, 0.0, r.delay / 2000.0 + 0.003);  // not the forger's 59 minutes
        } else {
            EXPECT_TRUE(same_result(r, untouched_result()));
            // The wait went on after the drop (the millisecond tick that
            // measures it may end it a fraction of a millisecond early).
            EXPECT_GE(elapsed, milliseconds(c.timeout_ms - 1));
        }
        EXPECT_EQ(responder_requests(server), c.previous_gave_up ? 2 : 1);  // never retried
    }
}

// Replies that are no reply keep coming for far longer than the timeout:
// the wait still ends at its one deadline.
TEST_F(Exchange, DroppedDatagramsNeverLengthenTheWait)
{
    serve(replying(RESPOND_WRONG_STREAM, 3000));
    ntp_result r = untouched_result();
    const auto start = steady_clock::now();
    EXPECT_EQ(ntproto("127.0.0.5", &r, 300), NTPROTO_TIMEOUT);
    const auto elapsed = steady_clock::now() - start;
    EXPECT_STREQ(ntproto_error_text(), "timeout");
    EXPECT_GE(elapsed, milliseconds(299));
    EXPECT_LT(elapsed, milliseconds(2500));
    EXPECT_GT(responder_forged(server), 10);  // many came and were dropped
}

TEST_F(Exchange, TakesTheClockJustBeforeConnectAndRightAfterTheReply)
{
    // Server transmit time 1700000000.5 (1/1024 steps are exact here).
    responder_config config = responder_defaults("127.0.0.5");
    config.fixed_transmit = (1700000000ull + 2208988800ull) << 32 | 0x80000000u;
    serve(config);
    clock_fake_install(116444736000000000ull + 1700000001000ull * 10000u, 0);
    clock_fake_step_per_read_ms(125);

    ntp_result r;
    ASSERT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_OK);
    EXPECT_EQ(r.delay, 125);  // exactly two readings, 125 ms apart
    EXPECT_EQ(r.transmit, 1700000000.5);
    EXPECT_EQ(r.offset, 1700000001.125 - (0.0625 + 1700000000.5));
}

struct FailureCase {
    const char *name;
    responder_config config;
    const char *address;
    int timeout_ms;
    int code;
    const char *text;
};

responder_config behaving(responder_behaviour b, int delay_ms, int reply_bytes)
{
    responder_config c = responder_defaults("127.0.0.5");
    c.behaviour = b;
    c.delay_ms = delay_ms;
    c.reply_bytes = reply_bytes;
    return c;
}

TEST_F(Exchange, FailuresGiveTheirCodeAndTextAndLeaveTheResult)
{
    const FailureCase cases[] = {
        {"silent", behaving(RESPOND_SILENT, 0, 0), "127.0.0.5", 100, NTPROTO_TIMEOUT, "timeout"},
        {"late", behaving(RESPOND_LATE, 400, 0), "127.0.0.5", 100, NTPROTO_TIMEOUT, "timeout"},
        {"refused", behaving(RESPOND_ANSWER, 0, 0), "127.0.0.3", 1000, NTPROTO_RECEIVE,
         "recv: Connection reset by peer."},
        {"short", behaving(RESPOND_SHORT, 0, 47), "127.0.0.5", 100, NTPROTO_RECEIVE,
         "recv: short reply (47 bytes)"},
    };
    const responder_config good_config = responder_defaults("127.0.0.6");
    responder *good = responder_start(&good_config);
    ASSERT_NE(good, nullptr);
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.config);
        // A full reply first, so the receive buffer holds a good packet.
        ntp_result ignored;
        EXPECT_EQ(ntproto("127.0.0.6", &ignored, 1000), NTPROTO_OK);
        ntp_result r = untouched_result();
        EXPECT_EQ(ntproto(c.address, &r, c.timeout_ms), c.code);
        EXPECT_STREQ(ntproto_error_text(), c.text);
        EXPECT_TRUE(same_result(r, untouched_result()));
    }
    responder_stop(good);
}

TEST_F(Exchange, AfterAFullReplyAShortOneIsStillAFailure)
{
    serve(responder_defaults("127.0.0.5"));
    ntp_result r;
    ASSERT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_OK);
    serve(behaving(RESPOND_SHORT, 0, 20));
    r = untouched_result();
    EXPECT_EQ(ntproto("127.0.0.5", &r, 200), NTPROTO_RECEIVE);
    EXPECT_STREQ(ntproto_error_text(), "recv: short reply (20 bytes)");
    EXPECT_TRUE(same_result(r, untouched_result()));
}

TEST_F(Exchange, NothingGoesToTheUnspecifiedOrBroadcastAddress)
{
    serve(responder_defaults("0.0.0.0"));  // would catch a packet to 0.0.0.0
    const char *addresses[] = {"0.0.0.0", "255.255.255.255", "ntp-a.test", "-", ""};
    for (const char *address : addresses) {
        SCOPED_TRACE(address);
        ntp_result r = untouched_result();
        EXPECT_EQ(ntproto(address, &r, 200), NTPROTO_CONNECT);
        EXPECT_STREQ(ntproto_error_text(), "error in connect");
        EXPECT_TRUE(same_result(r, untouched_result()));
    }
    EXPECT_EQ(responder_requests(server), 0);
}

struct InjectedCase {
    net_call call;
    int error;
    int code;
    const char *text;
};

TEST_F(Exchange, FailuresOfTheSystemCallsGiveTheirCodes)
{
    serve(responder_defaults("127.0.0.5"));
    const InjectedCase cases[] = {
        {NET_SOCKET, WSAEMFILE, NTPROTO_NO_SOCKET, "cannot get s-socket"},
        {NET_GETHOSTNAME, WSAENETDOWN, NTPROTO_NO_OWN_NAME, "error in gethostbyname()"},
        {NET_CONNECT, WSAENETUNREACH, NTPROTO_CONNECT, "error in connect"},
        {NET_SEND, WSAENOBUFS, NTPROTO_SEND, "fatal error has occured in send"},
        {NET_SELECT, WSAENETDOWN, NTPROTO_RECEIVE, "recv: WSAerr=10050,Winerr=10050"},
        {NET_RECV, WSAENOBUFS, NTPROTO_RECEIVE, "recv: WSAerr=10055,Winerr=10055"},
        {NET_RECV, WSAECONNRESET, NTPROTO_RECEIVE, "recv: Connection reset by peer."},
        // A datagram too large for the buffer is no reply to a 48-byte
        // request: dropped, and the reply behind it is taken.
        {NET_RECV, WSAEMSGSIZE, NTPROTO_OK, "unknown"},
    };
    const int descriptors = open_descriptors();
    for (const InjectedCase &c : cases) {
        SCOPED_TRACE(c.text);
        net_fake_fail_next(c.call, c.error);
        ntp_result r = untouched_result();
        EXPECT_EQ(ntproto("127.0.0.5", &r, 1000), c.code);
        EXPECT_STREQ(ntproto_error_text(), c.text);
        if (c.code != NTPROTO_OK) {
            EXPECT_TRUE(same_result(r, untouched_result()));
        }
        EXPECT_EQ(open_descriptors(), descriptors);
    }
    // Only the exchanges whose send went out reached the server.
    EXPECT_EQ(responder_requests(server), 4);
}

TEST_F(Exchange, NoRequestWithoutARandomNonce)
{
    serve(responder_defaults("127.0.0.5"));
    const int descriptors = open_descriptors();
    random_fake_fail_next();
    ntp_result r = untouched_result();
    EXPECT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_SEND);
    EXPECT_STREQ(ntproto_error_text(), "cannot get random nonce");
    EXPECT_TRUE(same_result(r, untouched_result()));
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(responder_requests(server), 0);
    // The next exchange has its nonce again.
    EXPECT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_OK);
}

TEST_F(Exchange, NoDescriptorLeftIsCode1)
{
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    ntp_result r = untouched_result();
    const int code = ntproto("127.0.0.5", &r, 100);
    for (int fd : fillers)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(code, NTPROTO_NO_SOCKET);
    EXPECT_STREQ(ntproto_error_text(), "cannot get s-socket");
    EXPECT_TRUE(same_result(r, untouched_result()));
}

TEST_F(Exchange, ASilentServerTimesOutAfterTheTimeout)
{
    serve(behaving(RESPOND_SILENT, 0, 0));
    ntp_result r = untouched_result();
    const auto start = steady_clock::now();
    EXPECT_EQ(ntproto("127.0.0.5", &r, 300), NTPROTO_TIMEOUT);
    const auto elapsed = steady_clock::now() - start;
    EXPECT_GE(elapsed, milliseconds(300));
    EXPECT_LT(elapsed, milliseconds(300 + 2000));  // about the timeout, not more
    EXPECT_STREQ(ntproto_error_text(), "timeout");
    EXPECT_TRUE(same_result(r, untouched_result()));
}

TEST_F(Exchange, SignalsDoNotShortenTheWait)
{
    serve(behaving(RESPOND_LATE, 250, 0));
    signal_pester pester;
    startPester(&pester, 5);
    ntp_result r;
    const int code = ntproto("127.0.0.5", &r, 2000);
    stopPester(&pester);
    EXPECT_EQ(code, NTPROTO_OK) << ntproto_error_text();
    EXPECT_GE(r.delay, 250);
}

TEST_F(Exchange, DescriptorsStayTheSameOverAThousandExchanges)
{
    serve(responder_defaults("127.0.0.5"));
    responder_config short_config = behaving(RESPOND_SHORT, 0, 10);
    short_config.address = "127.0.0.6";
    responder *short_server = responder_start(&short_config);
    ASSERT_NE(short_server, nullptr);
    struct {
        const char *address;
        int code;
    } rounds[] = {
        {"127.0.0.5", NTPROTO_OK},
        {"127.0.0.3", NTPROTO_RECEIVE},
        {"0.0.0.0", NTPROTO_CONNECT},
    };
    const int descriptors = open_descriptors();
    int wrong = 0;
    for (int i = 0; i < 1000; i++) {
        ntp_result r;
        wrong += ntproto(rounds[i % 3].address, &r, 1000) != rounds[i % 3].code;
    }
    // Short replies are waited out to the end of the timeout, so fewer and
    // shorter rounds of them; whether the datagram came in time or not, it
    // is never an answer.
    for (int i = 0; i < 50; i++) {
        ntp_result r;
        wrong += ntproto("127.0.0.6", &r, 20) == NTPROTO_OK;
    }
    for (int i = 0; i < 5; i++) {  // a few timeouts too
        ntp_result r;
        wrong += ntproto("127.0.0.8", &r, 1) == NTPROTO_OK;
    }
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_EQ(wrong, 0);
    responder_stop(short_server);
}

// Renames the sandbox's machine for one test and back.
class OwnHostName : public Exchange {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::gethostname(saved, sizeof saved), 0);
        serve(responder_defaults("127.0.0.5"));
    }
    void TearDown() override
    {
        sandbox_set_host_name(saved);
        Exchange::TearDown();
    }
    char saved[HOST_NAME_MAX + 1];
};

TEST_F(OwnHostName, TheLongestLinuxHostNameFits)
{
    ASSERT_TRUE(sandbox_set_host_name(SANDBOX_LONG_HOST_NAME));
    ntp_result r;
    EXPECT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_OK) << ntproto_error_text();
}

TEST_F(OwnHostName, AnUnknownOwnNameIsCode2WithTheNameCutToTheText)
{
    ASSERT_TRUE(sandbox_set_host_name("unknown-host.invalid"));
    ntp_result r = untouched_result();
    EXPECT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_NO_OWN_NAME);
    EXPECT_STREQ(ntproto_error_text(), "error in gethostbyname(unknown-host.invalid)");
    EXPECT_TRUE(same_result(r, untouched_result()));

    const std::string long_name(64, 'x');
    ASSERT_TRUE(sandbox_set_host_name(long_name.c_str()));
    EXPECT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_NO_OWN_NAME);
    const std::string full = "error in gethostbyname(" + long_name + ")";
    EXPECT_EQ(std::string(ntproto_error_text()), full.substr(0, NTPROTO_ERROR_TEXT_SIZE - 1));
    EXPECT_EQ(responder_requests(server), 0);
}

// chronyd on every loopback address for the whole suite.
class AgainstChronyd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started = chronyd_start(&chronyd, nullptr); }
    static void TearDownTestSuite()
    {
        if (started)
            chronyd_stop(&chronyd);
    }
    void SetUp() override { ASSERT_TRUE(started) << "chronyd did not start"; }
    static chronyd_server chronyd;
    static bool started;
};
chronyd_server AgainstChronyd::chronyd;
bool AgainstChronyd::started;

TEST_F(AgainstChronyd, AgreesWithNtpdig)
{
    // ntpdig is a script: on a busy machine its own readings can be late by
    // milliseconds, which shows in its error bound. Take its best of a few,
    // and our own exchange with the shortest round trip.
    ntpdig_reading peer = ntpdig_query("127.0.0.1");
    ASSERT_TRUE(peer.ok);
    for (int i = 0; i < 20 && peer.error_s > 0.0005; i++) {
        const ntpdig_reading again = ntpdig_query("127.0.0.1");
        if (again.ok && again.error_s < peer.error_s)
            peer = again;
    }
    ntp_result r;
    ASSERT_EQ(ntproto("127.0.0.1", &r, 1000), NTPROTO_OK) << ntproto_error_text();
    for (int i = 0; i < 4; i++) {
        ntp_result again;
        if (ntproto("127.0.0.1", &again, 1000) == NTPROTO_OK && again.delay < r.delay)
            r = again;
    }
    EXPECT_STREQ(ntproto_error_text(), "unknown");
    EXPECT_EQ(r.stratum, 3);
    EXPECT_EQ(r.stratum, peer.stratum);
    EXPECT_EQ(r.refid, peer.refid);
    // ntpdig reports server minus PC; ours is PC minus server.
    EXPECT_NEAR(r.offset, -peer.offset_s, 0.002);
}

TEST_F(AgainstChronyd, ARespondersAddressGoesToTheResponder)
{
    responder_config config = responder_defaults("127.0.0.5");
    config.stratum = 1;
    responder *server = responder_start(&config);
    ASSERT_NE(server, nullptr);
    ntp_result r;
    ASSERT_EQ(ntproto("127.0.0.5", &r, 1000), NTPROTO_OK);
    EXPECT_EQ(r.stratum, 1);
    ASSERT_EQ(ntproto("127.0.0.6", &r, 1000), NTPROTO_OK);
    EXPECT_EQ(r.stratum, 3);
    responder_stop(server);
}

}  // namespace
