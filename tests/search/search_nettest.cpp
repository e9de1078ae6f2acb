// Tests of the server search inside the network sandbox, with chronyd
// answering on every address of 127.0.0.0/8: the real exchange, the real
// reverse look-ups of the sandbox's hosts file and the real log file. Every
// search starts from a 127.x.x.x address, and an exchange hook refuses any
// address outside 127.0.0.0/8 before it could be asked.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "diag/window_font.h"
#include "ntp/exchange.h"
#include "platform/ui/backend.h"
#include "search/address_step.h"
#include "search/search_engine.h"
#include "search/search_log.h"
#include "search/search_window.h"
#include "tests/common/work_folder.h"
#include "tests/sandbox/chronyd.h"
#include "tests/sandbox/sandbox.h"
#include "tests/search/search_window_fixture.h"

namespace {

// sandbox_require runs during static initialisation, so outside the sandbox the program exits with
// status 2 before any test starts; in_sandbox exists only to hold that call.
const bool in_sandbox = (sandbox_require(), true);

std::atomic<int> outsideAsked{0};
// Per thread, so each search thread's error text reflects its own last exchange.
thread_local bool lastRefused = false;

// An address at which the exchange waits until the test lets it go, and
// then is refused without being asked.
std::mutex holdLock;
// Signals both that an exchange has started holding and that letGo has cleared holdAt; an empty
// holdAt means nothing is held.
std::condition_variable holdChanged;
std::string holdAt;
bool holding = false;

int loopbackOnlyExchange(const char *address, ntp_result *result, int timeout_ms)
{
    {
        std::unique_lock<std::mutex> guard(holdLock);
        if (!holdAt.empty() && holdAt == address) {
            holding = true;
            holdChanged.notify_all();
            // The predicate covers spurious wake-ups and a letGo that happened before this wait
            // began.
            holdChanged.wait(guard, [] { return holdAt.empty(); });
            holding = false;
            lastRefused = true;
            return NTPROTO_CONNECT;
        }
    }
    int o[4];
    lastRefused = parseOctets(address, o) != 0 || o[0] != 127;
    if (lastRefused) {
        outsideAsked++;
        return NTPROTO_CONNECT;
    }
    return ntproto(address, result, timeout_ms);
}

void holdAtAddress(const char *address)
{
    std::lock_guard<std::mutex> guard(holdLock);
    holdAt = address;
}
bool isHolding()
{
    std::lock_guard<std::mutex> guard(holdLock);
    return holding;
}
void letGo()
{
    std::lock_guard<std::mutex> guard(holdLock);
    holdAt.clear();
    holdChanged.notify_all();
}

// Error-text hook: the hook's own message when this thread's last exchange was refused (including
// a held one), otherwise ntproto's text.
const char *loopbackOnlyErrorText(void)
{
    return lastRefused ? "refused outside loopback" : ntproto_error_text();
}

// Fields of a log line: name, resolve error, address, resp, shift, vn,
// stratum, code.
std::vector<std::string> fields(const std::string &line)
{
    // Splits on single spaces and skips empty pieces, so padded runs such as "23       -0.012"
    // give no empty fields. Looping while start <= size also takes a last field with no space
    // after it; "a  b" gives "a" and "b".
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start)
            out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

int lineCount(const char *name) { return static_cast<int>(fileLines(name).size()); }

// One chronyd serves the whole suite. Each test installs the loopback-only hooks after the base
// fixture's SetUp; TearDown calls letGo first, so a thread held in the hook can finish before the
// fixture is torn down.
class SearchNet : public SearchWindowFixture {
protected:
    static chronyd_server server;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(in_sandbox);
        ASSERT_TRUE(chronyd_start(&server, nullptr));
    }
    static void TearDownTestSuite() { chronyd_stop(&server); }

    void SetUp() override
    {
        SearchWindowFixture::SetUp();
        searchHooks.exchange = loopbackOnlyExchange;
        searchHooks.error_text = loopbackOnlyErrorText;
        outsideAsked = 0;
    }
    void TearDown() override
    {
        letGo();
        SearchWindowFixture::TearDown();
        EXPECT_EQ(outsideAsked.load(), 0);
    }
};

chronyd_server SearchNet::server;

// First, while this process has no other threads: a child process runs the
// real loop, is closed mid-search and ends at once, as the program does.
TEST_F(SearchNet, EveryLineEndsInALineBreakAfterACloseMidSearch)
{
    // The child's helper thread clicks Start until the log exists, waits for 20 lines and closes
    // the window. The parent polls waitpid every 1 ms for up to 20000 tries and kills the child if
    // it has not ended.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::thread([] {
            // The window may be listed before its controls exist and before
            // it takes commands: press Start until the search has made its log.
            HWND found = nullptr;
            struct stat st;
            while (stat("127.0.0.1.txt", &st) != 0) {
                found = headless_find_window(SEARCH_WINDOW_CLASS);
                HWND start = found != nullptr ? ui_child_by_id(found, SEARCH_ID_START_UP) : nullptr;
                if (start != nullptr)
                    headless_click(start);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            while (lineCount("127.0.0.1.txt") < 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            headless_close(found);
        }).detach();
        // The child leaves through exit with the window's return value, so it never goes back into
        // the test framework.
        exit(openSearchWindow(GetModuleHandleA(nullptr), "127.0.0.1"));
    }
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 20000 && !ended; i++) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the search process did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = fileText("127.0.0.1.txt");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = fileLines("127.0.0.1.txt");
    EXPECT_GE(lines.size(), 20u);
    for (size_t i = 0; i < lines.size(); i++) {
        const std::vector<std::string> f = fields(lines[i]);
        ASSERT_GE(f.size(), 7u) << lines[i];
        EXPECT_EQ(f[2], "127.0.0." + std::to_string(i + 2)) << lines[i];
    }
}

