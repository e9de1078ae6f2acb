// Helpers of bench/run-wire-bench, which compares the real search window with
// a minimal client on the same addresses inside tests/sandbox/in-sandbox.
// Plain POSIX: this is the yardstick, not the program.
//
//   wire_bench reference START COUNT TIMEOUT_MS LOG
//       The minimal client: for each of COUNT addresses up from START (START
//       itself not asked, as in the search), a fresh UDP socket, one 48-byte
//       request to port 123, a wait of at most TIMEOUT_MS for the reply, the
//       reverse look-up (the address text when there is no name), and one
//       line appended to LOG, which is opened and closed for every line.
//       Only addresses in 127.0.0.0/8 are ever asked.
//   wire_bench watch LOG N...
//       Polls LOG every half millisecond and prints "N SECONDS" for each N
//       when the file first holds at least N lines (seconds on the monotonic
//       clock); gives up after 300 s.
//   wire_bench listen OUT
//       A server that never answers: a UDP socket on 0.0.0.0 port 123 that
//       reads every request and appends its arrival (monotonic seconds) to
//       OUT, one line each, until it is ended by a signal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double now_s()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

bool next_address(uint32_t *host_order)
{
    if (*host_order == 0xFFFFFFFFu)
        return false;
    ++*host_order;
    return true;
}

int reference(const char *start, int count, int timeout_ms, const char *log)
{
    in_addr a;
    if (inet_aton(start, &a) == 0) {
        fprintf(stderr, "wire_bench: %s is no address\n", start);
        return 2;
    }
    uint32_t address = ntohl(a.s_addr);
    unsigned char request[48] = {0x1B};  // version 3, client
    char reply[1024];
    int answered = 0;
    const double began = now_s();
    for (int i = 0; i < count; i++) {
        if (!next_address(&address) || (address >> 24) != 127) {
            fprintf(stderr, "wire_bench: refusing to leave 127.0.0.0/8\n");
            return 2;
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(123);
        to.sin_addr.s_addr = htonl(address);
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        if (s < 0)
            return 1;
        bool got = false;
        if (connect(s, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0 &&
            send(s, request, sizeof request, 0) == static_cast<ssize_t>(sizeof request)) {
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, timeout_ms) == 1)
                got = recv(s, reply, sizeof reply, 0) >= 48;
        }
        close(s);
        if (!got)
            continue;
        answered++;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &to.sin_addr, text, sizeof text);
        char name[NI_MAXHOST];
        if (getnameinfo(reinterpret_cast<const sockaddr *>(&to), sizeof to, name, sizeof name, nullptr, 0,
                        NI_NAMEREQD) != 0)
            snprintf(name, sizeof name, "%s", text);
        FILE *file = fopen(log, "a");
        if (file != nullptr) {
            fprintf(file, "%s 0 %s 0 %12.3f %d %d %s\n", name, text, 0.0, reply[0] >> 3 & 7, reply[1], "-");
            fclose(file);
        }
    }
    const double spent = now_s() - began;
    fprintf(stderr, "reference: %d addresses, %d answered, %.3f s\n", count, answered, spent);
    return 0;
}

int watch(const char *log, const std::vector<long> &marks)
{
    size_t next = 0;
    long lines = 0;
    off_t read_to = 0;
    char buffer[65536];
    const double give_up = now_s() + 300;
    while (next < marks.size()) {
        const int fd = open(log, O_RDONLY);
        if (fd >= 0) {
            for (;;) {
                const ssize_t n = pread(fd, buffer, sizeof buffer, read_to);
                if (n <= 0)
                    break;
                for (ssize_t i = 0; i < n; i++)
                    lines += buffer[i] == '\n';
                read_to += n;
            }
            close(fd);
        }
        const double t = now_s();
        while (next < marks.size() && lines >= marks[next])
            printf("%ld %.6f\n", marks[next++], t);
        fflush(stdout);
        if (t > give_up) {
            fprintf(stderr, "wire_bench: %s holds %ld lines after 300 s\n", log, lines);
            return 1;
        }
        usleep(500);
    }
    return 0;
}

int listen(const char *out)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(123);
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    if (s < 0 || bind(s, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0) {
        fprintf(stderr, "wire_bench: cannot listen on port 123: %s\n", strerror(errno));
        return 1;
    }
    FILE *file = fopen(out, "a");
    if (file == nullptr)
        return 1;
    fprintf(stderr, "listening\n");
    char request[1024];
    for (;;) {
        if (recv(s, request, sizeof request, 0) < 0 && errno != EINTR)
            return 1;
        fprintf(file, "%.6f\n", now_s());
        fflush(file);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 6 && strcmp(argv[1], "reference") == 0)
        return reference(argv[2], atoi(argv[3]), atoi(argv[4]), argv[5]);
    if (argc >= 4 && strcmp(argv[1], "watch") == 0) {
        std::vector<long> marks;
        for (int i = 3; i < argc; i++)
            marks.push_back(atol(argv[i]));
        return watch(argv[2], marks);
    }
    if (argc == 3 && strcmp(argv[1], "listen") == 0)
        return listen(argv[2]);
    fprintf(stderr, "usage: wire_bench reference START COUNT TIMEOUT_MS LOG | watch LOG N... | listen OUT\n");
    return 2;
}
