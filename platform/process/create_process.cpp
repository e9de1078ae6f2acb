// platform/process: CreateProcessA as posix_spawn of the application with the
// words of the command line as its arguments.
#include "platform/process/process.h"

#include "platform/process/spawn.h"
#include "support/tokenizer.h"

#include <string>

BOOL CreateProcessA(const char *application, char *command_line,
                    SECURITY_ATTRIBUTES *, SECURITY_ATTRIBUTES *, BOOL, DWORD,
                    void *environment, const char *current_directory,
                    STARTUPINFOA *, PROCESS_INFORMATION *process_information)
{
    if (application == nullptr || application[0] == '\0' || environment != nullptr ||
        current_directory != nullptr)
        return FALSE;

    // split_args marks quoted blanks in the text it splits; the caller's
    // command line stays as it was.
    std::string text = command_line != nullptr ? command_line : "";
    char *words[SPLIT_ARGS_MAX_WORDS];
    int count = split_args(text.data(), words);

    char *argv[SPLIT_ARGS_MAX_WORDS + 2];
    argv[0] = const_cast<char *>(application);
    for (int i = 0; i < count; ++i)
        argv[i + 1] = words[i];
    argv[count + 1] = nullptr;

    pid_t pid = -1;
    if (spawn_detached(application, argv, false, &pid) != 0)
        return FALSE;
    if (process_information != nullptr)
        process_information->dwProcessId = static_cast<DWORD>(pid);
    return TRUE;
}
