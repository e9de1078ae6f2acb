// platform/ui/fltk: the start-up mark for bench/run-startup-bench. When the
// environment variable TIKORA_STARTUP_MARK names a file, the first time a
// top-level window whose client area the program has painted is on screen,
// the backend writes the CLOCK_MONOTONIC time of that moment into the file
// as nanoseconds and a line break, in one write. The benchmark compares it
// with the time it started the program. Without the variable nothing
// happens beyond one getenv.
#include "platform/ui/fltk/fltk_backend.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

void tk_frame_flushed(bool painted)
{
    static bool done = false;
    if (done || !painted)
        return;
    done = true;
    const char *path = getenv("TIKORA_STARTUP_MARK");
    if (path == nullptr || path[0] == '\0')
        return;
    // FLTK has only queued the copy to the screen; the round trip waits
    // until the X server has carried it out.
    XSync(fl_display, False);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, line, (size_t)length) != length)
        fprintf(stderr, "tikora: cannot write the start-up mark %s\n", path);
    close(fd);
}
