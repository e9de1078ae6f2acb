// Benchmark: the median time of one ntproto exchange with chronyd on
// 127.0.0.1 against the median of a bare 48-byte UDP request and reply to
// the same server (socket, connect, send, poll, receive, close), measured
// interleaved in the same run. Runs only inside tests/sandbox/in-sandbox.
//
//   exchange_bench [ROUNDS]
#include "ntp/exchange.h"
#include "tests/sandbox/chronyd.h"
#include "tests/sandbox/sandbox.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

namespace {

// A fresh socket per call, so the bare side pays the same socket set-up and teardown as each
// exchange; it counts as answered only when at least 48 bytes arrive within 1000 ms.
bool bare_exchange(const sockaddr_in &server)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    uint8_t request[48] = {0xDB, 0, 4, 0xFA};
    uint8_t reply[1024];
    bool ok = false;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&server), sizeof server) == 0 &&
        send(fd, request, sizeof request, 0) == 48) {
        pollfd p = {fd, POLLIN, 0};
        ok = poll(&p, 1, 1000) == 1 && recv(fd, reply, sizeof reply, 0) >= 48;
    }
    close(fd);
    return ok;
}

// Takes the vector by value, so the caller's order stays as measured; for an even count it picks
// the upper middle, e.g. index 1000 of 2000 values, and needs a non-empty vector.
double median_us(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    sandbox_require();
    // atoi turns a non-number into 0; then only warm-up rounds run, nothing is stored, and the
    // empty check below ends the run with 1.
    const int rounds = argc > 1 ? atoi(argv[1]) : 2000;
    chronyd_server chronyd;
    if (!chronyd_start(&chronyd, nullptr)) {
        fprintf(stderr, "chronyd did not start\n");
        return 1;
    }
    sockaddr_in server;
    memset(&server, 0, sizeof server);
    server.sin_family = AF_INET;
    server.sin_port = htons(123);
    server.sin_addr.s_addr = htonl(0x7F000001);

    std::vector<double> ours, bare;
    int failures = 0;
    // Warm-up rounds still count towards failures, so a failure there also makes the run end with
    // 1.
    for (int i = -100; i < rounds; i++) {  // the first 100 only warm up
        ntp_result r;
        const auto a = steady_clock::now();
        const int code = ntproto("127.0.0.1", &r, 1000);
        const auto b = steady_clock::now();
        // Time b both ends the ntproto measurement and starts the bare one, so the two halves of a
        // round share one clock reading.
        const bool ok = bare_exchange(server);
        const auto c = steady_clock::now();
        failures += code != NTPROTO_OK || !ok;
        if (i >= 0) {
            ours.push_back(duration<double, std::micro>(b - a).count());
            bare.push_back(duration<double, std::micro>(c - b).count());
        }
    }
    // Stopped before the check, so the server is ended on the failure path too.
    chronyd_stop(&chronyd);
    if (failures || ours.empty()) {
        fprintf(stderr, "%d exchanges failed\n", failures);
        return 1;
    }
    const double m_ours = median_us(ours), m_bare = median_us(bare);
    printf("rounds: %d\n", rounds);
    printf("ntproto exchange, median: %.1f us\n", m_ours);
    printf("bare UDP request/reply, median: %.1f us\n", m_bare);
    // Both medians come from the same rounds, so a ratio of 1.50 means ntproto's median exchange
    // took half again as long as the bare request and reply.
    printf("ratio: %.2f (goal: at most 2)\n", m_ours / m_bare);
    return 0;
}
