// app/host_rows: creating, filling and drawing the main window's host rows.
//
// The owner-drawn cells (number, send, address, shift, delete) never show a
// window text: they are drawn from the host table on every WM_DRAWITEM, and
// writing a text to them only makes them redraw.
#include "app/host_rows.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/main_layout.h"
#include "hostlist/host_table.h"
#include "ntp/address_text.h"
#include "ntp/reply_summary.h"
#include "ntp/value_text.h"
#include "support/safe_format.h"

main_row_controls Mh;
int pageTop = 0;
int currentHost = -1;
int rowsBusy = 0;

static HWND rowsWindow;  // the main window, owner of the failure boxes

struct row_control_spec {
    HWND *slots;
    const char *className;
    int base;
    const char *text;
    DWORD style;
    main_column column;
    const char *failLabel;
};

static const row_control_spec rowControls[] = {
    {Mh.resolve, "BUTTON", ID_ROW_RESOLVE, "DNS", BS_OWNERDRAW, COLUMN_RESOLVE, "RESOLVE[%d] BT"},
    {Mh.host, "EDIT", ID_ROW_HOST, " - ", WS_BORDER | ES_AUTOHSCROLL, COLUMN_HOST, "HOST[%d] area"},
    {Mh.check, "BUTTON", ID_ROW_CHECK, "!", BS_OWNERDRAW, COLUMN_CHECK, "CHECK[%d] BT"},
    {Mh.ipv4, "BUTTON", ID_ROW_IPV4, "  -  ", BS_OWNERDRAW | WS_BORDER, COLUMN_IPV4,
     "IPV4[%d] button"},
    {Mh.respo, "STATIC", ID_ROW_RESPONSE, " -", WS_BORDER, COLUMN_RESPONSE, "respo[%d] edit"},
    {Mh.shift, "BUTTON", ID_ROW_SHIFT, " -", BS_OWNERDRAW, COLUMN_SHIFT, "shift[%d] edit"},
    {Mh.vn, "STATIC", ID_ROW_VERSION, " -", WS_BORDER, COLUMN_VERSION, "vn[%d] edit"},
    {Mh.stratum, "STATIC", ID_ROW_STRATUM, " -", WS_BORDER, COLUMN_STRATUM, "stratum[%d] edit"},
    {Mh.code, "BUTTON", ID_ROW_CODE, "UNKNOWN", WS_BORDER, COLUMN_CODE, "code[%d] edit"},
    {Mh.del, "BUTTON", ID_ROW_DELETE, "DEL", BS_OWNERDRAW, COLUMN_DELETE, "waht[%d] edit"},
};

