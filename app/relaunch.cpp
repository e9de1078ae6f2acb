// app/relaunch: the search process started beside the main window.
#include "app/relaunch.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "app/relaunch_fake.h"
#include "platform/process/process.h"

static const char *programInstead;

void relaunch_fake_program(const char *program) { programInstead = program; }

// word as one argument of a Windows command line: as it is when it needs no
// quotes, else in double quotes with a backslash before each double quote
// inside and the backslashes before those and before the closing quote
// doubled, so that the C runtime's split gives back exactly word.
static std::string commandLineArgument(const char *word)
{
    if (word[0] != '\0' && strpbrk(word, " \t\"") == nullptr)
        return word;
    std::string text = "\"";
    size_t backslashes = 0;
    for (const char *p = word; *p != '\0'; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        text.append(*p == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        text += *p;
        backslashes = 0;
    }
    text.append(2 * backslashes, '\\');
    text += '"';
    return text;
}

int startSearchProcess(const char *program, const char *address)
{
    if (program == nullptr || address == nullptr)
        return EINVAL;
    // The argument text " -s %s", the address quoted where it must be, so an
    // address with blanks or quotes in it can never become more or other
    // arguments. It starts with a blank: the program's own name, the child's
    // argv[0], is left empty, as the application names the program.
    std::string commandLine = " -s " + commandLineArgument(address);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started;
    if (!CreateProcessA(program, commandLine.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                        nullptr, &startup, &started))
        return static_cast<int>(GetLastError());
    // Nothing waits for the search process.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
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
