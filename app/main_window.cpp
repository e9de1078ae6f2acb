// app/main_window: the main window's class, procedure, creation and painting.
//
// Every position comes from mainWin.layout, computed once at creation from the
// default font; a resize lays nothing out again.
#include "app/main_window.h"

#include <cstdio>
#include <cstring>

#include "app/host_rows.h"
#include "app/main_commands.h"
#include "app/main_ids.h"
#include "app/main_layout.h"
#include "app/main_state.h"
#include "app/row_columns.h"
#include "hostlist/host_file.h"
#include "hostlist/host_table.h"
#include "ntp/resolve_workers.h"
#include "ntp/text/value_text.h"
#include "platform/ui/text_metrics.h"

// The one state record of the main window; createMain resets it each time a window of this class
// is created.
main_window_state mainWin;

static const char MAIN_CLASS[] = "MAIN";
// Set only after RegisterClassExA succeeds, so a failed registration is tried again on the next
// call.
static bool mainClassRegistered;

// Registers the class "MAIN" once per process (later calls do nothing).
static void registerMainClass(HINSTANCE instance)
{
    if (mainClassRegistered)
        return;
    HICON icon = LoadIconA(instance, "TIKORAICON");
    // A missing icon only warns; the class is still registered, with no icon.
    if (!icon)
        MessageBoxA(nullptr, "cannot load ICON", "error", MB_ICONWARNING);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = mainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = icon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // System colour indices are given as a brush with one added.
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
    wc.lpszMenuName = "MainMenu";
    wc.lpszClassName = MAIN_CLASS;
    if (!RegisterClassExA(&wc)) {
        MessageBoxA(nullptr, "cannot regist window", "error", MB_ICONWARNING);
        return;
    }
    mainClassRegistered = true;
}

HWND createMainWindow(HINSTANCE instance)
{
    registerMainClass(instance);
    // The default position and size stand only until WM_CREATE moves the window to the screen's
    // corner at its layout size.
    return CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, MAIN_CLASS, "Tikora", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
}

static HWND createControl(HWND window, HINSTANCE instance, const char *className, const char *text,
                          const layout_box &box, int id, const char *failLabel)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE, box.x, box.y, box.width,
                                   box.height, window, (HMENU)(uintptr_t)id, instance, nullptr);
    // A failure shows failLabel and returns null; creation goes on without that control.
    if (!control)
        MessageBoxA(window, failLabel, "error", MB_ICONWARNING);
    return control;
}

// The window's own state starts afresh with the window.
static void resetMainState(void) { mainWin = main_window_state{}; }

static void createMain(HWND window, const CREATESTRUCTA *cs)
{
    // The state is reset and the host file read before any control is made, so the first refresh
    // already shows the entries.
    resetMainState();
    initHl();
    readHl(HOST_FILE_NAME);

    // W and H come from the window's default font; every position follows from them.
    TEXTMETRICA tm = window_text_metrics(window);
    mainWin.mainInstance = cs ? cs->hInstance : nullptr;
    mainWin.layout = computeMainLayout(tm.tmAveCharWidth, tm.tmHeight);
    const main_layout &l = mainWin.layout;
    MoveWindow(window, 0, 0, l.windowWidth, l.windowHeight, TRUE);

    createControl(window, mainWin.mainInstance, "BUTTON", "Prev", l.prev, ID_PREV, "PREV BT");
    createControl(window, mainWin.mainInstance, "BUTTON", "Next", l.next, ID_NEXT, "NEXT BT");
    createControl(window, mainWin.mainInstance, "BUTTON", "ADJUST->", l.adjust, ID_ADJUST, "PCADJUST BT");
    createControl(window, mainWin.mainInstance, "BUTTON", "timeout", l.timeoutButton, ID_TIMEOUT_BUTTON,
                  "TIMEOUT_S BT");
    // The handle is kept for the timeout commands; "%4d" pads, so 500 shows as " 500".
    mainWin.timeoutEntryControl =
        createControl(window, mainWin.mainInstance, "EDIT", formatInt("%4d", mainWin.timeoutMs),
                      l.timeoutEntry, ID_TIMEOUT_ENTRY, "TIMEOUT_E edit");

    createRows(window, mainWin.mainInstance);
    refreshRows(window, mainWin.pageTop);
    // Set last: until then mainCommand drops every command but the menu items.
    mainWin.mainReady = 1;
}

const char *pendingShiftText(double seconds)
{
    static char text[64];
    // For 1.5 this gives "      +1.500 sec", the number padded to twelve characters.
    snprintf(text, sizeof text, "%+12.3f sec", seconds);
    return text;
}

const char *pendingShiftShown(HDC dc, double seconds, int width)
{
    // Right-aligned, a number too wide for the box would lose its sign and
    // leading digits off the left edge: -1000000000 would read as a billion
    // seconds forward.
    const char *text = pendingShiftText(seconds);
    SIZE size{};
    // When the width cannot be measured, the shorter text of shiftText is used as well.
    if (GetTextExtentPointA(dc, text, (int)strlen(text), &size) && size.cx <= width)
        return text;
    return shiftText(seconds);
}

