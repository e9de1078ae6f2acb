// dialogs/creation_failure: the window-creation failure box.
#include "dialogs/creation_failure.h"

#include "support/safe_format.h"

void showCreationFailure(const char *caption, DWORD error)
{
    char text[64];
    // The cast makes a DWORD above INT_MAX print as a negative number.
    sprint_d(text, sizeof text, "error id=%d\r\n", static_cast<int>(error));
    MessageBoxA(nullptr, text, caption, MB_OK);
}
