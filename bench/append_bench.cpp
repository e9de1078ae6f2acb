// Benchmark of appending one line to a read-only multi-line edit of the FLTK
// backend (the search window's results box) when it already holds 256 and
// when it holds 65,536 lines. A second thread appends the way the search
// thread does (GetWindowTextLengthA, EM_SETSEL there, EM_REPLACESEL), while
// the window's thread runs its message loop and draws; the figure is the
// time per line as the appending thread sees it. Run on a display
// (bench/run-append-bench starts a private Xvfb).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "diag/window_font.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui.h"

namespace {

constexpr int WARM_UP = 64;  // appends right after the text was set, not counted
constexpr int APPENDS = 1024;
constexpr char LINE[] = "127.0.1.1         1  +0ms     3 3 bench-line.test\n";

HWND results = nullptr;

struct figure {
    int lines;
    double median_us;
    double mean_us;
};

figure measure(int lines)
{
    std::string text;
    text.reserve(static_cast<size_t>(lines) * sizeof LINE);
    for (int i = 0; i < lines; i++)
        text += LINE;
    SendMessageA(results, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The box lays the new text out with its next frame; that is not an append.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<double> each;
    each.reserve(APPENDS);
    for (int i = 0; i < WARM_UP + APPENDS; i++) {
        const auto start = std::chrono::steady_clock::now();
        const int length = GetWindowTextLengthA(results);
        SendMessageA(results, EM_SETSEL, static_cast<WPARAM>(length), length);
        SendMessageA(results, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(LINE));
        if (i >= WARM_UP)
            each.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    figure f{lines, 0, 0};
    for (double us : each)
        f.mean_us += us / APPENDS;
    std::sort(each.begin(), each.end());
    f.median_us = each[each.size() / 2];
    return f;
}

LRESULT CALLBACK benchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = benchProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = "Append Bench";
    RegisterClassExA(&wc);
    HWND window = CreateWindowExA(0, "Append Bench", "append bench", WS_OVERLAPPEDWINDOW, 0, 0, 640, 520,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        fprintf(stderr, "append_bench: no window\n");
        return 1;
    }
    results = CreateWindowExA(0, "EDIT", "",
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                  ES_AUTOVSCROLL,
                              10, 10, 600, 440, window, nullptr, instance, nullptr);
    const TEXTMETRICA tm = window_text_metrics(window);
    if (window_font_make(results, tm.tmHeight, tm.tmAveCharWidth) == 0)
        SendMessageA(results, WM_SETFONT, reinterpret_cast<WPARAM>(window_font_get(results)), 0);
    SendMessageA(results, EM_SETREADONLY, TRUE, 0);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    std::vector<figure> figures;
    std::thread appender([&] {
        // Let the window come up on the display first.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int round = 0; round < 3; round++)
            for (int lines : {256, 65536})
                figures.push_back(measure(lines));
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    appender.join();
    for (const figure &f : figures)
        printf("%6d lines: %7.1f us per appended line (median of %d), mean %7.1f\n", f.lines, f.median_us,
               APPENDS, f.mean_us);
    return 0;
}
