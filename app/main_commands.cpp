// app/main_commands: dispatch of the main window's commands.
//
// For now this handles Exit, paging and the timeout entry; the file, edit and
// help menus, the row cells and ADJUST-> join here later.
#include "app/main_commands.h"

#include "app/host_rows.h"
#include "app/main_ids.h"
#include "app/main_window.h"
#include "app/paging.h"
#include "app/timeout_entry.h"
#include "ntp/resolve_workers.h"

static bool isMenuCommand(int id)
{
    switch (id) {
    case ID_READ_REPLACE:
    case ID_READ_APPEND:
    case ID_SAVE_OVERWRITE:
    case ID_SAVE_APPEND:
    case ID_INIT_ALL:
    case ID_CLEAR_RESPONSE:
    case ID_HELP:
    case ID_ABOUT:
    case ID_EXIT:
        return true;
    default:
        return false;
    }
}

void mainCommand(HWND window, WPARAM wParam)
{
    int id = LOWORD(wParam);
    if (isMenuCommand(id)) {
        if (id == ID_EXIT)
            SendMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
    // The refresh's own writes into the host-name fields arrive as edits.
    if (rowsBusy == 1 || mainReady == 0)
        return;
    switch (id) {
    case ID_PREV:
        pagePrev(window);
        break;
    case ID_NEXT:
        pageNext(window);
        break;
    case ID_TIMEOUT_BUTTON:
        timeoutButtonPressed(window);
        break;
    case ID_TIMEOUT_ENTRY:
        timeoutEntryEdited(window);
        break;
    default:
        break;
    }
}

LRESULT resolveResult(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)message;
    // The entry takes the outcome even when the page has moved on; only the
    // row on show is redrawn.
    applyResolved(wParam, lParam);
    int index = (int)wParam;
    if ((int)lParam == pageTop) {
        int r = index - pageTop;
        if (r >= 0 && r < MAIN_ROWS)
            refreshRowGuarded(r, index);
    }
    (void)window;
    return 0;
}
