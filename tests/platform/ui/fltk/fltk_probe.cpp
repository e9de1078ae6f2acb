// A small window program for the FLTK backend's screen test (run_probe):
// a window with the "MainMenu" menu, a push button, an owner-drawn cell
// painted in (100, 255, 200), a single-line edit, a read-only multi-line
// edit with both scroll bars and more and longer lines than it shows, a
// framed static text, two address fields (one given its address with
// IPM_SETADDRESS, one only a window text, which leaves it blank), and two
// edits whose texts begin alike, one short, one far longer than the edit. A timer draws a yellow
// square through GetDC outside WM_PAINT, as the clocks do. Before its window
// it makes two windows of default position and size and notes where they
// were put.
//
// It prints "ready" with the screen positions of what the script clicks
// and looks at, the default windows' rectangles and the font's metrics,
// then runs its loop until its window is gone (menu File > Exit). It exits 0 only when it received exactly
// what the script's actions must produce: a click on the button, "abc" typed into the edit and, after a
// Return that leaves the focus there, "d", "10.1" typed into the blank address field, a click on the cell,
// Help > About opening a message box that is answered with Return while a worker's SendMessageA and the
// timer are served, and the Exit command.
#include <cstdio>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/ui.h"

namespace {

constexpr int ID_BUTTON = 101;
constexpr int ID_CELL = 102;
constexpr int ID_EDIT = 103;
constexpr int ID_LOG = 104;
constexpr int ID_LABEL = 105;
constexpr int ID_ADDRESS = 106;
constexpr int ID_SHORT = 107;
constexpr int ID_LONG = 108;
constexpr int ID_BLANK_ADDRESS = 109;
constexpr int ID_EXIT = 99;
constexpr int ID_ABOUT = 41;
constexpr int ID_READ = 2;
constexpr UINT WM_PROBE_PING = WM_USER + 5;
constexpr LRESULT PING_ANSWER = 77;
constexpr UINT_PTR READY_TIMER = 7;

constexpr COLORREF CELL_COLOUR = RGB(100, 255, 200);
constexpr COLORREF SQUARE_COLOUR = RGB(250, 250, 0);
constexpr RECT BUTTON_RECT{10, 10, 110, 40};
constexpr RECT CELL_RECT{130, 10, 190, 40};
constexpr RECT EDIT_RECT{10, 60, 210, 85};
constexpr RECT SQUARE_RECT{230, 60, 260, 90};
constexpr RECT LOG_RECT{10, 100, 210, 170};
constexpr RECT LABEL_RECT{10, 180, 210, 200};
constexpr RECT ADDRESS_RECT{10, 210, 150, 235};
constexpr RECT BLANK_ADDRESS_RECT{160, 210, 300, 235};
constexpr LPARAM SHOWN_ADDRESS = MAKEIPADDRESS(192, 0, 2, 10);
constexpr RECT SHORT_RECT{10, 245, 160, 267};
constexpr RECT LONG_RECT{10, 275, 160, 297};
// The start both edits share, and the long one's tail.
constexpr const char *SHARED_START = "Start of the text";
constexpr const char *LONG_TAIL = " and then a tail that is far wider than the edit itself";

struct probe_record {
    HWND window = nullptr;
    HWND button = nullptr;
    HWND cell = nullptr;
    HWND edit = nullptr;
    HWND log = nullptr;
    HWND address = nullptr;
    HWND blank_address = nullptr;
    // What the address fields hold at Exit: fields filled and the address.
    int shown_fields = -1;
    DWORD shown = 0;
    int typed_fields = -1;
    DWORD typed = 0;
    int clicks = 0;
    int foreign_commands = 0;
    int cell_draws = 0;
    int exit_commands = 0;
    int cell_clicks = 0;
    int cell_pressed_draws = 0;
    bool box_open = false;
    int box_answer = 0;
    int ticks_in_box = 0;
    bool ping_in_box = false;
    std::atomic<bool> ping_answered{false};
    int open_result = -1;
    std::string open_path;
    bool edit_focused = false;
    std::vector<std::string> edit_texts;  // the edit's text at each EN_CHANGE
    bool ready_said = false;
    RECT default_rects[2] = {};
};

probe_record probe;

HWND make_child(HWND parent, const char *cls, const char *text, DWORD style, const RECT &r, int id)
{
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

void append_log(const char *line)
{
    int end = GetWindowTextLengthA(probe.log);
    SendMessageA(probe.log, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageA(probe.log, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(line));
}

void create_controls(HWND window)
{
    probe.button = make_child(window, "BUTTON", "Press", BS_PUSHBUTTON, BUTTON_RECT, ID_BUTTON);
    probe.cell = make_child(window, "BUTTON", "cell", BS_OWNERDRAW, CELL_RECT, ID_CELL);
    probe.edit = make_child(window, "EDIT", "", WS_BORDER | ES_LEFT | ES_AUTOHSCROLL, EDIT_RECT, ID_EDIT);
    probe.log = make_child(window, "EDIT", "",
                           WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                           LOG_RECT, ID_LOG);
    // The results-box set-up: a "Terminal" font of the window's metrics and
    // more lines than fit, so the caret's line must be scrolled into view.
    HDC dc = GetDC(window);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(window, dc);
    LOGFONTA font{};
    font.lfHeight = tm.tmHeight;
    font.lfWidth = tm.tmAveCharWidth;
    font.lfCharSet = DEFAULT_CHARSET;
    strcpy(font.lfFaceName, "Terminal");
    SendMessageA(probe.log, WM_SETFONT, reinterpret_cast<WPARAM>(CreateFontIndirectA(&font)), 0);
    SendMessageA(probe.log, EM_SETREADONLY, TRUE, 0);
    for (int line = 1; line <= 8; ++line) {
        char text[32];
        snprintf(text, sizeof text, "%2d 192.0.2.%d\r\n", line, line);
        append_log(text);
    }
    // A name as long as a host name gets, far wider than the box.
    append_log(" 9 192.0.2.9 tikora-sandbox-host-name-of-sixty-four-characters-for-long-names\r\n");
    make_child(window, "STATIC", "host: a&b @ probe", WS_BORDER | SS_LEFT, LABEL_RECT, ID_LABEL);
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&icc);
    probe.address = make_child(window, "SysIPAddress32", "", 0, ADDRESS_RECT, ID_ADDRESS);
    SendMessageA(probe.address, IPM_SETADDRESS, 0, SHOWN_ADDRESS);
    probe.blank_address = make_child(window, "SysIPAddress32", "", 0, BLANK_ADDRESS_RECT, ID_BLANK_ADDRESS);
    SetWindowTextA(probe.blank_address, "192.0.2.10");
    std::string long_text = std::string(SHARED_START) + LONG_TAIL;
    make_child(window, "EDIT", SHARED_START, WS_BORDER | ES_AUTOHSCROLL, SHORT_RECT, ID_SHORT);
    HWND long_edit = make_child(window, "EDIT", "", WS_BORDER | ES_AUTOHSCROLL, LONG_RECT, ID_LONG);
    SetWindowTextA(long_edit, long_text.c_str());
}

void draw_cell(const DRAWITEMSTRUCT *item)
{
    ++probe.cell_draws;
    if (item->itemState & ODS_SELECTED)
        ++probe.cell_pressed_draws;
    HBRUSH brush = CreateSolidBrush(CELL_COLOUR);
    HGDIOBJ old = SelectObject(item->hDC, brush);
    Rectangle(item->hDC, 0, 0, item->rcItem.right, item->rcItem.bottom);
    SelectObject(item->hDC, old);
    DeleteObject(brush);
    SetBkMode(item->hDC, TRANSPARENT);
    const char *text = (item->itemState & ODS_SELECTED) ? "down" : "up";
    TextOutA(item->hDC, 2, 2, text, static_cast<int>(strlen(text)));
}

// Like a clock: drawn through GetDC whenever the timer fires.
void draw_square(HWND window)
{
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(SQUARE_COLOUR);
    HGDIOBJ old = SelectObject(dc, brush);
    Rectangle(dc, SQUARE_RECT.left, SQUARE_RECT.top, SQUARE_RECT.right, SQUARE_RECT.bottom);
    SelectObject(dc, old);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

void say_ready(HWND window)
{
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // The frame's extra height is the menu bar above the client area.
    int left = outer.left + (outer.right - outer.left - client.right);
    int top = outer.top + (outer.bottom - outer.top - client.bottom);
    auto centre = [&](const RECT &r, const char *name) {
        printf(" %s %ld %ld", name, static_cast<long>(left + (r.left + r.right) / 2),
               static_cast<long>(top + (r.top + r.bottom) / 2));
    };
    auto corners = [&](const RECT &r, const char *name) {
        printf(" %s %ld %ld %ld %ld", name, static_cast<long>(left + r.left), static_cast<long>(top + r.top),
               static_cast<long>(left + r.right), static_cast<long>(top + r.bottom));
    };
    printf("ready");
    centre(BUTTON_RECT, "button");
    centre(CELL_RECT, "cell");
    centre(EDIT_RECT, "edit");
    centre(SQUARE_RECT, "square");
    printf(" menu %ld %ld", static_cast<long>(outer.left + 15),
           static_cast<long>(outer.top + (top - outer.top) / 2));
    printf("\n");
    // The rest on lines of their own, each read by its first word.
    printf("places");
    corners(LOG_RECT, "log");
    corners(LABEL_RECT, "label");
    corners(ADDRESS_RECT, "address");
    corners(BLANK_ADDRESS_RECT, "blank");
    corners(SHORT_RECT, "short");
    corners(LONG_RECT, "long");
    printf("\n");
    for (const RECT &r : probe.default_rects)
        printf("default %ld %ld %ld %ld\n", static_cast<long>(r.left), static_cast<long>(r.top),
               static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
    HDC dc = GetDC(window);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(window, dc);
    printf("metrics %ld %ld\n", static_cast<long>(tm.tmAveCharWidth), static_cast<long>(tm.tmHeight));
    fflush(stdout);
}

// A worker sends to the window while the box is open; the box must serve it.
void show_box(HWND window)
{
    probe.box_open = true;
    std::thread([window] {
        Sleep(300);
        if (SendMessageA(window, WM_PROBE_PING, 0, 0) == PING_ANSWER)
            probe.ping_answered = true;
    }).detach();
    probe.box_answer = MessageBoxA(window, "A box of the probe.", "Info", MB_OK | MB_ICONWARNING);
    probe.box_open = false;
}

void choose_file(HWND window)
{
    char path[260] = "probe-hosts.txt";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = window;
    ofn.lpstrFilter = "Text Files (*.TXT)\0*.txt\0All Files (*.*)\0*.*\0\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrDefExt = "txt";
    ofn.lpstrTitle = "Read(replace)";
    ofn.Flags = OFN_HIDEREADONLY;
    probe.open_result = GetOpenFileNameA(&ofn);
    probe.open_path = path;
}

void on_command(HWND window, WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND from = reinterpret_cast<HWND>(lParam);
    if (id == ID_BUTTON && code == BN_CLICKED && from == probe.button) {
        ++probe.clicks;
        append_log("clicked\r\n");
    } else if (id == ID_EDIT && from == probe.edit) {
        if (code == EN_CHANGE) {
            char text[64];
            GetWindowTextA(probe.edit, text, sizeof text);
            probe.edit_texts.emplace_back(text);
        } else if (code == EN_SETFOCUS) {
            probe.edit_focused = true;
        }
    } else if (id == ID_CELL && code == BN_CLICKED && from == probe.cell) {
        ++probe.cell_clicks;
    } else if (id == ID_READ && code == 0 && lParam == 0) {
        choose_file(window);
    } else if (id == ID_ABOUT && code == 0 && lParam == 0) {
        show_box(window);
    } else if (id == ID_EXIT && code == 0 && lParam == 0) {
        ++probe.exit_commands;
        probe.shown_fields = static_cast<int>(
            SendMessageA(probe.address, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&probe.shown)));
        probe.typed_fields = static_cast<int>(
            SendMessageA(probe.blank_address, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&probe.typed)));
        DestroyWindow(window);
    } else if (id == ID_LOG || id == ID_ADDRESS || id == ID_BLANK_ADDRESS || id == ID_SHORT ||
               id == ID_LONG || (id == ID_EDIT && code == EN_KILLFOCUS)) {
        // notices of the other fields
    } else {
        ++probe.foreign_commands;
        printf("unexpected WM_COMMAND id %d code %d\n", id, code);
    }
}

LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: create_controls(window); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        TextOutA(dc, 230, 10, "probe", 5);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DRAWITEM:
        if (wParam == ID_CELL)
            draw_cell(reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_PROBE_PING: probe.ping_in_box = probe.box_open; return PING_ANSWER;
    case WM_TIMER:
        if (probe.box_open)
            ++probe.ticks_in_box;
        draw_square(window);
        if (!probe.ready_said) {
            probe.ready_said = true;
            say_ready(window);
        }
        return 0;
    case WM_COMMAND: on_command(window, wParam, lParam); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Two windows of default position and size, never shown, as the usage,
// Explain and search windows are made before they size themselves.
void note_default_rects(HINSTANCE instance)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "PROBEDEFAULT";
    RegisterClassExA(&wc);
    for (RECT &r : probe.default_rects) {
        HWND w = CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, "PROBEDEFAULT", "default", WS_OVERLAPPEDWINDOW,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 instance, nullptr);
        if (w != nullptr) {
            GetWindowRect(w, &r);
            DestroyWindow(w);
        }
    }
}

bool expect(bool ok, const char *what)
{
    if (!ok)
        printf("probe: FAILED: %s\n", what);
    return ok;
}

}  // namespace

