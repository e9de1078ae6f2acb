// app/about_box: the about box of the main window's Help menu.
#include "app/about_box.h"

#include <cstdio>

static const char PRODUCT_VERSION[] = "1, 0, 1";
static const char COPYRIGHT_LINE[] = "Copyright (C) the Tikora authors";

const char *aboutText(void)
{
    // Static so the returned pointer outlives the call; every call rebuilds the same text in it.
    static char text[256];
    char fileVersion[64];
    snprintf(fileVersion, sizeof fileVersion, "FileVersion: %d,%d,%d,%d", 1, 0, 1, 5);
    // The three lines each end in a line break; snprintf cuts anything past 255 characters.
    snprintf(text, sizeof text, "Tikora ver %s\n%s\n%s\n", PRODUCT_VERSION, fileVersion, COPYRIGHT_LINE);
    return text;
}

void showAbout(HWND owner) { MessageBoxA(owner, aboutText(), "about Tikora", MB_OK); }
