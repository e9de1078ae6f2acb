// The host file of the Windows build on Windows' own file calls, under
// Wine: Save(overwrite) over a file that exists (the C runtime's rename
// refuses an existing target, so a save that relied on it failed every
// time), lines written with CR LF and read back without the CR, appends
// after a last line with or without its break, and files made elsewhere
// (LF only, a byte-order mark) read as on Linux. Only the roads without a
// message box: a box would wait for a click no one gives.
#include "hostlist/host_file.h"
#include "hostlist/host_table.h"

#include <gtest/gtest.h>

#include "common/windows_folder.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each test in a folder of its own under the system's temporary folder.
class WindowsHostFile : public ::testing::Test {
protected:
    std::string folder;
    std::string previous;

    void SetUp() override
    {
        char here[MAX_PATH];
        ASSERT_NE(GetCurrentDirectoryA(sizeof here, here), 0u);
        previous = here;
        folder = windows_make_temp_folder("tikora-hostfile-");
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
        initHl();
    }
    void TearDown() override
    {
        initHl();
        SetCurrentDirectoryA(previous.c_str());
        windows_remove_folder(folder);
    }

    std::vector<std::string> files() const { return windows_folder_names(folder); }

    // The file's bytes as they are on the disk.
    static std::string bytes(const char *name)
    {
        std::string text;
        if (FILE *f = fopen(name, "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            fclose(f);
        }
        return text;
    }
    static void write(const char *name, const std::string &text)
    {
        FILE *f = fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(text.data(), 1, text.size(), f), text.size());
        ASSERT_EQ(fclose(f), 0);
    }
    static void add(const char *name, const char *address)
    {
        const int i = countHl();
        ASSERT_EQ(newHlEntry(i), 0);
        setHlName(i, name);
        setHlAddress(i, address);
    }
};

TEST_F(WindowsHostFile, SaveOverwritesTheFileThereWithCrLfLinesThatReadBack)
{
    write(HOST_FILE_NAME, "old-host 0 - -1 0.000 -1 -1 -\r\nsecond-old\r\n");
    add("ntp-a.test", "127.0.0.5");
    setHlResp(0, 6);
    setHlShift(0, -0.0004);
    setHlVn(0, 3);
    setHlStratum(0, 3);
    setHlCode(0, "127.127.1.1");
    add("my host", "-");

    ASSERT_EQ(saveHl(HOST_FILE_NAME), 0);
    EXPECT_EQ(bytes(HOST_FILE_NAME), "ntp-a.test 0 127.0.0.5 6       -0.000 3 3 127.127.1.1\r\n"
                                     "\"my host\" 0 - -1        0.000 -1 -1 -\r\n");
    // A second save over the file it made itself, and no copy left beside it.
    ASSERT_EQ(saveHl(HOST_FILE_NAME), 0);
    EXPECT_EQ(files(), std::vector<std::string>{HOST_FILE_NAME});

    initHl();
    ASSERT_EQ(readHl(HOST_FILE_NAME), 0);
    ASSERT_EQ(countHl(), 2);
    EXPECT_STREQ(hlName(0), "ntp-a.test");
    EXPECT_STREQ(hlAddressOf(0), "127.0.0.5");
    EXPECT_EQ(hlResp(0), 6);
    EXPECT_EQ(hlVn(0), 3);
    EXPECT_EQ(hlStratum(0), 3);
    EXPECT_STREQ(hlCode(0), "127.127.1.1");  // without the CR of its line
    EXPECT_STREQ(hlName(1), "my host");
    EXPECT_STREQ(hlCode(1), "-");
}

TEST_F(WindowsHostFile, AppendStartsItsLinesOnALineOfTheirOwn)
{
    const std::string line = "pool-a 0 - -1        0.000 -1 -1 -\r\n";
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"", line},
        {"hand-written", "hand-written\r\n" + line},
        {"hand-written\r\n", "hand-written\r\n" + line},
        {"hand-written\n", "hand-written\n" + line},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        initHl();
        add("pool-a", "-");
        write(HOST_FILE_NAME, c.before);
        ASSERT_EQ(appendHl(HOST_FILE_NAME), 0);
        EXPECT_EQ(bytes(HOST_FILE_NAME), c.after);
        initHl();
        ASSERT_EQ(readHl(HOST_FILE_NAME), 0);
        ASSERT_EQ(countHl(), c.before.empty() ? 1 : 2);
        EXPECT_STREQ(hlName(countHl() - 1), "pool-a");
        EXPECT_STREQ(hlCode(countHl() - 1), "-");
    }
}

TEST_F(WindowsHostFile, FilesMadeElsewhereReadTheSame)
{
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"LF only", "pool-a 0 - 12 0.500 4 2 GPS\npool-b\n"},
        {"CR LF", "pool-a 0 - 12 0.500 4 2 GPS\r\npool-b\r\n"},
        {"byte-order mark", "\xEF\xBB\xBFpool-a 0 - 12 0.500 4 2 GPS\r\npool-b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        initHl();
        write(HOST_FILE_NAME, c.text);
        ASSERT_EQ(readHl(HOST_FILE_NAME), 0);
        ASSERT_EQ(countHl(), 2);
        EXPECT_STREQ(hlName(0), "pool-a");
        EXPECT_EQ(hlResp(0), 12);
        EXPECT_EQ(hlShift(0), 0.5);
        EXPECT_EQ(hlVn(0), 4);
        EXPECT_EQ(hlStratum(0), 2);
        EXPECT_STREQ(hlCode(0), "GPS");
        EXPECT_STREQ(hlName(1), "pool-b");
    }
}

}  // namespace