int main()
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(wc.hInstance, "TIKORAICON");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = "MainMenu";
    wc.lpszClassName = "PROBE";
    if (RegisterClassExA(&wc) == 0) {
        printf("probe: RegisterClassEx failed: %u\n", static_cast<unsigned>(GetLastError()));
        return 2;
    }
    note_default_rects(wc.hInstance);
    probe.window = CreateWindowExA(WS_EX_OVERLAPPEDWINDOW, "PROBE", "FLTK probe", WS_OVERLAPPEDWINDOW, 40, 40,
                                   320, 340, nullptr, nullptr, wc.hInstance, nullptr);
    if (probe.window == nullptr) {
        printf("probe: CreateWindowEx failed: %u\n", static_cast<unsigned>(GetLastError()));
        return 2;
    }
    ShowWindow(probe.window, SW_SHOWNORMAL);
    UpdateWindow(probe.window);
    SetTimer(probe.window, READY_TIMER, 500, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    std::string texts;
    for (const std::string &t : probe.edit_texts)
        texts += "[" + t + "]";
    printf("probe: clicks %d, cell draws %d (pressed %d), cell clicks %d, edit changes %s, "
           "box answer %d, ticks in box %d, open %d \"%s\", exit %d\n",
           probe.clicks, probe.cell_draws, probe.cell_pressed_draws, probe.cell_clicks, texts.c_str(),
           probe.box_answer, probe.ticks_in_box, probe.open_result, probe.open_path.c_str(),
           probe.exit_commands);
    const std::vector<std::string> typed{"a", "ab", "abc", "abcd"};
    bool ok = true;
    ok &= expect(probe.clicks == 1, "one BN_CLICKED from the push button");
    ok &= expect(probe.cell_draws >= 1, "the owner-drawn cell was drawn");
    ok &= expect(probe.edit_focused, "EN_SETFOCUS from the edit");
    ok &= expect(probe.edit_texts == typed, "one EN_CHANGE per typed character");
    ok &= expect(probe.cell_clicks == 1, "one BN_CLICKED from the owner-drawn cell");
    ok &= expect(probe.cell_pressed_draws >= 1, "WM_DRAWITEM with ODS_SELECTED while pressed");
    ok &= expect(probe.box_answer == IDOK, "the message box answered IDOK");
    ok &= expect(probe.ping_in_box && probe.ping_answered, "a worker's send served inside the box");
    ok &= expect(probe.ticks_in_box >= 1, "WM_TIMER inside the box");
    const std::string wanted = "/probe-hosts.txt";
    ok &= expect(probe.open_result == TRUE && probe.open_path.size() > wanted.size() &&
                     probe.open_path.compare(probe.open_path.size() - wanted.size(), wanted.size(), wanted) ==
                         0,
                 "the open dialog returned the proposed file with its folder");
    ok &= expect(probe.exit_commands == 1, "menu command 99 (E&xit)");
    ok &= expect(probe.shown_fields == 4 && probe.shown == static_cast<DWORD>(SHOWN_ADDRESS),
                 "the address field holds 192.0.2.10 in four fields");
    ok &= expect(probe.typed_fields == 2 && probe.typed == static_cast<DWORD>(MAKEIPADDRESS(10, 1, 0, 0)),
                 "\"10.1\" typed into the blank address field fills two fields");
    ok &= expect(probe.foreign_commands == 0, "no other WM_COMMAND");
    printf("probe: %s\n", ok ? "ok" : "failed");
    return ok ? 0 : 1;
}
