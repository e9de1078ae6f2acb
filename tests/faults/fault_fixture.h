// Shared parts of the fault tests: a fresh working folder per test, what the
// process holds (open descriptors, threads, resident and heap memory), the
// texts a user reads off the headless windows, and the main window opened on
// a host file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; g++ ships the runtime but not its header.
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

#include "app/host_rows.h"
#include "app/main_ids.h"
#include "app/main_window.h"
#include "app/startup_state.h"
#include "hostlist/host_table.h"
#include "platform/clock/clock.h"
#include "platform/ui/headless/headless.h"

// ---- What the process holds ----------------------------------------------------

// Entries of a /proc/self folder, without the descriptor that reads it.
inline int procEntries(const char *folder) {
    DIR *dir = opendir(folder);
    if (dir == nullptr) return -1;
    int count = 0;
    while (const dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.') count++;
    closedir(dir);
    return count;
}
inline int openDescriptors() { return procEntries("/proc/self/fd") - 1; }
inline int runningThreads() { return procEntries("/proc/self/task"); }

inline long residentKb() {
    FILE *status = fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, status) != nullptr)
        if (sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    fclose(status);
    return kb;
}

// Bytes the program has allocated and not freed.
inline size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// ---- Files and folders ---------------------------------------------------------

inline std::string fileText(const char *name) {
    std::string text;
    FILE *file = fopen(name, "rb");
    if (file == nullptr) return text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    fclose(file);
    return text;
}

inline void writeFile(const char *name, const std::string &text) {
    FILE *file = fopen(name, "wb");
    ASSERT_NE(file, nullptr) << name;
    ASSERT_EQ(fwrite(text.data(), 1, text.size(), file), text.size());
    ASSERT_EQ(fclose(file), 0);
}

inline std::vector<std::string> splitLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Every test runs in a fresh temporary folder of its own, removed after it
// (a read-only file system mounted on it by the test is taken off first).
struct work_folder {
    std::string path;
    std::string previous;

    void enter() {
        char buffer[4096];
        previous = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
        char pattern[] = "/tmp/tikora-faults.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        path = pattern;
        ASSERT_EQ(chdir(path.c_str()), 0);
    }
    void leave() {
        if (path.empty()) return;
        if (chdir(previous.c_str()) != 0) return;
        while (umount2(path.c_str(), MNT_DETACH) == 0) {
        }
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        path.clear();
    }
};

// ---- What the user reads -------------------------------------------------------

inline std::string textOf(HWND control) {
    char text[8192] = "";
    if (control != nullptr) GetWindowTextA(control, text, sizeof text);
    return text;
}

// The text the latest drawing of an owner-drawn cell put in it, "" none.
inline std::string cellText(HWND cell) {
    std::string text;
    headless_op op;
    for (int k = 0; headless_op_at(k, &op); k++) {
        if (op.target != cell) continue;
        if (op.kind == HEADLESS_RECTANGLE)
            text.clear();
        else if (op.kind == HEADLESS_TEXT_OUT)
            text = op.text;
    }
    return text;
}

// The fill colour of the latest drawing of a cell.
inline COLORREF cellColour(HWND cell) {
    COLORREF colour = 0xFFFFFFFFu;
    headless_op op;
    for (int k = 0; headless_op_at(k, &op); k++)
        if (op.target == cell && op.kind == HEADLESS_RECTANGLE) colour = op.brush_colour;
    return colour;
}

inline std::vector<headless_box> allBoxes() {
    std::vector<headless_box> boxes;
    headless_box box;
    for (int k = 0; headless_box_at(k, &box); k++) boxes.push_back(box);
    return boxes;
}

// Pumps the calling thread's windows until done() or timeout (real time).
inline bool pumpUntil(const std::function<bool()> &done, int limitMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        headless_pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    headless_pump();
    return true;
}

// ---- The main window on a host file of the test's own ------------------------------

class MainWindowFaults : public ::testing::Test {
protected:
    work_folder folder;
    HWND window = nullptr;

    void SetUp() override {
        headless_reset();
        clock_use_real();
        initHl();
        timeoutMs = DEFAULT_TIMEOUT_MS;
        folder.enter();
    }
    void TearDown() override {
        headless_reset();
        initHl();
        folder.leave();
    }

    HWND open() {
        window = createMainWindow(GetModuleHandleA(nullptr));
        EXPECT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
        headless_pump();
        return window;
    }
    HWND child(int id) { return ui_child_by_id(window, id); }
    void click(int id) {
        headless_click(child(id));
        headless_pump();
    }
    void menu(int id) {
        headless_menu(window, id);
        headless_pump();
    }
    // The user types a timeout into the entry and applies it.
    void setTimeout(int ms) {
        ASSERT_TRUE(headless_set_user_text(child(ID_TIMEOUT_ENTRY), std::to_string(ms).c_str()));
        click(ID_TIMEOUT_BUTTON);
        ASSERT_EQ(timeoutMs, ms);
    }

    // What row r shows: host field, address cell, response, shift, version,
    // stratum and code, joined by "|".
    std::string rowShown(int r) {
        return textOf(child(ID_ROW_HOST + r)) + "|" + cellText(child(ID_ROW_IPV4 + r)) + "|" +
               textOf(child(ID_ROW_RESPONSE + r)) + "|" + cellText(child(ID_ROW_SHIFT + r)) + "|" +
               textOf(child(ID_ROW_VERSION + r)) + "|" + textOf(child(ID_ROW_STRATUM + r)) + "|" +
               textOf(child(ID_ROW_CODE + r));
    }

    // The header's host count as painted.
    std::string paintedHostCount() {
        headless_ops_clear();
        InvalidateRect(window, nullptr, TRUE);
        headless_pump();
        headless_op op;
        for (int k = 0; headless_op_at(k, &op); k++)
            if (op.target == window && op.kind == HEADLESS_TEXT_OUT && strncmp(op.text, "NTP HOST", 8) == 0) {
                headless_op count;
                if (headless_op_at(k - 1, &count)) return count.text;
            }
        return "";
    }
};
