// search/search_window: the "SearchServers" window — its layout, painting,
// commands, timeout entry, host label, elapsed-time clock and message loop.
#include "search/search_window.h"

#include <cstdio>
#include <cstring>

#include "dialogs/creation_failure.h"
#include "diag/window_font.h"
#include "ntp/text/address_text.h"
#include "ntp/timeout_text.h"
#include "ntp/text/value_text.h"
#include "platform/clock/time_helpers.h"
#include "platform/ui/text_metrics.h"
#include "search/address_control.h"
#include "search/search_engine.h"
#include "search/search_log.h"
#include "support/safe_format.h"

search_window_state searchWin;

namespace {

constexpr char LABEL_SINK_CLASS[] = "Search Label Sink";

bool classesRegistered = false;

enum {
    ADDRESS_READ_SIZE = ADDRESS_INPUT_SIZE,   // a control's address text, at most 30 characters
    CLASS_READ_SIZE = ADDRESS_FIELD_MAX + 1,  // at most 18 characters judged for class and Local/Global
    TIMEOUT_READ_SIZE = 127,                  // the timeout box, at most 126 characters
    BOX_TEXT_SIZE = 64,
};

COLORREF classColour(char letter)
{
    switch (letter) {
    case 'A': return RGB(255, 0, 192);
    case 'B': return RGB(255, 128, 128);
    case 'C': return RGB(160, 160, 60);
    case 'D': return RGB(221, 221, 0);
    case 'E': return RGB(255, 64, 64);
    default: return RGB(255, 0, 0);
    }
}

constexpr COLORREF LABEL_COLOUR = RGB(160, 160, 255);
constexpr COLORREF HEADING_COLOUR = RGB(100, 255, 200);
constexpr COLORREF LOCAL_COLOUR = RGB(32, 255, 127);
constexpr COLORREF GLOBAL_COLOUR = RGB(32, 127, 255);

void drawText(HDC dc, layout_point at, const char *text, COLORREF background)
{
    SetBkColor(dc, background);
    TextOutA(dc, at.x, at.y, text, static_cast<int>(strlen(text)));
}

// "Class %c" and "Local"/"Global" of the address shown by control.
void drawClassAndScope(HDC dc, HWND control, layout_point classAt, layout_point scopeAt)
{
    char text[CLASS_READ_SIZE] = "";
    readAddressControl(control, text, sizeof text);
    const char letter = addressClass(text);
    char label[16];
    snprintf(label, sizeof label, "Class %c", letter);
    drawText(dc, classAt, label, classColour(letter));
    const bool local = isPrivateAddress(text) == 1;
    drawText(dc, scopeAt, local ? "Local" : "Global", local ? LOCAL_COLOUR : GLOBAL_COLOUR);
}

void paintWindow(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc == nullptr)
        return;
    const search_layout &l = searchWin.layout;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    drawText(dc, l.ms, "ms", stateColour(searchWin.timeoutBoxState));
    drawText(dc, l.startLabel, "Start IP", LABEL_COLOUR);
    drawClassAndScope(dc, searchWin.startAddress, l.startClass, l.startScope);
    drawText(dc, l.logLabel, "LogFile", LABEL_COLOUR);
    drawText(dc, l.logName, searchLogName, LABEL_COLOUR);
    drawClassAndScope(dc, searchWin.currentAddress, l.currentClass, l.currentScope);
    drawText(dc, l.headingAddress, "     I  P      ", HEADING_COLOUR);
    drawText(dc, l.headingResp, "resp", HEADING_COLOUR);
    drawText(dc, l.headingShift, "shift", HEADING_COLOUR);
    drawText(dc, l.headingVn, "vn", HEADING_COLOUR);
    drawText(dc, l.headingSt, "st", RGB(30, 200, 255));
    EndPaint(hwnd, &ps);
}

void drawElapsed(HWND hwnd)
{
    char text[32];
    searchElapsedText(searchWin.searchStartTime, nowFileTime(), text, sizeof text);
    HDC dc = GetDC(hwnd);
    if (dc == nullptr)
        return;
    const layout_box &box = searchWin.layout.elapsed;
    RECT rect{box.x, box.y, box.x + box.width, box.y + box.height};
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(100, 255, 200));
    DrawTextA(dc, text, -1, &rect, DT_LEFT | DT_TOP);
    ReleaseDC(hwnd, dc);
}