TEST_F(SearchNet, UpFromLoopbackLogsTheNextAddressFirst)
{
    // With no hosts-file name, f[0] repeats the address. The results line pads that address with
    // spaces to 17 characters.
    ASSERT_NE(open("127.0.0.1"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(pumpUntil([] { return lineCount("127.0.0.1.txt") >= 1; }));
    stopAndWait();
    const std::vector<std::string> lines = fileLines("127.0.0.1.txt");
    const std::vector<std::string> f = fields(lines[0]);
    ASSERT_EQ(f.size(), 8u) << lines[0];
    EXPECT_EQ(f[0], "127.0.0.2");  // no name in the hosts file: the address stands for it
    EXPECT_EQ(f[1], "0");
    EXPECT_EQ(f[2], "127.0.0.2");
    EXPECT_EQ(f[5], "3");  // version of chronyd's reply to a version 3 request
    EXPECT_EQ(f[6], "3");  // local stratum 3
    EXPECT_EQ(textOf(child(SEARCH_ID_RESULTS)).substr(0, 17), "127.0.0.2        ");
}

TEST_F(SearchNet, DownFromFiveLogsFourThreeTwoOneAndThenStops)
{
    holdAtAddress("127.0.0.0");
    ASSERT_NE(open("127.0.0.5"), nullptr);
    headless_click(child(SEARCH_ID_START_DOWN));
    ASSERT_TRUE(pumpUntil(isHolding));
    headless_click(child(SEARCH_ID_STOP));
    letGo();
    ASSERT_TRUE(pumpUntil([] { return searchThreadsRunning() == 0; }));
    const std::vector<std::string> lines = fileLines("127.0.0.5.txt");
    ASSERT_EQ(lines.size(), 4u);
    const char *expected[] = {"127.0.0.4", "127.0.0.3", "127.0.0.2", "127.0.0.1"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(fields(lines[i])[2], expected[i]);
    EXPECT_EQ(addressOf(child(SEARCH_ID_CURRENT_ADDRESS)), "127.0.0.0");
}

TEST_F(SearchNet, NamesOfTheHostsFileGoToTheFirstField)
{
    ASSERT_NE(open("127.0.0.5"), nullptr);
    EXPECT_TRUE(pumpUntil([this] { return textOf(child(SEARCH_ID_HOST_LABEL)) == SANDBOX_NTP_A; }));
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(pumpUntil([] { return lineCount("127.0.0.5.txt") >= 3; }));
    stopAndWait();
    const std::vector<std::string> lines = fileLines("127.0.0.5.txt");
    EXPECT_EQ(lines[0].substr(0, 23), "ntp-b.test 0 127.0.0.6 ");
    EXPECT_EQ(lines[1].substr(0, 23), "ntp-c.test 0 127.0.0.7 ");
    EXPECT_EQ(lines[2].substr(0, 23), "ntp-d.test 0 127.0.0.8 ");
    const std::string results = textOf(child(SEARCH_ID_RESULTS));
    EXPECT_NE(results.find(" ntp-b.test\n"), std::string::npos) << results;
}

TEST_F(SearchNet, AfterStopTheLogStopsGrowing)
{
    ASSERT_NE(open("127.0.0.1"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_TRUE(pumpUntil([] { return lineCount("127.0.0.1.txt") >= 5; }));
    stopAndWait();
    const std::string before = fileText("127.0.0.1.txt");
    // A further pumping period with a predicate that never holds must leave the file exactly as it
    // was at the stop.
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(fileText("127.0.0.1.txt"), before);
}

TEST_F(SearchNet, ALogThatCannotBeWrittenIsReportedAndTheSearchGoesOn)
{
    // A folder with the log's name makes the log unwritable. Start then shows one message box, yet
    // the results box still collects at least three lines, the first for 127.0.0.2.
    ASSERT_EQ(mkdir("127.0.0.1.txt", 0755), 0);
    ASSERT_NE(open("127.0.0.1"), nullptr);
    headless_click(child(SEARCH_ID_START_UP));
    ASSERT_EQ(headless_box_count(), 1);
    headless_box box;
    ASSERT_TRUE(headless_box_at(0, &box));
    EXPECT_STREQ(box.text, "cannot w-open 127.0.0.1.txt");
    ASSERT_TRUE(pumpUntil([this] {
        const std::string results = textOf(child(SEARCH_ID_RESULTS));
        return std::count(results.begin(), results.end(), '\n') >= 3;
    }));
    stopAndWait();
    EXPECT_EQ(textOf(child(SEARCH_ID_RESULTS)).substr(0, 9), "127.0.0.2");
}

}  // namespace
