// dialogs/file_chooser: the open and save file dialogs of the program, shared
// by the main window's Read commands and the search window's save commands.
// One process-wide dialog record, filled on first use with the owner of that
// first call, the text-file filters and the default extension "txt". When
// that owner has been destroyed, the caller's window becomes the owner.
#pragma once

#include "platform/ui/ui.h"

// Bytes of a path buffer handed to the choosers, NUL included.
enum { FILE_CHOOSER_PATH_SIZE = 260 };

// path holds FILE_CHOOSER_PATH_SIZE bytes: the proposed name on entry, the
// chosen path on return. title is the dialog's caption. 1 when the user chose
// a file, 0 when the dialog was cancelled or failed (path then unchanged).
// chooseOpenFile hides the read-only box; chooseSaveFile asks before an
// existing file is overwritten.
int chooseOpenFile(HWND owner, char *path, const char *title);
int chooseSaveFile(HWND owner, char *path, const char *title);
