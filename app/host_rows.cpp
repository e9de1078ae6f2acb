// app/host_rows: creating, filling and drawing the main window's host rows.
//
// The owner-drawn cells (number, send, address, shift, delete) never show a
// window text: they are drawn from the host table on every WM_DRAWITEM, and
// writing a text to them only makes them redraw.
#include "app/host_rows.h"

#include <cstdio>
#include <cstring>

#include "app/main_layout.h"
#include "app/main_state.h"
#include "app/row_columns.h"
#include "hostlist/host_table.h"
#include "ntp/text/address_text.h"
#include "ntp/reply_summary.h"
#include "ntp/text/value_text.h"
#include "support/ascii_class.h"
#include "support/safe_format.h"

// Row r's control of column c; null when it could not be made.
static HWND &cellOf(const row_column &c, int r) { return (mainWin.Mh.*c.cells)[r]; }

int createRows(HWND window, HINSTANCE instance)
{
    const main_layout *l = &mainWin.layout;
    for (int r = 0; r < MAIN_ROWS; r++) {
        for (int k = 0; k < MAIN_COLUMNS; k++) {
            const row_column &c = ROW_COLUMNS[k];
            const column_span &span = l->columns[k];
            DWORD style = WS_CHILD | WS_VISIBLE | c.style | (c.draw ? BS_OWNERDRAW : 0);
            HWND &cell = cellOf(c, r);
            cell = CreateWindowExA(0, c.className, c.createText, style, span.x, rowTop(l, r), span.width,
                                   l->rowHeight, window, (HMENU)(uintptr_t)(c.base + r), instance, nullptr);
            if (!cell) {
                char label[64];
                sprint_d(label, sizeof label, c.failLabel, r);
                MessageBoxA(window, label, "error", MB_ICONWARNING);
            }
        }
    }
    InvalidateRect(window, nullptr, TRUE);
    return l->rowsBottom;
}

void setRowText(HWND control, const char *text)
{
    if (control)
        SetWindowTextA(control, text);
}

int rowEntryIndex(int r)
{
    if (r < 0 || r >= MAIN_ROWS)
        return -1;
    int i = mainWin.pageTop + r;
    return hlIndexValid(i) ? i : -1;
}

// A blank row's host field takes no typing: there is no entry to keep it.
static void setHostFieldWritable(int r, bool writable)
{
    if (mainWin.Mh.host[r])
        SendMessageA(mainWin.Mh.host[r], EM_SETREADONLY, writable ? FALSE : TRUE, 0);
}

void refreshRow(int r, int i)
{
    if (r < 0 || r >= MAIN_ROWS)
        return;
    const bool blank = !hlIndexValid(i);
    setHostFieldWritable(r, !blank);
    // Every cell is written, the owner-drawn ones too: the delete cell of a
    // blank row is drawn blank, so a row that shows an entry again must
    // redraw it.
    for (const row_column &c : ROW_COLUMNS)
        setRowText(cellOf(c, r), blank ? "" : c.text(i));
}

void refreshRowGuarded(int r, int i)
{
    if (mainWin.rowsBusy == 1)
        return;
    mainWin.rowsBusy = 1;
    refreshRow(r, i);
    mainWin.rowsBusy = 0;
}

void refreshRows(HWND window, int top)
{
    if (mainWin.rowsBusy == 1)
        return;
    mainWin.rowsBusy = 1;
    for (int r = 0; r < MAIN_ROWS; r++) {
        if (!mainWin.Mh.check[r]) {
            MessageBoxA(window, "Mh.check[]==NULL", "error", MB_OK);
            break;
        }
        refreshRow(r, top + r);
    }
    mainWin.rowsBusy = 0;
}

void clearRowResults(int r)
{
    if (r < 0 || r >= MAIN_ROWS)
        return;
    for (const row_column &c : ROW_COLUMNS)
        if (c.result)
            setRowText(cellOf(c, r), "");
}

const char *addressCellText(const char *address)
{
    static char text[4 + HL_ADDRESS_SIZE];
    const char *a = address ? address : "";
    if (strcmp(a, "127.0.0.1") == 0 || strcmp(a, "127.0.1") == 0 || strcmp(a, "127.1") == 0)
        snprintf(text, sizeof text, "%s", a);
    else if (isIpv4Text(a))
        snprintf(text, sizeof text, "%c %s", addressClass(a), a);
    else
        snprintf(text, sizeof text, "%s", a);
    return text;
}

const char *resolveErrorText(int code)
{
    static char text[48];
    const char *reason;
    switch (code) {
    case 11001: reason = " Aa NFound"; break;
    case 11002: reason = " NAa NFound"; break;
    case 11003: reason = " NR errors"; break;
    case 11004: reason = " Vn nodata"; break;
    default: reason = " error"; break;
    }
    snprintf(text, sizeof text, "%d %s", code, reason);
    return text;
}

