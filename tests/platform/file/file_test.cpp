// Tests of platform/file beyond what the host file shows: which files beside
// a replaced file are taken for leftovers of killed saves (only unlocked
// copies, never a copy that a save under way is writing), a link to a
// pipe, which is written and not replaced, and the plain append of a log.
#include "platform/file/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file/file_fake.h"
#include "tests/common/work_folder.h"

namespace {

std::vector<std::string> entries(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

file_result replace(const std::string &path, const std::string &text)
{
    return file_replace(path.c_str(), text.data(), text.size());
}

class PlatformFile : public ::testing::Test {
protected:
    work_folder folder;
    std::string dir;
    std::string path;

    void SetUp() override
    {
        folder.enter("file");
        dir = folder.path;
        path = dir + "/ntphosts.txt";
    }
    void TearDown() override
    {
        file_fake_step_hook(nullptr);
        folder.leave();
    }
};

TEST_F(PlatformFile, OnlyUnlockedCopiesOfTheSameFileAreRemoved)
{
    writeFile(path, "old\n");
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    writeFile(dir + "/sub/outside", "outside\n");
    const struct {
        const char *name;
        bool removed;
    } cases[] = {
        {"ntphosts.txt.save-AbCdEf12.tmp", true},  // left by a killed save
        {"ntphosts.txt.save-0000zzzz.tmp", true},
        {"ntphosts.txt.save-AbCdEf1.tmp", false},  // not the copies' name
        {"ntphosts.txt.save-AbCdEf123.tmp", false},
        {"ntphosts.txt.save-AbC-Ef12.tmp", false},
        {"ntphosts.txt.save-AbCdEf12.txt", false},
        {"ntphosts.txt.AbCdEf12.tmp", false},
        {"other.txt.save-AbCdEf12.tmp", false},     // a copy of another file
        {"ntphosts.txt.save-LinkLink.tmp", false},  // a link, not a copy
        {"ntphosts.txt.save-Folder00.tmp", false},  // a folder
    };
    for (const auto &c : cases) {
        const std::string name = dir + "/" + c.name;
        if (std::string(c.name).find("LinkLink") != std::string::npos)
            ASSERT_EQ(symlink("sub/outside", name.c_str()), 0);
        else if (std::string(c.name).find("Folder") != std::string::npos)
            ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
        else
            writeFile(name, "copy\n");
    }
    const file_result result = replace(path, "new\n");
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(fileText(path), "new\n");
    for (const auto &c : cases) {
        struct stat st;
        EXPECT_EQ(lstat((dir + "/" + c.name).c_str(), &st) != 0, c.removed) << c.name;
    }
    EXPECT_EQ(fileText(dir + "/sub/outside"), "outside\n");
}

int toParent = -1;
int fromParent = -1;

// Tells the parent that the copy is written, then waits for its word.
int pauseWhenWritten(file_step step)
{
    if (step != FILE_STEP_COPY_WRITTEN)
        return 0;
    char byte = 'w';
    if (write(toParent, &byte, 1) != 1 || read(fromParent, &byte, 1) != 1)
        return 5;
    return 0;
}

// A save of another process that has written its copy but not yet put it in
// place holds it; a save in between does not take it for a leftover, and the
// other save then ends as it should.
TEST_F(PlatformFile, TheCopyOfASaveUnderWayIsNotRemoved)
{
    writeFile(path, "old\n");
    int up[2];
    int down[2];
    ASSERT_EQ(pipe(up), 0);
    ASSERT_EQ(pipe(down), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        toParent = up[1];
        fromParent = down[0];
        file_fake_step_hook(pauseWhenWritten);
        _exit(replace(path, "from the other save\n").error);
    }
    char byte = 0;
    ASSERT_EQ(read(up[0], &byte, 1), 1);
    EXPECT_EQ(entries(dir).size(), 2u);

    EXPECT_EQ(replace(path, "new\n").error, 0);
    EXPECT_EQ(fileText(path), "new\n");
    EXPECT_EQ(entries(dir).size(), 2u) << "the copy of the save under way was removed";

    ASSERT_EQ(write(down[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileText(path), "from the other save\n");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"ntphosts.txt"});
    for (const int fd : {up[0], up[1], down[0], down[1]})
        close(fd);
}

// A pipe cannot be replaced by a file: it gets the text, and stays a pipe.
TEST_F(PlatformFile, APipeBehindALinkIsWrittenNotReplaced)
{
    const std::string pipe_path = dir + "/hosts.pipe";
    ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
    ASSERT_EQ(symlink("hosts.pipe", path.c_str()), 0);
    std::string got;
    std::thread reader([&] { got = fileText(pipe_path); });
    // The write end opens only once the reader is there.
    file_result result{};
    for (int k = 0; k < 5000; k++) {
        result = replace(path, "new\n");
        if (result.error != ENXIO)
            break;
        usleep(1000);
    }
    // A reader still waiting for a writer is let go.
    const int release = open(pipe_path.c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0)
        close(release);
    reader.join();
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(got, "new\n");
    struct stat st;
    ASSERT_EQ(lstat(pipe_path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"hosts.pipe", "ntphosts.txt"}));
}

file_result append(const std::string &path, const char *text)
{
    return file_append(path.c_str(), text, strlen(text));
}

TEST_F(PlatformFile, PlainAppendAddsItsTextAsItIs)
{
    const struct {
        const char *before;  // nullptr: no file yet
        const char *text;
        const char *after;
    } cases[] = {
        {nullptr, "x 1\n", "x 1\n"},
        {nullptr, "", ""},  // the open test of a log: the file is made, empty
        {"a 1\n", "x 1\n", "a 1\nx 1\n"},
        {"a 1", "x 1\n", "a 1x 1\n"},  // an unfinished line is left as it is
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before != nullptr ? c.before : "(no file)");
        unlink(path.c_str());
        if (c.before != nullptr)
            writeFile(path, c.before);
        const file_result result = append(path, c.text);
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(fileText(path), c.after);
    }
}

TEST_F(PlatformFile, PlainAppendToAFolderFailsBeforeWriting)
{
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    const file_result result = append(path, "x 1\n");
    EXPECT_EQ(result.error, EISDIR);
    EXPECT_EQ(result.stage, FILE_OPENING);
}

// A disk that fills up half-way through a line (here the file size limit of
// the process) leaves the file as it was, not with half a line at its end.
TEST_F(PlatformFile, AHalfWrittenPlainAppendIsCutBack)
{
    writeFile(path, "a 1\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{6, 6};
        setrlimit(RLIMIT_FSIZE, &limit);
        const file_result result = append(path, "x 12345\n");
        _exit(result.error == EFBIG && result.stage == FILE_WRITING ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(fileText(path), "a 1\n");
}

}  // namespace
