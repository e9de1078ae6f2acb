// app/row_commands: what a click or an edit in one of the main window's host
// rows does — resolve and check its server, take over an edited name, start
// a search around its address, explain or add its reference, delete it.
//
// r is the row (0..11); the row stands for host entry pageTop + r. A row
// whose entry would lie beyond the host table does nothing.
#pragma once

#include "platform/ui/ui.h"

// Number cell: a dotted name becomes the address at once; a host name is
// looked up by a worker (the address cell shows "query DNS"). Counts the
// command in resolveClicks; the first one removes the hint arrow.
void resolveRow(HWND window, int r);
// Any notification of the row's host-name field: the field's text becomes
// the entry's name. A free entry with an empty field stays free, so moving
// the focus alone creates no host.
void hostFieldChanged(HWND window, int r);
// Send cell: checks the server of a row that has a dotted address.
void sendRow(HWND window, int r);
// Address cell: a search process around the row's dotted address.
void addressCellPressed(int r);
// Code cell: a dotted reference is found in the list or added, and the page
// moves to it; any other text is explained in the Explain window.
void codeCellPressed(HWND window, int r);
// Delete cell: removes the host the row shows.
void deleteRow(HWND window, int r);

// After a nested loop (the Explain window's) has returned: that loop ends on
// any quit message, also the one the main window posts when it is destroyed
// meanwhile. While an Explain window is still open the program goes on, and
// closing the last one ends the program's loop with its own quit message.
// When none is left (its quit and the main window's came together), the
// quit is posted again so the program's own loop ends.
void endLoopIfMainGone(HWND window);

// Makes row r's send and address cells redraw, writing "" and addressText
// into them (both draw from the host table, not from their texts).
void redrawSendAndAddress(int r, const char *addressText);

// Checks entry i, shown in row r, and shows the outcome. An error box of the
// check runs its own loop, in which the user may page, delete or edit: the
// row is refreshed only when the page and the entry are still those of the
// check, otherwise the whole page is.
void checkShownHost(HWND window, int r, int i);