// A control of the window; a failure is reported and the window goes on
// without it. label null: a button.
HWND makeControl(HWND parent, HINSTANCE instance, const char *className, int id, const char *text,
                 DWORD style, const layout_box &box, const char *label)
{
    const int width = box.width < 0 ? 0 : box.width;
    const int height = box.height < 0 ? 0 : box.height;
    HWND control =
        CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, box.x, box.y, width, height,
                        parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), instance, nullptr);
    if (control == nullptr) {
        char message[BOX_TEXT_SIZE];
        const int error = static_cast<int>(GetLastError());
        if (label == nullptr) {
            sprint_d(message, sizeof message, "code: %d", error);
            MessageBoxA(parent, message, "error createbutton", MB_OK | MB_ICONWARNING);
        } else {
            sprint_sd(message, sizeof message, "%s: %d", label, error);
            MessageBoxA(parent, message, "error", MB_OK | MB_ICONWARNING);
        }
    }
    return control;
}

// Asks for the name of text for the host label through a sink window of its
// own, so that only the answer of the latest look-up reaches the label.
void lookUpHostLabel(const char *text)
{
    if (searchWin.hostLabel == nullptr)
        return;
    HWND sink = CreateWindowExA(0, LABEL_SINK_CLASS, "", WS_CHILD, 0, 0, 0, 0, searchWin.window, nullptr,
                                nullptr, nullptr);
    searchWin.labelSink = sink;
    searchHooks.label_lookup(text, sink != nullptr ? sink : searchWin.hostLabel);
}

LRESULT CALLBACK labelSinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) {
        if (hwnd == searchWin.labelSink && searchWin.hostLabel != nullptr)
            SetWindowTextA(searchWin.hostLabel, reinterpret_cast<LPCSTR>(lParam));
        DestroyWindow(hwnd);
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void createWindowContents(HWND hwnd)
{
    searchWin.window = hwnd;
    const TEXTMETRICA tm = window_text_metrics(hwnd);
    // The metrics come from the window's font alone, so the resize below
    // leaves them as they are.
    const int W = tm.tmAveCharWidth;
    const int H = tm.tmHeight;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const search_window_size size = searchWindowSize(W, H, rect.right - rect.left, rect.bottom - rect.top);
    if (size.resize) {
        MoveWindow(hwnd, 0, 0, size.width, size.height, TRUE);
        GetWindowRect(hwnd, &rect);
    }
    searchWin.layout = computeSearchLayout(W, H, rect.right - rect.left, rect.bottom - rect.top);
    const search_layout &l = searchWin.layout;

    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE));
    // The buttons are only ever reached through their ids.
    makeControl(hwnd, instance, "BUTTON", SEARCH_ID_TIMEOUT_BUTTON, "timeout", WS_BORDER, l.timeoutButton,
                nullptr);
    searchWin.timeoutBox =
        makeControl(hwnd, instance, "EDIT", SEARCH_ID_TIMEOUT_BOX, formatInt("%4d", searchTimeoutMs.load()),
                    0, l.timeoutBox, "TIMEOUT_E edit");
    searchWin.startAddress = makeControl(hwnd, instance, "SysIPAddress32", SEARCH_ID_START_ADDRESS, "", 0,
                                         l.startAddress, "IP EDIT");
    snprintf(searchWin.lastLookedUpAddress, sizeof searchWin.lastLookedUpAddress, "%s",
             searchWin.startAddressText);
    setAddressControl(searchWin.startAddress, searchWin.startAddressText);
    searchWin.hostLabel = makeControl(hwnd, instance, "STATIC", SEARCH_ID_HOST_LABEL, " - ", WS_BORDER,
                                      l.hostLabel, "HOST STATIC");
    lookUpHostLabel(searchWin.startAddressText);
    makeControl(hwnd, instance, "BUTTON", SEARCH_ID_START_UP, "Start(UP)", WS_BORDER, l.startUp, nullptr);
    makeControl(hwnd, instance, "BUTTON", SEARCH_ID_START_DOWN, "DOWN", WS_BORDER, l.startDown, nullptr);
    makeControl(hwnd, instance, "BUTTON", SEARCH_ID_STOP, "Stop", WS_BORDER, l.stop, nullptr);
    searchWin.currentAddress = makeControl(hwnd, instance, "SysIPAddress32", SEARCH_ID_CURRENT_ADDRESS, "",
                                           WS_BORDER, l.currentAddress, "NOWIP EDIT");
    setAddressControl(searchWin.currentAddress, searchWin.startAddressText);
    searchWin.results = makeControl(hwnd, instance, "EDIT", SEARCH_ID_RESULTS, "",
                                    WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                                    l.results, "RESULTS EDIT");
    if (searchWin.results != nullptr) {
        if (window_font_make(searchWin.results, H, W) == 1)
            MessageBoxA(hwnd, "cannot set font", "Error", MB_OK | MB_ICONWARNING);
        SendMessageA(searchWin.results, WM_SETFONT,
                     reinterpret_cast<WPARAM>(window_font_get(searchWin.results)), 0);
        SendMessageA(searchWin.results, EM_SETREADONLY, TRUE, 0);
    }
    searchWin.packet =
        makeControl(hwnd, instance, "EDIT", SEARCH_ID_PACKET, "",
                    WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, l.packet, "PACKET EDIT");
    if (searchWin.packet != nullptr)
        SendMessageA(searchWin.packet, EM_SETREADONLY, TRUE, 0);
    searchWin.searchWindowReady = 1;
}

