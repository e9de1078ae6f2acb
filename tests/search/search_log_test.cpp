// Tests of the search log: its name, the open test, whole lines from many
// threads, overwrite and append, and the seal. (The lines an answer makes:
// search_lines_test.)
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "search/search_log.h"
#include "search_test_support.h"

namespace {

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
    // A 400-character start address gives a name cut to SEARCH_LOG_NAME_SIZE - 1 characters, so
    // the terminator still fits.
    EXPECT_STREQ(searchLogName, "192.0.2.10.txt");
    std::string longStart(400, '7');
    searchLogStart(longStart.c_str());
    EXPECT_EQ(strlen(searchLogName), static_cast<size_t>(SEARCH_LOG_NAME_SIZE - 1));
}

TEST_F(SearchLog, OpenTestCreatesTheFileAndReportsAFolder)
{
    // The open test creates the file empty. Once the name is switched to one that is a folder,
    // both the open test and any append fail with -1.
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
    // appendLogLine adds the line break itself, so callers pass lines without one.
    EXPECT_EQ(appendLogLine("first 0 192.0.2.11"), 0);
    EXPECT_EQ(appendLogLine("second 0 192.0.2.12"), 0);
    EXPECT_EQ(fileText("192.0.2.10.txt"), "first 0 192.0.2.11\nsecond 0 192.0.2.12\n");
}

TEST_F(SearchLog, OverwriteDeletesTheOldFileBeforeTheNameChanges)
{
    writeFile("chosen.txt", "old line\n");
    // A second argument of 1 empties a file that is already there, as "old line" vanishes here; 0
    // keeps its text and appends after it.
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
    // Once sealed, appends return -1 and leave the file as it was; a new searchLogStart lifts the
    // seal.
    searchLogSeal();
    EXPECT_EQ(appendLogLine("after"), -1);
    EXPECT_EQ(fileText("192.0.2.10.txt"), "before\n");
    searchLogStart("192.0.2.10");
    EXPECT_EQ(appendLogLine("again"), 0);
}

// Four threads each append 200 lines of 506 characters: a 6-character prefix "w-iii " and then 500
// copies of the thread's own letter. Expecting exactly 800 lines, each of that length and made
// only of one letter after the prefix, shows that no two threads' lines were interleaved or split.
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
        // line[505] is the last character, the letter of the thread that wrote the line.
        EXPECT_EQ(line.find_first_not_of(line[506 - 1], 6), std::string::npos);
    }
}

}  // namespace
