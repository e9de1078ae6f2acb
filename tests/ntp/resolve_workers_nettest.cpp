// Tests of the resolution workers inside the network sandbox, whose hosts
// file names ntp-a.test (127.0.0.5): forward and reverse look-ups and their
// failures, a second request for a busy entry, and outcomes that arrive after
// the table changed under them (delete, clear, re-read), which must touch no
// entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "hostlist/host_file.h"
#include "hostlist/host_table.h"
#include "platform/net/winsock.h"
#include "tests/ntp/resolve_window.h"
#include "tests/sandbox/sandbox.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

struct entry_view {
    std::string name;
    std::string address;
    int resolve_error;
    int busy;
    bool operator==(const entry_view &) const = default;
};

std::vector<entry_view> tableView() {
    std::vector<entry_view> view;
    for (int i = 0; i < countHl(); i++)
        view.push_back({hlName(i), hlAddressOf(i), hlResolveError(i), hlBusy(i)});
    return view;
}

class ResolveWorkers : public ::testing::Test {
protected:
    HWND window = nullptr;

    void SetUp() override {
        headless_reset();
        initHl();
        window = makeResolveWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        serveResolveMessagesFor(20);
        DestroyWindow(window);
        initHl();
    }
    static int add(const char *name) {
        const int a = countHl();
        newHlEntry(a);
        setHlName(a, name);
        return a;
    }
};

TEST_F(ResolveWorkers, NameResolvesAndReports1025) {
    add("h0");
    const int i = add(SANDBOX_NTP_A);
    ASSERT_EQ(startResolveName(i, window, 0), RESOLVE_STARTED);
    EXPECT_EQ(hlBusy(i), 1);
    EXPECT_STREQ(hlAddressOf(i), "-"); // the old text stays while the look-up runs
    ASSERT_TRUE(awaitResolveMessages(1));
    const resolve_message &m = resolve_messages[0];
    EXPECT_EQ(m.message, 1025u);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(i));
    EXPECT_EQ(m.lParam, 0);
    EXPECT_EQ(m.applied, 1);
    EXPECT_STREQ(hlAddressOf(i), "127.0.0.5");
    EXPECT_EQ(hlBusy(i), 0);
    EXPECT_EQ(hlResolveError(i), 0);
}

TEST_F(ResolveWorkers, UnknownNameGivesErrorAnd1026) {
    const int i = add("nowhere.test");
    ASSERT_EQ(startResolveName(i, window, 12), RESOLVE_STARTED);
    ASSERT_TRUE(awaitResolveMessages(1));
    const resolve_message &m = resolve_messages[0];
    EXPECT_EQ(m.message, 1026u);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(i));
    EXPECT_EQ(m.lParam, 12);
    EXPECT_EQ(m.applied, 1);
    EXPECT_STREQ(hlAddressOf(i), "Error");
    EXPECT_EQ(hlResolveError(i), wsock::WSAHOST_NOT_FOUND);
    EXPECT_EQ(hlBusy(i), 0);
}

TEST_F(ResolveWorkers, SecondRequestForABusyEntryIsIgnored) {
    const int i = add(SANDBOX_NTP_A);
    setHlBusy(i, 1); // as the main window marks it before asking
    ASSERT_EQ(startResolveName(i, window, 0), RESOLVE_STARTED);
    EXPECT_EQ(startResolveName(i, window, 0), RESOLVE_ALREADY_BUSY);
    ASSERT_TRUE(awaitResolveMessages(1));
    serveResolveMessagesFor(100);
    EXPECT_EQ(resolve_messages.size(), 1u);
    // Once the outcome is in, the entry may be resolved again.
    EXPECT_EQ(startResolveName(i, window, 0), RESOLVE_STARTED);
    ASSERT_TRUE(awaitResolveMessages(2));
}

// The table changes while the look-up of "ntp-a.test" (entry 2) runs: the
// worker's outcome arrives afterwards and must land nowhere.
TEST_F(ResolveWorkers, OutcomeAfterDeleteClearOrReReadTouchesNoEntry) {
    char folder[] = "/tmp/resolve-reread-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/ntphosts.txt";
    FILE *out = fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    fputs("r0 0 - -1 0.000 -1 -1 -\nr1 0 10.0.0.1 5 0.5 4 2 GPS\nr2\n", out);
    fclose(out);

    const struct {
        const char *what;
        void (*change)(const char *file);
    } changes[] = {
        {"delete an earlier entry", [](const char *) { deleteHl(0); }},
        {"delete the entry itself", [](const char *) { deleteHl(2); }},
        {"delete, then add another host", [](const char *) {
             deleteHl(2);
             const int a = countHl();
             newHlEntry(a);
             setHlName(a, "late");
         }},
        {"rename the entry", [](const char *) { setHlName(2, "other.test"); }},
        {"clear all", [](const char *) { clearHl(); }},
        {"clear response", [](const char *) { clearResponseHl(); }},
        {"re-read", [](const char *path) {
             initHl();
             readHl(path);
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        initHl();
        resolve_messages.clear();
        add("a0");
        add("a1");
        const int i = add(SANDBOX_NTP_A);
        add("a3");
        ASSERT_EQ(startResolveName(i, window, 0), RESOLVE_STARTED);
        c.change(file.c_str());
        const std::vector<entry_view> before = tableView();
        ASSERT_TRUE(awaitResolveMessages(1));
        EXPECT_EQ(resolve_messages[0].message, 1025u);
        EXPECT_EQ(resolve_messages[0].applied, 0);
        EXPECT_EQ(tableView(), before);
    }
    unlink(file.c_str());
    rmdir(folder);
}

TEST_F(ResolveWorkers, ManyLookupsAtOnceEachLandOnItsOwnEntry) {
    const char *names[] = {"ntp-a.test", "ntp-b.test", "ntp-c.test", "nowhere.test", "ntp-d.test"};
    const char *expected[] = {"127.0.0.5", "127.0.0.6", "127.0.0.7", "Error", "127.0.0.8"};
    for (const char *name : names) add(name);
    for (int i = 0; i < 5; i++) ASSERT_EQ(startResolveName(i, window, 0), RESOLVE_STARTED);
    ASSERT_TRUE(awaitResolveMessages(5));
    for (int i = 0; i < 5; i++) {
        EXPECT_STREQ(hlAddressOf(i), expected[i]) << names[i];
        EXPECT_EQ(hlBusy(i), 0);
    }
}

TEST_F(ResolveWorkers, ReverseLookUpSetsTheWindowText) {
    const struct {
        const char *address;
        const char *text;
    } cases[] = {
        {"127.0.0.5", SANDBOX_NTP_A},
        {"127.0.0.99", "-Error:11001"},
        {"no address", "-Error:11001"},
    };
    for (const auto &c : cases) {
        resolve_messages.clear();
        ASSERT_EQ(startResolveAddr(c.address, window), 0);
        ASSERT_TRUE(awaitResolveMessages(1));
        EXPECT_EQ(resolve_messages[0].message, static_cast<UINT>(WM_SETTEXT));
        EXPECT_EQ(resolve_messages[0].text, c.text) << c.address;
    }
}

} // namespace
