// Tests of the host file: reading hand-written and saved lines, the exact
// saved line, round trips of odd fields, a full table, saves that fail
// without losing the old file, and the failure boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "hostlist/host_file.h"
#include "hostlist/host_table.h"
#include "platform/ui/headless/headless.h"
#include "tests/common/host_entries.h"
#include "tests/common/work_folder.h"

namespace {

// Fetches the box the headless backend recorded at the given position, counting from 0; when there
// is none the test gets a non-fatal failure and a value-initialised box comes back.
headless_box box(int index)
{
    headless_box recorded{};
    EXPECT_TRUE(headless_box_at(index, &recorded)) << "no box " << index;
    return recorded;
}

// Copies the box's text into a std::string, so that EXPECT_EQ compares the characters rather than
// pointers.
std::string boxText(const headless_box &b) { return b.text; }
std::string boxCaption(const headless_box &b) { return b.caption; }

// Each test gets a fresh work folder, an empty host table and an empty box record, so counts such
// as countHl and headless_box_count start at zero; TearDown empties the table again before leaving
// the folder.
class HostFile : public ::testing::Test {
protected:
    work_folder folder;
    std::string dir;
    std::string path;

    void SetUp() override
    {
        folder.enter("hostfile");
        dir = folder.path;
        path = dir + "/ntphosts.txt";
        initHl();
        headless_reset();
    }
    void TearDown() override
    {
        initHl();
        folder.leave();
    }

    // Names in the work folder, sorted so the result does not depend on directory order; a list
    // holding only ntphosts.txt shows that no copy or temporary file was left beside it.
    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Comment, blank and indented lines give no host. A bare name line takes the name as its address.
// A saved line with "-" fields reads back as the not-yet-answered values -1, 0.0, -1, -1 and "-".
TEST_F(HostFile, ReadsHostsAndSkipsCommentsBlankAndIndentedLines)
{
    writeFile(path, "# my servers\n\n   indented-host\n10.0.0.1\npool-a 0 - -1 0.000 -1 -1 -\n");
    ASSERT_EQ(readHl(path.c_str()), 0);
    ASSERT_EQ(countHl(), 2);
    EXPECT_STREQ(hlName(0), "10.0.0.1");
    EXPECT_STREQ(hlAddressOf(0), "10.0.0.1");
    EXPECT_STREQ(hlName(1), "pool-a");
    EXPECT_STREQ(hlAddressOf(1), "-");
    EXPECT_EQ(hlResp(1), -1);
    EXPECT_EQ(hlShift(1), 0.0);
    EXPECT_EQ(hlVn(1), -1);
    EXPECT_EQ(hlStratum(1), -1);
    EXPECT_STREQ(hlCode(1), "-");
    EXPECT_EQ(headless_box_count(), 0);
}

// The saved line has eight fields: name, 0, address, response, shift, version, stratum and code.
// The shift is printed to three decimals in a wide column, so 0.0125 is written and read back as
// 0.013. A timeout is written as -10. An empty address is written as "-", and an empty code leaves
// the line ending in a space.
TEST_F(HostFile, SavesTheEightFieldLineAndReadsItBack)
{
    addHostEntry("10.0.0.1", "10.0.0.1");
    setHlResp(0, 23);
    setHlShift(0, 0.0125);
    setHlVn(0, 3);
    setHlStratum(0, 2);
    setHlCode(0, "10.0.0.200");
    addHostEntry("slow", "10.0.0.2");
    markHlTimeout(1);
    addHostEntry("quiet", "");
    setHlCode(2, "");
    ASSERT_EQ(saveHl(path.c_str()), 0);
    EXPECT_EQ(fileText(path), "10.0.0.1 0 10.0.0.1 23        0.013 3 2 10.0.0.200\n"
                              "slow 0 10.0.0.2 -10        0.000 -1 -1 -\n"
                              "quiet 0 - -1        0.000 -1 -1 \n");
    initHl();
    ASSERT_EQ(readHl(path.c_str()), 0);
    ASSERT_EQ(countHl(), 3);
    EXPECT_EQ(hlShift(0), 0.013);
    EXPECT_STREQ(hlCode(0), "10.0.0.200");
    EXPECT_EQ(hlStratum(0), 2);
    EXPECT_EQ(hlResp(1), -1);      // a saved timeout reads back as no answer yet
    EXPECT_STREQ(hlCode(2), "-");  // seven fields: the code keeps its initial "-"
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"ntphosts.txt"});
}

