// platform/process: ShellExecuteA "open" of a web address through xdg-open.
#include "platform/process/process.h"

#include "platform/process/spawn.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Only web addresses are opened: a local file name or a text starting with
// "-" would let the opener run or misread something the user never chose.
bool is_web_address(const char *text)
{
    return strncmp(text, "http://", 7) == 0 || strncmp(text, "https://", 8) == 0;
}

HINSTANCE as_result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

} // namespace

HINSTANCE ShellExecuteA(HWND, const char *operation, const char *file, const char *,
                        const char *, int)
{
    if (operation == nullptr || strcmp(operation, "open") != 0 || file == nullptr ||
        !is_web_address(file))
        return as_result(SE_ERR_NOASSOC);

    char opener[] = "xdg-open";
    char *argv[] = {opener, const_cast<char *>(file), nullptr};
    pid_t pid = -1;
    int rc = spawn_detached(opener, argv, true, &pid);
    if (rc == 0)
        return as_result(SHELL_EXECUTE_OK);
    if (rc == ENOENT)
        return as_result(SE_ERR_FNF);
    if (rc == EACCES)
        return as_result(SE_ERR_ACCESSDENIED);
    return as_result(SE_ERR_OOM);
}
