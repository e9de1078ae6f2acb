// Fault table of the main window's checks, inside the network sandbox: the
// user clicks a row's send cell (or its number) and the server misbehaves —
// stays silent, refuses, replies short, replies with noise, echoes the
// request, replies with hostile fields or as no time source, replies only
// after the timeout — or the row is deleted while its name is being looked
// up. Each row states what the user then sees in the row and in boxes, and
// that the other hosts and the saved host file lose nothing.
#include "fault_fixture.h"

#include <regex>

#include "ntp/text/value_text.h"
#include "tests/sandbox/responder.h"
#include "tests/sandbox/sandbox.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

// The host under test is row 0; row 1 holds a host with an earlier result
// that no fault may touch.
constexpr char HOST_FILE[] = "127.0.0.5\n"
                             "ntp-b.test 0 127.0.0.6 15 0.250 4 2 GPS\n";
constexpr char UNTOUCHED_LINE[] = "ntp-b.test 0 127.0.0.6 15        0.250 4 2 GPS";
constexpr char UNTOUCHED_ROW[] = "ntp-b.test|A 127.0.0.6| 15 ms|+250ms|4|2|GPS";

// What a row shows a moment after an answer: "%3d ms".
bool answeredText(const std::string &text) { return std::regex_match(text, std::regex(" *[0-9]+ ms")); }

class CheckFaults : public MainWindowFaults {
protected:
    responder *server = nullptr;

    void TearDown() override
    {
        responder_stop(server);
        server = nullptr;
        MainWindowFaults::TearDown();
    }
    void serve(const responder_config &config)
    {
        server = responder_start(&config);
        ASSERT_NE(server, nullptr);
    }
    std::vector<std::string> savedLines()
    {
        command(ID_SAVE_OVERWRITE);
        return splitLines(fileText("ntphosts.txt"));
    }
};

struct check_fault {
    const char *what;
    bool served;  // false: nothing listens, the exchange is refused
    responder_behaviour behaviour;
    int replyBytes;
    uint8_t stratum;
    uint32_t refid;
    uint8_t leap;
    const char *box;  // the error box's text, null when none
    // Row 0 afterwards: response (null: an answer, "%3d ms"), version,
    // stratum, code, and the saved line (null: not predictable, an answer).
    const char *response;
    const char *version;
    const char *stratum_text;
    const char *code;
    const char *savedLine;
    // For an answer that is no time source: the box a click on its shift
    // cell shows, which then changes nothing. Null for a time source.
    const char *refusal;
};

constexpr char TIMED_OUT_LINE[] = "127.0.0.5 0 127.0.0.5 -10        0.000 -1 -1 ";
constexpr char CLEARED_LINE[] = "127.0.0.5 0 127.0.0.5 -1        0.000 -1 -1 ";

const check_fault CHECK_FAULTS[] = {
    {"silent server", true, RESPOND_SILENT, 0, 2, 0, 0, nullptr, "timeout", "-", "-", "", TIMED_OUT_LINE,
     nullptr},
    {"refused", false, RESPOND_ANSWER, 0, 2, 0, 0, "rc=11:recv: Connection reset by peer.", " - ", "-", "-",
     "", CLEARED_LINE, nullptr},
    // A broken server is still told apart from a silent one.
    {"short reply", true, RESPOND_SHORT, 20, 2, 0, 0, "rc=11:recv: short reply (20 bytes)", " - ", "-", "-",
     "", CLEARED_LINE, nullptr},
    {"empty datagram", true, RESPOND_SHORT, 0, 2, 0, 0, "rc=11:recv: short reply (0 bytes)", " - ", "-", "-",
     "", CLEARED_LINE, nullptr},
    // Noise and an echo of the request do not give the request's nonce back:
    // no answer, the server counts as silent.
    {"noise, 48 bytes", true, RESPOND_GARBAGE, 48, 0, 0, 0, nullptr, "timeout", "-", "-", "", TIMED_OUT_LINE,
     nullptr},
    {"noise, 1024 bytes", true, RESPOND_GARBAGE, 1024, 0, 0, 0, nullptr, "timeout", "-", "-", "",
     TIMED_OUT_LINE, nullptr},
    {"echo of the request", true, RESPOND_ECHO, 0, 0, 0, 0, nullptr, "timeout", "-", "-", "", TIMED_OUT_LINE,
     nullptr},
    // A reference code of a quote, a line feed, an apostrophe and "A".
    {"hostile reference code", true, RESPOND_ANSWER, 0, 1, 0x220A2741u, 0, nullptr, nullptr, "4", "1", "...A",
     nullptr, nullptr},
    // Answers, shown as such, that may not set the clock.
    {"not synchronised", true, RESPOND_ANSWER, 0, 2, 0x7F000001u, 3, nullptr, nullptr, "4", "2", "", nullptr,
     "not a time source: not synchronised"},
    {"kiss code", true, RESPOND_ANSWER, 0, 0, 0x52415445u, 0, nullptr, nullptr, "4", "0", "[RATE]", nullptr,
     "not a time source: kiss code RATE"},
    {"stratum 16", true, RESPOND_ANSWER, 0, 16, 0, 0, nullptr, nullptr, "4", "E", "Reserved st:16 ", nullptr,
     "not a time source: stratum 16"},
};