// Each case saves the odd host and reads it back. A space inside a name survives, a tab turns into
// a space, and quotes, apostrophes, CR and LF turn into '.'. The trailing space of the code is
// kept. The host after it checks that its own line was not swallowed.
TEST_F(HostFile, OddFieldsReadBackAsWritten)
{
    const struct {
        const char *name;
        const char *code;
        const char *name_back;
        const char *code_back;
    } cases[] = {
        {"my host", "Reserved st:16 ", "my host", "Reserved st:16 "},
        {"tab\there", "GPS", "tab here", "GPS"},
        {"odd\"quote", "it's", "odd.quote", "it.s"},
        {"line\nbreak", "A\rB", "line.break", "A.B"},
    };
    for (const auto &c : cases) {
        initHl();
        addHostEntry(c.name, "-");
        setHlCode(0, c.code);
        addHostEntry("after", "10.0.0.9");
        setHlStratum(1, 4);
        ASSERT_EQ(saveHl(path.c_str()), 0);
        initHl();
        ASSERT_EQ(readHl(path.c_str()), 0);
        SCOPED_TRACE(fileText(path));
        ASSERT_EQ(countHl(), 2);
        EXPECT_STREQ(hlName(0), c.name_back);
        EXPECT_STREQ(hlCode(0), c.code_back);
        EXPECT_STREQ(hlName(1), "after");
        EXPECT_EQ(hlStratum(1), 4);
    }
}

// Reading does not clear the table: two reads of the four-line file give 4 + 4 = 8 hosts, and only
// initHl before a read makes the read replace the table.
TEST_F(HostFile, AppendTwiceAndReadTwiceDouble)
{
    addHostEntry("a", "10.0.0.1");
    addHostEntry("b", "-");
    ASSERT_EQ(appendHl(path.c_str()), 0);
    ASSERT_EQ(appendHl(path.c_str()), 0);
    const std::string two = "a 0 10.0.0.1 -1        0.000 -1 -1 -\nb 0 - -1        0.000 -1 -1 -\n";
    EXPECT_EQ(fileText(path), two + two);
    initHl();
    ASSERT_EQ(readHl(path.c_str()), 0);
    ASSERT_EQ(readHl(path.c_str()), 0);
    EXPECT_EQ(countHl(), 8);
    initHl();  // Read(replace)
    ASSERT_EQ(readHl(path.c_str()), 0);
    EXPECT_EQ(countHl(), 4);
}

