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
#include "tests/common/host_entries.h"
#include "tests/common/work_folder.h"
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

std::vector<entry_view> tableView()
{
    std::vector<entry_view> view;
    for (int i = 0; i < countHl(); i++)
        view.push_back({hlName(i), hlAddressOf(i), hlResolveError(i), hlBusy(i)});
    return view;
}

class ResolveWorkers : public ResolveWindowTest {
protected:
    work_folder folder;  // entered by the tests that read a host file

    void TearDown() override
    {
        serveResolveMessagesFor(20);
        ResolveWindowTest::TearDown();
        folder.leave();
    }
};

// A known name and an unknown one: the message, its entry and tag, and
// the entry afterwards. Entry 0 stands before, so the index is not 0.
TEST_F(ResolveWorkers, NameLookUpReportsItsOutcomeAndFillsTheEntry)
{
    const struct {
        const char *name;
        LPARAM tag;
        UINT message;
        const char *address;
        int error;
    } cases[] = {
        {SANDBOX_NTP_A, 0, 1025u, "127.0.0.5", 0},
        {"nowhere.test", 12, 1026u, "Error", WSAHOST_NOT_FOUND},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        initHl();
        resolve_messages.clear();
        addHostEntry("h0");
        const int i = addHostEntry(c.name);
        ASSERT_EQ(startResolveName(i, window, c.tag), RESOLVE_STARTED);
        EXPECT_EQ(hlBusy(i), 1);
        EXPECT_STREQ(hlAddressOf(i), "-");  // the old text stays while the look-up runs
        ASSERT_TRUE(awaitResolveMessages(1));
        const resolve_message &m = resolve_messages[0];
        EXPECT_EQ(m.message, c.message);
        EXPECT_EQ(m.wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(m.lParam, c.tag);
        EXPECT_EQ(m.applied, 1);
        EXPECT_STREQ(hlAddressOf(i), c.address);
        EXPECT_EQ(hlResolveError(i), c.error);
        EXPECT_EQ(hlBusy(i), 0);
    }
}

TEST_F(ResolveWorkers, SecondRequestForABusyEntryIsIgnored)
{
    const int i = addHostEntry(SANDBOX_NTP_A);
    setHlBusy(i, 1);  // as the main window marks it before asking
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
TEST_F(ResolveWorkers, OutcomeAfterDeleteClearOrReReadTouchesNoEntry)
{
    folder.enter("resolve");
    const std::string file = folder.path + "/ntphosts.txt";
    writeFile(file, "r0 0 - -1 0.000 -1 -1 -\nr1 0 10.0.0.1 5 0.5 4 2 GPS\nr2\n");

    const struct {
        const char *what;
        void (*change)(const char *file);
    } changes[] = {
        {"delete an earlier entry", [](const char *) { deleteHl(0); }},
        {"delete the entry itself", [](const char *) { deleteHl(2); }},
        {"delete, then add another host",
         [](const char *) {
             deleteHl(2);
             const int a = countHl();
             newHlEntry(a);
             setHlName(a, "late");
         }},
        {"rename the entry", [](const char *) { setHlName(2, "other.test"); }},
        {"clear all", [](const char *) { clearHl(); }},
        {"clear response", [](const char *) { clearResponseHl(); }},
        {"re-read",
         [](const char *path) {
             initHl();
             readHl(path);
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        initHl();
        resolve_messages.clear();
        addHostEntry("a0");
        addHostEntry("a1");
        const int i = addHostEntry(SANDBOX_NTP_A);
        addHostEntry("a3");
        ASSERT_EQ(startResolveName(i, window, 0), RESOLVE_STARTED);
        c.change(file.c_str());
        const std::vector<entry_view> before = tableView();
        ASSERT_TRUE(awaitResolveMessages(1));
        EXPECT_EQ(resolve_messages[0].message, 1025u);
        EXPECT_EQ(resolve_messages[0].applied, 0);
        EXPECT_EQ(tableView(), before);
    }
}

TEST_F(ResolveWorkers, ManyLookupsAtOnceEachLandOnItsOwnEntry)
{
    const char *names[] = {"ntp-a.test", "ntp-b.test", "ntp-c.test", "nowhere.test", "ntp-d.test"};
    const char *expected[] = {"127.0.0.5", "127.0.0.6", "127.0.0.7", "Error", "127.0.0.8"};
    for (const char *name : names)
        addHostEntry(name);
    for (int i = 0; i < 5; i++)
        ASSERT_EQ(startResolveName(i, window, 0), RESOLVE_STARTED);
    ASSERT_TRUE(awaitResolveMessages(5));
    for (int i = 0; i < 5; i++) {
        EXPECT_STREQ(hlAddressOf(i), expected[i]) << names[i];
        EXPECT_EQ(hlBusy(i), 0);
    }
}

TEST_F(ResolveWorkers, ReverseLookUpSetsTheWindowText)
{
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

}  // namespace
