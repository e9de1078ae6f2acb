// diag/debug_window: the "Debugwin" window that shows the debug store, with
// its vertical and horizontal scrolling.
#include "diag/debug_store.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/text_metrics.h"

namespace {

// One view shared by the window procedure and debug_window_view. WM_CREATE zeroes it, so every new
// window starts at the top left.
debug_view view;

// A font without height or width must not turn a division into a crash.
int at_least_one(int value) { return value > 0 ? value : 1; }

// Slots in use: the count until it reaches 512, and 512 from then on.
int filled_slots(void) { return (int)std::min<int64_t>(debug_count, DEBUG_LINES); }

// The step comes back already clamped, so vPos stays in 0..vMax. ScrollWindow moves the contents
// by cyChar per line, and UpdateWindow paints the uncovered strip at once.
void vertical_scroll(HWND hwnd, WPARAM wParam)
{
    int step = debug_view_vertical_step(&view, LOWORD(wParam), HIWORD(wParam));
    if (step == 0)
        return;
    view.vPos += step;
    ScrollWindow(hwnd, 0, -view.cyChar * step, nullptr, nullptr);
    SetScrollPos(hwnd, SB_VERT, view.vPos, TRUE);
    UpdateWindow(hwnd);
}

// The same as vertical_scroll in average character widths, but without UpdateWindow: the uncovered
// strip waits for the next WM_PAINT.
void horizontal_scroll(HWND hwnd, WPARAM wParam)
{
    int step = debug_view_horizontal_step(&view, LOWORD(wParam), HIWORD(wParam));
    if (step == 0)
        return;
    view.hPos += step;
    ScrollWindow(hwnd, -view.cxChar * step, 0, nullptr, nullptr);
    SetScrollPos(hwnd, SB_HORZ, view.hPos, TRUE);
}

void paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    int cyChar = at_least_one(view.cyChar);
    // Line i is drawn at y = cyChar * (1 - vPos + i), one line below the top edge; the -1 allows
    // for that margin. With vPos 10, cyChar 16 and a paint rectangle from 0 to 160, this gives
    // slots 9 up to 20, where slot 9 lands at y 0.
    int first = std::max(0, view.vPos + (int)ps.rcPaint.top / cyChar - 1);
    int last = std::min(filled_slots(), view.vPos + (int)ps.rcPaint.bottom / cyChar);
    for (int i = first; i < last; ++i) {
        // Lines are drawn in slot order. Once the store has wrapped, top to bottom is no longer
        // oldest to newest.
        const char *text = debug_lines[i].text;
        if (text != nullptr)
            TextOutA(dc, view.cxChar * (1 - view.hPos), view.cyChar * (1 - view.vPos + i), text,
                     (int)strlen(text));
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK debug_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        view = debug_view{};
        TEXTMETRICA tm = window_text_metrics(hwnd);
        debug_view_set_metrics(&view, &tm);
        return 0;
    }
    case WM_SIZE:
        // Ranges are computed only here, from the slots filled at resize time; dput only
        // invalidates the window, so the lines added later do not extend the scroll range.
        debug_view_resize(&view, LOWORD(lParam), HIWORD(lParam), filled_slots());
        SetScrollRange(hwnd, SB_VERT, 0, view.vMax, FALSE);
        SetScrollPos(hwnd, SB_VERT, view.vPos, TRUE);
        SetScrollRange(hwnd, SB_HORZ, 0, view.hMax, FALSE);
        SetScrollPos(hwnd, SB_HORZ, view.hPos, TRUE);
        return 0;
    case WM_VSCROLL: vertical_scroll(hwnd, wParam); return 0;
    case WM_HSCROLL: horizontal_scroll(hwnd, wParam); return 0;
    case WM_PAINT: paint(hwnd); return 0;
    case WM_DESTROY:
        // The handle is cleared only when it is this window. Posting quit ends the thread's
        // message loop.
        if (debug_window_handle == hwnd)
            debug_window_handle = nullptr;
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

void debug_view_set_metrics(debug_view *v, const TEXTMETRICA *tm)
{
    v->cxChar = tm->tmAveCharWidth;
    // When bit 0 of tmPitchAndFamily is set, capitals count as 1.5 average widths, otherwise as 1.
    // With cxChar 8 that gives cxCaps 12 or 8, and maxWidth 40*8 + 22*12 = 584.
    v->cxCaps = (tm->tmPitchAndFamily & 1 ? 3 : 2) * v->cxChar / 2;
    v->cyChar = tm->tmHeight + tm->tmExternalLeading;
    v->maxWidth = 40 * v->cxChar + 22 * v->cxCaps;
}

void debug_view_resize(debug_view *v, int cxClient, int cyClient, int lineCount)
{
    v->cxClient = cxClient;
    v->cyClient = cyClient;
    // Two lines beyond the visible whole lines. With 100 lines, cyClient 480 and cyChar 16, 30
    // lines fit, so vMax is 72.
    v->vMax = std::max(0, lineCount + 2 - cyClient / at_least_one(v->cyChar));
    v->vPos = std::min(v->vPos, v->vMax);
    // With maxWidth 584, cxClient 320 and cxChar 8: 2 + 264/8 = 35 character widths.
    v->hMax = std::max(0, 2 + (v->maxWidth - cxClient) / at_least_one(v->cxChar));
    v->hPos = std::min(v->hPos, v->hMax);
}

int debug_view_vertical_step(const debug_view *v, int code, int thumb)
{
    // Page size is the number of whole visible lines. The min and max below still move at least
    // one line when not even one line fits.
    int page = v->cyClient / at_least_one(v->cyChar);
    int step = 0;
    switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_PAGEUP: step = std::min(-1, -page); break;
    case SB_PAGEDOWN: step = std::max(1, page); break;
    // Vertical scrolling follows the thumb while it is dragged (SB_THUMBTRACK); horizontal
    // scrolling moves only when the thumb is released (SB_THUMBPOSITION).
    case SB_THUMBTRACK: step = thumb - v->vPos; break;
    case SB_TOP: step = -v->vPos; break;
    case SB_BOTTOM: step = v->vMax - v->vPos; break;
    default: break;
    }
    // Keeps vPos + step within 0..vMax. At vPos 70 with vMax 72, a 30-line page down returns 2.
    return std::max(-v->vPos, std::min(step, v->vMax - v->vPos));
}

