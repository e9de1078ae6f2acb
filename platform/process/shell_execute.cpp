// platform/process: ShellExecuteA "open" of a web page through xdg-open.
#include "platform/process/process.h"

#include "platform/process/spawn.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Only web pages are opened: web addresses, and file: addresses of HTML
// pages (the help pages shipped with the program). A bare file name, any
// other local file or a text starting with "-" would let the opener run or
// misread something the user never chose.
bool is_html_file_address(const char *text)
{
    if (strncmp(text, "file:///", 8) != 0)
        return false;
    size_t end = strcspn(text, "#?");
    static const char suffix[] = ".html";
    const size_t length = sizeof suffix - 1;
    return end > 8 + length && strncmp(text + end - length, suffix, length) == 0;
}

bool is_web_address(const char *text)
{
    return strncmp(text, "http://", 7) == 0 || strncmp(text, "https://", 8) == 0 ||
           is_html_file_address(text);
}

// Any value above 32 says the opener was started.
const intptr_t OPENER_STARTED = 42;

HINSTANCE as_result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

HINSTANCE ShellExecuteA(HWND, const char *operation, const char *file, const char *, const char *, int)
{
    if (operation == nullptr || strcmp(operation, "open") != 0 || file == nullptr || !is_web_address(file))
        return as_result(SE_ERR_NOASSOC);

    char opener[] = "xdg-open";
    char *argv[] = {opener, const_cast<char *>(file), nullptr};
    pid_t pid = -1;
    int rc = spawn_detached(opener, argv, true, &pid);
    if (rc == 0)
        return as_result(OPENER_STARTED);
    if (rc == ENOENT)
        return as_result(SE_ERR_FNF);
    if (rc == EACCES)
        return as_result(SE_ERR_ACCESSDENIED);
    return as_result(SE_ERR_OOM);
}
