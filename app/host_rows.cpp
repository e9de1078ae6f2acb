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
#include "app/main_state.h"
#include "hostlist/host_table.h"
#include "ntp/address_text.h"
#include "ntp/reply_summary.h"
#include "ntp/value_text.h"
#include "support/safe_format.h"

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
    {mainWin.Mh.resolve, "BUTTON", ID_ROW_RESOLVE, "DNS", BS_OWNERDRAW, COLUMN_RESOLVE, "RESOLVE[%d] BT"},
    {mainWin.Mh.host, "EDIT", ID_ROW_HOST, " - ", WS_BORDER | ES_AUTOHSCROLL, COLUMN_HOST, "HOST[%d] area"},
    {mainWin.Mh.check, "BUTTON", ID_ROW_CHECK, "!", BS_OWNERDRAW, COLUMN_CHECK, "CHECK[%d] BT"},
    {mainWin.Mh.ipv4, "BUTTON", ID_ROW_IPV4, "  -  ", BS_OWNERDRAW | WS_BORDER, COLUMN_IPV4,
     "IPV4[%d] button"},
    {mainWin.Mh.respo, "STATIC", ID_ROW_RESPONSE, " -", WS_BORDER, COLUMN_RESPONSE, "respo[%d] edit"},
    {mainWin.Mh.shift, "BUTTON", ID_ROW_SHIFT, " -", BS_OWNERDRAW, COLUMN_SHIFT, "shift[%d] edit"},
    // The version and stratum columns are two characters wide: centred, a
    // text such as "x2" keeps both its characters inside the frame.
    {mainWin.Mh.vn, "STATIC", ID_ROW_VERSION, " -", WS_BORDER | SS_CENTER, COLUMN_VERSION, "vn[%d] edit"},
    {mainWin.Mh.stratum, "STATIC", ID_ROW_STRATUM, " -", WS_BORDER | SS_CENTER, COLUMN_STRATUM,
     "stratum[%d] edit"},
    {mainWin.Mh.code, "BUTTON", ID_ROW_CODE, "UNKNOWN", WS_BORDER, COLUMN_CODE, "code[%d] edit"},
    {mainWin.Mh.del, "BUTTON", ID_ROW_DELETE, "DEL", BS_OWNERDRAW, COLUMN_DELETE, "waht[%d] edit"},
};

int createRows(HWND window, HINSTANCE instance)
{
    const main_layout *l = &mainWin.layout;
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
    if (!hlIndexValid(i)) {
        setHostFieldWritable(r, false);
        for (const row_control_spec &c : rowControls)
            setRowText(c.slots[r], "");
        return;
    }
    setHostFieldWritable(r, true);
    // The delete cell of a blank row is drawn blank, so a row that shows an
    // entry again must redraw it too.
    setRowText(mainWin.Mh.del[r], "DEL");
    setRowText(mainWin.Mh.resolve[r], formatInt("%4d", i));
    setRowText(mainWin.Mh.host[r], hlName(i) ? hlName(i) : "");
    setRowText(mainWin.Mh.check[r], " ! ");
    int valid = isIpv4Text(hlAddressOf(i));
    setRowText(mainWin.Mh.ipv4[r], "--ipv4--");
    setRowText(mainWin.Mh.respo[r], valid ? hlRespText(hlResp(i)) : "-");
    setRowText(mainWin.Mh.shift[r], hlResp(i) >= 0 && valid ? shiftText(hlShift(i)) : "-");
    setRowText(mainWin.Mh.vn[r], hlVnText(hlVn(i)));
    setRowText(mainWin.Mh.stratum[r], hlStratumText(hlStratum(i)));
    setRowText(mainWin.Mh.code[r], hlCode(i));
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
    setRowText(mainWin.Mh.respo[r], "");
    setRowText(mainWin.Mh.shift[r], "");
    setRowText(mainWin.Mh.vn[r], "");
    setRowText(mainWin.Mh.stratum[r], "");
    setRowText(mainWin.Mh.code[r], "");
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
// pixels, or null when even one of two thirds of the width does not do.
static HFONT fittingFont(HDC dc, const char *text, int room)
{
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE full = textSize(dc, text);
    if (full.cx <= 0 || tm.tmAveCharWidth <= 0)
        return nullptr;
    const int smallest = (2 * tm.tmAveCharWidth + 2) / 3;
    for (int width = tm.tmAveCharWidth * room / full.cx; width >= smallest && width > 0;
         width--) {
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
        fillCell(dc, rect, i == mainWin.currentHost ? RGB(48, 255, 160) : BLANK_CELL);
        cellText(dc, rect, formatInt("%02d", i));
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
        cellText(dc, rect, hlResp(i) >= 0 ? shiftText(hlShift(i)) : "-");
        break;
    case ID_ROW_DELETE:
        fillCell(dc, rect,
                 (item->itemState & ODS_SELECTED) ? RGB(32, 128, 255) : RGB(220, 220, 60));
        cellText(dc, rect, "DEL");
        break;
    case ID_ROW_IPV4: {
        const char *address = hlAddressOf(i);
        int error = hlResolveError(i);
        COLORREF colour = error != 0            ? RGB(190, 130, 135)
                          : isIpv4Text(address) ? RGB(30, 200, 255)
                                                : RGB(100, 100, 150);
        fillCell(dc, rect, colour);
        if (!hlNameStartsAlnum(i))
            cellText(dc, rect, "-");
        else
            cellText(dc, rect, error == 0 ? addressCellText(address) : resolveErrorText(error));
        break;
    }
    }
}