TEST_F(CheckFaults, EachFaultShowsItsResultAndLosesNothing)
{
    for (const check_fault &f : CHECK_FAULTS) {
        SCOPED_TRACE(f.what);
        headless_reset();
        initHl();
        writeFile("ntphosts.txt", HOST_FILE);
        if (f.served) {
            responder_config config = responder_defaults("127.0.0.5");
            config.behaviour = f.behaviour;
            config.reply_bytes = f.replyBytes;
            config.stratum = f.stratum;
            config.leap = f.leap;
            if (f.refid != 0)
                config.refid = f.refid;
            serve(config);
        }
        open();
        click(ID_ROW_CHECK + 0);

        expectOnlyBox(f.box, "error at ntproto", MB_OK);
        if (server != nullptr) {
            EXPECT_EQ(responder_requests(server), 1);  // never retried
        }

        EXPECT_EQ(textOf(child(ID_ROW_HOST + 0)), "127.0.0.5");
        EXPECT_EQ(cellText(child(ID_ROW_IPV4 + 0)), "A 127.0.0.5");
        const std::string response = textOf(child(ID_ROW_RESPONSE + 0));
        if (f.response != nullptr) {
            EXPECT_EQ(response, f.response);
            EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 0)), "-");
        } else {
            EXPECT_TRUE(answeredText(response)) << response;
            EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 0)), shiftText(hlShift(0)));
        }
        EXPECT_EQ(textOf(child(ID_ROW_VERSION + 0)), f.version);
        EXPECT_EQ(textOf(child(ID_ROW_STRATUM + 0)), f.stratum_text);
        EXPECT_EQ(textOf(child(ID_ROW_CODE + 0)), f.code);
        EXPECT_EQ(rowShown(1), UNTOUCHED_ROW);
        const double shift = hlShift(0);
        if (f.refusal != nullptr) {
            EXPECT_EQ(cellColour(child(ID_ROW_SHIFT + 0)), RGB(255, 128, 30));
            click(ID_ROW_SHIFT + 0);
            expectOnlyBox(f.refusal, "Info", MB_OK | MB_ICONWARNING);
            EXPECT_EQ(mainWin.pendingShift, 0.0);
            EXPECT_EQ(hlShift(0), shift);
            EXPECT_EQ(hlShift(1), 0.25);
        } else {
            EXPECT_EQ(cellColour(child(ID_ROW_SHIFT + 0)), RGB(230, 230, 235));
        }

        const std::vector<std::string> lines = savedLines();
        ASSERT_EQ(lines.size(), 2u);
        if (f.savedLine != nullptr)
            EXPECT_EQ(lines[0], f.savedLine);
        else
            EXPECT_EQ(lines[0].rfind("127.0.0.5 0 127.0.0.5 ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], UNTOUCHED_LINE);

        responder_stop(server);
        server = nullptr;
    }
}

// Noise from the server's address is never an answer: the check ends as a
// timeout, and there is no shift to pick that would set the PC clock back
// to what the noise's transmit bytes say (October 1981).
TEST_F(CheckFaults, NoiseIsNeverAnAnswer)
{
    writeFile("ntphosts.txt", HOST_FILE);
    responder_config config = responder_defaults("127.0.0.5");
    config.behaviour = RESPOND_GARBAGE;
    config.reply_bytes = 48;
    serve(config);
    open();
    click(ID_ROW_CHECK + 0);
    EXPECT_EQ(hlResp(0), HL_RESP_TIMEOUT);
    EXPECT_EQ(hlShift(0), 0.0);
    EXPECT_EQ(cellText(child(ID_ROW_SHIFT + 0)), "-");
    click(ID_ROW_SHIFT + 0);
    EXPECT_EQ(mainWin.pendingShift, 0.0);
    EXPECT_EQ(headless_box_count(), 0);
}