int debug_view_horizontal_step(const debug_view *v, int code, int thumb)
{
    int step = 0;
    switch (code) {
    case SB_LINELEFT: step = -1; break;
    case SB_LINERIGHT: step = 1; break;
    case SB_PAGELEFT: step = -8; break;
    case SB_PAGERIGHT: step = 8; break;
    case SB_THUMBPOSITION: step = thumb - v->hPos; break;
    default: break;
    }
    // A horizontal page is a fixed 8 average character widths.
    return std::max(-v->hPos, std::min(step, v->hMax - v->hPos));
}

const debug_view *debug_window_view(void) { return &view; }

HWND debug_window_open(HINSTANCE instance)
{
    // Opened only once and in append mode, so earlier contents stay. If fopen fails the pointer
    // stays null, and dput then skips the file.
    if (debug_dump == nullptr)
        debug_dump = fopen(DEBUG_DUMP_FILE, "a");

    // Set even when registration fails, so registration is tried only once per process.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = debug_procedure;
        wc.hInstance = instance;
        wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "Debugwin";
        RegisterClassExA(&wc);  // a failure shows when creating
        registered = true;
    }

    // No WS_VISIBLE: the window stays hidden until debug_log_start shows it. A failed creation
    // stores null.
    debug_window_handle =
        CreateWindowExA(0, "Debugwin", "Debugwin", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                        CW_USEDEFAULT, CW_USEDEFAULT, 320, 480, nullptr, nullptr, instance, nullptr);
    return debug_window_handle;
}

HWND debug_log_start(HINSTANCE instance, int level, int cmdShow)
{
    if (level <= 0)
        return nullptr;
    HWND window = debug_window_open(instance);
    debug_set_level(level);
    if (window != nullptr) {
        ShowWindow(window, cmdShow);
        UpdateWindow(window);
    }
    // Level 1 passes here, because any level that reaches this line is 1 or above.
    dput(1, "debug lev = 2");
    return window;
}
