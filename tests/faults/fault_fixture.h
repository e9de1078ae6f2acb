// Shared parts of the fault tests: what the process holds (open descriptors,
// threads, resident and heap memory) and the main window opened on a host
// file of the test's own, read row by row.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; g++ ships the runtime but not its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

#include "app/main_ids.h"
#include "tests/app/main_window_fixture.h"
#include "tests/common/headless_reading.h"
#include "tests/common/work_folder.h"

// ---- What the process holds ----------------------------------------------------

// Entries of a /proc/self folder, without the descriptor that reads it.
inline int procEntries(const char *folder)
{
    DIR *dir = opendir(folder);
    if (dir == nullptr)
        return -1;
    int count = 0;
    while (const dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.')
            count++;
    closedir(dir);
    return count;
}
inline int openDescriptors() { return procEntries("/proc/self/fd") - 1; }
inline int runningThreads() { return procEntries("/proc/self/task"); }

inline long residentKb()
{
    FILE *status = fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, status) != nullptr)
        if (sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    fclose(status);
    return kb;
}

// Bytes the program has allocated and not freed.
inline size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// ---- What the user sees -------------------------------------------------------------

// No message box when text is null; otherwise exactly one, as given.
inline void expectOnlyBox(const char *text, const char *caption, UINT type)
{
    const std::vector<headless_box> boxes = allBoxes();
    if (text == nullptr) {
        EXPECT_TRUE(boxes.empty()) << boxes[0].text;
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0].text, text);
    EXPECT_STREQ(boxes[0].caption, caption);
    EXPECT_EQ(boxes[0].type, type);
}

// ---- The main window on a host file of the test's own ------------------------------

// The main window fixture of the app tests, with what the fault tables read
// off a whole row and the header.
class MainWindowFaults : public MainWindowTest {
protected:
    // The user types a timeout into the entry and applies it.
    void setTimeout(int ms)
    {
        ASSERT_TRUE(headless_set_user_text(child(ID_TIMEOUT_ENTRY), std::to_string(ms).c_str()));
        click(ID_TIMEOUT_BUTTON);
        ASSERT_EQ(mainWin.timeoutMs, ms);
    }

    // What row r shows: host field, address cell, response, shift, version,
    // stratum and code, joined by "|".
    std::string rowShown(int r)
    {
        return textOf(child(ID_ROW_HOST + r)) + "|" + cellText(child(ID_ROW_IPV4 + r)) + "|" +
               textOf(child(ID_ROW_RESPONSE + r)) + "|" + cellText(child(ID_ROW_SHIFT + r)) + "|" +
               textOf(child(ID_ROW_VERSION + r)) + "|" + textOf(child(ID_ROW_STRATUM + r)) + "|" +
               textOf(child(ID_ROW_CODE + r));
    }

    // The header's host count as painted.
    std::string paintedHostCount()
    {
        headless_ops_clear();
        InvalidateRect(window, nullptr, TRUE);
        headless_pump();
        headless_op op;
        for (int k = 0; headless_op_at(k, &op); k++)
            if (op.target == window && op.kind == HEADLESS_TEXT_OUT && strncmp(op.text, "NTP HOST", 8) == 0) {
                headless_op count;
                if (headless_op_at(k - 1, &count))
                    return count.text;
            }
        return "";
    }
};
