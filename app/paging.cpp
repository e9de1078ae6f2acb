// app/paging: the Prev and Next commands of the main window.
#include "app/paging.h"

#include "app/host_rows.h"
#include "app/main_state.h"
#include "hostlist/host_table.h"

int prevPageTop(int top)
{
    // Clamped to 0, the first host.
    int moved = top - MAIN_ROWS;
    return moved <= 0 ? 0 : moved;
}

int nextPageTop(int top, int hostCount)
{
    if (hostCount <= MAIN_ROWS)
        return top;
    // With 20 hosts, top 0 gives 11; top 11 gives 22, past the end, so the top becomes 14, the
    // last six hosts.
    int moved = top + MAIN_ROWS - 1;
    if (moved >= hostCount)
        moved = hostCount - 6;
    return moved;
}

void pagePrev(HWND window)
{
    mainWin.pageTop = prevPageTop(mainWin.pageTop);
    refreshRows(window, mainWin.pageTop);
}

void pageNext(HWND window)
{
    int count = countHl();
    // A list that fits one page leaves pageTop and the rows untouched.
    if (count <= MAIN_ROWS)
        return;
    mainWin.pageTop = nextPageTop(mainWin.pageTop, count);
    refreshRows(window, mainWin.pageTop);
}
