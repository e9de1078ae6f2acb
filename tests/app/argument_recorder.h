// A stand-in program for the tests that start one: it writes its argument
// count and then its arguments, one a line, to a record file, which it moves
// into place whole so that a reader never sees half of it.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/common/work_folder.h"

inline void writeArgumentRecorder(const std::string &script, const std::string &record)
{
    writeFile(script, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                          record + ".tmp'\nmv '" + record + ".tmp' '" + record + "'\n");
    chmod(script.c_str(), 0755);
}

// What the stand-in recorded, removed so that a next run records afresh; ""
// when it did not run within 10 s.
inline std::string takeRecord(const std::string &record)
{
    for (int k = 0; k < 1000; k++) {
        std::string got = fileText(record);
        if (!got.empty()) {
            std::remove(record.c_str());
            return got;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}
