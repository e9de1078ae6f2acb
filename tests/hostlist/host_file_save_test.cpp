// Tests of what a save does to the file the user has: a file the user may
// not write is refused and kept, a symbolic link stays a link to the saved
// file, mode and owner stay, and a save that fails or is killed half-way
// leaves the file whole and no copy beside it. The permission cases run as
// the user nobody in a forked child.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "hostlist/host_file.h"
#include "hostlist/host_table.h"
#include "platform/file/file.h"
#include "platform/file/file_fake.h"
#include "platform/ui/headless/headless.h"
#include "tests/common/as_nobody.h"
#include "tests/common/host_entries.h"
#include "tests/common/work_folder.h"

#include <algorithm>
#include <filesystem>

namespace {

const std::string OLD = "old-host 0 - -1        0.000 -1 -1 -\nhand-written\n";
const std::string NEW = "a 0 10.0.0.1 -1        0.000 -1 -1 -\nb 0 - -1        0.000 -1 -1 -\n";

// What a save or read returned and the boxes it showed, as one text.
std::string outcome(int rc)
{
    std::string text = "rc=" + std::to_string(rc);
    headless_box box{};
    for (int k = 0; headless_box_at(k, &box); k++)
        text += std::string("; ") + box.text + " (" + box.caption + ", " + std::to_string(box.type) + ")";
    return text;
}

std::string refused(const char *what, const std::string &path, int error)
{
    return "rc=-1; cannot " + std::string(what) + " " + path + ": error code=" + std::to_string(error) +
           " (Error, " + std::to_string(MB_OK | MB_ICONWARNING) + ")";
}

std::vector<std::string> entries(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const std::string &path)
{
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
}

class HostFileSave : public ::testing::Test {
protected:
    work_folder folder;
    std::string dir;   // the work folder, owned by root
    std::string user;  // a folder of nobody's inside it
    std::string path;  // user/ntphosts.txt

    void SetUp() override
    {
        folder.enter("hostsave");
        dir = folder.path;
        user = dir + "/user";
        path = user + "/ntphosts.txt";
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(user.c_str(), 0755), 0);
        initHl();
        headless_reset();
        addHostEntry("a", "10.0.0.1");
        addHostEntry("b", "-");
    }
    void TearDown() override
    {
        file_fake_step_hook(nullptr);
        initHl();
        folder.leave();
    }

    void skipUnlessAsNobody()
    {
        const std::string why = whyNotAsNobody();
        if (!why.empty())
            GTEST_SKIP() << why;
        ASSERT_EQ(chown(user.c_str(), nobodyUid(), nogroupGid()), 0);
    }

    void writeOwned(const std::string &name, const std::string &text, uid_t uid, gid_t gid, mode_t mode)
    {
        writeFile(name, text);
        ASSERT_EQ(chown(name.c_str(), uid, gid), 0);
        ASSERT_EQ(chmod(name.c_str(), mode), 0);
    }
};

// Run as nobody: the save and the append are refused with the box of a file
// that cannot be opened for writing, and the file stays as it was.
TEST_F(HostFileSave, AFileTheUserMayNotWriteIsRefusedAndKept)
{
    skipUnlessAsNobody();
    const struct {
        const char *what;
        bool nobodys;
        mode_t mode;
    } cases[] = {
        {"a read-only file of the user's", true, 0444},
        {"a file of another user's", false, 0644},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeOwned(path, OLD, c.nobodys ? nobodyUid() : 0, c.nobodys ? nogroupGid() : 0, c.mode);
        const struct stat before = statOf(path);

        EXPECT_EQ(asNobody([&] { return outcome(saveHl(path.c_str())); }), refused("w-open", path, 13));
        EXPECT_EQ(asNobody([&] { return outcome(appendHl(path.c_str())); }), refused("a-open", path, 13));

        EXPECT_EQ(fileText(path), OLD);
        const struct stat after = statOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(entries(user), std::vector<std::string>{"ntphosts.txt"});
    }
}

