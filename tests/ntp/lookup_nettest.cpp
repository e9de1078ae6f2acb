// Tests of the look-up module inside the network sandbox, whose hosts file
// names ntp-a.test (127.0.0.5), ntp-b.test (127.0.0.6) and the machine's own
// name (127.0.1.1): forward, reverse and own-name look-ups, their failures,
// and look-ups from several threads at once.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ntp/lookup.h"
#include "ntp/text/address_text.h"
#include "platform/net/net_fake.h"
#include "platform/net/winsock.h"
#include "tests/sandbox/sandbox.h"

namespace {

const bool in_sandbox = (sandbox_require(), true);

std::string text(net_address address) { return addrToText(address, nullptr); }

TEST(Lookup, NameGivesItsFirstAddress)
{
    const struct {
        const char *name;
        const char *address;
    } cases[] = {
        {SANDBOX_NTP_A, "127.0.0.5"},
        {SANDBOX_NTP_B, "127.0.0.6"},
        {SANDBOX_LONG_HOST_NAME, "127.0.0.9"},
        {"127.0.0.7", "127.0.0.7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        net_address found{};
        ASSERT_EQ(lookup_name(c.name, &found), 0);
        EXPECT_EQ(found.family, ADDRESS_FAMILY_IPV4);
        EXPECT_EQ(text(found), c.address);
    }
    net_address untouched = ipv4Address(1, 2, 3, 4);
    EXPECT_EQ(lookup_name("nowhere.test", &untouched), WSAHOST_NOT_FOUND);
    EXPECT_EQ(text(untouched), "1.2.3.4");
}

TEST(Lookup, AddressGivesItsNameCutToTheBuffer)
{
    char name[256];
    ASSERT_EQ(lookup_address(ipv4Address(127, 0, 0, 6), name, sizeof name), 0);
    EXPECT_STREQ(name, SANDBOX_NTP_B);
    char short_name[5];
    ASSERT_EQ(lookup_address(ipv4Address(127, 0, 0, 6), short_name, sizeof short_name), 0);
    EXPECT_STREQ(short_name, "ntp-");

    snprintf(name, sizeof name, "old");
    EXPECT_EQ(lookup_address(ipv4Address(127, 0, 0, 77), name, sizeof name), WSAHOST_NOT_FOUND);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(lookup_address(net_address{}, name, sizeof name), WSAEAFNOSUPPORT);
}

TEST(Lookup, OwnNameAndAddress)
{
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    char own[OWN_NAME_SIZE];
    ASSERT_EQ(lookup_own_name(own), 0);
    EXPECT_STREQ(own, system.nodename);
    net_address address{};
    ASSERT_EQ(lookup_own_address(&address), 0);
    EXPECT_EQ(text(address), "127.0.1.1");

    // A name that cannot be read is empty, and the look-up fails.
    net_fake_fail_next(NET_GETHOSTNAME, WSAENETDOWN);
    EXPECT_EQ(lookup_own_name(own), WSAENETDOWN);
    EXPECT_STREQ(own, "");
    net_fake_fail_next(NET_GETHOSTNAME, WSAENETDOWN);
    EXPECT_EQ(lookup_own_address(&address), WSAENETDOWN);
}

// The answer of each look-up is copied out before the next one of the same
// thread, and threads do not see each other's answers.
TEST(Lookup, ThreadsLookUpAtOnce)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([t, &wrong] {
            for (int k = 0; k < 100; k++) {
                const bool a = (t + k) % 2 == 0;
                net_address found{};
                char name[256];
                if (lookup_name(a ? SANDBOX_NTP_A : SANDBOX_NTP_B, &found) != 0 ||
                    text(found) != (a ? "127.0.0.5" : "127.0.0.6") ||
                    lookup_address(found, name, sizeof name) != 0 ||
                    std::string(name) != (a ? SANDBOX_NTP_A : SANDBOX_NTP_B))
                    wrong++;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
