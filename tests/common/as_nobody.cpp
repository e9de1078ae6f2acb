// Shared test support: one step of a test run as the user nobody.
#include "tests/common/as_nobody.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

// Both ids start at -1, meaning not looked up yet; lookUp fills them on its first success, and
// every later call returns at once.
uid_t nobody = static_cast<uid_t>(-1);
gid_t nogroup = static_cast<gid_t>(-1);

bool lookUp()
{
    if (nobody != static_cast<uid_t>(-1))
        return true;
    const passwd *user = getpwnam("nobody");
    if (user == nullptr)
        return false;
    // When there is no group nogroup, the group falls back to the primary group of the nobody
    // entry.
    const group *nogroup_entry = getgrnam("nogroup");
    nobody = user->pw_uid;
    nogroup = nogroup_entry != nullptr ? nogroup_entry->gr_gid : user->pw_gid;
    return true;
}

void writeAll(int fd, const std::string &text)
{
    size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        // An error or a write of nothing stops the loop and leaves the rest of text unwritten; a
        // short write just moves at on.
        if (n <= 0)
            return;
        at += static_cast<size_t>(n);
    }
}

}  // namespace

uid_t nobodyUid() { return lookUp() ? nobody : static_cast<uid_t>(-1); }
gid_t nogroupGid() { return lookUp() ? nogroup : static_cast<gid_t>(-1); }

std::string whyNotAsNobody()
{
    if (geteuid() != 0)
        return "running a step as another user needs root";
    if (!lookUp())
        return "no user nobody on this machine";
    return "";
}

std::string asNobody(const std::function<std::string()> &step)
{
    int out[2];
    if (pipe(out) != 0)
        return std::string("child: pipe: ") + strerror(errno);
    const pid_t pid = fork();
    if (pid < 0)
        return std::string("child: fork: ") + strerror(errno);
    if (pid == 0) {
        close(out[0]);
        // Supplementary groups and the gid must be dropped while still root, before setuid gives
        // that power up; the final geteuid check makes sure the switch really took.
        if (!lookUp() || setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0 ||
            geteuid() != nobody) {
            writeAll(out[1], std::string("child: cannot become nobody: ") + strerror(errno));
            _exit(1);
        }
        writeAll(out[1], step());
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or the read below never sees end of file
    // after the child exits.
    close(out[1]);
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that exits normally, even with status 1, is reported only through the text it wrote.
    if (WIFSIGNALED(status))
        return "child: ended by signal " + std::to_string(WTERMSIG(status)) + " after «" + text + "»";
    return text;
}