void hostLabelCommand(void)
{
    char text[ADDRESS_READ_SIZE] = "";
    readAddressControl(searchWin.startAddress, text, sizeof text);
    const uint64_t now = nowFileTime();
    if (now < searchWin.lastLookupTime + 2 || strcmp(text, searchWin.lastLookedUpAddress) == 0)
        return;
    searchWin.lastLookupTime = now;
    snprintf(searchWin.lastLookedUpAddress, sizeof searchWin.lastLookedUpAddress, "%.*s",
             static_cast<int>(sizeof searchWin.lastLookedUpAddress - 1), text);
    lookUpHostLabel(text);
}

void startCommand(HWND hwnd, int state, int direction)
{
    if (searchWin.searchState != 0)
        return;
    char text[ADDRESS_READ_SIZE] = "";
    readAddressControl(searchWin.startAddress, text, sizeof text);
    searchWin.searchState = state;
    searchWin.searchStartTime = nowFileTime();
    const search_targets targets{hwnd, searchWin.currentAddress, searchWin.packet, searchWin.results};
    if (startSearch(&targets, text, direction) != 0) {
        searchWin.searchState = 0;
        MessageBoxA(hwnd, "cannot start the search thread", "error", MB_OK | MB_ICONWARNING);
    } else if (searchWin.searchState != state) {
        // Stopped (or closed) while the log warning was open: the thread
        // that has just started must not run on behind an idle window.
        requestSearchStop();
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

void stopCommand(HWND hwnd)
{
    if (searchWin.searchState == 0)
        return;
    searchWin.searchState = 0;
    requestSearchStop();
    InvalidateRect(hwnd, nullptr, TRUE);
}

void writeTimeoutBack(void)
{
    SetWindowTextA(searchWin.timeoutBox, formatInt("%4d", searchTimeoutMs.load()));
}

void timeoutCommand(HWND hwnd)
{
    char text[TIMEOUT_READ_SIZE] = "";
    if (searchWin.timeoutBox != nullptr)
        GetWindowTextA(searchWin.timeoutBox, text, sizeof text);
    const timeout_outcome outcome = timeout_text_apply(text, searchTimeoutMs.load());
    if (outcome.writeBack) {
        searchTimeoutMs.store(outcome.timeoutMs);
        writeTimeoutBack();
    }
    searchWin.timeoutBoxState = outcome.state;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void command(HWND hwnd, int id)
{
    if (searchWin.searchWindowReady == 0)
        return;
    switch (id) {
    case SEARCH_ID_START_ADDRESS: hostLabelCommand(); break;
    case SEARCH_ID_START_UP: startCommand(hwnd, 1, +1); break;
    case SEARCH_ID_START_DOWN: startCommand(hwnd, 2, -1); break;
    case SEARCH_ID_STOP: stopCommand(hwnd); break;
    case SEARCH_ID_TIMEOUT_BUTTON: timeoutCommand(hwnd); break;
    case SEARCH_ID_TIMEOUT_BOX:
        searchWin.timeoutBoxState = TIMEOUT_EDITING;
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case SEARCH_ID_SAVE_OVERWRITE: searchLogChoose(hwnd, 1); break;
    case SEARCH_ID_SAVE_APPEND: searchLogChoose(hwnd, 0); break;
    case SEARCH_ID_EXIT:
        if (searchWin.searchState != 0)
            MessageBoxA(hwnd, "RUNNING", "Info", MB_OK);
        else
            DestroyWindow(hwnd);
        break;
    default: break;
    }
}

LRESULT CALLBACK searchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: createWindowContents(hwnd); return 0;
    case WM_TIMER:
        if (searchWin.searchState != 0)
            drawElapsed(hwnd);
        return 0;
    case WM_PAINT: paintWindow(hwnd); return 0;
    case WM_COMMAND: command(hwnd, LOWORD(wParam)); return 0;
    case WM_SEARCH_ENDED:
        if (searchEndedIsActive(lParam))
            stopCommand(hwnd);
        return 0;
    case WM_CLOSE:
        if (searchWin.searchState != 0) {
            stopCommand(hwnd);
            MessageBoxA(nullptr, "stop_searchthread done.", "info", MB_OK);
        }
        PostQuitMessage(0);
        return 0;
    case WM_DESTROY:
        if (searchWin.searchState == 0)
            PostQuitMessage(0);
        if (hwnd == searchWin.window)
            searchWin.window = nullptr;
        return 0;
    case WM_QUERYENDSESSION: MessageBoxA(hwnd, "WM_QUERYENDSESSION", "info", MB_OK); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void registerClasses(HINSTANCE instance)
{
    if (classesRegistered)
        return;
    classesRegistered = true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = searchWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "TIKORAICON");
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_APPWORKSPACE + 1));
    wc.lpszMenuName = "SearchMenu";
    wc.lpszClassName = SEARCH_WINDOW_CLASS;
    if (RegisterClassExA(&wc) == 0) {
        char message[BOX_TEXT_SIZE];
        sprint_d(message, sizeof message, "RegisterClassEx:%d ", static_cast<int>(GetLastError()));
        MessageBoxA(nullptr, message, "error", MB_OK | MB_ICONWARNING);
    }
    WNDCLASSEXA sink{};
    sink.cbSize = sizeof sink;
    sink.lpfnWndProc = labelSinkProc;
    sink.hInstance = instance;
    sink.lpszClassName = LABEL_SINK_CLASS;
    RegisterClassExA(&sink);

    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&icc);
}

}  // namespace