// Append adds a line break only when the file's last line lacks one. A CRLF ending counts as
// ended, and an empty file gets just the new line. The hand-written line is read as a host of its
// own.
TEST_F(HostFile, AppendStartsANewLineAfterAnUnfinishedLastLine)
{
    const std::string line = "pool-a 0 - -1        0.000 -1 -1 -\n";
    const struct {
        std::string before;
        std::string after;
        int hosts;
    } cases[] = {
        {"hand-written", "hand-written\n" + line, 2},
        {"hand-written\r\n", "hand-written\r\n" + line, 2},
        {"hand-written\n", "hand-written\n" + line, 2},
        {"", line, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        initHl();
        addHostEntry("pool-a", "-");
        writeFile(path, c.before);
        ASSERT_EQ(appendHl(path.c_str()), 0);
        EXPECT_EQ(fileText(path), c.after);
        initHl();
        ASSERT_EQ(readHl(path.c_str()), 0);
        EXPECT_EQ(countHl(), c.hosts);
        EXPECT_STREQ(hlName(c.hosts - 1), "pool-a");
    }
    EXPECT_EQ(headless_box_count(), 0);
}

// Some editors begin a file with the UTF-8 byte-order mark; it is no part of
// the first line.
TEST_F(HostFile, ALeadingByteOrderMarkIsSkipped)
{
    const struct {
        const char *what;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"before a host", "\xEF\xBB\xBFpool-a\npool-b\n", {"pool-a", "pool-b"}},
        {"before a saved line", "\xEF\xBB\xBFpool-a 0 - 12 0.5 4 2 GPS\r\n", {"pool-a"}},
        {"before a comment", "\xEF\xBB\xBF# mine\npool-b\n", {"pool-b"}},
        {"on a later line", "pool-a\n\xEF\xBB\xBFpool-b\n", {"pool-a"}},
        {"alone", "\xEF\xBB\xBF", {}},
    };
    // Only a mark at the very start of the file is dropped. A line that begins with the mark
    // further down gives no host, and a file holding nothing but the mark gives none.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        initHl();
        writeFile(path, c.text);
        ASSERT_EQ(readHl(path.c_str()), 0);
        std::vector<std::string> names;
        for (int i = 0; i < countHl(); i++)
            names.push_back(hlName(i));
        EXPECT_EQ(names, c.names);
        // What was read is what the next save keeps.
        ASSERT_EQ(saveHl(path.c_str()), 0);
        initHl();
        ASSERT_EQ(readHl(path.c_str()), 0);
        EXPECT_EQ(countHl(), static_cast<int>(c.names.size()));
    }
    EXPECT_EQ(hlResp(0), -1);
    EXPECT_EQ(headless_box_count(), 0);
}

// Set by the SIGUSR1 handler on the reader thread and polled by the test thread, hence atomic.
std::atomic<bool> interrupted{false};
void noteInterrupt(int) { interrupted = true; }

// True while the thread sleeps in a read.
bool blockedInRead(long tid)
{
    // The state letter sits two characters after the last ')', which is looked for from the end
    // because the thread name inside the parentheses may hold ')' itself. 'S' is an interruptible
    // sleep. The syscall file then starts with the number of the call in progress, and the
    // trailing space stops a shorter number from matching a longer one.
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    const std::string stat = fileText(task + "/stat");
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size() || stat[name_end + 2] != 'S')
        return false;
    return fileText(task + "/syscall").rfind(std::to_string(SYS_read) + " ", 0) == 0;
}

template <typename Ready>
bool waitUntil(Ready ready)
{
    // Polls about every millisecond for up to 5000 tries, roughly five seconds, then returns one
    // last check so the caller can assert on it.
    for (int k = 0; k < 5000 && !ready(); k++)
        usleep(1000);
    return ready();
}

// A read that fails once (here interrupted by a signal, from a pipe) and is
// followed by a clean end of the file: the failure is reported and the hosts
// read so far are taken back, also when a line was parsed in between.
TEST_F(HostFile, AReadErrorIsReportedThoughTheFileThenEnds)
{
    const std::string fifo = dir + "/hosts.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = open(fifo.c_str(), O_RDWR);  // the reader's open then does not wait
    ASSERT_GE(writer, 0);
    // A last line without its line break: the reader holds it when the next
    // read fails.
    ASSERT_EQ(write(writer, "pool-a 0 - 5", 12), 12);
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = noteInterrupt;  // no SA_RESTART: the read fails with EINTR
    sigaction(SIGUSR1, &action, &previous);
    interrupted = false;

    std::atomic<long> tid{0};
    std::atomic<bool> done{false};
    int rc = 0;
    std::thread reader([&] {
        // The kernel thread id is taken so that /proc/self/task can show whether this thread is
        // blocked in read.
        tid = syscall(SYS_gettid);
        rc = readHl(fifo.c_str());
        done = true;
    });
    // The signal is sent only once the reader sleeps inside read; a signal that came earlier would
    // only set the flag, and the read would not fail.
    EXPECT_TRUE(waitUntil([&] { return tid != 0 && blockedInRead(tid); }));
    pthread_kill(reader.native_handle(), SIGUSR1);
    EXPECT_TRUE(waitUntil([&] { return interrupted.load(); }));
    // The reader stops at the failure, or waits for more: the end of the
    // file comes now.
    waitUntil([&] { return done || blockedInRead(tid); });
    // Closing the only writer gives the reader end-of-file after the failure.
    close(writer);
    reader.join();
    sigaction(SIGUSR1, &previous, nullptr);

    // Although "pool-a 0 - 5" could be parsed, a read that failed returns -1 and leaves the table
    // empty.
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(countHl(), 0);
    ASSERT_EQ(headless_box_count(), 1);
    EXPECT_EQ(boxText(box(0)), "cannot read " + fifo + ": error code=4");  // EINTR
}

