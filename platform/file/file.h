// platform/file: replacing, rewriting and appending to a user's text file
// safely: a save takes the place of the file the user has without changing
// what kind of file it is.
//
// - A file the process may not write is refused and left as it was.
// - A symbolic link stays a link: the file it points to gets the new text.
// - The file keeps its mode, and its owner where the process may set it.
// - A replacement is all or nothing: the new text goes into a copy beside the
//   file, which then takes the file's place in one step. No copy is left
//   behind by a write that fails, and the copy of a save that was killed
//   half-way is removed by the next replacement of the same file (a copy
//   that another save is still writing is never touched).
// - Where no copy can be made beside the file (a folder the process may not
//   write), a file that may itself be written is rewritten in place, and
//   what it held is written back when the new text cannot be written whole.
//
// Plain C++ types only, so that a Windows build can put the same calls on
// its own file-replacement service. Texts hold lines ended by '\n', which
// reach the file as the system's line break.
#pragma once

#include <cstddef>

// Where a write failed.
enum file_stage {
    FILE_OPENING = 1,  // the file could not be opened for writing: nothing changed
    FILE_WRITING = 2,  // it failed while being written: the file is as it was
};

struct file_result {
    int error;         // 0, or the system's error code
    file_stage stage;  // when error is not 0
};

// Replaces what the file at path holds with the size bytes of text; creates
// the file when it does not exist (also where a symbolic link points to no
// file yet).
file_result file_replace(const char *path, const char *text, size_t size);

// Adds the size bytes of text after what the file at path holds, creating
// the file when it is missing. When the file does not end with a line break,
// one is written first, so that text starts a line of its own. A write that
// fails cuts the file back to its old length.
file_result file_append_lines(const char *path, const char *text, size_t size);

// Adds the size bytes of text, as they are, after what the file at path
// holds, creating the file when it is missing; text may be empty, which only
// makes sure the file can be opened for appending. Unlike file_append_lines
// it neither looks at the file's last line nor waits for the disk: it is
// made for a log that gets a line at a time, often. Each call appends at the
// end of the file as it is then, so calls from several processes do not
// write over each other; a write that fails half-way cuts the file back to
// its old length (unless another writer has added to it meanwhile).
file_result file_append(const char *path, const char *text, size_t size);
