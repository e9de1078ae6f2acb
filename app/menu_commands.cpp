// app/menu_commands: File and Edit menu commands of the main window.
#include "app/menu_commands.h"

#include <cstdio>

#include "app/host_rows.h"
#include "app/main_state.h"
#include "dialogs/file_chooser.h"
#include "hostlist/host_file.h"
#include "hostlist/host_table.h"

// True when path opens and its first read does not fail (an empty file
// counts as readable; a folder does not).
static bool readableFile(const char *path)
{
    FILE *f = fopen(path, "r");
    if (f == nullptr)
        return false;
    fgetc(f);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

void readHostFileCommand(HWND window, int replace)
{
    char path[FILE_CHOOSER_PATH_SIZE] = {};
    snprintf(path, sizeof path, "%s", HOST_FILE_NAME);
    if (chooseOpenFile(window, path, replace ? "Read(replace)" : "Read(append)") != 1)
        return;
    // A file that cannot be read must not cost the hosts on show; readHl
    // then reports it and leaves the table alone.
    if (replace && readableFile(path))
        initHl();
    readHl(path);
    refreshRows(window, mainWin.pageTop);
    InvalidateRect(window, nullptr, TRUE);
}

void saveHostFileCommand(int append)
{
    if (append)
        appendHl(HOST_FILE_NAME);
    else
        saveHl(HOST_FILE_NAME);
}

void clearAllCommand(HWND window)
{
    clearHl();
    refreshRows(window, mainWin.pageTop);
}

void clearResponseCommand(HWND window)
{
    clearResponseHl();
    refreshRows(window, mainWin.pageTop);
}
