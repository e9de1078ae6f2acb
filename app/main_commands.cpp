// app/main_commands: dispatch of the main window's commands and of the name
// workers' results.
#include "app/main_commands.h"

#include "app/about_box.h"
#include "app/clock_adjust.h"
#include "app/host_rows.h"
#include "app/main_ids.h"
#include "app/main_state.h"
#include "app/menu_commands.h"
#include "app/paging.h"
#include "app/row_columns.h"
#include "app/row_commands.h"
#include "app/timeout_entry.h"
#include "explain/explain_window.h"
#include "ntp/resolve_workers.h"

// Menu items; false for any other id.
static bool menuCommand(HWND window, int id)
{
    switch (id) {
    case ID_READ_REPLACE: readHostFileCommand(window, 1); return true;
    case ID_READ_APPEND: readHostFileCommand(window, 0); return true;
    case ID_SAVE_OVERWRITE: saveHostFileCommand(0); return true;
    case ID_SAVE_APPEND: saveHostFileCommand(1); return true;
    case ID_INIT_ALL: clearAllCommand(window); return true;
    case ID_CLEAR_RESPONSE: clearResponseCommand(window); return true;
    case ID_HELP:
        explain_show_help(mainWin.mainInstance);
        endLoopIfMainGone(window);
        return true;
    case ID_ABOUT: showAbout(window); return true;
    case ID_EXIT: SendMessageA(window, WM_CLOSE, 0, 0); return true;
    default: return false;
    }
}

static void rowCommand(HWND window, int base, int r)
{
    switch (base) {
    case ID_ROW_RESOLVE: resolveRow(window, r); break;
    case ID_ROW_HOST: hostFieldChanged(window, r); break;
    case ID_ROW_CHECK: sendRow(window, r); break;
    case ID_ROW_IPV4: addressCellPressed(r); break;
    case ID_ROW_SHIFT: selectShift(window, r); break;
    case ID_ROW_CODE: codeCellPressed(window, r); break;
    case ID_ROW_DELETE: deleteRow(window, r); break;
    default:  // response, version and stratum cells are plain texts
        break;
    }
}

void mainCommand(HWND window, WPARAM wParam)
{
    int id = LOWORD(wParam);
    if (menuCommand(window, id))
        return;
    if (mainWin.rowsBusy == 1 || mainWin.mainReady == 0)
        return;
    switch (id) {
    case ID_PREV: pagePrev(window); return;
    case ID_NEXT: pageNext(window); return;
    case ID_ADJUST:
        if (setClock() == 0)
            InvalidateRect(window, nullptr, TRUE);
        return;
    case ID_TIMEOUT_BUTTON: timeoutButtonPressed(window); return;
    case ID_TIMEOUT_ENTRY: timeoutEntryEdited(window); return;
    default: break;
    }
    row_id row = splitRowId(id);
    if (row.base >= 0 && row.row < MAIN_ROWS)
        rowCommand(window, row.base, row.row);
}

LRESULT resolveResult(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every outcome goes to its entry, also when the page has moved on: the
    // entry then shows its address at the next refresh, without a check.
    int applied = resolve_apply(wParam, lParam);
    int i = (int)wParam;
    int top = (int)lParam;
    if (top != mainWin.pageTop)
        return 0;
    int r = i - top;
    if (r < 0 || r >= MAIN_ROWS)
        return 0;
    redrawSendAndAddress(r, "OK");
    // A dropped outcome (the entry was renamed, cleared or moved meanwhile)
    // must not lead to a check of whatever the entry now holds.
    if (message == WM_RESOLVED && applied == 1)
        checkShownHost(window, r, i);
    return 0;
}
