// app/search_stub: a stand-in for the search window until search/ provides
// openSearchWindow; remove this file when the real one lands. It only says
// that the search window is not available and ends search-only mode with 0.
#include "app/search_entry.h"

int openSearchWindow(HINSTANCE instance, const char *startAddress)
{
    (void)instance;
    (void)startAddress;
    MessageBoxA(nullptr, "the search window is not available", "info", MB_ICONWARNING);
    return 0;
}
