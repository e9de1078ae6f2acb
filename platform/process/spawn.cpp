// platform/process: posix_spawn of a program that nobody waits for, with a
// small detached thread per child that reaps it.
#include "platform/process/spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <thread>

extern char **environ;

namespace {

// Reaping by pid keeps other code's children (and any SIGCHLD handling the
// rest of the program may want) untouched.
void reap_when_done(pid_t pid)
{
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Signals the parent ignores or blocks would otherwise stay ignored or
// blocked in the new program.
int reset_signals(posix_spawnattr_t *attr)
{
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    int rc = posix_spawnattr_setsigmask(attr, &none);
    if (rc == 0)
        rc = posix_spawnattr_setsigdefault(attr, &defaults);
    if (rc == 0)
        rc = posix_spawnattr_setflags(attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    return rc;
}

}  // namespace

int spawn_detached(const char *program, char *const argv[], bool search_path, pid_t *pid)
{
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    int rc = posix_spawnattr_init(&attr);
    if (rc != 0)
        return rc;
    rc = posix_spawn_file_actions_init(&actions);
    if (rc != 0) {
        posix_spawnattr_destroy(&attr);
        return rc;
    }
    rc = reset_signals(&attr);
    // Sockets and files of this process are none of the child's business.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    if (rc == 0) {
        rc = search_path ? posix_spawnp(&child, program, &actions, &attr, argv, environ)
                         : posix_spawn(&child, program, &actions, &attr, argv, environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return rc;
    reap_when_done(child);
    *pid = child;
    return 0;
}
