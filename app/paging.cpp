// app/paging: the Prev and Next commands of the main window.
#include "app/paging.h"

#include "app/host_rows.h"
#include "hostlist/host_table.h"

int prevPageTop(int top)
{
    int moved = top - MAIN_ROWS;
    return moved <= 0 ? 0 : moved;
}

int nextPageTop(int top, int hostCount)
{
    if (hostCount <= MAIN_ROWS)
        return top;
    int moved = top + MAIN_ROWS - 1;
    if (moved >= hostCount)
        moved = hostCount - 6;
    return moved;
}

void pagePrev(HWND window)
{
    pageTop = prevPageTop(pageTop);
    refreshRows(window, pageTop);
}

void pageNext(HWND window)
{
    int count = countHl();
    if (count <= MAIN_ROWS)
        return;
    pageTop = nextPageTop(pageTop, count);
    refreshRows(window, pageTop);
}
