// search/search_log: the search log — the file every answering server of a
// search is appended to, one host-file line each — its name, and the choice
// of another log file from the search window's File menu.
//
// The name is read by the search thread at every append and written by the
// window thread; both go through one log lock, under which a line and its
// line break are written in one call. Once sealed (the search process is
// ending) no further line is started, so none is ever cut.
#pragma once

#include "platform/ui/ui.h"

// Room for a log path, its NUL included (the limit of the save dialog).
enum { SEARCH_LOG_NAME_SIZE = 260 };

// The current log file's path (relative to the current folder when not
// absolute). Window thread: read it freely; change it only through
// searchLogSetName / searchLogChoose. Other threads must not read it.
extern char searchLogName[SEARCH_LOG_NAME_SIZE];

// "%s.txt" with the start address; also lifts a seal left by an earlier
// search window of this process.
void searchLogStart(const char *startAddress);

// Publishes path as the log name, cut to fit. With deleteOld, the file of
// that name is deleted first (its absence is no error), under the same lock,
// so no line can go to the old file after it is deleted.
void searchLogSetName(const char *path, int deleteOld);

// Opens the log for appending and closes it again, creating it when it is
// missing: 0, or -1 when it cannot be opened.
int searchLogOpenTest(void);

// Appends line and a line break in one write (file_append of platform/file,
// which takes back a line the disk had room for only in part). 0, or -1 when
// the file cannot be opened or written or the log is sealed (the line is
// dropped).
int appendLogLine(const char *line);

// Takes the log lock for the end of the process: a line being written is
// finished first, and no line is started afterwards.
void searchLogSeal(void);

// File > Save(overwrite) (overwrite 1) and Save(append) (overwrite 0): the
// save dialog, owned by window, proposes the current name; a chosen path
// becomes the log name (for overwrite, its file is deleted first), the window
// is invalidated and a beep sounds. A cancel changes nothing. Returns 1 when
// a file was chosen, else 0.
int searchLogChoose(HWND window, int overwrite);
