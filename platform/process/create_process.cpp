// platform/process: CreateProcessA as posix_spawn of the application with the
// arguments of its command line, split as the Windows C runtime splits them.
#include "platform/process/process.h"

#include "platform/process/command_line_split.h"
#include "platform/process/spawn.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Turns the errno returned by spawn_detached into the Windows error that GetLastError then
// reports; any errno not listed becomes ERROR_GEN_FAILURE.
DWORD error_of(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
    }
}

}  // namespace

BOOL CreateProcessA(const char *application, char *command_line, SECURITY_ATTRIBUTES *, SECURITY_ATTRIBUTES *,
                    BOOL, DWORD, void *environment, const char *current_directory, STARTUPINFOA *,
                    PROCESS_INFORMATION *process_information)
{
    // Only a named application with the inherited environment and directory is supported; anything
    // else fails before any process is started.
    if (application == nullptr || application[0] == '\0' || environment != nullptr ||
        current_directory != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    // A null command line splits the application name itself, so the child's argv[0] is built from
    // it.
    std::vector<std::string> words = command_line_split(command_line != nullptr ? command_line : application);
    std::vector<char *> argv;
    // The pointers point into words, which outlives the spawn; each word's own writable buffer is
    // used, so the caller's text stays unchanged.
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    // false: application is run as given, never searched for in PATH.
    const int rc = spawn_detached(application, argv.data(), false, &pid);
    if (rc != 0) {
        SetLastError(error_of(rc));
        return FALSE;
    }
    if (process_information != nullptr) {
        // No handles exist here; the pid is the only value filled in, and the thread id stays
        // zero.
        process_information->hProcess = nullptr;
        process_information->hThread = nullptr;
        process_information->dwProcessId = static_cast<DWORD>(pid);
        process_information->dwThreadId = 0;
    }
    return TRUE;
}

// Handles carry nothing, so closing one always succeeds.
BOOL CloseHandle(HANDLE) { return TRUE; }