void searchElapsedText(uint64_t start, uint64_t now, char *out, int size)
{
    if (out == nullptr || size <= 0)
        return;
    const uint64_t elapsed = now > start ? now - start : 0;
    const FILETIME ft = filetime_from_u64(elapsed);
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st))
        st = SYSTEMTIME{};
    snprintf(out, static_cast<size_t>(size), "%02d:%02d:%02d.%d ", st.wHour, st.wMinute, st.wSecond,
             st.wMilliseconds / 100);
}

HWND searchWindowCreate(HINSTANCE instance, const char *startAddress)
{
    searchWin = search_window_state{};
    snprintf(searchWin.startAddressText, sizeof searchWin.startAddressText, "%s",
             startAddress != nullptr ? startAddress : "");
    searchLogStart(searchWin.startAddressText);
    registerClasses(instance);

    HWND hwnd = CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, SEARCH_WINDOW_CLASS, "SearchServers",
                                WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) {
        showCreationFailure("error", GetLastError());
        return nullptr;
    }
    if (SetTimer(hwnd, SEARCH_TIMER_ID, 100, nullptr) == 0) {
        MessageBoxA(hwnd, "error in SetTimer time (swin)", "error(swin)", MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    return hwnd;
}

int openSearchWindow(HINSTANCE instance, const char *startAddress)
{
    int exitCode = 0;
    if (searchWindowCreate(instance, startAddress) != nullptr) {
        MSG msg;
        BOOL got;
        while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        exitCode = got == 0 ? static_cast<int>(msg.wParam) : 0;
    }
    searchLogSeal();
    return exitCode;
}
