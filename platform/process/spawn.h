// platform/process: starting a program without a shell and without waiting
// for it, shared by CreateProcessA and ShellExecuteA.
#pragma once

#include <sys/types.h>

// Starts program with argv (argv[0] first, null-terminated) and the caller's
// environment. With search_path, a program name without a slash is looked up
// in PATH. The child gets no descriptors beyond 0, 1 and 2, an empty signal
// mask and default signal handling. A detached thread reaps it when it ends.
// Returns 0 and the child's pid, or the errno of the failure.
int spawn_detached(const char *program, char *const argv[], bool search_path, pid_t *pid);
