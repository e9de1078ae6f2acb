// platform/ui on Windows: the real user interface (user32, gdi32, the common
// controls of comctl32 and the file dialogs of comdlg32) in place of our
// window core and its backends. Menus and the icon come from the program's
// resource script, made at build time from res/.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "platform/clock/clock.h"