// The link is left as it is; the file it leads to gets the hosts, keeps its
// mode, and has no copy left beside it.
TEST_F(HostFileSave, ASymlinkStaysALinkAndTheFileItPointsToIsSaved)
{
    const struct {
        const char *what;
        std::string link;         // what ntphosts.txt points to
        std::string second_link;  // a link on the way (data/next -> hosts.txt), "" for none
        std::string file;         // the file that gets the hosts, relative to the case folder
        bool exists;
    } cases[] = {
        {"relative link", "data/hosts.txt", "", "data/hosts.txt", true},
        {"absolute link", "*/data/hosts.txt", "", "data/hosts.txt", true},
        {"link to a link", "data/next", "hosts.txt", "data/hosts.txt", true},
        {"link out of the folder", "../other/hosts.txt", "", "other/hosts.txt", true},
        {"link to a file not made yet", "data/new.txt", "", "data/new.txt", false},
    };
    int k = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string here = dir + "/case" + std::to_string(k++);
        ASSERT_EQ(mkdir(here.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((here + "/hosts").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((here + "/data").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((here + "/other").c_str(), 0755), 0);
        const std::string link_path = here + "/hosts/ntphosts.txt";
        std::string link = c.link;
        if (link[0] == '*')
            link = here + link.substr(1);
        if (c.link.rfind("../", 0) != 0 && link[0] != '/')
            link = "../" + link;
        ASSERT_EQ(symlink(link.c_str(), link_path.c_str()), 0);
        if (!c.second_link.empty()) {
            ASSERT_EQ(symlink(c.second_link.c_str(), (here + "/data/next").c_str()), 0);
        }
        const std::string file = here + "/" + c.file;
        if (c.exists) {
            writeFile(file, OLD);
            ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        }

        headless_reset();
        EXPECT_EQ(outcome(saveHl(link_path.c_str())), "rc=0");
        EXPECT_EQ(fileText(file), NEW);
        EXPECT_TRUE(S_ISLNK(statOf(link_path).st_mode));
        char text[4096] = {};
        EXPECT_EQ(readlink(link_path.c_str(), text, sizeof text - 1), static_cast<ssize_t>(link.size()));
        EXPECT_EQ(std::string(text), link);
        if (c.exists) {
            EXPECT_EQ(statOf(file).st_mode & 07777, 0640u);
        }
        EXPECT_EQ(entries(here + "/hosts"), std::vector<std::string>{"ntphosts.txt"});
        const std::string file_folder = file.substr(0, file.rfind('/'));
        const std::string file_name = file.substr(file.rfind('/') + 1);
        std::vector<std::string> expected{file_name};
        if (!c.second_link.empty())
            expected.push_back("next");
        EXPECT_EQ(entries(file_folder), expected);

        EXPECT_EQ(outcome(appendHl(link_path.c_str())), "rc=0");
        EXPECT_EQ(fileText(file), NEW + NEW);
        EXPECT_TRUE(S_ISLNK(statOf(link_path).st_mode));
    }
}

// Saved by root, a user's private file stays the user's and stays private,
// so the user can read it at the next start. Saved by its owner, every mode
// stays.
TEST_F(HostFileSave, TheSavedFileKeepsItsModeAndOwner)
{
    skipUnlessAsNobody();
    writeOwned(path, OLD, nobodyUid(), nogroupGid(), 0600);
    EXPECT_EQ(outcome(saveHl(path.c_str())), "rc=0");
    EXPECT_EQ(fileText(path), NEW);
    struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, nobodyUid());
    EXPECT_EQ(st.st_gid, nogroupGid());
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(asNobody([&] {
                  initHl();
                  const int rc = readHl(path.c_str());
                  return outcome(rc) + " hosts=" + std::to_string(countHl());
              }),
              "rc=0 hosts=2");

    for (const mode_t mode : {0600, 0640, 0604, 0664, 0660}) {
        SCOPED_TRACE(mode);
        writeOwned(path, OLD, nobodyUid(), nogroupGid(), mode);
        EXPECT_EQ(asNobody([&] { return outcome(saveHl(path.c_str())); }), "rc=0");
        EXPECT_EQ(fileText(path), NEW);
        st = statOf(path);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, nobodyUid());
        EXPECT_EQ(entries(user), std::vector<std::string>{"ntphosts.txt"});
    }
}

