// hostlist/host_file: reading and writing host files, one host per line with
// the outcome of its last check:
//     name resolve_error address resp shift vn stratum code
// written with "%s %d %s %d %12.3f %d %d %s". A line read may stop after any
// field; a hand-written file usually holds only names or addresses.
//
// A text field that holds a blank is written inside double quotes, so every
// line written reads back as the same host. Every failure shows one message
// box and returns -1.
#pragma once

#include <cstddef>

#include "hostlist/host_table.h"

// The host file the main window reads at start and saves to.
constexpr const char HOST_FILE_NAME[] = "ntphosts.txt";

// Longest line read, without its line break; a longer line is skipped whole.
enum { HOST_LINE_MAX = 1023 };

// Appends the hosts of the file after the entries already in hl_table; a
// UTF-8 byte-order mark at the start of the file is skipped. Stops at a full
// table with the box "host table full: %d hosts, rest of %s ignored".
// Returns 0, or -1 when the file could not be opened or any read of it
// failed (the table is then as it was).
int readHl(const char *path);

// Replaces what the file at path holds with the line of every used entry,
// all or nothing (file_replace of platform/file): a file the user may not
// write is refused with "cannot w-open %s: error code=%d", a symbolic link
// stays a link to the saved file, and the file keeps its mode and owner. A
// failed write shows "cannot write %s: error code=%d" and leaves the file as
// it was. Returns 0 or -1.
int saveHl(const char *path);

// Writes every used entry after the file's existing lines, on a line of its
// own when the file's last line has no line break. A file that cannot be
// opened shows "cannot a-open %s: error code=%d"; a failed write takes the
// file back to its old length. Returns 0 or -1.
int appendHl(const char *path);

// Formats the file line of one entry (without the line break) into out;
// returns the length, or -1 when it does not fit. The search log writes its
// lines with it too.
int formatHostLine(const hl_entry *entry, char *out, size_t size);
