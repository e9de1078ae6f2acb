// tests/sandbox: starting and stopping chronyd by its process id.
#include "tests/sandbox/chronyd.h"

#include "tests/sandbox/ntp_wire.h"
#include "tests/sandbox/sandbox.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// environ is passed to posix_spawnp so chronyd gets the test's own environment.
extern char **environ;

namespace {

// Writes chrony.conf into the server's folder; false if the file cannot be created or fails to
// close.
bool write_config(const chronyd_server *server, const char *bind_address)
{
    char path[128];
    snprintf(path, sizeof path, "%s/chrony.conf", server->dir);
    FILE *f = fopen(path, "w");
    if (!f)
        return false;
    fprintf(f,
            "local stratum 3\n"
            "allow 127.0.0.0/8\n"
            "port 123\n"
            "cmdport 0\n"
            "bindcmdaddress /\n"
            "pidfile %s/chronyd.pid\n"
            "driftfile %s/drift\n",
            server->dir, server->dir);
    // With a bind address chronyd listens on that address only; without one it serves every
    // address.
    if (bind_address)
        fprintf(f, "bindaddress %s\n", bind_address);
    return fclose(f) == 0;
}

// Copies chronyd's standard error log to the test's standard error, so a failed start shows its
// cause; a missing log is skipped.
void show_log(const char *dir)
{
    char path[128];
    snprintf(path, sizeof path, "%s/log", dir);
    FILE *f = fopen(path, "r");
    if (!f)
        return;
    fprintf(stderr, "chronyd log:\n");
    char line[512];
    while (fgets(line, sizeof line, f))
        fputs(line, stderr);
    fclose(f);
}

// Removes the four files the config and the redirection name; rmdir leaves the folder if anything
// else is in it.
void remove_folder(const char *dir)
{
    const char *files[] = {"chrony.conf", "chronyd.pid", "drift", "log"};
    for (const char *name : files) {
        char path[128];
        snprintf(path, sizeof path, "%s/%s", dir, name);
        unlink(path);
    }
    rmdir(dir);
}

}  // namespace

bool chronyd_start(chronyd_server *server, const char *bind_address)
{
    sandbox_require();
    // pid is cleared first, so a chronyd_stop after any failure below does not signal a process
    // from an earlier run.
    server->pid = 0;
    // mkdtemp replaces the six X characters in place, so dir must hold the template before the
    // call.
    snprintf(server->dir, sizeof server->dir, "/tmp/tikora-chronyd.XXXXXX");
    if (!mkdtemp(server->dir) || !write_config(server, bind_address))
        return false;

    char config[128], log[128];
    snprintf(config, sizeof config, "%s/chrony.conf", server->dir);
    snprintf(log, sizeof log, "%s/log", server->dir);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is discarded; standard error goes to the log that show_log prints on
    // failure.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // -x keeps chronyd off the system clock, -d keeps it in the foreground so the spawned pid
    // stays the server's, and -f points at the config written above.
    char *argv[] = {const_cast<char *>("chronyd"),
                    const_cast<char *>("-x"),
                    const_cast<char *>("-d"),
                    const_cast<char *>("-u"),
                    const_cast<char *>("root"),
                    const_cast<char *>("-f"),
                    config,
                    nullptr};
    pid_t pid;
    const int rc = posix_spawnp(&pid, "chronyd", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number instead of setting errno; non-zero means chronyd never
    // ran.
    if (rc != 0) {
        remove_folder(server->dir);
        return false;
    }
    server->pid = pid;

    // It answers with stratum 3 once its local reference is active.
    const char *probe = bind_address ? bind_address : "127.0.0.1";
    // Each try is a 50 ms query plus a 25 ms sleep, so 400 tries wait at most about 30 seconds.
    for (int attempt = 0; attempt < 400; attempt++) {
        uint8_t reply[1024];
        // Byte 1 of an NTP reply is the stratum; 3 matches the config, so a reply with another
        // stratum keeps the loop waiting.
        if (wire_query(probe, 50, reply) >= 48 && reply[1] == 3)
            return true;
        int status;
        // WNOHANG reaps chronyd if it has ended without blocking; clearing pid keeps chronyd_stop
        // from signalling it again.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            server->pid = 0;
            fprintf(stderr, "chronyd ended early\n");
            break;
        }
        usleep(25000);
    }
    // A non-zero pid here means the tries ran out while chronyd was still running.
    if (server->pid)
        fprintf(stderr, "chronyd did not answer\n");
    show_log(server->dir);
    chronyd_stop(server);
    return false;
}

void chronyd_stop(chronyd_server *server)
{
    if (server->pid > 0) {
        kill(server->pid, SIGTERM);
        int status;
        // waitpid is retried when a signal interrupts it, so the server is reaped before its
        // folder goes.
        while (waitpid(server->pid, &status, 0) < 0 && errno == EINTR) {
        }
        server->pid = 0;
    }
    // The folder is removed even when no process was started.
    remove_folder(server->dir);
}
