// app/host_rows: the twelve host rows of the main window — creating their
// controls (the Mh tables, one per column of app/row_columns), filling them
// from the host table, drawing the owner-drawn cells from the data, and the
// page position.
//
// Row r shows host entry pageTop + r. A row whose entry would lie beyond the
// host table (index 1024 or more, possible near a full table) is blank: its
// cells show no text and its commands must do nothing (rowEntryIndex).
#pragma once

#include "app/main_ids.h"
#include "platform/ui/ui.h"

// The controls (Mh), the page top, the current host and rowsBusy are fields
// of mainWin (app/main_state).

// Creates the 120 row controls below the header line; returns rowsBottom.
int createRows(HWND window, HINSTANCE instance);
// Writes entry i into row r; a blank row when i is outside the table.
void refreshRow(int r, int i);
// refreshRow under rowsBusy; nothing when a refresh is already running.
void refreshRowGuarded(int r, int i);
// All rows from entry top on, under rowsBusy, which is always reset after,
// also when a missing row control stops the refresh early.
void refreshRows(HWND window, int top);
// Empties the response, shift, version, stratum and code cells of row r.
void clearRowResults(int r);
// Writes text into a row control; a control that could not be created is
// simply skipped. Owner-drawn cells draw from the host table: for them a text
// only makes them redraw.
void setRowText(HWND control, const char *text);
// WM_DRAWITEM of an owner-drawn row cell; top is the page top.
void drawCell(const DRAWITEMSTRUCT *item, int top);

// The host index row r stands for, or -1 when r is no row or the entry would
// lie beyond the host table.
int rowEntryIndex(int r);

// Address cell texts; each returns a buffer of its own that its next call
// overwrites.
const char *addressCellText(const char *address);
const char *resolveErrorText(int code);
