// app/paging: moving the main window's page of host rows. Prev steps back
// twelve rows; Next steps eleven forward, so the last row of the old page is
// the first of the new one, and never past the last six hosts of the list.
#pragma once

#include "platform/ui/ui.h"

// The new page tops, as pure functions of the old one and the host count.
int prevPageTop(int top);
int nextPageTop(int top, int hostCount);

// The Prev (1011) and Next (1012) commands: move pageTop and refresh the rows.
void pagePrev(HWND window);
void pageNext(HWND window);