const char *hostCountText(int count)
{
    static char text[16];
    snprintf(text, sizeof text, "%3d   ", count);
    // Cut to five characters, the room before the label at x + 5W: 7 gives "  7  ", 1024 gives
    // "1024 ".
    text[5] = '\0';
    return text;
}

// Zero and one take the singular.
const char *hostCountLabel(int count) { return count > 1 ? "NTP HOSTs" : "NTP HOST"; }

const char *clockText(const SYSTEMTIME *utc)
{
    static char text[16];
    // Each field is kept to two digits, so the text is at most eight characters and a trailing
    // space.
    snprintf(text, sizeof text, "%02d:%02d:%02d ", utc->wHour % 100, utc->wMinute % 100, utc->wSecond % 100);
    return text;
}

static void textOn(HDC dc, int x, int y, const char *text, COLORREF background)
{
    SetBkColor(dc, background);
    TextOutA(dc, x, y, text, (int)strlen(text));
}

static RECT boxRect(const layout_box &box)
{
    return RECT{box.x, box.y, box.x + box.width, box.y + box.height};
}

static const COLORREF HEADER_BLUE = RGB(160, 160, 255);
static const COLORREF PALE_GREEN = RGB(100, 255, 200);

void paintMain(HDC dc)
{
    const main_layout &l = mainWin.layout;
    const int W = l.W;
    const int H = l.H;

    // The background of the "ms" label takes the colour of timeoutState.
    textOn(dc, l.msX, l.timeoutEntry.y, "ms", (COLORREF)stateColour(mainWin.timeoutState));

    SetBkColor(dc, PALE_GREEN);
    RECT shift = boxRect(l.pendingShift);
    // Drawn right-aligned in its box; pendingShiftShown picks a text that fits the box's width.
    DrawTextA(dc, pendingShiftShown(dc, mainWin.pendingShift, l.pendingShift.width), -1, &shift, DT_RIGHT);

    int count = countHl();
    const int y = l.headerY;
    for (int k = 0; k < MAIN_COLUMNS; k++) {
        const int x = l.columns[k].x;
        // The host column's header is the host count and its label instead of a fixed text.
        if (ROW_COLUMNS[k].base == ID_ROW_HOST) {
            textOn(dc, x, y, hostCountText(count), PALE_GREEN);
            textOn(dc, x + 5 * W, y, hostCountLabel(count), HEADER_BLUE);
        } else if (ROW_COLUMNS[k].header)
            textOn(dc, x, y, ROW_COLUMNS[k].header, HEADER_BLUE);
    }

    // The hint is shown only until the first accepted resolve command.
    if (mainWin.resolveClicks < 1) {
        // An arrowhead at the number column with a tail curving down to the
        // right; fixed pixel steps that do not follow the font.
        static const POINT steps[7] = {{0, 0}, {20, 20}, {-40, 2}, {20, -20}, {10, 30}, {50, 4}, {50, -2}};
        POINT points[7];
        POINT p = {10 + 2 * W, l.rowsBottom + H / 3};
        // The steps add up from the start point: with W = 8 the start is x 26, and the points run
        // (26, y), (46, y+20), (6, y+22), (26, y+2), (36, y+32) and on.
        for (int k = 0; k < 7; k++) {
            p.x += steps[k].x;
            p.y += steps[k].y;
            points[k] = p;
        }
        Polyline(dc, points, 7);
        // The label begins at the tail's last point, 110 pixels right of and 34 below the
        // arrowhead, centred on it in height.
        textOn(dc, points[0].x + 110, points[0].y + 34 - H / 2, "resolve host and Send packet",
               RGB(0, 128, 0));
    }
}

void drawClock(HWND window)
{
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    // Drawn straight to the window outside WM_PAINT, so each timer tick updates the clock without
    // a repaint; the DC must be released.
    HDC dc = GetDC(window);
    if (!dc)
        return;
    SetBkColor(dc, PALE_GREEN);
    RECT clock = boxRect(mainWin.layout.clock);
    DrawTextA(dc, clockText(&utc), -1, &clock, 0);
    RECT zone = boxRect(mainWin.layout.clockZone);
    DrawTextA(dc, "UTC", -1, &zone, 0);
    ReleaseDC(window, dc);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: createMain(window, (const CREATESTRUCTA *)lParam); return 0;
    // Destroying the main window ends the message loop.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc)
            paintMain(dc);
        EndPaint(window, &ps);
        return 0;
    }
    // Owner-drawn row cells are drawn from the entries of the page now shown.
    case WM_DRAWITEM: drawCell((const DRAWITEMSTRUCT *)lParam, mainWin.pageTop); return 0;
    case WM_TIMER: drawClock(window); return 0;
    case WM_COMMAND: mainCommand(window, wParam); return 0;
    case WM_RESOLVED:
    case WM_RESOLVE_FAILED: resolveResult(window, message, (int)wParam, (int)lParam); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