// Fills the whole cell with a colour inside a thin frame of the current pen.
static void fillCell(HDC dc, const RECT *rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    SelectObject(dc, brush);
    Rectangle(dc, 0, 0, rect->right, rect->bottom);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

static SIZE textSize(HDC dc, const char *text)
{
    SIZE size = {0, 0};
    GetTextExtentPointA(dc, text, (int)strlen(text), &size);
    return size;
}

// A narrower font of the cell's face in which text takes at most room
// pixels, or null when even one of half the width does not do. Half, not
// more: in a proportional face capitals are much wider than the average
// character the columns are measured in, and "DEL" in Windows' system
// font needs about three fifths of the width to fit its cell.
static HFONT fittingFont(HDC dc, const char *text, int room)
{
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE full = textSize(dc, text);
    if (full.cx <= 0 || tm.tmAveCharWidth <= 0)
        return nullptr;
    const int smallest = (tm.tmAveCharWidth + 1) / 2;
    for (int width = tm.tmAveCharWidth * room / full.cx; width >= smallest && width > 0; width--) {
        LOGFONTA font{};
        font.lfWidth = width;
        font.lfHeight = -(tm.tmHeight * width / tm.tmAveCharWidth);
        HFONT narrow = CreateFontIndirectA(&font);
        if (!narrow)
            return nullptr;
        HGDIOBJ old = SelectObject(dc, narrow);
        SIZE size = textSize(dc, text);
        SelectObject(dc, old);
        if (size.cx <= room)
            return narrow;
        DeleteObject(narrow);
    }
    return nullptr;
}

// A cell's text keeps clear of the frame: a pixel to spare inside it on
// either side, centred in the height. A text too wide for that (such as
// "DEL" or a four-digit number, whose column is exactly as wide as their
// characters) is drawn in a narrower font; one that still does not fit
// shows its start, the cell's own clip cutting the rest.
static void cellText(HDC dc, const RECT *rect, const char *text)
{
    const int inset = 2;
    int room = rect->right - rect->left - 2 * inset;
    HFONT narrow = textSize(dc, text).cx > room ? fittingFont(dc, text, room) : nullptr;
    HGDIOBJ old = narrow ? SelectObject(dc, narrow) : nullptr;
    SIZE size = textSize(dc, text);
    int top = (rect->bottom - rect->top - size.cy) / 2;
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, rect->left + inset, rect->top + (top > 0 ? top : 0), text, (int)strlen(text));
    if (narrow) {
        SelectObject(dc, old);
        DeleteObject(narrow);
    }
}

static const COLORREF BLANK_CELL = RGB(224, 224, 224);

void drawNumberCell(HDC dc, const RECT *cell, int i, UINT itemState)
{
    (void)itemState;
    fillCell(dc, cell, i == mainWin.currentHost ? RGB(48, 255, 160) : BLANK_CELL);
    cellText(dc, cell, formatInt("%02d", i));
}

void drawSendCell(HDC dc, const RECT *cell, int i, UINT itemState)
{
    (void)itemState;
    COLORREF colour = RGB(93, 93, 94);
    if (hlNameStartsAlnum(i)) {
        if (hlBusy(i) == 1)
            colour = RGB(255, 128, 64);
        else if (is_ascii_digit(hlAddressMark(i)))
            colour = RGB(32, 255, 32);
    }
    fillCell(dc, cell, colour);
}

void drawShiftCell(HDC dc, const RECT *cell, int i, UINT itemState)
{
    (void)itemState;
    // An answer that may not set the clock is marked like a rejected input.
    fillCell(dc, cell,
             hlResp(i) >= 0 && ntp_source_fault(&hl_table[i]) ? (COLORREF)stateColour(-1)
                                                              : RGB(230, 230, 235));
    cellText(dc, cell, hlResp(i) >= 0 ? shiftText(hlShift(i)) : "-");
}

void drawDeleteCell(HDC dc, const RECT *cell, int i, UINT itemState)
{
    (void)i;
    fillCell(dc, cell, (itemState & ODS_SELECTED) ? RGB(32, 128, 255) : RGB(220, 220, 60));
    cellText(dc, cell, "DEL");
}

void drawAddressCell(HDC dc, const RECT *cell, int i, UINT itemState)
{
    (void)itemState;
    const char *address = hlAddressOf(i);
    int error = hlResolveError(i);
    COLORREF colour = error != 0            ? RGB(190, 130, 135)
                      : isIpv4Text(address) ? RGB(30, 200, 255)
                                            : RGB(100, 100, 150);
    fillCell(dc, cell, colour);
    if (!hlNameStartsAlnum(i))
        cellText(dc, cell, "-");
    else
        cellText(dc, cell, error == 0 ? addressCellText(address) : resolveErrorText(error));
}

void drawCell(const DRAWITEMSTRUCT *item, int top)
{
    if (!item)
        return;
    row_id where = splitRowId((int)item->CtlID);
    if (where.column < 0 || !ROW_COLUMNS[where.column].draw)
        return;
    HDC dc = item->hDC;
    const RECT *rect = &item->rcItem;
    int i = top + where.row;
    if (!hlIndexValid(i)) {
        // No entry behind this row: a plain cell without text.
        fillCell(dc, rect, BLANK_CELL);
        return;
    }
    ROW_COLUMNS[where.column].draw(dc, rect, i, item->itemState);
}
