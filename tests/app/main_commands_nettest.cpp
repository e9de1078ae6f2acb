// Tests of the main window's resolve and send commands against servers inside
// the network sandbox: a resolved name is checked at once while its page is
// shown, not after the user paged away, a check made while a clock
// adjustment is pending shows its shift against the chosen server's time,
// and a shift read from the host file can be chosen only once its server
// has been checked again.
#include "main_window_fixture.h"

#include "app/main_ids.h"
#include "ntp/resolve_workers.h"
#include "tests/sandbox/responder.h"
#include "tests/sandbox/sandbox.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

class MainCommandsNetTest : public MainWindowTest {
protected:
    responder *serverA = nullptr;
    responder *serverB = nullptr;

    void TearDown() override
    {
        responder_stop(serverA);
        responder_stop(serverB);
        MainWindowTest::TearDown();
    }

    // Scripted servers on ntp-a.test (2.5 s ahead, stratum 2 below 192.0.2.99)
    // and ntp-b.test (1.0 s ahead, stratum 1 on GPS). Both answer after 20 ms,
    // so a response time shows that the check waited for its server.
    void startServers()
    {
        responder_config a = responder_defaults("127.0.0.5");
        a.behaviour = RESPOND_LATE;
        a.delay_ms = 20;
        a.version = 3;
        a.refid = 0xC0000263;
        a.offset_s = 2.5;
        serverA = responder_start(&a);
        ASSERT_NE(serverA, nullptr);
        responder_config b = responder_defaults("127.0.0.6");
        b.behaviour = RESPOND_LATE;
        b.delay_ms = 20;
        b.stratum = 1;
        b.offset_s = 1.0;
        serverB = responder_start(&b);
        ASSERT_NE(serverB, nullptr);
    }

    // A host file of ntp-x.test, ntp-a.test, ntp-b.test and then filler hosts
    // up to count.
    static void writeNetHosts(int count = 3)
    {
        FILE *f = fopen("ntphosts.txt", "w");
        ASSERT_NE(f, nullptr);
        fprintf(f, "ntp-x.test\nntp-a.test\nntp-b.test\n");
        for (int k = 3; k < count; k++)
            fprintf(f, "h%02d.test\n", k);
        fclose(f);
    }
};

TEST_F(MainCommandsNetTest, ResolvedNameIsCheckedAtOnce)
{
    startServers();
    writeNetHosts();
    open();
    headless_click(child(ID_ROW_RESOLVE + 1));
    EXPECT_EQ(hlBusy(1), 1);
    ASSERT_TRUE(pumpUntil([] { return hlResp(1) >= 0; }));
    EXPECT_STREQ(hlAddressOf(1), "127.0.0.5");
    EXPECT_EQ(hlBusy(1), 0);
    EXPECT_NEAR(hlShift(1), 2.5, 0.05);
    EXPECT_EQ(hlStratum(1), 2);
    EXPECT_EQ(responder_requests(serverA), 1);
    EXPECT_GE(hlResp(1), 20);
    EXPECT_EQ(textOf(child(ID_ROW_CODE + 1)), "192.0.2.99");
    EXPECT_EQ(textOf(child(ID_ROW_STRATUM + 1)), "2");
    EXPECT_EQ(cellText(child(ID_ROW_IPV4 + 1)), "A 127.0.0.5");
    EXPECT_EQ(headless_box_count(), 0);
}

TEST_F(MainCommandsNetTest, ResolvedAfterPagingIsKeptButNotChecked)
{
    startServers();
    writeNetHosts(30);
    open();
    headless_click(child(ID_ROW_RESOLVE + 1));
    headless_click(child(ID_NEXT));
    ASSERT_TRUE(pumpUntil([] { return hlBusy(1) == 0; }));
    EXPECT_STREQ(hlAddressOf(1), "127.0.0.5");
    EXPECT_EQ(hlResp(1), HL_RESP_NONE);
    EXPECT_EQ(responder_requests(serverA), 0);
    EXPECT_EQ(mainWin.pageTop, 11);
}

TEST_F(MainCommandsNetTest, CheckWhileAMoveIsPendingKeepsTheReference)
{
    startServers();
    writeNetHosts();
    open();
    headless_click(child(ID_ROW_RESOLVE + 1));
    ASSERT_TRUE(pumpUntil([] { return hlResp(1) >= 0; }));
    headless_click(child(ID_ROW_SHIFT + 1));
    EXPECT_NEAR(mainWin.pendingShift, 2.5, 0.05);
    double chosen = mainWin.pendingShift;

    // ntp-b.test is 1.0 s ahead of the PC, so 1.5 s behind the chosen server.
    headless_click(child(ID_ROW_RESOLVE + 2));
    ASSERT_TRUE(pumpUntil([] { return hlResp(2) >= 0; }));
    EXPECT_NEAR(hlShift(2), 1.0 - chosen, 0.05);
    EXPECT_EQ(hlShift(1), 0.0);
    // The same through the send cell.
    headless_click(child(ID_ROW_CHECK + 2));
    EXPECT_NEAR(hlShift(2), 1.0 - chosen, 0.05);
}

TEST_F(MainCommandsNetTest, ShiftFromTheHostFileIsChosenOnlyAfterACheck)
{
    startServers();
    // Saved when the PC was an hour behind ntp-a.test.
    FILE *f = fopen("ntphosts.txt", "w");
    ASSERT_NE(f, nullptr);
    fputs("ntp-a.test 0 127.0.0.5 15     3600.000 3 2 192.0.2.99\n", f);
    fclose(f);
    open();
    headless_click(child(ID_ROW_SHIFT + 0));
    ASSERT_EQ(headless_box_count(), 1);
    headless_box box{};
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "check the server first: this shift was read from the host file");
    EXPECT_EQ(mainWin.pendingShift, 0.0);
    EXPECT_EQ(hlShift(0), 3600.0);

    headless_click(child(ID_ROW_CHECK + 0));
    EXPECT_EQ(responder_requests(serverA), 1);
    EXPECT_NEAR(hlShift(0), 2.5, 0.05);
    headless_click(child(ID_ROW_SHIFT + 0));
    EXPECT_NEAR(mainWin.pendingShift, 2.5, 0.05);
    EXPECT_EQ(hlShift(0), 0.0);
    EXPECT_EQ(headless_box_count(), 1);
}

}  // namespace
