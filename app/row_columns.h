// app/row_columns: the columns of the main window's host rows in one table,
// ROW_COLUMNS, left to right — for each its controls' id base, class, style
// and first text, its width and header text, what a refresh writes into it,
// whether clearing a row's result empties it, and how it is drawn when it is
// owner-drawn. The layout, the row creation, the refresh, the header line,
// the cell drawing and splitRowId all read this table.
//
// A new display column is an id base (app/main_ids.h), a table of its
// controls in main_row_controls, and one row of ROW_COLUMNS with its text
// function (app/row_columns.cpp).
#pragma once

#include <iterator>

#include "app/main_ids.h"
#include "platform/ui/ui.h"

// The row controls (Mh), one table per column, row r in slot r (the first
// MAIN_ROWS of MAIN_ROW_SLOTS used); null where a control could not be made.
struct main_row_controls {
    HWND resolve[MAIN_ROW_SLOTS];
    HWND host[MAIN_ROW_SLOTS];
    HWND check[MAIN_ROW_SLOTS];
    HWND ipv4[MAIN_ROW_SLOTS];
    HWND respo[MAIN_ROW_SLOTS];
    HWND shift[MAIN_ROW_SLOTS];
    HWND vn[MAIN_ROW_SLOTS];
    HWND stratum[MAIN_ROW_SLOTS];
    HWND code[MAIN_ROW_SLOTS];
    HWND del[MAIN_ROW_SLOTS];
};

// A width of chars average character widths plus pixels.
struct column_width {
    int chars;
    int pixels;
};

// Width rules are written with the sample text they must hold.
constexpr int sampleChars(const char *sample)
{
    int n = 0;
    while (sample[n] != '\0')
        n++;
    return n;
}

struct row_column {
    int base;                                          // row r's control has the id base + r
    HWND (main_row_controls::*cells)[MAIN_ROW_SLOTS];  // its table of Mh
    const char *className;
    DWORD style;             // besides WS_CHILD and WS_VISIBLE (and BS_OWNERDRAW)
    const char *createText;  // the text the control is made with
    const char *failLabel;   // box text when row r's control cannot be made ("%d": r)
    column_width width;
    const char *header;  // on the header line at the column's x; null: none
    // What a refresh writes into the cell for host entry i (a blank row gets
    // the empty text).
    const char *(*text)(int i);
    bool result;  // emptied when the row's result is cleared
    // An owner-drawn cell (BS_OWNERDRAW) is drawn from host entry i, never
    // from its text, which only makes it redraw; null for a plain control.
    void (*draw)(HDC dc, const RECT *cell, int i, UINT itemState);
};

// The texts a refresh writes (app/row_columns.cpp).
const char *rowNumberText(int i);    // "%4d"
const char *rowNameText(int i);      // the name; empty for a free entry
const char *rowResponseText(int i);  // the response; "-" without a dotted address
const char *rowShiftText(int i);     // shiftText after an answer; else "-"
const char *rowVersionText(int i);
const char *rowStratumText(int i);
const char *rowCodeText(int i);

// The owner-drawn cells (app/host_rows.cpp).
void drawNumberCell(HDC dc, const RECT *cell, int i, UINT itemState);
void drawSendCell(HDC dc, const RECT *cell, int i, UINT itemState);
void drawAddressCell(HDC dc, const RECT *cell, int i, UINT itemState);
void drawShiftCell(HDC dc, const RECT *cell, int i, UINT itemState);
void drawDeleteCell(HDC dc, const RECT *cell, int i, UINT itemState);

// Each column starts one character width after the previous one ends; the
// first at x = 10. The host name column's header is the host count with its
// label, painted by the window (app/main_window.cpp).
// clang-format off
inline constexpr row_column ROW_COLUMNS[] = {
    {ID_ROW_RESOLVE, &main_row_controls::resolve, "BUTTON", 0, "DNS", "RESOLVE[%d] BT",
     {sampleChars("DNS") + 1, 0}, "DNS", rowNumberText, false, drawNumberCell},
    {ID_ROW_HOST, &main_row_controls::host, "EDIT", WS_BORDER | ES_AUTOHSCROLL, " - ",
     "HOST[%d] area", {18, 1}, nullptr, rowNameText, false, nullptr},
    {ID_ROW_CHECK, &main_row_controls::check, "BUTTON", 0, "!", "CHECK[%d] BT",
     {sampleChars("  ") + 1, 0}, "send", [](int) { return " ! "; }, false, drawSendCell},
    {ID_ROW_IPV4, &main_row_controls::ipv4, "BUTTON", WS_BORDER, "  -  ", "IPV4[%d] button",
     {sampleChars("A 123.567.901.345"), 1}, nullptr, [](int) { return "--ipv4--"; }, false,
     drawAddressCell},
    {ID_ROW_RESPONSE, &main_row_controls::respo, "STATIC", WS_BORDER, " -", "respo[%d] edit",
     {sampleChars("response"), 0}, "response", rowResponseText, true, nullptr},
    {ID_ROW_SHIFT, &main_row_controls::shift, "BUTTON", 0, " -", "shift[%d] edit", {8, 0},
     "shift", rowShiftText, true, drawShiftCell},
    // The version and stratum columns are two characters wide: centred, a
    // text such as "x2" keeps both its characters inside the frame.
    {ID_ROW_VERSION, &main_row_controls::vn, "STATIC", WS_BORDER | SS_CENTER, " -", "vn[%d] edit",
     {2, 0}, "vn", rowVersionText, true, nullptr},
    {ID_ROW_STRATUM, &main_row_controls::stratum, "STATIC", WS_BORDER | SS_CENTER, " -",
     "stratum[%d] edit", {2, 0}, "st", rowStratumText, true, nullptr},
    {ID_ROW_CODE, &main_row_controls::code, "BUTTON", WS_BORDER, "UNKNOWN", "code[%d] edit",
     {sampleChars("123.567.901.345"), 1}, "CODE/HOST", rowCodeText, true, nullptr},
    {ID_ROW_DELETE, &main_row_controls::del, "BUTTON", 0, "DEL", "waht[%d] edit",
     {sampleChars("DEL"), 0}, nullptr, [](int) { return "DEL"; }, false, drawDeleteCell},
};
// clang-format on
inline constexpr int MAIN_COLUMNS = (int)std::size(ROW_COLUMNS);

// No two columns may share an id: each owns base .. base + MAIN_ROW_SLOTS - 1.
constexpr bool rowIdsApart(void)
{
    for (int a = 0; a < MAIN_COLUMNS; a++)
        for (int b = a + 1; b < MAIN_COLUMNS; b++) {
            int distance = ROW_COLUMNS[a].base - ROW_COLUMNS[b].base;
            if (distance < MAIN_ROW_SLOTS && -distance < MAIN_ROW_SLOTS)
                return false;
        }
    return true;
}
static_assert(rowIdsApart(), "two row columns share control ids");

// The column of a row control's id (its index in ROW_COLUMNS), the column's
// id base and the row (slot); -1 / -1 / -1 when the id belongs to no row slot.
struct row_id {
    int base;
    int row;
    int column;
};
inline row_id splitRowId(int id)
{
    for (int k = 0; k < MAIN_COLUMNS; k++) {
        int row = id - ROW_COLUMNS[k].base;
        if (row >= 0 && row < MAIN_ROW_SLOTS)
            return {ROW_COLUMNS[k].base, row, k};
    }
    return {-1, -1, -1};
}
