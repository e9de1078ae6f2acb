// app/menu_commands: the main window's File and Edit menu commands — reading
// a chosen host file in place of or after the current hosts, saving to the
// host file of the current folder, clearing all hosts or their results.
#pragma once

#include "platform/ui/ui.h"

// Read(replace) (replace 1) and Read(append) (replace 0): asks for a file,
// proposing "ntphosts.txt", and reads it. Replacing empties the table only
// once the chosen file has been opened and read from, so a file that cannot
// be read leaves the list as it was.
void readHostFileCommand(HWND window, int replace);
// Save(overwrite) and Save(append) of "ntphosts.txt", without asking.
void saveHostFileCommand(int append);
// Init (clear all) and Clear response; the rows are refreshed in place.
void clearAllCommand(HWND window);
void clearResponseCommand(HWND window);
