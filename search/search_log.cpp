// search/search_log: the log name, the append of one line under the log
// lock, and the save commands that pick another log file.
#include "search/search_log.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "dialogs/file_chooser.h"
#include "platform/file/file.h"

char searchLogName[SEARCH_LOG_NAME_SIZE];

namespace {

// Never destroyed: a detached search thread may still take it while the
// process ends.
std::mutex &logLock()
{
    static std::mutex *lock = new std::mutex;
    return *lock;
}

bool sealed = false;  // under logLock

// Longest line handed to appendLogLine that is written whole.
enum { LOG_LINE_MAX = 2048 };

void copyName(const char *path)
{
    snprintf(searchLogName, sizeof searchLogName, "%s", path != nullptr ? path : "");
}

}  // namespace

void searchLogStart(const char *startAddress)
{
    char name[SEARCH_LOG_NAME_SIZE];
    snprintf(name, sizeof name, "%s.txt", startAddress != nullptr ? startAddress : "");
    std::lock_guard<std::mutex> guard(logLock());
    copyName(name);
    sealed = false;
}

void searchLogSetName(const char *path, int deleteOld)
{
    std::lock_guard<std::mutex> guard(logLock());
    char name[SEARCH_LOG_NAME_SIZE];
    snprintf(name, sizeof name, "%s", path != nullptr ? path : "");
    if (deleteOld)
        remove(name);
    copyName(name);
}

int searchLogOpenTest(void)
{
    std::lock_guard<std::mutex> guard(logLock());
    return file_append(searchLogName, "", 0).error == 0 ? 0 : -1;
}

int appendLogLine(const char *line)
{
    char text[LOG_LINE_MAX + 2];
    const int length = snprintf(text, sizeof text - 1, "%s", line != nullptr ? line : "");
    size_t size = length < 0 ? 0 : static_cast<size_t>(length);
    if (size > sizeof text - 2)
        size = sizeof text - 2;
    text[size++] = '\n';
    text[size] = '\0';

    std::lock_guard<std::mutex> guard(logLock());
    if (sealed)
        return -1;
    return file_append(searchLogName, text, size).error == 0 ? 0 : -1;
}

void searchLogSeal(void)
{
    std::lock_guard<std::mutex> guard(logLock());
    sealed = true;
}

int searchLogChoose(HWND window, int overwrite)
{
    char path[FILE_CHOOSER_PATH_SIZE];
    snprintf(path, sizeof path, "%s", searchLogName);
    const char *title = overwrite ? "Save (overwrite) File Name" : "Save (append) File Name";
    if (chooseSaveFile(window, path, title) != 1)
        return 0;
    searchLogSetName(path, overwrite);
    InvalidateRect(window, nullptr, TRUE);
    MessageBeep(0);
    return 1;
}
