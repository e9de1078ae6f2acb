// explain/explain_window: the Explain window of text lines and underlined web
// links, its nested message loop, and its link boxes for hover and click.
#include "explain/explain_window.h"

#include "dialogs/creation_failure.h"
#include "platform/process/process.h"
#include "platform/ui/text_metrics.h"
#include "support/safe_format.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Every link's double underline is drawn in this colour, and hover redraws each underline in it
// except the one under the pointer, which gets HOVER_COLOUR.
constexpr COLORREF LINK_COLOUR = RGB(0, 32, 255);
constexpr COLORREF HOVER_COLOUR = RGB(255, 0, 32);

// Nested openings each add a window; more than this at once are refused.
constexpr int EXPLAIN_WINDOWS_MAX = 64;

// Where a link was drawn; a box without text is empty and ends the table.
struct link_box {
    // Points into the owning record's links copy, so it stays valid exactly as long as that record
    // does; hover and click stop at the first box whose text is null.
    const char *text;  // the owning window's copy of the link
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// One open Explain window with everything it shows. It owns its copies, so
// a later opening never takes the content from under an earlier window.
struct explain_window {
    // Set only in WM_CREATE, so it is null between new_window and the creation message; window_of
    // and explain_windows_open both go by it.
    HWND hwnd;
    char **lines;  // null-terminated
    char **links;  // null-terminated
    // Filled only by paint, so before the first WM_PAINT every box is zero and mouse moves and
    // clicks find nothing.
    link_box boxes[EXPLAIN_LINK_BOXES];
    int char_height;  // h: tmHeight of the window's font
    int char_width;   // w: tmAveCharWidth
};

// The table of live records; a null slot is free and slot_of(nullptr) finds one, so a 65th window
// open at the same time is refused in new_window.
explain_window *explain_windows[EXPLAIN_WINDOWS_MAX];
// Set before the first attempt, so a failed RegisterClassExA is reported once and never retried;
// each later CreateWindowExA then fails and shows its own creation error.
bool class_registration_attempted = false;

const char EXPLAIN_CLASS[] = "Explain";

void free_list(char **list)
{
    if (list == nullptr)
        return;
    for (char **entry = list; *entry != nullptr; ++entry)
        free(*entry);
    free(list);
}

// A null-terminated copy of a null-terminated list (a null list is empty).
char **copy_list(const char *const list[])
{
    size_t count = 0;
    while (list != nullptr && list[count] != nullptr)
        ++count;
    // calloc zeroes the array, so the terminator and every entry not yet filled are null; when the
    // second of three copies fails, free_list frees the first, stops at the null, and frees the
    // array.
    char **copy = static_cast<char **>(calloc(count + 1, sizeof(char *)));
    if (copy == nullptr)
        return nullptr;
    for (size_t i = 0; i < count; ++i) {
        const size_t size = strlen(list[i]) + 1;
        copy[i] = static_cast<char *>(malloc(size));
        if (copy[i] != nullptr)
            memcpy(copy[i], list[i], size);
        if (copy[i] == nullptr) {
            free_list(copy);
            return nullptr;
        }
    }
    return copy;
}

void free_window(explain_window *window)
{
    free_list(window->lines);
    free_list(window->links);
    free(window);
}

// With nullptr this returns the first free slot, and -1 when all are taken.
int slot_of(const explain_window *window)
{
    for (int i = 0; i < EXPLAIN_WINDOWS_MAX; ++i) {
        if (explain_windows[i] == window)
            return i;
    }
    return -1;
}

// A null handle or a window without a record gives null, which every message handler treats as a
// window with nothing to show.
explain_window *window_of(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    for (explain_window *window : explain_windows) {
        if (window != nullptr && window->hwnd == hwnd)
            return window;
    }
    return nullptr;
}

// Takes the window out of the table and frees it, unless that already
// happened (WM_DESTROY of a window whose creation failed late).
void forget_window(explain_window *window)
{
    int slot = slot_of(window);
    if (slot < 0)
        return;
    explain_windows[slot] = nullptr;
    free_window(window);
}

// A fresh one-pixel pen per call, deselected and deleted before returning, so no pen outlives the
// line.
void draw_line(HDC dc, COLORREF colour, int x1, int y, int x2)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Text lines advance h + h/3 each from y = h + h/3 at x = 2w; with h = 16 and w = 7 the first line
// sits at (14, 21) and the next at (14, 42). Each link then advances h + 2, with its two
// underlines h + 1 and h + 2 below its top.
void paint(explain_window *window, HDC dc)
{
    const int h = window->char_height;
    const int w = window->char_width;
    const int x = 2 * w;
    int y = h + h / 3;
    for (char **line = window->lines; *line != nullptr; ++line) {
        TextOutA(dc, x, y, *line, (int)strlen(*line));
        y += h + h / 3;
    }
    // Clearing first keeps no box from an earlier paint; only links among the first
    // EXPLAIN_LINK_BOXES and not longer than EXPLAIN_LINK_MAX get one.
    memset(window->boxes, 0, sizeof window->boxes);
    for (int i = 0; window->links[i] != nullptr; ++i) {
        const char *link = window->links[i];
        int length = (int)strlen(link);
        TextOutA(dc, x, y, link, length);
        SIZE extent = {0, 0};
        GetTextExtentPointA(dc, link, length, &extent);
        if (i < EXPLAIN_LINK_BOXES && length <= EXPLAIN_LINK_MAX)
            window->boxes[i] = {link, x, y, x + extent.cx, y + extent.cy};
        y += h + 1;
        draw_line(dc, LINK_COLOUR, x, y, x + extent.cx);
        y += 1;
        draw_line(dc, LINK_COLOUR, x, y, x + extent.cx);
    }
}

// Inclusive on all four edges, so a point on the border counts as inside.
bool box_contains(const link_box *box, int px, int py)
{
    return box->left <= px && px <= box->right && box->top <= py && py <= box->bottom;
}

// Draws through a window DC outside WM_PAINT on each mouse move, recolouring every boxed link's
// underline at once.
void hover(explain_window *window, int px, int py)
{
    HDC dc = GetDC(window->hwnd);
    if (dc == nullptr)
        return;
    for (const link_box &box : window->boxes) {
        if (box.text == nullptr)
            break;
        COLORREF colour = box_contains(&box, px, py) ? HOVER_COLOUR : LINK_COLOUR;
        draw_line(dc, colour, box.left, box.bottom, box.right);
        draw_line(dc, colour, box.left, box.bottom + 1, box.right);
    }
    ReleaseDC(window->hwnd, dc);
}

void click(HWND hwnd, int px, int py)
{
    for (int i = 0; i < EXPLAIN_LINK_BOXES; ++i) {
        // The error box serves messages, so the window may be gone after it.
        explain_window *window = window_of(hwnd);
        if (window == nullptr || window->boxes[i].text == nullptr)
            return;
        const link_box *box = &window->boxes[i];
        if (!box_contains(box, px, py))
            continue;
        // ShellExecuteA opens the text with its default handler; a result of 32 or less means
        // failure, and the next box is still tried.
        HINSTANCE result = ShellExecuteA(nullptr, "open", box->text, nullptr, nullptr, SW_SHOWNORMAL);
        if ((intptr_t)result <= 32)
            MessageBoxA(hwnd, "error at ShellExecute", "Error", MB_ICONWARNING);
    }
}

LRESULT CALLBACK explain_procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // explain_window_open passes the record as the creation parameter; storing the handle here
        // is what lets window_of find it for every later message.
        const CREATESTRUCTA *create = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        explain_window *window = static_cast<explain_window *>(create->lpCreateParams);
        if (window == nullptr)
            return -1;  // only explain_window_open makes Explain windows
        window->hwnd = hwnd;
        TEXTMETRICA metrics = window_text_metrics(hwnd);
        window->char_height = metrics.tmHeight;
        window->char_width = metrics.tmAveCharWidth;
        // Sized to 60 average characters by 18 lines; with w = 7 and h = 16 that is 420 x 288
        // pixels at the screen's corner.
        MoveWindow(hwnd, 0, 0, 60 * window->char_width, 18 * window->char_height, TRUE);
        return 0;
    }
    case WM_PAINT: {
        explain_window *window = window_of(hwnd);
        if (window == nullptr)
            break;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(window, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        explain_window *window = window_of(hwnd);
        if (window != nullptr)
            hover(window, LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    // The handle, not the record, is passed, because click looks the record up again after each
    // error box.
    case WM_LBUTTONDOWN: click(hwnd, LOWORD(lParam), HIWORD(lParam)); return 0;
    // Right clicks and commands are swallowed rather than handed to DefWindowProcA.
    case WM_RBUTTONDOWN:
    case WM_COMMAND: return 0;
    // Each destroyed Explain window frees its record and posts a quit with code 0, which ends the
    // innermost message loop running on the thread, whichever window that loop was started for.
    case WM_DESTROY: {
        explain_window *window = window_of(hwnd);
        if (window != nullptr)
            forget_window(window);
        PostQuitMessage(0);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void register_class_once(HINSTANCE instance)
{
    if (class_registration_attempted)
        return;
    class_registration_attempted = true;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // Repainting the whole client area on each resize means paint always rebuilds the complete box
    // table.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = explain_procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = EXPLAIN_CLASS;
    if (RegisterClassExA(&wc) == 0) {
        char text[64];
        sprint_d(text, sizeof text, "RegisterClassEx:%d ", (int)GetLastError());
        MessageBoxA(nullptr, text, "error", MB_ICONWARNING);
    }
}

// A new window record in a free slot of the table, with its own copies.
explain_window *new_window(const char *const lines[], const char *const links[])
{
    // The slot is chosen before allocating but filled only once both copies succeed, so any
    // failure leaves the table as it was.
    int slot = slot_of(nullptr);
    if (slot < 0)
        return nullptr;
    explain_window *window = static_cast<explain_window *>(calloc(1, sizeof(explain_window)));
    if (window == nullptr)
        return nullptr;
    window->lines = copy_list(lines);
    window->links = copy_list(links);
    if (window->lines == nullptr || window->links == nullptr) {
        free_window(window);
        return nullptr;
    }
    explain_windows[slot] = window;
    return window;
}

}  // namespace

// Records still waiting for WM_CREATE have no handle and are not counted.
int explain_windows_open(void)
{
    int open = 0;
    for (const explain_window *window : explain_windows) {
        if (window != nullptr && window->hwnd != nullptr)
            ++open;
    }
    return open;
}

HWND explain_window_open(HINSTANCE instance, const char *const lines[], const char *const links[])
{
    explain_window *window = new_window(lines, links);
    if (window == nullptr) {
        showCreationFailure("error", ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    register_class_once(instance);
    HWND hwnd =
        CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, EXPLAIN_CLASS, "Explain", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, window);
    // When creation fails after WM_CREATE, the window's WM_DESTROY may already have freed the
    // record; forget_window only compares the pointer with the table, finds no slot and does
    // nothing then.
    if (hwnd == nullptr) {
        DWORD error = GetLastError();
        forget_window(window);
        showCreationFailure("error", error);
        return nullptr;
    }
    // The window appears without taking activation; UpdateWindow sends the first WM_PAINT at once,
    // which fills the link boxes.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    return hwnd;
}

int explain_show(HINSTANCE instance, const char *const lines[], const char *const links[])
{
    if (explain_window_open(instance, lines, links) == nullptr)
        return -1;
    MSG msg = {};
    for (;;) {
        // Zero means WM_QUIT and -1 an error; the loop serves every window of the thread, not only
        // the new one.
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0)
            break;
        if (got < 0)
            return -1;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The quit message's wParam, 0 when the quit came from an Explain window's WM_DESTROY.
    return (int)msg.wParam;
}
