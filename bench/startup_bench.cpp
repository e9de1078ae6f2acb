// Benchmark: start-up of the real program. Starts tikora RUNS times in a
// temporary folder whose ntphosts.txt holds 1024 hosts (documentation
// addresses as text; nothing is looked up or queried at start-up) and takes,
// per run, the time from just before the program is started to the moment
// its first painted window is on screen, as the program itself reports it
// through TIKORA_STARTUP_MARK, and its resident memory afterwards (VmRSS
// and the peak VmHWM from /proc, half a second after that first paint).
// Runs start at random points of a second. Prints each run, then the median
// and the maximum.
//
// Needs a display (DISPLAY) and runs only inside tests/sandbox/in-sandbox.
//
//   startup_bench TIKORA RUNS [TIKORA ARGUMENTS...]
#include "tests/sandbox/sandbox.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const int HOSTS = 1024;
const int MARK_WAIT_MS = 10000;
const int SETTLE_MS = 500;

long long monotonic_ns(void)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

void sleep_ms(int ms)
{
    timespec pause{ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// Half the hosts as bare addresses, half as a saved file writes them after a
// check, so both kinds of line are read.
bool write_host_file(const char *path)
{
    FILE *f = fopen(path, "w");
    if (f == nullptr)
        return false;
    for (int k = 0; k < HOSTS; k++) {
        const char *net = (k / 256) % 2 == 0 ? "192.0.2" : "198.51.100";
        int last = k % 256;
        if (k < HOSTS / 2)
            fprintf(f, "%s.%d\n", net, last);
        else
            fprintf(f, "%s.%d 0 %s.%d %d %12.3f 4 2 %s\n", net, last, net, last, 10 + k % 90,
                    (k % 200 - 100) / 1000.0, "GPS");
    }
    return fclose(f) == 0;
}

// The mark file's time, once the program has written its whole line.
bool read_mark(const char *path, long long *ns)
{
    FILE *f = fopen(path, "r");
    if (f == nullptr)
        return false;
    char line[64] = "";
    bool ok = fgets(line, sizeof line, f) != nullptr && strchr(line, '\n') != nullptr;
    fclose(f);
    return ok && sscanf(line, "%lld", ns) == 1;
}

// A "Key:   N kB" line of /proc/PID/status, in kB; -1 when missing.
long status_kb(pid_t pid, const char *key)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (f == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    size_t length = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, length) == 0 && line[length] == ':') {
            kb = strtol(line + length + 1, nullptr, 10);
            break;
        }
    fclose(f);
    return kb;
}

struct run_result {
    double startup_ms;
    long rss_kb;
    long hwm_kb;
};

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool run_once(char **argv, const char *mark, run_result *out)
{
    unlink(mark);
    pid_t pid;
    const long long started = monotonic_ns();
    int rc = posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ);
    if (rc != 0) {
        fprintf(stderr, "startup_bench: cannot start %s: %s\n", argv[0], strerror(rc));
        return false;
    }
    long long painted = 0;
    for (int waited = 0; !read_mark(mark, &painted); waited++) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "startup_bench: tikora ended before its first paint\n");
            return false;
        }
        if (waited >= MARK_WAIT_MS) {
            fprintf(stderr, "startup_bench: no first paint within %d ms\n", MARK_WAIT_MS);
            stop(pid);
            return false;
        }
        sleep_ms(1);
    }
    sleep_ms(SETTLE_MS);
    out->startup_ms = (double)(painted - started) / 1e6;
    out->rss_kb = status_kb(pid, "VmRSS");
    out->hwm_kb = status_kb(pid, "VmHWM");
    stop(pid);
    return out->rss_kb >= 0 && out->hwm_kb >= 0;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename T>
T maximum(const std::vector<T> &values)
{
    return *std::max_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || atoi(argv[2]) < 1) {
        fprintf(stderr, "usage: startup_bench TIKORA RUNS [TIKORA ARGUMENTS...]\n");
        return 2;
    }
    sandbox_require();
    if (getenv("DISPLAY") == nullptr) {
        fprintf(stderr, "startup_bench: no DISPLAY\n");
        return 2;
    }
    char program[4096];
    if (realpath(argv[1], program) == nullptr) {
        fprintf(stderr, "startup_bench: no program %s\n", argv[1]);
        return 2;
    }
    const int runs = atoi(argv[2]);

    char dir[] = "/tmp/tikora-startup.XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
        perror("startup_bench: temporary folder");
        return 1;
    }
    char hosts[sizeof dir + 16], mark[sizeof dir + 16];
    snprintf(hosts, sizeof hosts, "%s/ntphosts.txt", dir);
    snprintf(mark, sizeof mark, "%s/first-paint", dir);
    setenv("TIKORA_STARTUP_MARK", mark, 1);

    std::vector<char *> args{program};
    for (int k = 3; k < argc; k++)
        args.push_back(argv[k]);
    args.push_back(nullptr);

    int failed = 0;
    std::vector<double> times;
    std::vector<long> rss, hwm;
    if (!write_host_file(hosts)) {
        perror("startup_bench: ntphosts.txt");
        failed = 1;
    }
    // Without -t the program waits for the next full second before it shows
    // its window; starting at a random point of the second makes that wait
    // count as it would for a person, not as the rhythm of the runs sets it.
    srand((unsigned)monotonic_ns());
    for (int k = 0; k < runs && !failed; k++) {
        sleep_ms(rand() % 1000);
        run_result r{};
        if (!run_once(args.data(), mark, &r)) {
            failed = 1;
            break;
        }
        printf("run %2d: first paint %7.1f ms, VmRSS %6.1f MB, VmHWM %6.1f MB\n", k + 1, r.startup_ms,
               r.rss_kb / 1024.0, r.hwm_kb / 1024.0);
        times.push_back(r.startup_ms);
        rss.push_back(r.rss_kb);
        hwm.push_back(r.hwm_kb);
    }
    unlink(mark);
    unlink(hosts);
    if (chdir("/") != 0 || rmdir(dir) != 0)
        fprintf(stderr, "startup_bench: %s left behind\n", dir);
    if (failed)
        return 1;
    printf("first paint: median %.1f ms, max %.1f ms (%d runs)\n", median(times), maximum(times), runs);
    printf("VmRSS:       median %.1f MB, max %.1f MB\n", median(rss) / 1024.0, maximum(rss) / 1024.0);
    printf("VmHWM:       median %.1f MB, max %.1f MB\n", median(hwm) / 1024.0, maximum(hwm) / 1024.0);
    return 0;
}
