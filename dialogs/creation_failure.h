// dialogs/creation_failure: the box a window of the program shows when it
// cannot be created — "error id=%d\r\n" with the system error, no owner, OK
// only. The caller then gives up its opening; for the program's own window
// that ends the process with status 0.
#pragma once

#include "platform/ui/ui.h"

// error is the system error of the failed creation (GetLastError), or the
// error the caller stands in for it; caption is the box's caption.
void showCreationFailure(const char *caption, DWORD error);
