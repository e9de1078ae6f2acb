// platform/process: the program's own path, starting another program, and
// opening a web address in the user's browser, in the shape of the Windows
// process and shell calls the program is written against.
//
// Nothing here goes through a shell. CreateProcessA splits its command line
// into arguments by the rules of the Windows C runtime, as the started
// program would on Windows (platform/process/command_line_split.h), and
// every argument reaches the new program as one argv element, whatever
// characters it holds. Started programs are not waited for, but each is
// reaped as it ends, so none lingers as a zombie.
#pragma once

#include <cstdint>

#include "platform/clock/clock.h"
// Window and instance handles, as the window layer hands them out.
struct HWND__;
typedef HWND__ *HWND;
struct HINSTANCE__;
typedef HINSTANCE__ *HINSTANCE;

typedef void *HMODULE;
typedef void *HANDLE;
struct SECURITY_ATTRIBUTES;

// Only the size is ever filled in by callers; the rest of the Windows record
// has no meaning here.
struct STARTUPINFOA {
    DWORD cb;
};

// The handles carry nothing on this system (the child is reaped on its
// own); CloseHandle takes them all the same, as code for Windows must.
struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

enum : DWORD {
    NORMAL_PRIORITY_CLASS = 0x20,
};

// Results of ShellExecuteA at or below 32 say why nothing was opened.
enum : int {
    SE_ERR_OOM = 0,  // no memory or resources to start the opener
    SE_ERR_FNF = 2,  // the opener program is not installed
    SE_ERR_ACCESSDENIED = 5,
    SE_ERR_NOASSOC = 31,  // an operation or an address that nothing opens
};

// Copies the path of the running executable into path, cut to size - 1
// characters and always terminated. Returns the number of characters copied;
// a path that did not fit returns size, a failure 0. module must be null (the
// running program).
DWORD GetModuleFileNameA(HMODULE module, char *path, DWORD size);

// Starts application with the arguments of command_line, split as the
// Windows C runtime splits a program's command line: the first word is the
// program's argv[0] (what it holds before the first blank or tab outside
// double quotes, quotes removed; empty when the line starts with a blank),
// the others follow the runtime's rules for double quotes and the
// backslashes before them. A null command_line stands for application. The
// caller's text is not changed. The child inherits the environment and the
// current directory, but no open descriptors beyond standard input, output
// and error. Returns FALSE, with GetLastError set (ERROR_FILE_NOT_FOUND for
// a missing program), when the program could not be started. Only what the
// program uses is supported: application must be given, and environment and
// current_directory must be null.
BOOL CreateProcessA(const char *application, char *command_line, SECURITY_ATTRIBUTES *process_attributes,
                    SECURITY_ATTRIBUTES *thread_attributes, BOOL inherit_handles, DWORD creation_flags,
                    void *environment, const char *current_directory, STARTUPINFOA *startup_info,
                    PROCESS_INFORMATION *process_information);
BOOL CloseHandle(HANDLE handle);

// operation "open" of an http:// or https:// address, or of a file:///
// address of an .html page, runs xdg-open (found through PATH) with the
// address as its single argument. The result, read as an integer, is above
// 32 when the opener was started, otherwise one of the SE_ERR_ values.
// owner, parameters, directory and show are not used.
HINSTANCE ShellExecuteA(HWND owner, const char *operation, const char *file, const char *parameters,
                        const char *directory, int show);
