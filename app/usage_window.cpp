// app/usage_window: the usage window's class, procedure and loop.
#include "app/usage_window.h"

#include <cstring>

#include "dialogs/creation_failure.h"
#include "platform/ui/text_metrics.h"

// Both printUsage and the painter read these lines, but the painter's loop counts to 3 itself, so
// the array size and that loop must change together.
const char *const USAGE_LINES[3] = {
    "usage:",
    "       -s  search window",
    "        0.0.0.0    search window with IPV4",
};

void printUsage(FILE *out)
{
    for (const char *line : USAGE_LINES)
        fprintf(out, "%s\n", line);
    fflush(out);
}

// Set once in WM_CREATE and read in each WM_PAINT: line k is drawn at x = one average character
// width and y = (k + 1) line heights, so a height of 16 puts the lines at 16, 32 and 48.
static int usageCharWidth;
static int usageLineHeight;
// Keeps the class from being registered twice when showUsage runs again; after a failed
// registration the box is shown and the next call tries again.
static bool usageClassRegistered;

static LRESULT CALLBACK usageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        TEXTMETRICA tm = window_text_metrics(window);
        usageCharWidth = tm.tmAveCharWidth;
        usageLineHeight = tm.tmHeight;
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc)
            for (int k = 0; k < 3; k++)
                TextOutA(dc, usageCharWidth, (k + 1) * usageLineHeight, USAGE_LINES[k],
                         (int)strlen(USAGE_LINES[k]));
        EndPaint(window, &ps);
        return 0;
    }
    // Posting the quit message is what ends the loop below, so closing the window makes showUsage
    // return 0.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

int showUsage(HINSTANCE instance)
{
    if (!usageClassRegistered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = usageWindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
        wc.lpszClassName = "Help";
        if (RegisterClassExA(&wc))
            usageClassRegistered = true;
        else
            MessageBoxA(nullptr, "error", "error", MB_OK);
    }
    HWND window =
        CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, "Help", "Help", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window) {
        showCreationFailure("error at help", GetLastError());
        return -1;
    }
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    MSG msg;
    // GetMessageA gives 0 for WM_QUIT and -1 on an error, and the loop ends on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