// 1100 lines are more than the table holds, so reading stops at HL_TABLE_SIZE hosts with "h1023"
// last, and shows a single Info box rather than one per extra line.
TEST_F(HostFile, StopsAtAFullTableWithOneBox)
{
    std::string text;
    for (int i = 0; i < 1100; i++)
        text += "h" + std::to_string(i) + "\n";
    writeFile(path, text);
    ASSERT_EQ(readHl(path.c_str()), 0);
    EXPECT_EQ(countHl(), HL_TABLE_SIZE);
    EXPECT_STREQ(hlName(1023), "h1023");
    ASSERT_EQ(headless_box_count(), 1);
    EXPECT_EQ(boxText(box(0)), "host table full: 1024 hosts, rest of " + path + " ignored");
    EXPECT_EQ(boxCaption(box(0)), "Info");
}

// Only six of the ten lines give hosts. The line of 1101 characters, the line of non-ASCII bytes
// and both lines that open a quote without closing it are dropped. The line of exactly 1023
// characters is kept, with its name cut to 255. Numbers out of range clamp to INT32_MAX or
// INT32_MIN; nan, inf and 1e999 shifts read as 0; "-" for stratum reads as -1 and "abc" for
// version as 0. Extra fields are ignored, and a five-field line keeps its shift of -0.5.
TEST_F(HostFile, LinesAndNumbersThatCouldBreakTheReader)
{
    const std::string long_line = "x" + std::string(1100, 'y');
    const std::string longest = "z" + std::string(1022, 'w');  // exactly 1023 characters
    writeFile(path, long_line + "\n" + longest + "\r\n" +
                        "\xc3\xa9t\xc3\xa9 0 - 5\n"
                        "\"quoted name\" 0 10.0.0.3 5\n"
                        "\"x\n"  // unquotes to no name: no host
                        "\"0\t0 1.2.3.4\n"
                        "n1 99999999999 - 99999999999 nan -99999999999 7 X\n"
                        "n2 0 - 0 inf 3 - X\n"
                        "n3 0 - 0 1e999 abc 3 X extra fields\n"
                        "n4 0 - 0 -0.5\n");
    ASSERT_EQ(readHl(path.c_str()), 0);
    ASSERT_EQ(countHl(), 6);
    EXPECT_EQ(std::string(hlName(0)), longest.substr(0, 255));
    EXPECT_STREQ(hlName(1), "quoted name");
    EXPECT_STREQ(hlAddressOf(1), "10.0.0.3");
    EXPECT_EQ(hlResolveError(2), INT32_MAX);
    EXPECT_EQ(hlResp(2), INT32_MAX);
    EXPECT_EQ(hlShift(2), 0.0);
    EXPECT_EQ(hlVn(2), INT32_MIN);
    EXPECT_EQ(hlShift(3), 0.0);
    EXPECT_EQ(hlStratum(3), -1);
    EXPECT_EQ(hlShift(4), 0.0);
    EXPECT_EQ(hlVn(4), 0);
    EXPECT_STREQ(hlCode(4), "X");
    EXPECT_EQ(hlShift(5), -0.5);
}