// A reply that comes after the timeout belongs to the check that gave up on
// it; the next check must not take it as its own answer. The responder
// answers each request 400 ms after it has read it, one after the other.
TEST_F(CheckFaults, LateReplyIsNeverTheAnswerOfTheNextCheck)
{
    writeFile("ntphosts.txt", HOST_FILE);
    responder_config config = responder_defaults("127.0.0.5");
    config.behaviour = RESPOND_LATE;
    config.delay_ms = 400;
    serve(config);
    open();

    // Check 1 gives up at 200 ms; its reply leaves at 400 ms.
    setTimeout(200);
    click(ID_ROW_CHECK + 0);
    EXPECT_EQ(textOf(child(ID_ROW_RESPONSE + 0)), "timeout");

    // Check 2 waits from about 200 to 600 ms: reply 1 arrives in that time
    // and must be ignored; its own reply leaves only at 800 ms.
    setTimeout(400);
    click(ID_ROW_CHECK + 0);
    EXPECT_EQ(textOf(child(ID_ROW_RESPONSE + 0)), "timeout");
    EXPECT_EQ(textOf(child(ID_ROW_VERSION + 0)), "-");

    // Check 3 waits from about 600 ms on: reply 2 arrives at 800 ms, its own
    // at 1200 ms. Only its own makes the response time about 600 ms.
    setTimeout(2000);
    click(ID_ROW_CHECK + 0);
    const std::string response = textOf(child(ID_ROW_RESPONSE + 0));
    ASSERT_TRUE(answeredText(response)) << response;
    EXPECT_GE(hlResp(0), 500);
    EXPECT_EQ(textOf(child(ID_ROW_VERSION + 0)), "4");
    EXPECT_EQ(textOf(child(ID_ROW_STRATUM + 0)), "2");
    EXPECT_EQ(responder_requests(server), 3);
    EXPECT_EQ(headless_box_count(), 0);
    EXPECT_EQ(rowShown(1), UNTOUCHED_ROW);
}

// The user clicks a row's number (a name look-up starts) and deletes a row
// before the look-up has reported. The window thread does not run the
// worker's report until the test pumps, so the delete always comes first.
struct resolve_then_delete {
    const char *what;
    int resolved;  // row whose number is clicked
    int deleted;   // row whose DEL is clicked
    int checks;    // requests the server then receives
    const char *row0;
    const char *row1;
};

const resolve_then_delete RESOLVE_THEN_DELETE[] = {
    // The looked-up host is gone: its outcome is dropped, nothing is asked,
    // and the host that moved into the row keeps what it had.
    {"the looked-up row deleted", 0, 0, 0, "ntp-b.test|-|-|-|-|-|-", "ntp-c.test|-|-|-|-|-|-"},
    // The looked-up host moved up a row: the outcome is dropped rather than
    // written into the host that now has its old place.
    {"a row above deleted", 1, 0, 0, "ntp-b.test|-|-|-|-|-|-", "ntp-c.test|-|-|-|-|-|-"},
    // Another row deleted: the looked-up host stayed where it was, so its
    // outcome is taken and its server checked at once.
    {"a row below deleted", 0, 1, 1, nullptr, "ntp-c.test|-|-|-|-|-|-"},
};

TEST_F(CheckFaults, ResolveThatEndsAfterADelete)
{
    // ntp-a.test answers; a check of any other host would be refused and
    // show a box.
    serve(responder_defaults("127.0.0.5"));
    const int threadsBefore = runningThreads();
    for (const resolve_then_delete &c : RESOLVE_THEN_DELETE) {
        SCOPED_TRACE(c.what);
        headless_reset();
        initHl();
        writeFile("ntphosts.txt", "ntp-a.test\nntp-b.test\nntp-c.test\n");
        open();
        const int asked = responder_requests(server);

        headless_click(child(ID_ROW_RESOLVE + c.resolved));
        EXPECT_EQ(cellText(child(ID_ROW_CHECK + c.resolved)), "");
        headless_click(child(ID_ROW_DELETE + c.deleted));
        // The worker thread ends once its report has been handled.
        ASSERT_TRUE(pumpUntil([&] { return runningThreads() == threadsBefore; }));

        EXPECT_EQ(countHl(), 2);
        EXPECT_EQ(responder_requests(server) - asked, c.checks);
        EXPECT_EQ(headless_box_count(), 0);
        for (int i = 0; i < 2; i++)
            EXPECT_EQ(hlBusy(i), 0) << i;
        if (c.row0 != nullptr) {
            EXPECT_EQ(rowShown(0), c.row0);
        } else {
            EXPECT_EQ(textOf(child(ID_ROW_HOST + 0)), "ntp-a.test");
            EXPECT_EQ(cellText(child(ID_ROW_IPV4 + 0)), "A 127.0.0.5");
            EXPECT_TRUE(answeredText(textOf(child(ID_ROW_RESPONSE + 0)))) << rowShown(0);
        }
        EXPECT_EQ(rowShown(1), c.row1);
        // The send cell is not left orange ("look-up running").
        EXPECT_NE(cellColour(child(ID_ROW_CHECK + 0)), RGB(255, 128, 64));
    }
}

}  // namespace
