// Tests of the search relaunch: the started program gets exactly "-s" and the
// address as its two arguments, whatever the address text holds (a stand-in
// program records them; the real executable is never started here).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "app/relaunch.h"
#include "app/relaunch_fake.h"
#include "argument_recorder.h"

namespace {

class RelaunchTest : public ::testing::Test {
protected:
    std::string dir;
    std::string script;
    std::string record;

    void SetUp() override
    {
        char pattern[] = "/tmp/tikora-relaunch-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        script = dir + "/stand-in";
        record = dir + "/args";
        writeArgumentRecorder(script, record);
    }

    void TearDown() override
    {
        relaunch_fake_program(nullptr);
        std::remove(record.c_str());
        std::remove(script.c_str());
        rmdir(dir.c_str());
    }
};

TEST_F(RelaunchTest, AddressReachesTheProgramAsOneArgument)
{
    const char *addresses[] = {"192.0.2.1", "0.0.0.0", "1.2.3.4 -x", "\"a b\" 'c'; touch x", ""};
    for (const char *address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_EQ(startSearchProcess(script.c_str(), address), 0);
        EXPECT_EQ(takeRecord(record), std::string("2\n-s\n") + address + "\n");
    }
}

// The quoting for the C runtime's split gives back backslashes and quotes
// as they were, also next to each other and at the end.
TEST_F(RelaunchTest, BackslashesAndQuotesComeBackAsTheyWere)
{
    const char *addresses[] = {"a\\b", "a\\\"b c", "end\\", "two words\\\\", "\"", "\t"};
    for (const char *address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_EQ(startSearchProcess(script.c_str(), address), 0);
        EXPECT_EQ(takeRecord(record), std::string("2\n-s\n") + address + "\n");
    }
}

TEST_F(RelaunchTest, RelaunchStartsTheProgramInPlaceOfItself)
{
    relaunch_fake_program(script.c_str());
    relaunchSearch("127.0.0.5");
    EXPECT_EQ(takeRecord(record), "2\n-s\n127.0.0.5\n");
}

TEST_F(RelaunchTest, MissingProgramIsReportedToTheCaller)
{
    const std::string none = dir + "/none";
    EXPECT_EQ(startSearchProcess(none.c_str(), "192.0.2.1"), ENOENT);
    EXPECT_EQ(startSearchProcess(nullptr, "192.0.2.1"), EINVAL);
    relaunch_fake_program(none.c_str());
    relaunchSearch("192.0.2.1");  // reports nothing, waits for nothing
}

}  // namespace
