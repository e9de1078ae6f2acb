// Tests of the search relaunch: the started program gets exactly "-s" and the
// address as its two arguments, whatever the address text holds (a stand-in
// program records them; the real executable is never started here).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/relaunch.h"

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
        std::ofstream out(script);
        out << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
            << record << ".tmp'\nmv '" << record << ".tmp' '" << record << "'\n";
        out.close();
        chmod(script.c_str(), 0755);
    }

    void TearDown() override
    {
        relaunchUseProgram(nullptr);
        std::remove(record.c_str());
        std::remove(script.c_str());
        rmdir(dir.c_str());
    }

    // What the stand-in recorded; empty when it did not run within 10 s.
    std::string recorded()
    {
        for (int k = 0; k < 1000; k++) {
            std::ifstream in(record);
            if (in) {
                std::stringstream all;
                all << in.rdbuf();
                std::remove(record.c_str());
                return all.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }
};

TEST_F(RelaunchTest, AddressReachesTheProgramAsOneArgument)
{
    const char *addresses[] = {"192.0.2.1", "0.0.0.0", "1.2.3.4 -x", "\"a b\" 'c'; touch x", ""};
    for (const char *address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_EQ(startSearchProcess(script.c_str(), address), 0);
        EXPECT_EQ(recorded(), std::string("2\n-s\n") + address + "\n");
    }
}

TEST_F(RelaunchTest, RelaunchStartsTheProgramInPlaceOfItself)
{
    relaunchUseProgram(script.c_str());
    relaunchSearch("127.0.0.5");
    EXPECT_EQ(recorded(), "2\n-s\n127.0.0.5\n");
}

TEST_F(RelaunchTest, MissingProgramIsReportedToTheCaller)
{
    const std::string none = dir + "/none";
    EXPECT_EQ(startSearchProcess(none.c_str(), "192.0.2.1"), ENOENT);
    EXPECT_EQ(startSearchProcess(nullptr, "192.0.2.1"), EINVAL);
    relaunchUseProgram(none.c_str());
    relaunchSearch("192.0.2.1");  // reports nothing, waits for nothing
}

}  // namespace
