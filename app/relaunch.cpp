// app/relaunch: the search process started beside the main window.
#include "app/relaunch.h"

#include <cerrno>

#include "app/relaunch_fake.h"
#include "platform/process/process.h"
#include "platform/process/spawn.h"

static const char *programInstead;

void relaunch_fake_program(const char *program) { programInstead = program; }

int startSearchProcess(const char *program, const char *address)
{
    if (program == nullptr || address == nullptr)
        return EINVAL;
    // Given as argv words, not as one command text to split, so an address
    // with blanks or quotes in it can never become more or other arguments.
    char switchWord[] = "-s";
    char *argv[] = {const_cast<char *>(program), switchWord, const_cast<char *>(address), nullptr};
    pid_t pid;
    return spawn_detached(program, argv, false, &pid);
}

void relaunchSearch(const char *address)
{
    if (programInstead != nullptr) {
        startSearchProcess(programInstead, address);
        return;
    }
    char path[260];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    startSearchProcess(path, address);
}
