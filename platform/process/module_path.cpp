// platform/process: GetModuleFileNameA from /proc/self/exe.
#include "platform/process/process.h"

#include <unistd.h>

#include <climits>
#include <cstring>

DWORD GetModuleFileNameA(HMODULE module, char *path, DWORD size)
{
    // Only the running program is supported; without a buffer nothing can be written, so 0 reports
    // failure.
    if (module != nullptr || path == nullptr || size == 0)
        return 0;
    char own[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", own, sizeof own);
    // readlink does not terminate its text, and a length filling the whole buffer may be cut, so
    // it counts as failure.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof own)) {
        path[0] = '\0';
        return 0;
    }
    // Example: a 20-character path with size 10 copies 9 characters, terminates them and returns
    // 10 to show the cut.
    if (static_cast<DWORD>(length) >= size) {
        // Cut, but never hand back an unterminated text.
        memcpy(path, own, size - 1);
        path[size - 1] = '\0';
        return size;
    }
    memcpy(path, own, static_cast<size_t>(length));
    path[length] = '\0';
    return static_cast<DWORD>(length);
}
