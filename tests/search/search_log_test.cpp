// Tests of the search log and of the two lines an answer makes: the results
// box line and the log line in the host-file layout.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "hostlist/host_file.h"
#include "ntp/reply_summary.h"
#include "search/search_engine.h"
#include "search/search_log.h"
#include "search/search_window.h"
#include "search_test_support.h"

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

class SearchLog : public ::testing::Test {
protected:
    work_folder folder;
    void SetUp() override
    {
        folder.enter("search");
        searchLogStart("192.0.2.10");
    }
    void TearDown() override { folder.leave(); }
};

TEST_F(SearchLog, NamedAfterTheStartAddress)
{
    EXPECT_STREQ(searchLogName, "192.0.2.10.txt");
    std::string longStart(400, '7');
    searchLogStart(longStart.c_str());
    EXPECT_EQ(strlen(searchLogName), static_cast<size_t>(SEARCH_LOG_NAME_SIZE - 1));
}

TEST_F(SearchLog, OpenTestCreatesTheFileAndReportsAFolder)
{
    EXPECT_EQ(searchLogOpenTest(), 0);
    struct stat st;
    EXPECT_EQ(stat("192.0.2.10.txt", &st), 0);
    EXPECT_EQ(st.st_size, 0);
    searchLogSetName("folder.txt", 0);
    ASSERT_EQ(mkdir("folder.txt", 0755), 0);
    EXPECT_EQ(searchLogOpenTest(), -1);
    EXPECT_EQ(appendLogLine("dropped"), -1);
}

TEST_F(SearchLog, AppendsOneLineWithItsBreak)
{
    EXPECT_EQ(appendLogLine("first 0 192.0.2.11"), 0);
    EXPECT_EQ(appendLogLine("second 0 192.0.2.12"), 0);
    EXPECT_EQ(fileText("192.0.2.10.txt"), "first 0 192.0.2.11\nsecond 0 192.0.2.12\n");
}

TEST_F(SearchLog, OverwriteDeletesTheOldFileBeforeTheNameChanges)
{
    writeFile("chosen.txt", "old line\n");
    searchLogSetName("chosen.txt", 1);
    EXPECT_STREQ(searchLogName, "chosen.txt");
    EXPECT_EQ(fileText("chosen.txt"), "");
    EXPECT_EQ(appendLogLine("new line"), 0);
    EXPECT_EQ(fileText("chosen.txt"), "new line\n");
    // Append keeps what is there.
    searchLogSetName("chosen.txt", 0);
    EXPECT_EQ(appendLogLine("more"), 0);
    EXPECT_EQ(fileText("chosen.txt"), "new line\nmore\n");
}

TEST_F(SearchLog, NothingIsWrittenOnceSealed)
{
    EXPECT_EQ(appendLogLine("before"), 0);
    searchLogSeal();
    EXPECT_EQ(appendLogLine("after"), -1);
    EXPECT_EQ(fileText("192.0.2.10.txt"), "before\n");
    searchLogStart("192.0.2.10");
    EXPECT_EQ(appendLogLine("again"), 0);
}

TEST_F(SearchLog, LinesFromManyThreadsStayWhole)
{
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; w++) {
        writers.emplace_back([w] {
            char line[600];
            for (int i = 0; i < 200; i++) {
                snprintf(line, sizeof line, "%d-%03d %s", w, i,
                         std::string(500, static_cast<char>('a' + w)).c_str());
                appendLogLine(line);
            }
        });
    }
    for (std::thread &t : writers)
        t.join();
    const std::vector<std::string> lines = fileLines("192.0.2.10.txt");
    ASSERT_EQ(lines.size(), 800u);
    for (const std::string &line : lines) {
        ASSERT_EQ(line.size(), 6u + 500u);
        EXPECT_EQ(line.find_first_not_of(line[506 - 1], 6), std::string::npos);
    }
}

}  // namespace