int createRows(HWND window, HINSTANCE instance)
{
    rowsWindow = window;
    const main_layout *l = &mainLayout;
    for (int r = 0; r < MAIN_ROWS; r++) {
        for (const row_control_spec &c : rowControls) {
            const column_span &span = l->columns[c.column];
            c.slots[r] = CreateWindowExA(0, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style,
                                         span.x, rowTop(l, r), span.width, l->rowHeight, window,
                                         (HMENU)(uintptr_t)(c.base + r), instance, nullptr);
            if (!c.slots[r]) {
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
    int i = pageTop + r;
    return hlIndexValid(i) ? i : -1;
}

void refreshRow(int r, int i)
{
    if (r < 0 || r >= MAIN_ROWS)
        return;
    if (!hlIndexValid(i)) {
        for (const row_control_spec &c : rowControls)
            setRowText(c.slots[r], "");
        return;
    }
    setRowText(Mh.resolve[r], formatInt("%4d", i));
    setRowText(Mh.host[r], hlName(i) ? hlName(i) : "");
    setRowText(Mh.check[r], " ! ");
    int valid = isIpv4Text(hlAddressOf(i));
    setRowText(Mh.ipv4[r], "--ipv4--");
    setRowText(Mh.respo[r], valid ? hlRespText(hlResp(i)) : "-");
    setRowText(Mh.shift[r], hlResp(i) >= 0 && valid ? shiftText(hlShift(i)) : "-");
    setRowText(Mh.vn[r], hlVnText(hlVn(i)));
    setRowText(Mh.stratum[r], hlStratumText(hlStratum(i)));
    setRowText(Mh.code[r], hlCode(i));
}

void refreshRowGuarded(int r, int i)
{
    if (rowsBusy == 1)
        return;
    rowsBusy = 1;
    refreshRow(r, i);
    rowsBusy = 0;
}

void refreshRows(HWND window, int top)
{
    if (rowsBusy == 1)
        return;
    rowsBusy = 1;
    for (int r = 0; r < MAIN_ROWS; r++) {
        if (!Mh.check[r]) {
            MessageBoxA(window, "Mh.check[]==NULL", "error", MB_OK);
            break;
        }
        refreshRow(r, top + r);
    }
    rowsBusy = 0;
}

void clearRowResults(int r)
{
    if (r < 0 || r >= MAIN_ROWS)
        return;
    setRowText(Mh.respo[r], "");
    setRowText(Mh.shift[r], "");
    setRowText(Mh.vn[r], "");
    setRowText(Mh.stratum[r], "");
    setRowText(Mh.code[r], "");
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

static void cellText(HDC dc, const char *text)
{
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 0, 0, text, (int)strlen(text));
}

static const COLORREF BLANK_CELL = RGB(224, 224, 224);

void drawCell(const DRAWITEMSTRUCT *item, int top)
{
    if (!item)
        return;
    row_id where = splitRowId((int)item->CtlID);
    if (where.base != ID_ROW_RESOLVE && where.base != ID_ROW_CHECK &&
        where.base != ID_ROW_SHIFT && where.base != ID_ROW_DELETE && where.base != ID_ROW_IPV4)
        return;
    HDC dc = item->hDC;
    const RECT *rect = &item->rcItem;
    int i = top + where.row;
    if (!hlIndexValid(i)) {
        // No entry behind this row: a plain cell without text.
        fillCell(dc, rect, BLANK_CELL);
        return;
    }

    switch (where.base) {
    case ID_ROW_RESOLVE:
        fillCell(dc, rect, i == currentHost ? RGB(48, 255, 160) : BLANK_CELL);
        cellText(dc, formatInt("%02d", i));
        break;
    case ID_ROW_CHECK: {
        COLORREF colour = RGB(93, 93, 94);
        if (hlNameStartsAlnum(i)) {
            if (hlBusy(i) == 1)
                colour = RGB(255, 128, 64);
            else if (isdigit((unsigned char)hlAddressMark(i)))
                colour = RGB(32, 255, 32);
        }
        fillCell(dc, rect, colour);
        break;
    }
    case ID_ROW_SHIFT:
        // An answer that may not set the clock is marked like a rejected input.
        fillCell(dc, rect, hlResp(i) >= 0 && ntp_source_fault(&hl_table[i]) ? (COLORREF)stateColour(-1)
                                                                           : RGB(230, 230, 235));
        cellText(dc, hlResp(i) >= 0 ? shiftText(hlShift(i)) : "-");
        break;
    case ID_ROW_DELETE:
        fillCell(dc, rect,
                 (item->itemState & ODS_SELECTED) ? RGB(32, 128, 255) : RGB(220, 220, 60));
        cellText(dc, "DEL");
        break;
    case ID_ROW_IPV4: {
        const char *address = hlAddressOf(i);
        int error = hlResolveError(i);
        COLORREF colour = error != 0            ? RGB(190, 130, 135)
                          : isIpv4Text(address) ? RGB(30, 200, 255)
                                                : RGB(100, 100, 150);
        fillCell(dc, rect, colour);
        if (!hlNameStartsAlnum(i))
            cellText(dc, "-");
        else
            cellText(dc, error == 0 ? addressCellText(address) : resolveErrorText(error));
        break;
    }
    }
}
