// Tests of the lines an answer of the search makes: the results box line,
// the log line in the host-file layout, and the elapsed-time text. Pure
// formatting, so that the Windows build runs them too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "hostlist/host_file.h"
#include "search/search_engine.h"
#include "search/search_window.h"

namespace {

hl_entry answerSummary(int resp, double shift)
{
    hl_entry e{};
    e.resp = resp;
    e.shift = shift;
    e.vn = 3;
    e.stratum = 2;
    snprintf(e.code, sizeof e.code, "192.0.2.9");
    return e;
}

struct results_case {
    const char *address;
    int resp;
    double shift;
    const char *name;
    const char *line;
};

const results_case resultsCases[] = {
    // The example line: 25 characters, padded to 27.
    {"192.0.2.15", 23, -0.012, "192.0.2.15", "192.0.2.15       23 -12ms  3 2 192.0.2.15\n"},
    {"192.0.2.15", 23, -0.012, "ntp-a.test", "192.0.2.15       23 -12ms  3 2 ntp-a.test\n"},
    // A longer first part gets no added spaces.
    {"255.255.255.255", 123456, 100.0, "x", "255.255.255.255 123456 +1min3 2 x\n"},
    {"1.2.3.4", 5, 0.0, "1.2.3.4", "1.2.3.4           5  +0ms  3 2 1.2.3.4\n"},
};

class ResultsLine : public ::testing::TestWithParam<results_case> {};

TEST_P(ResultsLine, Layout)
{
    const results_case &c = GetParam();
    const hl_entry summary = answerSummary(c.resp, c.shift);
    char line[512];
    const int length = formatResultsLine(c.address, &summary, c.name, line, sizeof line);
    EXPECT_STREQ(line, c.line);
    EXPECT_EQ(length, static_cast<int>(strlen(c.line)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultsLine, ::testing::ValuesIn(resultsCases));

TEST(ResultsLine, IsCutToItsBuffer)
{
    const hl_entry summary = answerSummary(23, -0.012);
    std::string name(255, 'n');
    char line[64];
    const int length = formatResultsLine("192.0.2.15", &summary, name.c_str(), line, sizeof line);
    EXPECT_EQ(length, 63);
    EXPECT_EQ(strlen(line), 63u);
}

TEST(LogLine, HostFileLayoutOfTheExample)
{
    hl_entry summary = answerSummary(23, -0.012);
    char name[] = "192.0.2.15";
    summary.name = name;
    snprintf(summary.address, sizeof summary.address, "192.0.2.15");
    char line[1024];
    ASSERT_GT(formatHostLine(&summary, line, sizeof line), 0);
    EXPECT_STREQ(line, "192.0.2.15 0 192.0.2.15 23       -0.012 3 2 192.0.2.9");
}

struct elapsed_case {
    int64_t elapsed_ms;
    const char *text;
};

const elapsed_case elapsedCases[] = {
    {0, "00:00:00.0 "},
    {1500, "00:00:01.5 "},
    {(1 * 3600 + 2 * 60 + 3) * 1000LL + 456, "01:02:03.4 "},
    {25 * 3600 * 1000LL, "01:00:00.0 "},  // whole days are not shown
    {-5000, "00:00:00.0 "},               // the clock was set back meanwhile
};

class ElapsedText : public ::testing::TestWithParam<elapsed_case> {};

TEST_P(ElapsedText, Format)
{
    const uint64_t start = 133000000000000000ULL;
    const uint64_t now = static_cast<uint64_t>(static_cast<int64_t>(start) + GetParam().elapsed_ms * 10000);
    char text[32];
    searchElapsedText(start, now, text, sizeof text);
    EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ElapsedText, ::testing::ValuesIn(elapsedCases));

}  // namespace