// The 200 long lines are certain to pass the 1000-byte limit. SIGXFSZ is ignored, so the write
// fails with EFBIG instead of the signal ending the process. The limit and handler are restored
// before any check, so the later checks run with the normal limits. Both the save and the append
// must fail, show a warning box and leave the old text.
TEST_F(HostFile, FailedWriteKeepsTheOldFile)
{
    writeFile(path, "old 0 - -1        0.000 -1 -1 -\n");
    for (int i = 0; i < 200; i++)
        addHostEntry("new-host-with-a-long-name", "10.0.0.1");
    // Files may grow to 1000 bytes only: the save runs out of room midway.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const int saved = saveHl(path.c_str());
    const int appended = appendHl(path.c_str());
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(saved, -1);
    EXPECT_EQ(appended, -1);
    EXPECT_EQ(fileText(path), "old 0 - -1        0.000 -1 -1 -\n");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"ntphosts.txt"});
    ASSERT_EQ(headless_box_count(), 2);
    const std::string expected = "cannot write " + path + ": error code=27";  // EFBIG
    EXPECT_EQ(boxText(box(0)), expected);
    EXPECT_EQ(box(0).type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(boxText(box(1)), expected);
}

// A folder standing at the file's path makes the open for writing fail with EISDIR, and nothing
// inside the folder is touched.
TEST_F(HostFile, AFolderWhereTheFileWouldGoIsKept)
{
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    writeFile(path + "/keep", "kept");
    addHostEntry("a", "10.0.0.1");
    EXPECT_EQ(saveHl(path.c_str()), -1);
    EXPECT_EQ(fileText(path + "/keep"), "kept");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"ntphosts.txt"});
    ASSERT_EQ(headless_box_count(), 1);
    EXPECT_EQ(boxText(box(0)), "cannot w-open " + path + ": error code=21");  // EISDIR
}

// The four failures come in this order. A missing file gives an Info box naming the current
// folder, cut to 256 characters. A path under a plain file gives ENOTDIR on read. A missing folder
// gives ENOENT on both open for writing and open for append. The failed reads add no hosts, so the
// one entry stays.
TEST_F(HostFile, TheFourFailureBoxes)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string missing = dir + "/missing.txt";
    const std::string no_folder = dir + "/nofolder/ntphosts.txt";
    writeFile(dir + "/plain", "x");
    const std::string under_file = dir + "/plain/ntphosts.txt";
    addHostEntry("a", "10.0.0.1");

    EXPECT_EQ(readHl(missing.c_str()), -1);
    EXPECT_EQ(readHl(under_file.c_str()), -1);
    EXPECT_EQ(saveHl(no_folder.c_str()), -1);
    EXPECT_EQ(appendHl(no_folder.c_str()), -1);
    EXPECT_EQ(countHl(), 1);

    ASSERT_EQ(headless_box_count(), 4);
    EXPECT_EQ(boxText(box(0)), missing + " not exist in " + std::string(cwd).substr(0, 256));
    EXPECT_EQ(boxCaption(box(0)), "Info");
    EXPECT_EQ(box(0).type, MB_OK);
    EXPECT_EQ(boxText(box(1)), "cannot read " + under_file + ": error code=20");  // ENOTDIR
    EXPECT_EQ(boxText(box(2)), "cannot w-open " + no_folder + ": error code=2");
    EXPECT_EQ(boxText(box(3)), "cannot a-open " + no_folder + ": error code=2");
    for (int i = 1; i < 4; i++) {
        EXPECT_EQ(box(i).type, MB_OK | MB_ICONWARNING);
        EXPECT_EQ(boxCaption(box(i)), "Error");  // the platform's default caption
    }
}

// Opening a folder succeeds, but the read then fails with EISDIR; the host already in the table is
// kept and none is added.
TEST_F(HostFile, ReadingAFolderAddsNothing)
{
    addHostEntry("a", "10.0.0.1");
    EXPECT_EQ(readHl(dir.c_str()), -1);
    EXPECT_EQ(countHl(), 1);
    ASSERT_EQ(headless_box_count(), 1);
    EXPECT_EQ(boxText(box(0)), "cannot read " + dir + ": error code=21");  // EISDIR
}

}  // namespace
