// platform/file/file_fake: the test hook of platform/file (both builds):
// points of a write at which a test may make it fail, or end the process to
// see what an interrupted save leaves.
#pragma once

enum file_step {
    FILE_STEP_COPY_HALF_WRITTEN,     // half of text is in the new copy beside the file
    FILE_STEP_COPY_WRITTEN,          // the copy is whole, about to take the file's place
    FILE_STEP_REWRITE_HALF_WRITTEN,  // half of text is written over the file in place
    FILE_STEP_APPEND_HALF_WRITTEN,   // half of text is added to the file (file_append_lines)
};

// Once set, hook is called at every step of every write of the process; a
// result other than 0 makes the write fail there with that error code.
// nullptr takes the hook away.
typedef int (*file_step_hook)(file_step step);
void file_fake_step_hook(file_step_hook hook);
