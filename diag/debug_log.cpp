// diag/debug_log: recording of debug lines into the 512-slot store and the
// dump file.
#include "diag/debug_store.h"

#include <cstdlib>
#include <cstring>

#include "diag/debug_fake.h"

int debug_level = 0;
debug_line debug_lines[DEBUG_LINES];
int64_t debug_count = 0;
FILE *debug_dump = nullptr;
HWND debug_window_handle = nullptr;

namespace {

// Stands in a slot whose line could not be allocated; never released.
char cannot_malloc_line[] = "----- cannot malloc -----\n";

// Forced failures still pending: each allocate_line call uses up one, and debug_fake_reset sets it
// back to 0.
int failing_allocations = 0;

char *allocate_line(size_t size)
{
    if (failing_allocations > 0) {
        --failing_allocations;
        return nullptr;
    }
    return static_cast<char *>(malloc(size));
}

// A size of -1 marks the shared cannot_malloc_line, which must not be freed. Either way the slot
// is left empty (null, size 0).
void release_slot(debug_line *line)
{
    if (line->text != nullptr && line->size >= 0)
        free(line->text);
    line->text = nullptr;
    line->size = 0;
}

}  // namespace

void debug_set_level(int level) { debug_level = level; }

// The dump file receives every accepted text, even one too long for the store. Only texts of at
// most DEBUG_TEXT_MAX bytes take a slot and advance the count.
void dput(int level, const char *text)
{
    // A call is kept only when level <= debug_level. With debug_level 2, levels 1 and 2 pass and
    // level 3 returns here.
    if (level > debug_level)
        return;
    if (text == nullptr)
        text = "--NULL--";
    if (debug_dump != nullptr) {
        fprintf(debug_dump, "%d: %s\n", level, text);
        // Flushed per line, so the file already holds each line before the next call.
        fflush(debug_dump);
    }
    size_t length = strlen(text);
    if (length > (size_t)DEBUG_TEXT_MAX)
        return;

    debug_line *line = &debug_lines[debug_count % DEBUG_LINES];
    release_slot(line);
    // A 10-byte text gets 32 bytes: 21 for an 8-digit number with the time and spaces, 10 for the
    // text and 1 for the NUL.
    size_t size = length + 22;
    char *stored = allocate_line(size);
    if (stored != nullptr) {
        SYSTEMTIME now;
        GetSystemTime(&now);
        // The buffer cuts the line only when the number has more than 8 digits.
        snprintf(stored, size, "%03ld %02d:%02d:%02d.%02d %s", (long)debug_count, now.wHour, now.wMinute,
                 now.wSecond, now.wMilliseconds / 10, text);
        line->text = stored;
        line->size = (int)size;
    } else {
        // The count still advances, so the failed line keeps its place in the sequence.
        line->text = cannot_malloc_line;
        line->size = -1;
        MessageBoxA(nullptr, "cannot malloc", "Error", MB_OK);
    }
    ++debug_count;
    // Invalidating the whole client area makes the next WM_PAINT draw the new line.
    if (debug_window_handle != nullptr)
        InvalidateRect(debug_window_handle, nullptr, TRUE);
}

int64_t debug_line_count(void) { return debug_count; }

const char *debug_line_text(int slot)
{
    if (slot < 0 || slot >= DEBUG_LINES)
        return nullptr;
    return debug_lines[slot].text;
}

HWND debug_window(void) { return debug_window_handle; }

// The window is only forgotten here, not destroyed.
void debug_fake_reset(void)
{
    for (debug_line &line : debug_lines)
        release_slot(&line);
    debug_count = 0;
    debug_level = 0;
    if (debug_dump != nullptr)
        fclose(debug_dump);
    debug_dump = nullptr;
    debug_window_handle = nullptr;
    failing_allocations = 0;
}

void debug_fake_fail_allocations(int count) { failing_allocations = count; }
