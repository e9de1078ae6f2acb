// Tests of the host check inside the network sandbox: answering servers
// (chronyd and the scripted responder) fill the entry, forged replies never
// do, a silent one marks the timeout without a box, a refused exchange shows
// the error box, a free entry is left alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hostlist/host_table.h"
#include "ntp/text/address_text.h"
#include "ntp/host_check.h"
#include "ntp/reply_summary.h"
#include "platform/ui/headless/headless.h"
#include "tests/common/host_entries.h"
#include "tests/sandbox/chronyd.h"
#include "tests/sandbox/responder.h"
#include "tests/sandbox/sandbox.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

class HostCheck : public ::testing::Test {
protected:
    responder *server = nullptr;
    int timeoutMs = 300;  // of the checks

    void SetUp() override
    {
        initHl();
        headless_reset();
    }
    void TearDown() override
    {
        responder_stop(server);
        initHl();
    }
    static int addHost(const char *address)
    {
        const int a = addHostEntry(address);
        setHlAddressFromName(a);
        // A result of an earlier check, which every check first clears.
        setHlResp(a, 999);
        setHlCode(a, "old");
        setHlResolveError(a, 11001);
        return a;
    }
    void serve(const responder_config &config)
    {
        server = responder_start(&config);
        ASSERT_NE(server, nullptr);
    }
};

TEST_F(HostCheck, ScriptedServerFillsTheEntry)
{
    const struct {
        uint8_t stratum, version;
        uint32_t refid;
        double server_ahead_s;
        const char *code;
    } cases[] = {
        {1, 4, 0x47505300, 2.5, "GPS"},
        {3, 3, 0xC0A80001, -30.0, "192.168.0.1"},
        {0, 4, 0x52415445, 0.0, "[RATE]"},
        {16, 3, 0, 0.0, "Reserved st:16 "},
    };
    for (const auto &c : cases) {
        responder_config config = responder_defaults("127.0.0.5");
        config.stratum = c.stratum;
        config.version = c.version;
        config.refid = c.refid;
        config.offset_s = c.server_ahead_s;
        serve(config);
        const int i = addHost("127.0.0.5");
        checkHl(i, timeoutMs);
        SCOPED_TRACE(c.code);
        EXPECT_GE(hlResp(i), 0);
        EXPECT_LT(hlResp(i), 300);
        EXPECT_NEAR(hlShift(i), c.server_ahead_s, 0.05);
        EXPECT_EQ(hlVn(i), c.version);
        EXPECT_EQ(hlStratum(i), c.stratum);
        EXPECT_STREQ(hlCode(i), c.code);
        EXPECT_EQ(hlResolveError(i), 0);
        EXPECT_EQ(hlBusy(i), 0);
        responder_stop(server);
        server = nullptr;
    }
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(HostCheck, ChronydFillsTheEntry)
{
    chronyd_server chronyd{};
    ASSERT_TRUE(chronyd_start(&chronyd, nullptr));
    const int i = addHost("127.0.0.1");
    checkHl(i, timeoutMs);
    chronyd_stop(&chronyd);
    EXPECT_GE(hlResp(i), 0);
    EXPECT_NEAR(hlShift(i), 0.0, 0.05);
    EXPECT_EQ(hlStratum(i), 3);
    EXPECT_GE(hlVn(i), 3);
    // A real server's answer is a time source the clock may be set from.
    EXPECT_EQ(hlLeap(i), 0);
    EXPECT_EQ(ntp_source_fault(&hl_table[i]), nullptr);
    // A version 3 reply names its source by address; a version 4 reply has no text.
    if (hlVn(i) == 3)
        EXPECT_TRUE(isIpv4Text(hlCode(i))) << hlCode(i);
    else
        EXPECT_STREQ(hlCode(i), "");
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(HostCheck, SilentServerMarksTimeoutWithoutABox)
{
    responder_config config = responder_defaults("127.0.0.5");
    config.behaviour = RESPOND_SILENT;
    serve(config);
    const int i = addHost("127.0.0.5");
    checkHl(i, timeoutMs);
    EXPECT_EQ(hlResp(i), HL_RESP_TIMEOUT);
    EXPECT_STREQ(hlRespText(hlResp(i)), "timeout");
    EXPECT_EQ(hlVn(i), -1);
    EXPECT_EQ(hlStratum(i), -1);
    EXPECT_STREQ(hlCode(i), "");
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(HostCheck, RefusedExchangeShowsTheErrorBox)
{
    const int i = addHost("127.0.0.77");  // nothing listens there
    checkHl(i, timeoutMs);
    ASSERT_EQ(headless_box_count(), 1);
    headless_box box{};
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "rc=11:recv: Connection reset by peer.");
    EXPECT_STREQ(box.caption, "error at ntproto");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(hlResp(i), -1);
    EXPECT_STREQ(hlCode(i), "");
    EXPECT_EQ(hlResolveError(i), 0);
}

// An attacker who cannot see the requests sprays forged replies (a stratum
// 1 "GPS" server 59 minutes ahead) from the server's address and port at
// every local port, while the server itself answers 100 ms after each
// request. Only the server's own reply may fill the entry.
TEST_F(HostCheck, SprayedForgeriesNeverBecomeTheAnswer)
{
    responder_config config = responder_defaults("127.0.0.5");
    config.behaviour = RESPOND_SPRAY;
    config.delay_ms = 100;
    config.stratum = 3;
    config.version = 3;
    config.refid = 0xC0A80001;  // 192.168.0.1
    serve(config);
    timeoutMs = 3000;
    const int i = addHost("127.0.0.5");
    int first = 0, last = 0;
    ASSERT_TRUE(sandbox_local_port_range(&first, &last));
    const int checks = 20;
    for (int k = 0; k < checks; k++) {
        SCOPED_TRACE(k);
        checkHl(i, timeoutMs);
        EXPECT_GE(hlResp(i), 100);
        EXPECT_EQ(hlStratum(i), 3);
        EXPECT_STREQ(hlCode(i), "192.168.0.1");
        // The server's time, off by at most half the round trip (the server
        // replies only after its spray and pause); not the forger's 59 minutes.
        EXPECT_NEAR(hlShift(i), 0.0, hlResp(i) / 2000.0 + 0.01);
    }
    EXPECT_EQ(headless_box_count(), 0);
    EXPECT_GE(responder_forged(server), static_cast<long>(checks) * (last - first + 1));

    uint64_t nonces[checks + 1];
    ASSERT_EQ(responder_nonces(server, nonces, checks + 1), checks);
    const std::set<uint64_t> distinct(nonces, nonces + checks);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(checks));
    EXPECT_EQ(distinct.count(0), 0u);
}

TEST_F(HostCheck, FreeEntryIsLeftAlone)
{
    addHost("127.0.0.5");
    const hl_entry before = hl_table[1];
    checkHl(1, timeoutMs);
    checkHl(-1, timeoutMs);
    checkHl(HL_TABLE_SIZE, timeoutMs);
    EXPECT_EQ(memcmp(&before, &hl_table[1], sizeof before), 0);
    EXPECT_EQ(headless_box_count(), 0);
}

}  // namespace
