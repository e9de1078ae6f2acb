// Tests of the kept look-up answer inside the network sandbox: it is handed
// out again only while the hosts file and the other files the answer
// depends on stay as they were, and only when host look-ups go to the files
// alone. Files are changed by mounting test files over them, in the
// sandbox's own mount namespace.
#include "platform/net/lookup_cache.h"
#include "platform/net/net_fake.h"
#include "platform/net/winsock.h"
#include "tests/platform/net/net_test_support.h"

#include "tests/sandbox/sandbox.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const bool in_sandbox = (sandbox_require(), true);

std::string fileText(const char *path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test file mounted over a system file for the life of the record.
struct mounted_over {
    std::string target;
    std::string file;
    bool mounted = false;

    mounted_over(const char *over, const std::string &text) : target(over)
    {
        char name[] = "/tmp/tikora-lookup-cache.XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return;
        file = name;
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        chmod(name, 0644);
        mounted = written && mount(name, over, nullptr, MS_BIND, nullptr) == 0;
    }
    ~mounted_over()
    {
        if (mounted)
            umount2(target.c_str(), 0);
        if (!file.empty())
            unlink(file.c_str());
    }
    // Rewrites the file in place, as an editor that keeps the inode does.
    bool rewrite(const std::string &text) const
    {
        FILE *f = fopen(file.c_str(), "r+");
        if (f == nullptr)
            return false;
        const bool written = fwrite(text.data(), 1, text.size(), f) == text.size();
        return fclose(f) == 0 && written && truncate(file.c_str(), static_cast<off_t>(text.size())) == 0;
    }
};

std::string ownName()
{
    char own[300] = "";
    gethostname(own, sizeof own);
    return own;
}

// The first address of name, 0 when it does not resolve.
uint32_t addressOf(const char *name)
{
    const hostent *h = gethostbyname(name);
    if (h == nullptr)
        return 0;
    uint32_t v;
    memcpy(&v, h->h_addr_list[0], 4);
    return v;
}

// Two look-ups of name in a row; how many of them were handed out again.
int keptOfTwo(const char *name)
{
    const int before = net_fake_lookup_hits();
    addressOf(name);
    addressOf(name);
    return net_fake_lookup_hits() - before;
}

TEST(LookupCache, TheOwnNameIsKeptWhileNothingChanges)
{
    const std::string own = ownName();
    addressOf(own.c_str());
    const int before = net_fake_lookup_hits();
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(addressOf(own.c_str()), address_of(127, 0, 1, 1));
    EXPECT_EQ(net_fake_lookup_hits() - before, 5);
}

TEST(LookupCache, AnyChangedFileDropsTheKeptAnswer)
{
    const std::string own = ownName();
    for (const char *path :
         {"/etc/hosts", "/etc/nsswitch.conf", "/etc/host.conf", "/etc/resolv.conf", "/etc/gai.conf"}) {
        SCOPED_TRACE(path);
        struct stat st;
        if (stat(path, &st) != 0)
            continue;  // a file this machine does not have cannot change
        addressOf(own.c_str());
        // The same text, but another file: the answer is got again.
        mounted_over copy(path, fileText(path));
        ASSERT_TRUE(copy.mounted);
        const int before = net_fake_lookup_hits();
        EXPECT_EQ(addressOf(own.c_str()), address_of(127, 0, 1, 1));
        EXPECT_EQ(net_fake_lookup_hits(), before);
    }
}

TEST(LookupCache, AHostsFileEditedInPlaceGivesTheNewAnswer)
{
    const std::string base = fileText("/etc/hosts");
    mounted_over hosts("/etc/hosts", base + "127.0.3.1 cache-a.test\n");
    ASSERT_TRUE(hosts.mounted);
    EXPECT_EQ(addressOf("cache-a.test"), address_of(127, 0, 3, 1));
    EXPECT_EQ(addressOf("cache-a.test"), address_of(127, 0, 3, 1));
    // The same size, the same inode, at once: the new address.
    ASSERT_TRUE(hosts.rewrite(base + "127.0.3.2 cache-a.test\n"));
    EXPECT_EQ(addressOf("cache-a.test"), address_of(127, 0, 3, 2));
    // A failure is kept too, and ends with the line that answers.
    ASSERT_TRUE(hosts.rewrite(base));
    EXPECT_EQ(keptOfTwo("cache-a.test"), 1);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    ASSERT_TRUE(hosts.rewrite(base + "127.0.3.3 cache-a.test\n"));
    EXPECT_EQ(addressOf("cache-a.test"), address_of(127, 0, 3, 3));
}

TEST(LookupCache, NothingIsKeptUnlessHostsComeFromTheFilesAlone)
{
    const std::string own = ownName();
    const char *const lines[] = {
        "hosts: files dns\n",
        "hosts: files myhostname\n",
        "hosts: files [NOTFOUND=return]\n",
        "hosts: files\nhosts: files dns\n",
    };
    for (const char *line : lines) {
        SCOPED_TRACE(line);
        mounted_over nsswitch("/etc/nsswitch.conf", line);
        ASSERT_TRUE(nsswitch.mounted);
        EXPECT_EQ(addressOf(own.c_str()), address_of(127, 0, 1, 1));
        EXPECT_EQ(keptOfTwo(own.c_str()), 0);
    }
    mounted_over alone("/etc/nsswitch.conf", "# only the hosts file\nhosts:   files   # no DNS\n");
    ASSERT_TRUE(alone.mounted);
    addressOf(own.c_str());
    EXPECT_EQ(keptOfTwo(own.c_str()), 2);
}

TEST(LookupCache, SeveralAddressesAreNeverKept)
{
    mounted_over hosts("/etc/hosts", fileText("/etc/hosts") + "127.0.3.1 multi.test\n127.0.3.2 multi.test\n");
    ASSERT_TRUE(hosts.mounted);
    const hostent *h = gethostbyname("multi.test");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->h_addr_list[1], nullptr);
    EXPECT_EQ(keptOfTwo("multi.test"), 0);
}

}  // namespace