file_step killAt;

int killHere(file_step step)
{
    if (step == killAt)
        raise(SIGKILL);
    return 0;
}

// A save killed at each point of its work leaves the file as it was; the
// copy it was writing is removed by the next save, which writes the hosts.
TEST_F(HostFileSave, AKilledSaveLeavesTheFileWholeAndTheNextSaveRemovesItsCopy)
{
    for (const file_step step : {FILE_STEP_COPY_HALF_WRITTEN, FILE_STEP_COPY_WRITTEN}) {
        SCOPED_TRACE(step);
        writeFile(path, OLD);
        killAt = step;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            file_fake_step_hook(killHere);
            saveHl(path.c_str());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed";
        EXPECT_EQ(fileText(path), OLD);
        EXPECT_EQ(entries(user).size(), 2u) << "no copy left by the killed save";

        headless_reset();
        EXPECT_EQ(outcome(saveHl(path.c_str())), "rc=0");
        EXPECT_EQ(fileText(path), NEW);
        EXPECT_EQ(entries(user), std::vector<std::string>{"ntphosts.txt"});
    }
}

int failWithEio(file_step) { return 5; }

// A save or an append that fails at any point reports it, keeps the file as
// it was and leaves nothing beside it.
TEST_F(HostFileSave, AFailedSaveOrAppendLeavesTheFileAsItWas)
{
    writeFile(path, OLD);
    file_fake_step_hook(failWithEio);
    EXPECT_EQ(outcome(saveHl(path.c_str())), "rc=-1; cannot write " + path + ": error code=5 (Error, 48)");
    headless_reset();
    EXPECT_EQ(outcome(appendHl(path.c_str())), "rc=-1; cannot write " + path + ": error code=5 (Error, 48)");
    file_fake_step_hook(nullptr);
    EXPECT_EQ(fileText(path), OLD);
    EXPECT_EQ(entries(user), std::vector<std::string>{"ntphosts.txt"});
}

// Where the user may write the file but not its folder, no copy can be made
// beside it: the file is written in place and stays the same file, and when
// that fails half-way it holds its old lines again. A new file cannot be
// made there at all.
TEST_F(HostFileSave, InAFolderTheUserMayNotWriteTheFileIsRewrittenInPlace)
{
    skipUnlessAsNobody();
    const std::string locked = dir + "/locked";
    const std::string file = locked + "/ntphosts.txt";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    writeOwned(file, OLD, nobodyUid(), nogroupGid(), 0640);
    const ino_t inode = statOf(file).st_ino;

    EXPECT_EQ(asNobody([&] { return outcome(saveHl(file.c_str())); }), "rc=0");
    EXPECT_EQ(fileText(file), NEW);
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(statOf(file).st_mode & 07777, 0640u);

    EXPECT_EQ(asNobody([&] {
                  initHl();
                  addHostEntry("c", "-");
                  file_fake_step_hook(
                      [](file_step step) { return step == FILE_STEP_REWRITE_HALF_WRITTEN ? 5 : 0; });
                  return outcome(saveHl(file.c_str()));
              }),
              "rc=-1; cannot write " + file + ": error code=5 (Error, 48)");
    EXPECT_EQ(fileText(file), NEW);
    EXPECT_EQ(entries(locked), std::vector<std::string>{"ntphosts.txt"});

    const std::string missing = locked + "/new.txt";
    EXPECT_EQ(asNobody([&] { return outcome(saveHl(missing.c_str())); }), refused("w-open", missing, 13));
}

}  // namespace
