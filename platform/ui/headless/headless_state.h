// platform/ui/headless internals: what the test backend records and the
// answers it holds, shared by its backend functions and its test calls.
#pragma once

#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/headless/headless.h"

struct headless_state {
    std::mutex lock;
    std::condition_variable cv;
    std::map<ui_thread *, bool> woken;
    std::map<ui_thread *, uint64_t> seen_kicks;
    uint64_t kicks = 0;

    TEXTMETRICA tm{};
    RECT default_rect{};
    RECT frame{};

    std::deque<headless_op> ops;

    std::vector<headless_box> boxes;
    std::vector<bool> box_ended;
    std::deque<int> box_answers;
    bool hold_boxes = false;

    std::vector<headless_file_dialog> dialogs;
    std::vector<ui_dialog_state> dialog_state;
    std::deque<std::string> dialog_path;
    std::deque<std::optional<std::string>> file_answers;
    bool hold_files = false;

    int beeps = 0;
    std::map<std::string, int> fail_creations;
    int fail_timers = 0;
};

headless_state &headless(void);
void headless_defaults_locked(headless_state &h);
// Wakes every waiting thread once (an answer was queued).
void headless_kick(void);

inline std::string headless_lower(const char *text)
{
    std::string out;
    for (const char *p = text; p && *p; ++p)
        out += (char)std::tolower((unsigned char)*p);
    return out;
}
